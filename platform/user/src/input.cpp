// Mouse and keyboard input: device events become messages aimed at windows,
// with hit testing, activation by click, cursor setting and double-click timing.
#include "platform/kernel/clock.h"
#include "platform/user/src/queue.h"
#include "platform/user/src/raw_input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pl::user {

// Turns raw device events into window messages and keeps the cursor position and key state that go
// with them. HandleRawInput sends each event to a handler by kind; mouse, key and character
// messages then go to PushInput, while the wheel posts scroll messages. Key state is held twice:
// g_asyncKeys changes as soon as an event arrives, g_keys only when OnMessageRemoved is given the
// message. TranslateKey relies on the second table, so OnMessageRemoved has to handle a key
// message before it is translated.
Window* WindowAt(POINT pt, LRESULT* hitOut);
// Called directly by Mouse because SetActiveWindow would report WA_ACTIVE, where a click has to
// report WA_CLICKACTIVE.
HWND Activate(HWND hwnd, WORD how);

namespace {
POINT g_cursor{0, 0};
BYTE g_keys[256];      // as the program has seen them (GetKeyState)
BYTE g_asyncKeys[256]; // as the devices report them
UINT g_dblTime = 500;
constexpr int kDblClickCx = 4, kDblClickCy = 4;

// The last key press taken from the devices: its characters come as their
// own events, so translating it adds none.
MSG g_deviceKey{};

// The last button press that could become the first half of a double click; msg keeps a left press
// from pairing with a right one.
struct LastClick {
    HWND hwnd = nullptr;
    UINT msg = 0;
    DWORD time = 0;
    POINT pt{};
    bool valid = false;
} g_lastClick;

UINT Vk(int button) {
    return button == 0 ? VK_LBUTTON : button == 1 ? VK_RBUTTON : VK_MBUTTON;
}

// Reads the device table, which Mouse has already updated for the current event: a press includes
// its own button, a release no longer does.
WPARAM MouseKeys() {
    WPARAM k = 0;
    if (g_asyncKeys[VK_LBUTTON] & 0x80)
        k |= MK_LBUTTON;
    if (g_asyncKeys[VK_RBUTTON] & 0x80)
        k |= MK_RBUTTON;
    if (g_asyncKeys[VK_MBUTTON] & 0x80)
        k |= MK_MBUTTON;
    if (g_asyncKeys[VK_SHIFT] & 0x80)
        k |= MK_SHIFT;
    if (g_asyncKeys[VK_CONTROL] & 0x80)
        k |= MK_CONTROL;
    return k;
}

// Bit 0x80 means down and bit 0x01 is the toggle, which flips only when the key goes from up to
// down, so auto-repeat leaves it alone. From 0x00, a press gives 0x81, a repeat 0x81, a release
// 0x01 and the next press 0x80.
void SetKey(BYTE* keys, UINT vk, bool down) {
    vk &= 0xFF;
    if (down) {
        if (!(keys[vk] & 0x80))
            keys[vk] ^= 0x01;
        keys[vk] |= 0x80;
    } else {
        keys[vk] &= static_cast<BYTE>(~0x80);
    }
}

// As the mouse drivers of the era did for programs that know no wheel: the
// notches scroll the nearest window under the pointer that has a vertical
// scroll bar, three lines a notch.
void Wheel(const RawInput& in) {
    g_cursor = POINT{in.x, in.y};
    if (in.notches == 0)
        return;
    LRESULT hit = HTCLIENT;
    Window* w = WindowAt(g_cursor, &hit);
    // Climbs through child windows only: a top-level window without a scroll bar ends the search,
    // and its owner is not tried.
    while (w && w != Desktop() && !(w->style & WS_VSCROLL))
        w = (w->style & WS_CHILD) ? w->parent : nullptr;
    if (!w || w == Desktop() || !IsWindowEnabled(w->hwnd) ||
        !IsWindowEnabled(GetAncestor(w->hwnd, GA_ROOT)))
        return;
    const WPARAM code = in.notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    // Two notches towards the user, -2, post six SB_LINEDOWN messages and then one SB_ENDSCROLL.
    const int lines = 3 * (in.notches > 0 ? in.notches : -in.notches);
    for (int i = 0; i < lines; ++i)
        PostMessage(w->hwnd, WM_VSCROLL, code, 0);
    PostMessage(w->hwnd, WM_VSCROLL, SB_ENDSCROLL, 0);
}

void Mouse(const RawInput& in) {
    g_cursor = POINT{in.x, in.y};
    UINT baseMsg = WM_MOUSEMOVE;
    if (in.kind == RawInput::MouseButton) {
        SetKey(g_asyncKeys, Vk(in.button), in.down);
        static const UINT downMsgs[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
        static const UINT upMsgs[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
        int b = in.button < 0 || in.button > 2 ? 0 : in.button;
        baseMsg = in.down ? downMsgs[b] : upMsgs[b];
    }
    LRESULT hit = HTCLIENT;
    // A window with the capture gets the event wherever the pointer is. No hit test is made then,
    // so hit stays HTCLIENT and the message carries client coordinates.
    Window* w = Get(GetCapture());
    if (!w) {
        w = WindowAt(g_cursor, &hit);
        if (!w)
            return;
    }
    HWND h = w->hwnd;
    bool captured = GetCapture() == h;
    bool down = baseMsg == WM_LBUTTONDOWN || baseMsg == WM_RBUTTONDOWN || baseMsg == WM_MBUTTONDOWN;
    if (hit == HTERROR) {
        if (down) {
            SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTERROR, baseMsg));
            MessageBeep(0);
        }
        return;
    }
    if (down && !captured) {
        HWND top = GetAncestor(h, GA_ROOT);
        if (top && top != GetActiveWindow()) {
            LRESULT ma = SendMessage(h, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                     MAKELPARAM(static_cast<WORD>(hit), baseMsg));
            // A result of 0 counts as MA_ACTIVATE. The two "eat" results drop the click, after
            // activating or without it; the device key table has recorded the press by then.
            if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0)
                Activate(top, WA_CLICKACTIVE);
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT)
                return;
            if (!IsWindow(h))
                return;
        }
    }
    if (!captured) {
        SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h),
                    MAKELPARAM(static_cast<WORD>(hit), baseMsg));
        // The WM_SETCURSOR handler may have destroyed the window, and w->cls is read below, so the
        // pointer is fetched afresh from the handle.
        if (!(w = Get(h)))
            return;
    }
    UINT msg = baseMsg;
    DWORD now = static_cast<DWORD>(pl::clock::NowMs());
    if (down) {
        // The unsigned subtraction stays right when the 32-bit clock wraps: from 0xFFFFFFF0 to
        // 0x10 is 32 ms. Halving the limits lets the pointer stray 2 pixels either way, so a press
        // at (100, 100) pairs with one at (102, 98) but not with one at (103, 100).
        bool dbl = g_lastClick.valid && g_lastClick.hwnd == h && g_lastClick.msg == baseMsg &&
                   now - g_lastClick.time <= g_dblTime &&
                   std::abs(g_lastClick.pt.x - g_cursor.x) <= kDblClickCx / 2 &&
                   std::abs(g_lastClick.pt.y - g_cursor.y) <= kDblClickCy / 2;
        // The class style matters in the client area only; elsewhere a second press always counts
        // as a double click.
        bool wantsDbl = (w->cls->style & CS_DBLCLKS) || hit != HTCLIENT;
        if (dbl && wantsDbl) {
            // The three buttons have the same distance between press and double click, so one
            // offset serves all of them.
            msg = baseMsg + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
            g_lastClick.valid = false; // a third click starts a new pair
        } else {
            g_lastClick = LastClick{h, baseMsg, now, g_cursor, true};
        }
    }
    MSG m{h, msg, 0, 0, now, g_cursor};
    if (hit == HTCLIENT) {
        // With the capture held, the pointer may be left of or above the client area. Going
        // through SHORT keeps the sign within 16 bits: -5 becomes 0xFFFB.
        POINT c = g_cursor;
        ScreenToClient(h, &c);
        m.wParam = MouseKeys();
        m.lParam = MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(c.x)),
                              static_cast<WORD>(static_cast<SHORT>(c.y)));
    } else {
        // Non-client messages follow the same order as the client ones, so shifting the base is
        // enough. They carry the hit code in wParam and screen coordinates in lParam.
        m.message = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        m.wParam = static_cast<WPARAM>(hit);
        m.lParam = MAKELPARAM(static_cast<WORD>(g_cursor.x), static_cast<WORD>(g_cursor.y));
    }
    PushInput(m, static_cast<UINT>(hit));
}

