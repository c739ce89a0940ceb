#pragma once
// The messages and commands the media display window's panes send it.
enum : unsigned {
    // A pane reports its state: wParam the state, lParam the pane.
    WM_MEDIA_PANE_STATE = 0x0400 + 59,
    // The Browse Media list asks to be redrawn.
    WM_MEDIA_LIST_REDRAW = 0x0400 + 249,
};

enum : unsigned {
    ID_MEDIA_BROWSE = 15000,
    ID_MEDIA_CAPTION = 15002,
    ID_MEDIA_OVERLAY = 15003,
};
