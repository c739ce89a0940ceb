// The STATIC class: text, frames, rectangles, etched lines and owner-drawn statics.
#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"
#include "platform/user/src/controls.h"

namespace pl::user {

namespace {
// The handles are held, not owned: nothing here deletes them when the state is dropped, so whoever
// sets a font or image must keep it alive as long as the control can use it.
struct StaticState {
    HFONT font = nullptr;
    HANDLE image = nullptr;
};
StaticState& StateOf(HWND h) {
    return ControlState<StaticState>(h);
}

// Shapes and owner-drawn statics return from inside the switch. The text types fall out of it and
// share the code below, which builds one set of DrawText flags from the style.
void Paint(HWND h, HDC dc) {
    StaticState& s = StateOf(h);
    DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    // The type is a number in the low bits, not a set of flags, so it is compared whole. SS_ICON
    // is 3, which a bit test would take for both SS_CENTER (1) and SS_RIGHT (2).
    DWORD type = style & SS_TYPEMASK;
    RECT r;
    GetClientRect(h, &r);
    switch (type) {
    case SS_OWNERDRAW: {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = IsWindowEnabled(h) ? 0u : ODS_DISABLED;
        dis.hwndItem = h;
        dis.hDC = dc;
        dis.rcItem = r;
        // The struct lives on this stack frame. SendMessage returns only when the parent has
        // drawn, so the pointer is good for the call and no longer.
        SendMessage(GetParent(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    case SS_BLACKRECT:
        FillRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW));
        return;
    case SS_GRAYRECT:
        FillRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
        return;
    case SS_WHITERECT:
        FillRect(dc, &r, GetSysColorBrush(COLOR_3DHILIGHT));
        return;
    case SS_BLACKFRAME:
        FrameRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW));
        return;
    case SS_GRAYFRAME:
        FrameRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
        return;
    case SS_WHITEFRAME:
        FrameRect(dc, &r, GetSysColorBrush(COLOR_3DHILIGHT));
        return;
    case SS_ETCHEDHORZ:
        // Just the top edge of the client area is drawn, so the line stays at the top however tall
        // the control is.
        DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
        return;
    case SS_ETCHEDVERT:
        DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT);
        return;
    case SS_ETCHEDFRAME:
        DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
        return;
    default:
        break;
    }
    // The parent may set colours in the DC while it answers, so this comes before any drawing.
    // WM_ERASEBKGND paints nothing for this class, hence the fill of the whole client area with
    // the brush that comes back.
    HBRUSH bg = ControlColors(h, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &r, bg);
    if (type == SS_ICON || type == SS_BITMAP)
        return;
    UINT fmt = 0;
    if (type == SS_CENTER)
        fmt |= DT_CENTER;
    else if (type == SS_RIGHT)
        fmt |= DT_RIGHT;
    if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP)
        fmt |= DT_SINGLELINE;
    else
        fmt |= DT_WORDBREAK | DT_EXPANDTABS;
    if (style & SS_NOPREFIX)
        fmt |= DT_NOPREFIX;
    // DrawText centres vertically only with DT_SINGLELINE, so word breaking has to go. A plain
    // left label changes from DT_WORDBREAK | DT_EXPANDTABS to DT_EXPANDTABS | DT_SINGLELINE |
    // DT_VCENTER.
    if (style & SS_CENTERIMAGE)
        fmt = (fmt & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
    HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
    SetBkMode(dc, TRANSPARENT);
    // Set after ControlColors so that the grey of a disabled control wins over a text colour
    // chosen by the parent.
    if (!IsWindowEnabled(h))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    std::string t = WindowTextOf(h);
    DrawText(dc, t.c_str(), static_cast<int>(t.size()), &r, fmt);
    // The font may be deleted by its owner later, so it must not stay selected in the DC.
    SelectObject(dc, old);
}
} // namespace

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    StaticState& s = StateOf(h);
    DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    switch (msg) {
    case WM_NCDESTROY:
        // The state goes with the last message of the window; s must not be used after this call.
        DropControlState(h);
        return DefWindowProc(h, msg, wp, lp);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        Paint(h, dc);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_NCHITTEST:
        // Labels let the mouse through unless they want to be told of clicks.
        return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        if (style & SS_NOTIFY)
            Notify(h, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (style & SS_NOTIFY)
            Notify(h, STN_DBLCLK);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_ENABLE:
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_SETTEXT:
        return SetTextAndRepaint(h, wp, lp);
    case WM_SETFONT:
    case WM_GETFONT: {
        LRESULT r = 0;
        FontMessage(h, msg, wp, lp, s.font, &r);
        return r;
    }
    case STM_SETICON:
    case STM_SETIMAGE: {
        HANDLE old = s.image;
        // STM_SETICON carries the handle in wParam, STM_SETIMAGE in lParam. Both write the same
        // slot, so either getter returns whatever was set last, and the old handle goes back to
        // the caller, who can then free it.
        s.image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wp : static_cast<WPARAM>(lp));
        InvalidateRect(h, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
    case STM_GETIMAGE:
        return reinterpret_cast<LRESULT>(s.image);
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

// Returns whether the message was a font message; for others neither font nor *result is touched.
// The font is taken by reference so that each control can pass the field of its own state.
bool FontMessage(HWND ctl, UINT msg, WPARAM wp, LPARAM lp, HFONT& font, LRESULT* result) {
    if (msg == WM_GETFONT) {
        *result = reinterpret_cast<LRESULT>(font);
        return true;
    }
    if (msg != WM_SETFONT)
        return false;
    font = reinterpret_cast<HFONT>(wp);
    if (lp)
        InvalidateRect(ctl, nullptr, TRUE);
    *result = 0;
    return true;
}

LRESULT SetTextAndRepaint(HWND ctl, WPARAM wp, LPARAM lp) {
    // The new text must be stored before the repaint, because painting reads it back from the
    // window.
    LRESULT r = DefWindowProc(ctl, WM_SETTEXT, wp, lp);
    InvalidateRect(ctl, nullptr, TRUE);
    return r;
}

// Null is replaced at the time of use and not when stored, so WM_GETFONT still answers null for a
// control that was never given a font.
HFONT ControlFont(HFONT set) {
    return set ? set : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// Asks the parent first and falls back on DefWindowProc when there is no parent or it answers
// null. Callers must not delete the brush, which may belong to the parent or the system.
HBRUSH ControlColors(HWND ctl, HDC dc, UINT msg) {
    HWND parent = GetParent(ctl);
    HBRUSH b = nullptr;
    if (parent)
        b = reinterpret_cast<HBRUSH>(
            SendMessage(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(ctl)));
    if (!b)
        b = reinterpret_cast<HBRUSH>(
            DefWindowProc(ctl, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(ctl)));
    // A window may answer with a system colour index plus one in place of a real brush.
    // COLOR_WINDOW is 5, so an answer of 6 becomes GetSysColorBrush(5); the range 1 to 31 covers
    // indexes 0 to 30.
    uintptr_t v = reinterpret_cast<uintptr_t>(b);
    if (v >= 1 && v <= 31)
        b = GetSysColorBrush(static_cast<int>(v - 1));
    return b;
}

// The code travels in the high word of wParam and the control id in the low word. The parent's
// handler has run by the time this returns; without a parent nothing is sent.
void Notify(HWND ctl, WORD code) {
    HWND parent = GetParent(ctl);
    if (parent)
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(ctl)), code),
                    reinterpret_cast<LPARAM>(ctl));
}

std::string WindowTextOf(HWND h) {
    int n = GetWindowTextLength(h);
    // One character more than the text, since GetWindowText also writes a terminator. For "abc"
    // the buffer holds 4 and is then cut back to 3.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    GetWindowText(h, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

} // namespace pl::user
