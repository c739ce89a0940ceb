#pragma once
// The control identifiers of the frame's feature windows and tabs.
enum FeatureWindowId : unsigned {
    idArticleWin = 8001,
    idWanderlaneWin = 8002,
    idAtlasWin = 8003,
    idTableWin = 8004,
    idMediaWin = 8005,
    idErascopeWin = 8006,
    idSearchTab = 8007,
    idDictionaryTab = 8008,
    idPlusWin = 8009,
    idClearWin = 8015
};

// The frame's private messages.
enum : unsigned {
    WM_OV_OPEN_REFERENCE = 0x0400 + 1,
    WM_OV_OPEN_MEDIA = 0x0400 + 2,
    WM_OV_TOOLBAR_FEATURE = 0x0400 + 5,
    WM_OV_RESTORE_STATE = 0x0400 + 7,
    WM_OV_WHICH_DISC = 0x0400 + 9,
    WM_OV_PUSH_STATE = 0x0400 + 11,
    WM_OV_STATUS_TEXT = 0x0400 + 12,
    WM_OV_HISTORY_RESTORE = 0x0400 + 13,
    WM_OV_ACTIVATE = 0x0400 + 14,
    WM_OV_TAB_SHOWN = 0x0400 + 15,
    WM_OV_OPEN_TIMELINE_ITEM = 0x0400 + 16,
    WM_OV_BUTTON_RELEASED = 0x0400 + 17,
    WM_OV_BUTTON_PRESSED = 0x0400 + 18,
    WM_OV_OPEN_SEARCH_HIT = 0x0400 + 26,
    WM_OV_SHOW_SEARCH_TAB = 0x0400 + 27,
    WM_OV_MAIN_MENU_COMMAND = 0x0400 + 46,
    WM_OV_WIZARD_SELECTION = 0x0400 + 49,
    WM_OV_FONT_SIZE = 0x0400 + 52,
    WM_OV_OPTIONS_CHANGED = 0x0400 + 55,
    WM_OV_STOP = 0x0400 + 56,
    WM_OV_MILLENNIUM = 0x0400 + 238,
    WM_OV_MEDIA_PLAY_STATE = 0x0400 + 239,
    WM_OV_OPEN_NOTE_ARTICLE = 0x0400 + 244,
    WM_OV_MOVIE_NOTICE = 0x0400 + 246
};

// The commands the frame answers itself.
enum : unsigned {
    ID_OV_SHOW_ARTICLE = 40007,
    ID_OV_SHOW_WANDERLANE = 40008,
    ID_OV_SHOW_ATLAS = 40009,
    ID_OV_SHOW_ERASCOPE = 40010,
    ID_OV_SHOW_PLUS = 40011,
    ID_OV_SHOW_MEDIA = 40013,
    ID_OV_SEARCH_TAB = 40014,
    ID_OV_DICTIONARY_TAB = 40015,
    ID_OV_GO_BACK = 40016,
    ID_OV_GO_FORWARD = 40017
};
