#pragma once
// The atlas window's own messages, commands and child identifiers, by name;
// the messages it shares with the frame are the program's (Messages.h).
#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/Messages.h"

enum : unsigned {
    // Zoom Out from outside the window, as the button does.
    WM_ATLAS_ZOOM_OUT = 0x0400 + 35,
    // To the control pad: show the legend or locator picture at lParam in ov.dat.
    WM_ATLAS_SHOW_LEGEND = 0x0400 + 36,
    // From the control pad's close button: hide the pad.
    WM_ATLAS_TOGGLE_PAD = 0x0400 + 38,
    // From the distance calculator's edit boxes: a key (wParam; lParam the
    // flags in the low word, the picker in the high word), and the focus.
    WM_ATLAS_PICKER_KEY = 0x0400 + 39,
    WM_ATLAS_PICKER_FOCUS = 0x0400 + 40,
};

enum : unsigned {
    ID_ATLAS_OVERLAYS = 11021,
    ID_ATLAS_ARTICLE = 11023,
    ID_ATLAS_MAP_SEARCH = 11024,
    ID_ATLAS_OPEN_NOTE = 11027,
    ID_ATLAS_PRINT = 11028,
    ID_ATLAS_SEARCH_WIN = 11032,
    ID_ATLAS_SEARCH_EDIT = 11033,
    ID_ATLAS_SEARCH_CLOSE = 11034,
    ID_ATLAS_SEARCH_LIST = 11035,
    ID_ATLAS_STICKY_ICON = 11036,
    ID_ATLAS_OVERLAY_LIST = 11039,
    ID_ATLAS_FIND_TIMER = 11040,
    ID_ATLAS_PAD = 11046,
    ID_ATLAS_DISTANCE = 11047,
    ID_ATLAS_PAD_LIST_TOGGLE = 11049,
    ID_ATLAS_PAD_CLOSE = 11051,
    ID_ATLAS_CALCULATOR = 11052,
    ID_ATLAS_ZOOM_OUT = 11071,
    // The overlay list's list control.
    ID_ATLAS_OVERLAY_LIST_CTRL = 16000,
};

// The flat world map, where the atlas starts.
constexpr long kAtlasWorldMapRin = 3000258;
