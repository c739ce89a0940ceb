// DefWindowProc: what a window does with the messages its procedure passes on.
#include "platform/user/src/menu.h"
#include "platform/user/src/nonclient.h"
#include "platform/user/src/paint.h"
#include "platform/user/src/queue.h"
#include "platform/user/src/winpos.h"

#include <algorithm>
#include <cstring>

namespace pl::user {
// Supplies the default behaviour of windows. DefWindowProc looks up the Window record behind the
// handle and switches on the message: it keeps text, font and scroll state in that record and
// hands frame, painting and menu work to helpers. Several cases answer by sending a further
// message: menu keys and a caption double click become WM_SYSCOMMAND, SC_CLOSE becomes WM_CLOSE,
// and a position change becomes WM_SIZE and WM_MOVE. Such a message can run program code that
// destroys the window, so a case that still needs the record afterwards looks it up again. The key
// messages share one flag that lives from one message to the next.
HCURSOR StockCursor(LPCSTR id);
}

using namespace pl::user;

namespace {
// Alt or F10 pressed and let go with no other key between opens the menu bar.
bool g_menuKeyAlone = false;

bool IsAltKey(WPARAM vk) {
    return vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU;
}

// Keys for the menu bar go to the top-level window that has it.
void KeyMenu(HWND hwnd, LPARAM ch) {
    // The focus is often in a child control, and a child has no menu bar, so the search goes to
    // the root window. A ch of 0 stands for the bare menu key, otherwise it is the letter typed
    // with Alt.
    HWND top = GetAncestor(hwnd, GA_ROOT);
    if (top && GetMenu(top))
        SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, ch);
}
} // namespace

