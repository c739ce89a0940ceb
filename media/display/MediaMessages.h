#pragma once
// The media display window's commands and request flags. Its messages are
// the program's own (core/mainwin/Messages.h).
#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/Messages.h"
#include "media/panes/PaneMessages.h"

// wParam of an open request: a picture replaced in place, a state from the history.
constexpr int kMediaReplaceInPlace = -1;
constexpr unsigned kMediaFromHistory = WM_OV_RESTORE_STATE;

enum : unsigned {
    ID_MEDIA_GOTO_ARTICLE = 15001,
    ID_MEDIA_NOTE_ICON = 15004,
    ID_MEDIA_CAPTION_PANE = 15006,
    ID_MEDIA_LIST_PANE = 15007,
    ID_MEDIA_OVERLAY_PANE = 15008,
    ID_MEDIA_INFO_PANE = 15009,
    ID_MEDIA_INSTRUCTIONS = 15010,
    ID_MEDIA_ENLARGE = 15011,
    ID_MEDIA_REDUCE = 15012,
    ID_MEDIA_OPEN_NOTE = 15013,
};
