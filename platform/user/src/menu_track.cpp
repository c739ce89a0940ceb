// An open menu: the bar item and the chain of pop-up menus under it, tracked
// in a message loop of its own that takes the mouse and the keyboard while
// the rest of the program's messages go on being dispatched.
#include "platform/gdi/wingdi.h"
#include "platform/user/desktop.h"
#include "platform/user/src/menu.h"
#include "platform/user/src/queue.h"
#include "platform/user/src/screen_link.h"
#include "platform/user/src/winpos.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace pl::user {

// Tracks an open menu in a modal loop. A Tracker on the stack of the entry function holds a chain
// of levels, the bar first and then each open pop-up window, and g_tracker points at it while Run
// is active. Loop turns mouse and key messages into calls that move the highlight, open or close
// levels, or call Finish. Finish only records the command and sets done; Run then closes the
// pop-ups and returns the command, which the entry function posts to the owner. Handlers of the
// owner run in between, so state is checked again after messages that can end the menu.
HCURSOR StockCursor(LPCSTR id);

namespace {

struct Level {
    HMENU menu = nullptr;
    HWND wnd = nullptr; // the pop-up's window; none for the bar
    int hot = -1;
};

// levels keeps its bar entry for the whole run, since CloseAbove leaves the level it is given in
// place; back() is the deepest open menu.
struct Tracker {
    HWND owner = nullptr;
    std::vector<Level> levels; // levels[0] is the owner's menu bar
    bool done = false;
    // 0 means no command: the entry functions post nothing for it.
    UINT chosen = 0;
    // Popups open under the bar item (the mouse opened the menu, or a key opened a popup).
    bool dropped = false;
    // The button went down on the bar item whose pop-up is open: its release closes the menu.
    bool closeOnRelease = false;
};

Tracker* g_tracker = nullptr;

Menu* MenuOf(const Level& l) {
    return GetMenuObject(l.menu);
}

// Sends synchronously, so the owner's handler can call EndMenu or destroy windows before this
// returns; callers that go on to open something test for that.
void Send(UINT msg, WPARAM wp, LPARAM lp) {
    if (IsWindow(g_tracker->owner))
        SendMessage(g_tracker->owner, msg, wp, lp);
}

// Paints straight into the window DC, whose origin is the window's corner, the same origin the bar
// items' rectangles use.
void RedrawBar() {
    Tracker& t = *g_tracker;
    if (!IsWindow(t.owner))
        return;
    Window* w = Get(t.owner);
    HDC dc = GetWindowDC(t.owner);
    DrawMenuBarInto(dc, w, t.levels[0].hot);
    ReleaseDC(t.owner, dc);
}

void RedrawLevel(size_t li) {
    Level& l = g_tracker->levels[li];
    if (!l.wnd) {
        RedrawBar();
        return;
    }
    // UpdateWindow paints at once, and PopupMenuProc reads the highlight from the chain, so hot
    // must be set before this call.
    InvalidateRect(l.wnd, nullptr, FALSE);
    UpdateWindow(l.wnd);
}

void CloseAbove(size_t li) {
    Tracker& t = *g_tracker;
    while (t.levels.size() > li + 1) {
        // The level leaves the chain before its window is destroyed, so messages sent by
        // DestroyWindow never meet a level with a dead window. The deepest pop-up goes first.
        HWND w = t.levels.back().wnd;
        t.levels.pop_back();
        if (w)
            DestroyWindow(w);
    }
}

// The highlight moves to an item (or off every item, -1).
void Select(size_t li, int index, bool byMouse) {
    Tracker& t = *g_tracker;
    // Runs even when the highlight stays where it is: selecting the same item again closes the
    // pop-ups below it.
    CloseAbove(li);
    Level& l = t.levels[li];
    if (l.hot == index)
        return;
    l.hot = index;
    RedrawLevel(li);
    Menu* m = MenuOf(t.levels[li]);
    if (!m || index < 0 || static_cast<size_t>(index) >= m->items.size())
        return;
    const MenuItem& it = m->items[static_cast<size_t>(index)];
    // The flags travel in the high word of wParam, hence the cut to 16 bits. A pop-up item is
    // reported by position, because its id holds a submenu handle.
    UINT flags = (it.flags & 0xFFFF) | MF_HILITE | (byMouse ? MF_MOUSESELECT : 0);
    UINT item = (it.flags & MF_POPUP) ? static_cast<UINT>(index) : static_cast<UINT>(it.id);
    Send(WM_MENUSELECT, MAKEWPARAM(item, flags), reinterpret_cast<LPARAM>(m->handle));
}

// Unavailable items can still be highlighted; Execute and ButtonUp decide what choosing one does.
bool Selectable(const MenuItem& it) {
    return !IsSeparator(it);
}

int Step(Menu* m, int from, int dir) {
    int n = static_cast<int>(m->items.size());
    if (n == 0)
        return -1;
    int i = from;
    for (int k = 0; k < n; ++k) {
        // Goes round the ends: with 4 items, 3 going down gives (3+1+4)%4 = 0, and 0 going up
        // gives (0-1+4)%4 = 3. From -1 the search starts at the first or last item. After n tries,
        // with nothing but separators, the result is -1.
        i = i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
        if (Selectable(m->items[static_cast<size_t>(i)]))
            return i;
    }
    return -1;
}

// Where a pop-up goes: under a bar item, or beside the item of its parent pop-up;
// kept on the screen.
POINT PlacePopup(Menu* m, const RECT& anchor, bool below) {
    SIZE s = ScreenSize();
    // Beside a parent, moving up by the border puts the submenu's first item level with the parent
    // item.
    POINT p = below ? POINT{anchor.left, anchor.bottom}
                    : POINT{anchor.right - kPopupBorder, anchor.top - kPopupBorder};
    // A submenu that does not fit flips to the left: on a screen 640 wide, with an item from 500
    // to 600 and a submenu 120 wide, x is 597, 717 is past the edge, so x becomes 500-120+3 = 383.
    if (p.x + m->width > s.cx)
        p.x = below ? s.cx - m->width : anchor.left - m->width + kPopupBorder;
    // A bar pop-up flips above the bar, so it does not cover its item; a submenu only slides up.
    if (p.y + m->height > s.cy)
        p.y = below ? anchor.top - m->height : s.cy - m->height;
    // Done last, so a pop-up larger than the screen keeps its top left corner visible.
    p.x = std::max(0, p.x);
    p.y = std::max(0, p.y);
    return p;
}

// Opens the pop-up of the chosen item of a level; selectFirst for the keyboard.
bool OpenSubmenu(size_t li, bool selectFirst) {
    Tracker& t = *g_tracker;
    CloseAbove(li);
    Level& l = t.levels[li];
    Menu* m = MenuOf(l);
    if (!m || l.hot < 0 || static_cast<size_t>(l.hot) >= m->items.size())
        return false;
    const MenuItem& it = m->items[static_cast<size_t>(l.hot)];
    HMENU sub = SubmenuOf(it);
    if (!sub || (it.flags & (MF_GRAYED | MF_DISABLED)))
        return false;
    // Pop-up items are laid out from their window's client origin, bar items from the owner's
    // window corner; both become screen coordinates here.
    RECT anchor = it.rect;
    if (l.wnd) {
        POINT o = ClientScreenOrigin(Get(l.wnd));
        OffsetRect(&anchor, o.x, o.y);
    } else {
        RECT wr;
        GetWindowRect(t.owner, &wr);
        OffsetRect(&anchor, wr.left, wr.top);
    }
    bool below = !l.wnd;
    // The owner may change the submenu's items in this message, so layout and measuring come after
    // it.
    Send(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(l.hot, FALSE));
    // The handler may have ended the menu or destroyed the submenu.
    if (!g_tracker || t.done || !GetMenuObject(sub))
        return false;
    Menu* sm = GetMenuObject(sub);
    sm->popup = true;
    LayoutPopup(sm);
    POINT p = PlacePopup(sm, anchor, below);
    HWND pw = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, MAKEINTRESOURCE(32768), "",
                             WS_POPUP | WS_CLIPSIBLINGS, p.x, p.y, sm->width, sm->height, t.owner,
                             nullptr, nullptr, nullptr);
    if (!pw)
        return false;
    // The window is created hidden: its menu handle and its level must be in place before it is
    // shown and painted.
    SetWindowLongPtr(pw, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(sub));
    // push_back may move the levels, so l must not be used after this.
    t.levels.push_back(Level{sub, pw, -1});
    SetWindowPos(pw, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(pw);
    if (selectFirst)
        Select(t.levels.size() - 1, Step(sm, -1, 1), false);
    return true;
}

void Finish(UINT id) {
    g_tracker->chosen = id;
    g_tracker->done = true;
}

// Runs the item a level has chosen: opens its pop-up, or ends the menu with its command.
void Execute(size_t li) {
    Tracker& t = *g_tracker;
    Level& l = t.levels[li];
    Menu* m = MenuOf(l);
    if (!m || l.hot < 0 || static_cast<size_t>(l.hot) >= m->items.size())
        return;
    const MenuItem& it = m->items[static_cast<size_t>(l.hot)];
    // Tested before the unavailable case: OpenSubmenu refuses an unavailable pop-up item and the
    // menu stays open, whereas an unavailable command closes it.
    if (it.flags & MF_POPUP) {
        if (!l.wnd)
            t.dropped = true;
        OpenSubmenu(li, true);
        return;
    }
    if (IsSeparator(it))
        return;
    if (it.flags & (MF_GRAYED | MF_DISABLED)) {
        Finish(0);
        return;
    }
    Finish(static_cast<UINT>(it.id));
}

// ---- the mouse

struct Hit {
    int level = -1; // -1: outside the menu
    int item = -1;
};

Hit HitTest(POINT pt) {
    Tracker& t = *g_tracker;
    // Deepest level first, because a submenu overlaps its parent. A point on a pop-up's border
    // counts as that pop-up with item -1, while a part of the bar without an item counts as
    // outside.
    for (size_t k = t.levels.size(); k-- > 0;) {
        Level& l = t.levels[k];
        if (l.wnd) {
            RECT r;
            GetWindowRect(l.wnd, &r);
            if (!PtInRect(&r, pt))
                continue;
            POINT local = pt;
            ScreenToClient(l.wnd, &local);
            return Hit{static_cast<int>(k), PopupItemAt(MenuOf(l), local)};
        }
        RECT wr;
        GetWindowRect(t.owner, &wr);
        int i = MenuBarItemAt(Get(t.owner), POINT{pt.x - wr.left, pt.y - wr.top});
        if (i >= 0)
            return Hit{static_cast<int>(k), i};
    }
    return Hit{};
}

void MouseMove(POINT pt) {
    Tracker& t = *g_tracker;
    Hit h = HitTest(pt);
    if (h.level < 0)
        return;
    size_t li = static_cast<size_t>(h.level);
    Level& l = t.levels[li];
    if (!l.wnd) {
        // Across the bar the pop-ups follow the pointer once one is open.
        if (h.item != l.hot) {
            Select(0, h.item, true);
            if (t.dropped)
                OpenSubmenu(0, false);
        }
        return;
    }
    Menu* m = MenuOf(l);
    // A separator is treated like the border: no item.
    if (h.item >= 0 && !Selectable(m->items[static_cast<size_t>(h.item)]))
        h.item = -1;
    if (h.item == l.hot) {
        CloseAbove(li);
        return;
    }
    if (h.item < 0 && t.levels.size() > li + 1)
        return; // keep the open submenu while the pointer is over its parent's border
    Select(li, h.item, true);
    if (h.item >= 0 && (m->items[static_cast<size_t>(h.item)].flags & MF_POPUP))
        OpenSubmenu(li, false);
}

void ButtonDown(POINT pt) {
    Tracker& t = *g_tracker;
    Hit h = HitTest(pt);
    if (h.level < 0) {
        Finish(0);
        return;
    }
    size_t li = static_cast<size_t>(h.level);
    if (!t.levels[li].wnd) {
        // A click on the open bar item closes the menu when the button comes up.
        if (h.item == t.levels[0].hot && t.levels.size() > 1) {
            t.closeOnRelease = true;
            return;
        }
        Select(0, h.item, true);
        t.dropped = true;
        OpenSubmenu(0, false);
        return;
    }
    // A press inside a pop-up only moves the highlight; the command waits for the release.
    MouseMove(pt);
}

void ButtonUp(POINT pt) {
    Tracker& t = *g_tracker;
    Hit h = HitTest(pt);
    if (t.closeOnRelease && h.level == 0 && h.item == t.levels[0].hot) {
        Finish(0);
        return;
    }
    // Released anywhere else, the pending close is dropped and the menu stays open.
    t.closeOnRelease = false;
    // Releasing over the bar does nothing here, so the click that opened a pop-up leaves it open.
    if (h.level < 0 || !t.levels[static_cast<size_t>(h.level)].wnd || h.item < 0)
        return;
    size_t li = static_cast<size_t>(h.level);
    Menu* m = MenuOf(t.levels[li]);
    const MenuItem& it = m->items[static_cast<size_t>(h.item)];
    if ((it.flags & (MF_POPUP | MF_GRAYED | MF_DISABLED)) || IsSeparator(it))
        return;
    Select(li, h.item, true);
    Finish(static_cast<UINT>(it.id));
}

// ---- the keyboard

void Mnemonic(BYTE ch) {
    Tracker& t = *g_tracker;
    size_t li = t.levels.size() - 1;
    Menu* m = MenuOf(t.levels[li]);
    if (!m)
        return;
    BYTE want = static_cast<BYTE>(std::toupper(ch));
    std::vector<int> matches;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (MnemonicOf(m->items[i].text) == want)
            matches.push_back(static_cast<int>(i));
    if (matches.empty())
        return;
    if (matches.size() == 1) {
        Select(li, matches[0], false);
        Execute(li);
        return;
    }
    // Several items share the letter: the highlight goes round them.
    auto next = std::upper_bound(matches.begin(), matches.end(), t.levels[li].hot);
    // matches is in ascending order, as upper_bound needs. With matches 1, 4 and 6, a highlight on
    // 4 moves to 6, and one on 6 finds nothing later and returns to 1.
    Select(li, next == matches.end() ? matches[0] : *next, false);
}

void BarStep(int dir) {
    Tracker& t = *g_tracker;
    Menu* bar = MenuOf(t.levels[0]);
    // Read before Select, which closes the pop-ups.
    bool wasOpen = t.levels.size() > 1;
    Select(0, Step(bar, t.levels[0].hot, dir), false);
    if (wasOpen)
        OpenSubmenu(0, true);
}

void Key(UINT vk) {
    Tracker& t = *g_tracker;
    size_t li = t.levels.size() - 1;
    Level& l = t.levels[li];
    Menu* m = MenuOf(l);
    switch (vk) {
    case VK_ESCAPE:
        if (li == 0) {
            Finish(0);
        } else {
            // Closes only the deepest pop-up. Back on the bar, dropped is cleared so that moving
            // the mouse along it no longer opens pop-ups.
            CloseAbove(li - 1);
            if (li == 1)
                t.dropped = false;
        }
        break;
    case VK_MENU:
    case VK_F10:
        Finish(0);
        break;
    case VK_LEFT:
        // Only a submenu of a pop-up steps back to its parent; from the first pop-up or the bar,
        // left goes to the previous bar item.
        if (li >= 2)
            CloseAbove(li - 1);
        else
            BarStep(-1);
        break;
    case VK_RIGHT:
        if (l.wnd && l.hot >= 0 && (m->items[static_cast<size_t>(l.hot)].flags & MF_POPUP)) {
            OpenSubmenu(li, true);
        } else {
            BarStep(1);
        }
        break;
    case VK_UP:
    case VK_DOWN:
        if (!l.wnd) {
            t.dropped = true;
            OpenSubmenu(0, true);
        } else {
            Select(li, Step(m, l.hot, vk == VK_DOWN ? 1 : -1), false);
        }
        break;
    case VK_HOME:
    case VK_END:
        if (l.wnd)
            Select(li, vk == VK_HOME ? Step(m, -1, 1) : Step(m, -1, -1), false);
        break;
    case VK_RETURN:
        Execute(li);
        break;
    default:
        break;
    }
}

bool IsMouse(UINT msg) {
    return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST;
}

void Loop() {
    Tracker& t = *g_tracker;
    MSG m;
    ModalLoopScope modal;
    while (!t.done) {
        // Losing the capture cancels the menu, with chosen still 0.
        if (!IsWindow(t.owner) || GetCapture() != t.owner || TerminationRequested())
            break;
        if (!Peek(&m, nullptr, 0, 0, PM_REMOVE)) {
            Send(WM_ENTERIDLE, MSGF_MENU,
                 reinterpret_cast<LPARAM>(t.levels.back().wnd ? t.levels.back().wnd : t.owner));
            if (t.done)
                break;
            MSG peek;
            // The idle handler may have posted something, so the queue is looked at again before
            // blocking.
            if (!Peek(&peek, nullptr, 0, 0, PM_NOREMOVE))
                WaitForWork(-1);
            continue;
        }
        if (m.message == WM_QUIT) {
            // Peek has taken the quit request out of the queue; posting it again lets the
            // program's own loop see it.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (IsMouse(m.message)) {
            if (m.message == WM_MOUSEMOVE)
                MouseMove(m.pt);
            else if (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONDBLCLK)
                ButtonDown(m.pt);
            else if (m.message == WM_LBUTTONUP)
                ButtonUp(m.pt);
            // Other mouse messages, such as the right button's, are swallowed.
            continue;
        }
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            // Letters come back as WM_CHAR or WM_SYSCHAR and reach Mnemonic that way.
            TranslateMessage(&m);
            Key(static_cast<UINT>(m.wParam));
            continue;
        }
        if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
            Mnemonic(static_cast<BYTE>(m.wParam));
            continue;
        }
        if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP)
            continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

