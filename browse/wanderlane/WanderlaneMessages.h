#pragma once
// The browse window's messages, commands and child identifiers, by name.
#include "core/mainwin/FeatureWindowId.h"

enum : unsigned {
    // From the category list: its selection changed.
    WM_WL_CATEGORY_CHOSEN = 0x979,
    // From the item list and the Enter key: lParam the picked row's handle.
    WM_WL_ITEM_PICKED = 0x97A,
};

enum : unsigned {
    ID_WL_RANDOM = 14000,
    ID_WL_CONTENT_ARROW = 14001,
    ID_WL_CATEGORY_ARROW = 14002,
    ID_WL_ITEM_LIST = 14003,
    ID_WL_CATEGORY_LIST = 14004,
    ID_WL_CONTENT_LIST = 14005,
    ID_WL_SEARCH_EDIT = 14006,
    ID_WL_CLEAR = 14008,
    ID_WL_FIND = 14009,
    ID_WL_CATEGORY_CHOOSER = 14010,
    ID_WL_CONTENT_CHOOSER = 14011,
    ID_WL_SEARCH_TIMER = 14012,
    ID_WL_CLOSE = 14013,
    ID_WL_CLOSE_BAR = 14014,
};