void Keyboard(const RawInput& in) {
    // Has to be read before SetKey changes the table, since bit 30 of lParam reports the state
    // before this event.
    bool wasDown = (g_asyncKeys[in.vk & 0xFF] & 0x80) != 0;
    SetKey(g_asyncKeys, in.vk, in.down);
    // A left or right modifier key also drives the general code, which is the one MouseKeys and
    // the Alt tests read.
    if (in.vk == VK_LSHIFT || in.vk == VK_RSHIFT)
        SetKey(g_asyncKeys, VK_SHIFT, in.down);
    if (in.vk == VK_LCONTROL || in.vk == VK_RCONTROL)
        SetKey(g_asyncKeys, VK_CONTROL, in.down);
    if (in.vk == VK_LMENU || in.vk == VK_RMENU)
        SetKey(g_asyncKeys, VK_MENU, in.down);
    HWND target = GetFocus();
    bool alt = (g_asyncKeys[VK_MENU] & 0x80) != 0;
    if (!target) {
        target = GetActiveWindow();
        alt = true; // without a focus window, keys arrive as system keys
    }
    if (!target)
        return;
    UINT msg = in.down ? (alt || in.vk == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN)
                       : (alt || in.vk == VK_F10 ? WM_SYSKEYUP : WM_KEYUP);
    // When Alt is released its down bit has already been cleared, so the choice above could give
    // WM_KEYUP; Alt itself is reported with system messages both ways.
    if (in.vk == VK_MENU || in.vk == VK_LMENU || in.vk == VK_RMENU)
        msg = in.down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    // The low word is a repeat count of 1. Without Alt, a first press gives 1, a repeat 0x40000001
    // and a release 0xC0000001.
    LPARAM lp = 1;
    if (alt)
        lp |= 1 << 29;
    if (wasDown)
        lp |= 1 << 30;
    if (!in.down)
        lp |= static_cast<LPARAM>(1u << 31) & 0xFFFFFFFF;
    PushInput(MSG{target, msg, in.vk, lp, static_cast<DWORD>(pl::clock::NowMs()), g_cursor},
              HTCLIENT);
}