// The whole life of an open menu: its messages before and after, and the command.
UINT Run(Tracker& t, const std::function<void()>& open) {
    // One menu at a time: a handler that tries to open another gets 0, no command.
    if (g_tracker)
        return 0;
    g_tracker = &t;
    // Must come before Loop, which stops as soon as the owner lacks the capture.
    SetCapture(t.owner);
    SetCursor(StockCursor(IDC_ARROW));
    Send(WM_ENTERMENULOOP, FALSE, 0);
    Send(WM_INITMENU, reinterpret_cast<WPARAM>(t.levels[0].menu), 0);
    open();
    Loop();
    CloseAbove(0);
    t.levels[0].hot = -1;
    RedrawBar();
    Send(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // A handler may have given the capture to another window, which then keeps it.
    if (GetCapture() == t.owner)
        ReleaseCapture();
    Send(WM_EXITMENULOOP, FALSE, 0);
    // Cleared after the last message, so InMenuLoop still holds during WM_EXITMENULOOP.
    g_tracker = nullptr;
    return t.chosen;
}
} // namespace

LRESULT CALLBACK PopupMenuProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        Menu* m = GetMenuObject(reinterpret_cast<HMENU>(GetWindowLongPtr(h, GWLP_USERDATA)));
        int hot = -1;
        if (g_tracker)
            for (const Level& l : g_tracker->levels)
                if (l.wnd == h)
                    hot = l.hot;
        if (m)
            DrawPopup(dc, m, hot);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Nothing to erase: DrawPopup fills the whole pop-up.
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

