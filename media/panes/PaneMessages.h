#pragma once
// The commands the media display window's panes send it; their messages are
// the program's own (core/mainwin/Messages.h).
#include "core/mainwin/Messages.h"

enum : unsigned {
    ID_MEDIA_BROWSE = 15000,
    ID_MEDIA_CAPTION = 15002,
    ID_MEDIA_OVERLAY = 15003,
};
