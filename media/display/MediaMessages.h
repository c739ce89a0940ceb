#pragma once
// The messages and commands of the media display window, by name.
#include "core/mainwin/FeatureWindowId.h"
#include "media/panes/PaneMessages.h"

enum : unsigned {
    WM_MEDIA_OPEN_REFERENCE = WM_OV_OPEN_REFERENCE,
    WM_MEDIA_OPEN_MEDIA = WM_OV_OPEN_MEDIA,
    WM_MEDIA_RESTORE_STATE = WM_OV_RESTORE_STATE,
    WM_MEDIA_WHICH_DISC = WM_OV_WHICH_DISC,
    WM_MEDIA_DISC_CHANGE = 0x0400 + 10,
    WM_MEDIA_PUSH_STATE = WM_OV_PUSH_STATE,
    WM_MEDIA_OPEN_NOTE = 0x0400 + 45,
    WM_MEDIA_OPTIONS_CHANGED = WM_OV_OPTIONS_CHANGED,
    WM_MEDIA_STOP = WM_OV_STOP,
    WM_MEDIA_MOVIE_QUERY = 0x0400 + 246,
    WM_MEDIA_MOVIE_QUERY2 = 0x0400 + 247,
    WM_MEDIA_REMOVE_MOVIE = 0x0400 + 248,
    WM_MEDIA_NOTES_CHANGED = 0x0400 + 1413,
};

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
};
