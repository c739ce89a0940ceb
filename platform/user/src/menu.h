#pragma once
// The window manager's menus: the objects behind HMENU, their layout and
// drawing in the classic look, and the tracking of an open menu.
#include "platform/user/src/wnd.h"

#include <string>
#include <vector>

namespace pl::user {

struct MenuItem {
    UINT flags = 0;        // MF_ type and state bits (MF_POPUP, MF_SEPARATOR, MF_GRAYED, ...)
    UINT_PTR id = 0;       // the command, or the submenu's handle for MF_POPUP
    std::string text;      // Windows-1252, & marks the mnemonic, a tab starts the key text
    RECT rect{0, 0, 0, 0}; // laid out: bar items in window coordinates, popup items in the popup's
};

struct Menu {
    HMENU handle = nullptr;
    bool popup = false;
    std::vector<MenuItem> items;
    // Layout of the last bar or popup computation.
    int width = 0, height = 0;
    int laidOutFor = -1; // the bar width the bar was laid out for
};

Menu* GetMenuObject(HMENU h);
HMENU SubmenuOf(const MenuItem& item);
bool IsSeparator(const MenuItem& item);
// The mnemonic of an item's text, upper-cased; 0 without one.
BYTE MnemonicOf(const std::string& text);

// ---- the menu bar of a top-level window (menu_draw.cpp)
Menu* MenuBarOf(const Window* w);
// Lays the bar out for a window width; the bar's height (0 without a menu bar).
int MenuBarHeight(const Window* w);
// The bar's rectangle in window coordinates.
RECT MenuBarRect(const Window* w);
// The bar item at a point in window coordinates, or -1.
int MenuBarItemAt(const Window* w, POINT windowPt);
void DrawMenuBarInto(HDC windowDC, const Window* w, int hot);

// ---- pop-up menus (menu_draw.cpp)
void LayoutPopup(Menu* m);
void DrawPopup(HDC dc, Menu* m, int hot);
int PopupItemAt(Menu* m, POINT clientPt);
HFONT MenuFont();
// The border around a popup's items.
constexpr int kPopupBorder = 3;

// ---- tracking (menu_track.cpp)
LRESULT CALLBACK PopupMenuProc(HWND, UINT, WPARAM, LPARAM);
// The bar of a top-level window, opened by the mouse at a screen point or by
// the keyboard (ch the mnemonic, 0 for Alt or F10 alone).
void TrackMenuBarMouse(HWND owner, POINT screenPt);
void TrackMenuBarKey(HWND owner, BYTE ch);
bool InMenuLoop();
// The bar item an open menu highlights in a window's bar, or -1.
int HotBarItem(HWND owner);
void ResetMenus();
void ResetAccelerators();

} // namespace pl::user
