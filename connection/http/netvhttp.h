#pragma once
// The support library's four functions, as the connection manager binds them
// by name (plain C names, exported from the library).
#include "connection/manager/RequestUrl.h"

#define NETVHTTP_EXPORT extern "C" __attribute__((visibility("default")))

NETVHTTP_EXPORT int ispInitialize();
// 16401 when the destination can be written (the entry is then queued and the
// transfer starts), 16428 otherwise.
NETVHTTP_EXPORT int ispRequestUrl(CRequestUrlEntry* entry, int unused);
// Cancels the first running transfer of the request; always 16401.
NETVHTTP_EXPORT int ispCancel(CRequestUrl* request);
// 16424 when the host (or the proxy) answers or a transfer runs, 16425 when
// it does not, 16501 without a host.
NETVHTTP_EXPORT int ispIsHostAvailable(LPCSTR host, int port);

typedef int (*ISP_INITIALIZE)();
typedef int (*ISP_REQUEST_URL)(CRequestUrlEntry*, int);
typedef int (*ISP_CANCEL)(CRequestUrl*);
typedef int (*ISP_IS_HOST_AVAILABLE)(LPCSTR, int);
