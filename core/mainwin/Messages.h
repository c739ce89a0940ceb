#pragma once
// The program's own window messages, one name each. Every message map and
// every sender uses these names, never a number, so a search for a name finds
// the whole route from sender to handler. The numbers are fixed: windows made
// apart from each other meet on them.
#include "platform/user/winuser.h"

enum : UINT {
    // Routed between the frame, the feature windows and their panes.
    WM_OV_OPEN_REFERENCE = WM_USER + 1,
    WM_OV_OPEN_MEDIA = WM_USER + 2,
    WM_OV_THUMB_PRESSED = WM_USER + 3,
    WM_OV_TOOLBAR_FEATURE = WM_USER + 5,
    WM_OV_RESTORE_STATE = WM_USER + 7,
    WM_OV_STICKY_LIST_RUN = WM_USER + 8,
    WM_OV_WHICH_DISC = WM_USER + 9,
    WM_OV_DISC_CHANGE = WM_USER + 10,
    WM_OV_PUSH_STATE = WM_USER + 11,
    WM_OV_STATUS_TEXT = WM_USER + 12,
    WM_OV_HISTORY_RESTORE = WM_USER + 13,
    WM_OV_ACTIVATE = WM_USER + 14,
    WM_OV_TAB_SHOWN = WM_USER + 15,
    WM_OV_OPEN_TIMELINE_ITEM = WM_USER + 16,
    WM_OV_BUTTON_RELEASED = WM_USER + 17,
    WM_OV_BUTTON_PRESSED = WM_USER + 18,
    WM_OV_PRINT_PART = WM_USER + 19,
    WM_OV_PRINT_RESULTS = WM_USER + 24,
    WM_OV_OPEN_SEARCH_HIT = WM_USER + 26,
    WM_OV_SHOW_SEARCH_TAB = WM_USER + 27,
    WM_OV_HAS_RESULTS = WM_USER + 28,
    WM_OV_CLEAR_ARTICLE_HIGHLIGHTS = WM_USER + 29,
    WM_OV_FIND_NEXT = WM_USER + 30,
    WM_OV_CLEAR_ALL_HIGHLIGHTS = WM_USER + 32,
    WM_OV_HIGHLIGHTER = WM_USER + 44,
    WM_OV_STICKY_NOTE = WM_USER + 45,
    WM_OV_MAIN_MENU_COMMAND = WM_USER + 46,
    WM_OV_WIZARD_SELECTION = WM_USER + 49,
    WM_OV_FONT_SIZE = WM_USER + 52,
    WM_OV_SAVE_AS = WM_USER + 53,
    WM_OV_SELECT_ALL = WM_USER + 54,
    WM_OV_OPTIONS_CHANGED = WM_USER + 55,
    WM_OV_STOP = WM_USER + 56,
    WM_OV_RECENT_TITLES = WM_USER + 57,
    WM_OV_OPEN_RECENT = WM_USER + 58,
    WM_OV_INFO_SHOWN = WM_USER + 59,
    WM_OV_THUMB_RELEASED = WM_USER + 60,
    // The frame's tools, the library copy and the timers.
    WM_OV_START_REPORT_WIZARD = WM_USER + 230,
    WM_OV_START_CHART_WIZARD = WM_USER + 231,
    WM_OV_START_TIMELINE_WIZARD = WM_USER + 232,
    WM_OV_START_ERAGLASS = WM_USER + 233,
    WM_OV_COPY_NOW = WM_USER + 234,
    WM_OV_COPY_DONE = WM_USER + 235,
    WM_OV_MILLENNIUM = WM_USER + 238,
    WM_OV_MEDIA_PLAY_STATE = WM_USER + 239,
    WM_OV_START_WEB_PAGE_WIZARD = WM_USER + 240,
    WM_OV_START_QUIZ_WIZARD = WM_USER + 241,
    WM_OV_OPEN_NOTE_ARTICLE = WM_USER + 244,
    WM_OV_CONTRIBUTORS = WM_USER + 245,
    WM_OV_MOVIE_NOTICE = WM_USER + 246,
    WM_OV_MOVIE_QUERY = WM_USER + 247,
    WM_OV_REMOVE_MOVIE = WM_USER + 248,
    // The media window's Browse Media list, to itself: redraw.
    WM_OV_MEDIA_LIST_REDRAW = WM_USER + 249,
    WM_OV_TICK = WM_USER + 251,
    // A search another program asked for, run once its call is answered
    // (wParam: word mode; lParam: a new CString the handler frees).
    WM_OV_AUTOMATION_SEARCH = WM_USER + 300,
    // Within one window and the controls it owns.
    WM_OV_SET_TYPE_MASK = WM_USER + 1000,
    WM_OV_LIST_OPEN_REFERENCE = WM_USER + 1002,
    // The dictionary's panes ask their window to reload.
    WM_OV_DICTIONARY_REFRESH = WM_USER + 1600,
    // A text or table pane, to itself: a link's click has been handled.
    WM_OV_LINK_HANDLED = WM_USER + 0x7A1,
    WM_OV_SPLASH = WM_USER + 3000,
    // Between a window that shows a topic and its sticky-note frame.
    WM_STICKY_DISPLAYNOTE = 0x982,
    WM_STICKY_REQUESTNOTE = 0x983,
    WM_STICKY_SHOWNOTE = 0x984,
    WM_STICKY_NOTEINFO = 0x985,
    WM_STICKY_NEWNOTE = 0x986,
    WM_STICKY_NOTESCHANGED = 0x987,
    // What the text pane sends its window about what it shows.
    WM_OV_PANE_ITEM = 0x4E2A,
    WM_OV_PANE_SECTION = 0x4E2B,
    WM_OV_PANE_TABLE = 0x4E2C,
    WM_OV_PANE_SOUND = 0x4E2D,
    WM_OV_PANE_POPUP = 0x4E2E,
};