void Character(const RawInput& in) {
    // Unlike a key press, a character does not fall back to the active window: without a focus
    // window it is dropped.
    HWND target = GetFocus();
    if (!target)
        return;
    bool alt = (g_asyncKeys[VK_MENU] & 0x80) != 0;
    // A character typed with Alt held carries the context bit, as the key press did.
    LPARAM lp = alt ? 1 | (1 << 29) : 1;
    PushInput(MSG{target, alt ? static_cast<UINT>(WM_SYSCHAR) : static_cast<UINT>(WM_CHAR), in.ch,
                  lp, static_cast<DWORD>(pl::clock::NowMs()), g_cursor},
              HTCLIENT);
}
} // namespace

void HandleRawInput(const RawInput& in) {
    switch (in.kind) {
    case RawInput::MouseMove:
    case RawInput::MouseButton:
        Mouse(in);
        break;
    case RawInput::Key:
        Keyboard(in);
        break;
    case RawInput::Char:
        Character(in);
        break;
    case RawInput::Quit:
        AskToClose();
        break;
    case RawInput::Wheel:
        Wheel(in);
        break;
    case RawInput::Restore: {
        // The handles are collected first because ShowWindow may reorder the desktop's children,
        // which would upset a loop running over them.
        std::vector<HWND> icons;
        for (Window* c : Desktop()->children)
            if ((c->style & WS_MINIMIZE) && !c->owner)
                icons.push_back(c->hwnd);
        for (HWND h : icons)
            ShowWindow(h, SW_RESTORE);
        break;
    }
    }
}