void TrackMenuBarMouse(HWND owner, POINT pt) {
    Window* w = Get(owner);
    Menu* bar = MenuBarOf(w);
    if (!bar)
        return;
    RECT wr;
    GetWindowRect(owner, &wr);
    // Called for its layout: the hit test below reads the rectangles it sets.
    MenuBarHeight(w);
    int item = MenuBarItemAt(w, POINT{pt.x - wr.left, pt.y - wr.top});
    if (item < 0)
        return;
    Tracker t;
    t.owner = owner;
    t.dropped = true;
    t.levels.push_back(Level{bar->handle, nullptr, -1});
    UINT id = Run(t, [item] {
        Select(0, item, true);
        OpenSubmenu(0, false);
    });
    // Posted, not sent, so the command is handled after the menu is gone.
    if (id && IsWindow(owner))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void TrackMenuBarKey(HWND owner, BYTE ch) {
    Window* w = Get(owner);
    Menu* bar = MenuBarOf(w);
    if (!bar || bar->items.empty())
        return;
    MenuBarHeight(w);
    Tracker t;
    t.owner = owner;
    t.levels.push_back(Level{bar->handle, nullptr, -1});
    UINT id = Run(t, [ch, bar] {
        if (ch) {
            Mnemonic(ch);
            // No bar item has this letter: the menu ends at once.
            if (g_tracker->levels[0].hot < 0)
                Finish(0);
            else
                g_tracker->dropped = true;
        } else {
            // Alt or F10 alone highlights the first item without opening its pop-up.
            Select(0, Step(bar, -1, 1), false);
        }
    });
    if (id && IsWindow(owner))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

bool InMenuLoop() {
    return g_tracker != nullptr;
}

int HotBarItem(HWND owner) {
    return g_tracker && g_tracker->owner == owner ? g_tracker->levels[0].hot : -1;
}

} // namespace pl::user

BOOL EndMenu() {
    // Called from a message the menu's own loop dispatched: the loop ends as
    // soon as that message has been handled, with no command.
    if (!pl::user::g_tracker)
        return FALSE;
    // Sets flags only; the windows are closed later in Run, not under the calling handler.
    pl::user::Finish(0);
    return TRUE;
}