namespace ov::messages {
constexpr UINT kAll[] = {
    WM_OV_OPEN_REFERENCE,
    WM_OV_OPEN_MEDIA,
    WM_OV_THUMB_PRESSED,
    WM_OV_TOOLBAR_FEATURE,
    WM_OV_RESTORE_STATE,
    WM_OV_STICKY_LIST_RUN,
    WM_OV_WHICH_DISC,
    WM_OV_DISC_CHANGE,
    WM_OV_PUSH_STATE,
    WM_OV_STATUS_TEXT,
    WM_OV_HISTORY_RESTORE,
    WM_OV_ACTIVATE,
    WM_OV_TAB_SHOWN,
    WM_OV_OPEN_TIMELINE_ITEM,
    WM_OV_BUTTON_RELEASED,
    WM_OV_BUTTON_PRESSED,
    WM_OV_PRINT_PART,
    WM_OV_PRINT_RESULTS,
    WM_OV_OPEN_SEARCH_HIT,
    WM_OV_SHOW_SEARCH_TAB,
    WM_OV_HAS_RESULTS,
    WM_OV_CLEAR_ARTICLE_HIGHLIGHTS,
    WM_OV_FIND_NEXT,
    WM_OV_CLEAR_ALL_HIGHLIGHTS,
    WM_OV_HIGHLIGHTER,
    WM_OV_STICKY_NOTE,
    WM_OV_MAIN_MENU_COMMAND,
    WM_OV_WIZARD_SELECTION,
    WM_OV_FONT_SIZE,
    WM_OV_SAVE_AS,
    WM_OV_SELECT_ALL,
    WM_OV_OPTIONS_CHANGED,
    WM_OV_STOP,
    WM_OV_RECENT_TITLES,
    WM_OV_OPEN_RECENT,
    WM_OV_INFO_SHOWN,
    WM_OV_THUMB_RELEASED,
    WM_OV_START_REPORT_WIZARD,
    WM_OV_START_CHART_WIZARD,
    WM_OV_START_TIMELINE_WIZARD,
    WM_OV_START_ERAGLASS,
    WM_OV_COPY_NOW,
    WM_OV_COPY_DONE,
    WM_OV_MILLENNIUM,
    WM_OV_MEDIA_PLAY_STATE,
    WM_OV_START_WEB_PAGE_WIZARD,
    WM_OV_START_QUIZ_WIZARD,
    WM_OV_OPEN_NOTE_ARTICLE,
    WM_OV_CONTRIBUTORS,
    WM_OV_MOVIE_NOTICE,
    WM_OV_MOVIE_QUERY,
    WM_OV_REMOVE_MOVIE,
    WM_OV_MEDIA_LIST_REDRAW,
    WM_OV_TICK,
    WM_OV_AUTOMATION_SEARCH,
    WM_OV_SET_TYPE_MASK,
    WM_OV_LIST_OPEN_REFERENCE,
    WM_OV_DICTIONARY_REFRESH,
    WM_OV_LINK_HANDLED,
    WM_OV_SPLASH,
    WM_STICKY_DISPLAYNOTE,
    WM_STICKY_REQUESTNOTE,
    WM_STICKY_SHOWNOTE,
    WM_STICKY_NOTEINFO,
    WM_STICKY_NEWNOTE,
    WM_STICKY_NOTESCHANGED,
    WM_OV_PANE_ITEM,
    WM_OV_PANE_SECTION,
    WM_OV_PANE_TABLE,
    WM_OV_PANE_SOUND,
    WM_OV_PANE_POPUP,
};
constexpr bool EachOnce() {
    for (UINT a : kAll) {
        int seen = 0;
        for (UINT b : kAll)
            seen += a == b;
        if (seen != 1)
            return false;
    }
    return true;
}
} // namespace ov::messages
// One name per message: a number given a second name fails here.
static_assert(ov::messages::EachOnce());
static_assert(WM_OV_OPEN_REFERENCE == 0x0401 && WM_OV_RESTORE_STATE == 0x0407);
static_assert(WM_OV_ACTIVATE == 0x040E && WM_OV_MAIN_MENU_COMMAND == 0x042E);
static_assert(WM_OV_OPEN_NOTE_ARTICLE == 0x04F4 && WM_OV_TICK == 0x04FB);
static_assert(WM_OV_MOVIE_NOTICE == 1270 && WM_OV_MOVIE_QUERY == 1271 &&
              WM_OV_REMOVE_MOVIE == 1272 && WM_OV_MEDIA_LIST_REDRAW == 1273);
static_assert(WM_OV_DISC_CHANGE == 0x040A && WM_OV_PUSH_STATE == 0x040B &&
              WM_OV_INFO_SHOWN == 0x043B && WM_OV_STOP == 0x0438);
static_assert(WM_OV_STICKY_NOTE == 1069 && WM_STICKY_DISPLAYNOTE == 2434 &&
              WM_STICKY_NOTEINFO == 2437);
static_assert(WM_OV_DICTIONARY_REFRESH == WM_USER + 1600);