// Asks each unowned top-level window to close by posting WM_CLOSE, which its window procedure can
// refuse. With no such window nobody could end the program, so the quit message is posted
// directly.
void AskToClose() {
    std::vector<HWND> tops;
    for (Window* c : Desktop()->children)
        if (!c->owner && !c->destroying)
            tops.push_back(c->hwnd);
    for (HWND h : tops)
        PostMessage(h, WM_CLOSE, 0, 0);
    if (tops.empty())
        PostQuitMessage(0);
}

void OnMessageRemoved(const MSG& m) {
    // Remembered so that TranslateKey can recognise this press and not add a second character to
    // the one the device delivers.
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN)
        g_deviceKey = m;
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
        SetKey(g_keys, static_cast<UINT>(m.wParam), down);
        break;
    }
    case WM_LBUTTONDOWN:
    // A double click arrives in place of the second press, so it has to set the button down as
    // well.
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        SetKey(g_keys, VK_LBUTTON, true);
        break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        SetKey(g_keys, VK_LBUTTON, false);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        SetKey(g_keys, VK_RBUTTON, true);
        break;
    case WM_RBUTTONUP:
        SetKey(g_keys, VK_RBUTTON, false);
        break;
    default:
        break;
    }
    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) {
        // The down bit of the modifiers comes from the device table while their own toggle bit is
        // kept. A press that arrives as VK_LSHIFT sets only that entry above, yet KeyCharacter
        // looks at VK_SHIFT.
        g_keys[VK_SHIFT] = (g_keys[VK_SHIFT] & 0x01) | (g_asyncKeys[VK_SHIFT] & 0x80);
        g_keys[VK_CONTROL] = (g_keys[VK_CONTROL] & 0x01) | (g_asyncKeys[VK_CONTROL] & 0x80);
        g_keys[VK_MENU] = (g_keys[VK_MENU] & 0x01) | (g_asyncKeys[VK_MENU] & 0x80);
    }
}