static LRESULT SetCursorDefault(Window* w, WPARAM wp, LPARAM lp) {
    // The handle is kept apart from w because w may be stale once the parent has been asked.
    HWND h = w->hwnd;
    // Children let their parents choose first.
    if ((w->style & WS_CHILD) && w->parent && w->parent != Desktop() &&
        reinterpret_cast<HWND>(wp) == h) {
        // The parent gets the same wp, the child's handle. It differs from the parent's own
        // handle, so a parent that ends up here does not ask its own parent in turn.
        if (SendMessage(w->parent->hwnd, WM_SETCURSOR, wp, lp))
            return TRUE;
    }
    // The parent's handler may have destroyed this window, and w->cls is read below.
    if (!Get(h))
        return FALSE;
    // LOWORD is unsigned, while some hit codes are negative: HTERROR is -2 and arrives as 0xFFFE.
    // Without the cast to short it would miss its case and fall to the arrow.
    short hit = static_cast<short>(LOWORD(lp));
    switch (hit) {
    case HTCLIENT:
        if (w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    case HTLEFT:
    case HTRIGHT:
        SetCursor(StockCursor(IDC_SIZEWE));
        return TRUE;
    case HTTOP:
    case HTBOTTOM:
        SetCursor(StockCursor(IDC_SIZENS));
        return TRUE;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        SetCursor(StockCursor(IDC_SIZENWSE));
        return TRUE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        SetCursor(StockCursor(IDC_SIZENESW));
        return TRUE;
    case HTERROR:
        return FALSE;
    default:
        SetCursor(StockCursor(IDC_ARROW));
        return TRUE;
    }
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Window* w = Get(hwnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        // A name can also be a small integer instead of a pointer, and reading that as a string
        // would fault.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        if (w->style & (WS_VSCROLL | WS_HSCROLL)) {
            w->vscroll = ScrollState{};
            w->hscroll = ScrollState{};
            w->vscroll.shown = (w->style & WS_VSCROLL) != 0;
            w->hscroll.shown = (w->style & WS_HSCROLL) != 0;
        }
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        RECT* r = reinterpret_cast<RECT*>(lp);
        if (!r)
            return 0;
        // A minimized window has an empty client area, whatever its frame measures.
        if (w->style & WS_MINIMIZE) {
            r->right = r->left;
            r->bottom = r->top;
            return 0;
        }
        RECT in = NonClientInsets(w);
        r->left += in.left;
        r->top += in.top;
        r->right -= in.right;
        r->bottom -= in.bottom;
        // Insets larger than the window would turn the rectangle inside out. A width of 4 with
        // insets of 3 on both sides gives right < left, which becomes width 0.
        if (r->right < r->left)
            r->right = r->left;
        if (r->bottom < r->top)
            r->bottom = r->top;
        return 0;
    }
    case WM_NCHITTEST:
        return NcHitTest(w, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    case WM_NCPAINT:
        NcPaint(w);
        return 0;
    case WM_NCACTIVATE:
        if (!(w->style & WS_CHILD))
            RedrawFrame(w);
        // TRUE lets the change of activation go ahead.
        return TRUE;
    case WM_PAINT:
        DefaultPaint(w);
        return 0;
    case WM_ERASEBKGND: {
        HBRUSH b = w->cls->background;
        if (!b)
            return 0;
        return EraseWithBrush(w, reinterpret_cast<HDC>(wp), b) ? 1 : 0;
    }
    case WM_SETTEXT:
        w->text = lp ? reinterpret_cast<LPCSTR>(lp) : "";
        // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. A plain & test would also hit a
        // window that has just a border, hence the comparison with the full value.
        if ((w->style & WS_CAPTION) == WS_CAPTION)
            RedrawFrame(w);
        return TRUE;
    case WM_GETTEXT: {
        // A buffer size of 0 has to leave here, since wp - 1 below would wrap to a huge count.
        if (wp == 0 || !lp)
            return 0;
        // One byte is held back for the terminator: with wp 5 the text "Window" is cut to "Wind",
        // and 4 is returned.
        size_t n = std::min(w->text.size(), static_cast<size_t>(wp - 1));
        std::memcpy(reinterpret_cast<char*>(lp), w->text.data(), n);
        reinterpret_cast<char*>(lp)[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wp);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* wpos = reinterpret_cast<WINDOWPOS*>(lp);
        // The first position change reports both size and position whatever the flags say, so a
        // program gets its WM_SIZE and WM_MOVE at least once. Later changes follow the flags.
        bool first = !w->sentSizeMove;
        w->sentSizeMove = true;
        if (first) {
            RECT& c = w->rcClient;
            WPARAM kind = (w->style & WS_MAXIMIZE)   ? SIZE_MAXIMIZED
                          : (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED
                                                     : SIZE_RESTORED;
            SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(c.right - c.left, c.bottom - c.top));
            if ((w = Get(hwnd)))
                SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->rcClient.left, w->rcClient.top));
            return 0;
        }
        if (!(wpos->flags & SWP_NOCLIENTMOVE))
            SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->rcClient.left, w->rcClient.top));
        // The WM_MOVE handler may have destroyed the window, so the record is fetched anew before
        // its size is read.
        if (!(w = Get(hwnd)))
            return 0;
        if (!(wpos->flags & SWP_NOCLIENTSIZE)) {
            WPARAM kind = (w->style & WS_MAXIMIZE)   ? SIZE_MAXIMIZED
                          : (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED
                                                     : SIZE_RESTORED;
            SendMessage(hwnd, WM_SIZE, kind,
                        MAKELPARAM(w->rcClient.right - w->rcClient.left,
                                   w->rcClient.bottom - w->rcClient.top));
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE && !(w->style & WS_MINIMIZE))
            SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        if ((w->style & WS_CHILD) && w->parent && w->parent != Desktop()) {
            LRESULT r = SendMessage(w->parent->hwnd, WM_MOUSEACTIVATE, wp, lp);
            // A parent's nonzero answer decides. Zero means it has no opinion, and the window is
            // activated.
            if (r)
                return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        return SetCursorDefault(w, wp, lp);
    case WM_NCLBUTTONDOWN:
        NcClick(w, wp, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (wp == HTCAPTION && (w->style & WS_MAXIMIZEBOX) &&
            (w->style & WS_CAPTION) == WS_CAPTION && !(w->style & WS_CHILD))
            SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lp);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are not part of its code: 0xF063 is still
        // SC_CLOSE, 0xF060.
        switch (wp & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        case SC_MOUSEMENU:
            TrackMenuBarMouse(hwnd, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            break;
        case SC_KEYMENU:
            TrackMenuBarKey(hwnd, static_cast<BYTE>(lp));
            break;
        default:
            break;
        }
        return 0;
    case WM_KEYDOWN:
        g_menuKeyAlone = false;
        return 0;
    case WM_SYSKEYUP:
        // The menu opens on release, and just when no other key came between. Alt down sets the
        // flag, F4 down clears it, so the release of Alt after Alt+F4 does nothing here.
        if (g_menuKeyAlone && (IsAltKey(wp) || wp == VK_F10)) {
            g_menuKeyAlone = false;
            KeyMenu(hwnd, 0);
        }
        return 0;
    case WM_SYSCHAR:
        g_menuKeyAlone = false;
        // Bit 29 tells that Alt was held while the character was typed.
        if ((lp & (1 << 29)) && wp != ' ')
            KeyMenu(hwnd, static_cast<LPARAM>(wp & 0xFF));
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 30 is set on auto-repeat. A first press sets or clears the flag by its key. A repeat
        // of Alt or F10 leaves it alone, so holding Alt does not set it again after another key
        // has cleared it.
        if (!(lp & (1 << 30)))
            g_menuKeyAlone = IsAltKey(wp) || wp == VK_F10;
        else if (!IsAltKey(wp) && wp != VK_F10)
            g_menuKeyAlone = false;
        if (wp == VK_F4 && (lp & (1 << 29))) {
            HWND top = GetAncestor(hwnd, GA_ROOT);
            // Posted, not sent, so the key message is finished before the window starts to close.
            if (top)
                PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_CANCELMODE:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_SETREDRAW:
        // Drawing is switched off by taking the visible bit away, as the system does.
        if (wp)
            w->style |= WS_VISIBLE;
        else {
            w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        }
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(DefaultControlColor(reinterpret_cast<HDC>(wp), msg));
    case WM_PRINT:
    case WM_PRINTCLIENT:
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        // -1 tells a list box to handle the key itself.
        return -1;
    case WM_GETMINMAXINFO:
    case WM_GETDLGCODE:
    case WM_NOTIFY:
    case WM_PARENTNOTIFY:
    default:
        return 0;
    }
}
