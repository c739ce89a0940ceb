#pragma once
// The notifications of a socket as its consumer sees them; the same numbers
// are the consumer window's messages.
#include "platform/base/windef.h"

enum InetMessage : UINT {
    INET_ABORT = 1054,
    INET_SEND = 1055,
    INET_RECEIVE = 1056,
    INET_OUT_OF_BAND = 1057,
    INET_CONNECT = 1058,
    INET_CLOSE = 1059,
    INET_ACCEPT = 1060,
    INET_TIMEOUT = 1061,
    INET_DISPATCH = 1062, // a job's own: work off one notification
    INET_WAKE = 1063,     // a job's own: does nothing
};