namespace {
// The character a key gives on the US layout with the keyboard state the
// program has seen; 0 for a key that gives none.
BYTE KeyCharacter(UINT vk) {
    const bool shift = (g_keys[VK_SHIFT] & 0x80) != 0;
    const bool ctrl = (g_keys[VK_CONTROL] & 0x80) != 0;
    const bool caps = (g_keys[VK_CAPITAL] & 0x01) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives its control code, whatever Shift and Caps Lock say: Ctrl+C is
        // 'C' - 'A' + 1 = 3.
        if (ctrl)
            return static_cast<BYTE>(vk - 'A' + 1);
        // Shift and Caps Lock cancel each other out, so both together give a small letter.
        return static_cast<BYTE>(shift != caps ? vk : vk - 'A' + 'a');
    }
    if (ctrl) {
        // With Ctrl only a few other keys give a character; Space and Escape leave the switch and
        // get their usual one below.
        switch (vk) {
        case VK_RETURN:
            return '\n';
        case VK_BACK:
            return 0x7F;
        case 0xDB:
            return 0x1B;
        case 0xDC:
            return 0x1C;
        case 0xDD:
            return 0x1D;
        case VK_SPACE:
        case VK_ESCAPE:
            break;
        default:
            return 0;
        }
    }
    // The string is indexed by digit, so Shift+2 picks '@' and Shift+0 picks ')'. Caps Lock has no
    // effect here.
    if (vk >= '0' && vk <= '9')
        return static_cast<BYTE>(shift ? ")!@#$%^&*("[vk - '0'] : vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<BYTE>('0' + (vk - VK_NUMPAD0));
    struct Oem {
        UINT vk;
        char plain, shifted;
    };
    static const Oem kOem[] = {{0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'},
                               {0xBD, '-', '_'}, {0xBE, '.', '>'}, {0xBF, '/', '?'},
                               {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'},
                               {0xDD, ']', '}'}, {0xDE, '\'', '"'}};
    for (const Oem& o : kOem)
        if (o.vk == vk)
            return static_cast<BYTE>(shift ? o.shifted : o.plain);
    switch (vk) {
    // These key codes equal their ASCII codes, such as 13 for Return, so the code itself is the
    // character.
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
        return static_cast<BYTE>(vk);
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    default:
        return 0;
    }
}

// The time is compared too, so that a posted copy of an earlier key press is not taken for the
// device's own.
bool SameMessage(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam &&
           a.lParam == b.lParam && a.time == b.time;
}
} // namespace

// Returns true for key presses and releases, even when no character results, and false for other
// messages. The added character is a WM_SYSCHAR if the press was a system one and takes over its
// lParam and time.
bool TranslateKey(const MSG& m) {
    if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN)
        return m.message == WM_KEYUP || m.message == WM_SYSKEYUP;
    // A key press that was posted gets its character here, as a typed one
    // does from the devices.
    if (!SameMessage(m, g_deviceKey))
        if (BYTE ch = KeyCharacter(static_cast<UINT>(m.wParam) & 0xFF))
            PostFirst(MSG{m.hwnd,
                          m.message == WM_SYSKEYDOWN ? static_cast<UINT>(WM_SYSCHAR)
                                                     : static_cast<UINT>(WM_CHAR),
                          ch, m.lParam, m.time, m.pt});
    return true;
}

void ResetInput() {
    g_deviceKey = MSG{};
    std::memset(g_keys, 0, sizeof(g_keys));
    std::memset(g_asyncKeys, 0, sizeof(g_asyncKeys));
    g_cursor = POINT{0, 0};
    g_lastClick = LastClick{};
    g_dblTime = 500;
}

} // namespace pl::user

using namespace pl::user;

// The down bit moves to the sign bit, so a held key reads as negative, and the toggle stays in bit
// 0: 0x81 becomes 0x8001.
SHORT GetKeyState(int vk) {
    BYTE k = g_keys[vk & 0xFF];
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

// Gives the device state at this moment, ahead of messages the program has yet to take, and
// reports no toggle bit.
SHORT GetAsyncKeyState(int vk) {
    return static_cast<SHORT>((g_asyncKeys[vk & 0xFF] & 0x80) ? 0x8000 : 0);
}

BOOL GetCursorPos(LPPOINT p) {
    if (!p)
        return FALSE;
    *p = g_cursor;
    return TRUE;
}

// Keeps the point inside the desktop: on one 640 wide, x = 700 becomes 639. While the desktop has
// no width, a size of 1 by 1 puts the cursor at (0, 0). The position is just stored; no mouse
// message is pushed from here.
BOOL SetCursorPos(int x, int y) {
    SIZE s = Desktop()->rcClient.right > 0
                 ? SIZE{Desktop()->rcClient.right, Desktop()->rcClient.bottom}
                 : SIZE{1, 1};
    g_cursor = POINT{std::max(0, std::min(x, static_cast<int>(s.cx) - 1)),
                     std::max(0, std::min(y, static_cast<int>(s.cy) - 1))};
    return TRUE;
}

UINT GetDoubleClickTime() {
    return g_dblTime;
}
