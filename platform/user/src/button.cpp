// The BUTTON class: push, default push, owner-drawn, check boxes, radio buttons and group boxes.
#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"
#include "platform/user/src/controls.h"

namespace pl::user {

namespace {
// Turns mouse, keyboard and BM_ messages into a check value and a pushed flag per window, and
// draws both through one Paint routine. A press changes only the pushed flag; letting go over the
// button, or releasing the space bar, reaches Click, which updates the check, repaints and then
// tells the parent. The tracking flag marks a mouse press in progress and is cleared before the
// capture is released, because losing the capture is itself a message that cancels a press. The
// kind of button is read from the window style at each message, since BM_SETSTYLE can change it.
struct ButtonState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focus = false;
    bool tracking = false;
    HFONT font = nullptr;
};
ButtonState& StateOf(HWND h) {
    return ControlState<ButtonState>(h);
}

DWORD TypeOf(HWND h) {
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)) & BS_TYPEMASK;
}
bool IsCheck(DWORD t) {
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}
bool IsRadio(DWORD t) {
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

// The enabled text uses whatever text colour the caller has set in the DC, so Paint sets it just
// before each call.
void Text(HDC dc, HWND h, RECT r, UINT fmt, bool enabled) {
    std::string t = WindowTextOf(h);
    SetBkMode(dc, TRANSPARENT);
    if (!enabled) {
        // Classic disabled text: embossed, white under grey.
        RECT o = r;
        // The light copy goes one pixel down and right and is drawn first, so the grey copy lands
        // on top and only a light rim shows.
        OffsetRect(&o, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        DrawText(dc, t.c_str(), static_cast<int>(t.size()), &o, fmt);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    DrawText(dc, t.c_str(), static_cast<int>(t.size()), &r, fmt);
}

// Finds where Text will put the caption, so the focus rectangle can hug it. DT_CALCRECT gives only
// the size, so the alignment is worked out again here. With r from 20 to 120 and text 40 wide,
// centred text starts at (20 + 120 - 40) / 2 = 50 and ends at 90.
RECT TextBounds(HDC dc, HWND h, RECT r, UINT fmt) {
    std::string t = WindowTextOf(h);
    RECT calc = r;
    DrawText(dc, t.c_str(), static_cast<int>(t.size()), &calc, fmt | DT_CALCRECT);
    int w = calc.right - calc.left, ht = calc.bottom - calc.top;
    RECT out = r;
    if (fmt & DT_CENTER) {
        out.left = (r.left + r.right - w) / 2;
    } else if (fmt & DT_RIGHT) {
        out.left = r.right - w;
    }
    out.right = out.left + w;
    if (fmt & DT_VCENTER)
        out.top = (r.top + r.bottom - ht) / 2;
    out.bottom = out.top + ht;
    return out;
}

void Paint(HWND h, HDC dc, UINT action) {
    ButtonState& s = StateOf(h);
    DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    DWORD type = style & BS_TYPEMASK;
    bool enabled = IsWindowEnabled(h);
    RECT r;
    GetClientRect(h, &r);
    // The parent does all the drawing for this type. The branch returns before a font is selected,
    // so there is nothing to put back in the DC.
    if (type == BS_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
        dis.itemAction = action;
        // Our flags are translated to ODS_ bits: a pushed, focused, enabled button sends
        // ODS_SELECTED | ODS_FOCUS. Any check value other than zero counts as ODS_CHECKED.
        dis.itemState = (s.pushed ? ODS_SELECTED : 0u) | (s.focus ? ODS_FOCUS : 0u) |
                        (enabled ? 0u : ODS_DISABLED) | (s.check ? ODS_CHECKED : 0u);
        dis.hwndItem = h;
        dis.hDC = dc;
        dis.rcItem = r;
        HWND parent = GetParent(h);
        SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    HBRUSH bg = ControlColors(h, dc, WM_CTLCOLORBTN);
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
    // BS_PUSHLIKE is tested before the check and radio branch, so such a box or radio button looks
    // like a push button although Click still treats it by its type.
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (style & BS_PUSHLIKE)) {
        bool def = type == BS_DEFPUSHBUTTON;
        FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
        RECT e = r;
        // The dark frame takes the outer pixel, so the edge drawn next must start one pixel
        // further in or it would cover the frame.
        if (def || s.pushed) {
            FrameRect(dc, &e, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&e, -1, -1);
        }
        // A push-like check box stays down while it is checked, even when nobody is pressing it.
        bool down = s.pushed || ((style & BS_PUSHLIKE) && s.check);
        if (down) {
            FrameRect(dc, &e, GetSysColorBrush(COLOR_3DSHADOW));
        } else {
            DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
        }
        RECT t = r;
        // On a 75 by 23 button the caption area is 3,3 to 72,20, and 4,4 to 73,21 when down. The
        // focus rectangle shifts by the same pixel, so the two move together.
        InflateRect(&t, -3, -3);
        if (down)
            OffsetRect(&t, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        Text(dc, h, t, fmt, enabled);
        if (s.focus) {
            RECT f = r;
            InflateRect(&f, -4, -4);
            if (down)
                OffsetRect(&f, 1, 1);
            DrawFocusRect(dc, &f);
        }
    } else if (IsCheck(type) || IsRadio(type)) {
        FillRect(dc, &r, bg);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        int box = 13;
        // In a client area 23 high the 13-pixel box starts at (0 + 23 - 13) / 2 = 5. With
        // BS_LEFTTEXT it sits against the right edge instead of the left.
        int top = (r.top + r.bottom - box) / 2;
        bool leftText = (style & BS_LEFTTEXT) != 0;
        RECT b{leftText ? r.right - box : r.left, top, (leftText ? r.right - box : r.left) + box,
               top + box};
        if (IsCheck(type)) {
            RECT in = b;
            // BF_ADJUST shrinks the rectangle to what lies inside the sunken edge. The fill and
            // the tick both depend on that smaller rectangle.
            DrawEdge(dc, &in, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
            FillRect(dc, &in, GetSysColorBrush(s.pushed || !enabled ? COLOR_3DFACE : COLOR_WINDOW));
            if (s.check) {
                // The classic check mark: a 7-pixel tick three pixels thick.
                COLORREF c = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
                // Each entry is the top row of one column of the tick. Column 2 starts at row 4
                // and covers rows 4 to 6, the lowest point, from which the long arm climbs to row
                // 0. The extra 1 in the SetPixel call keeps the tick off the edge.
                static const int tick[7] = {2, 3, 4, 3, 2, 1, 0};
                for (int i = 0; i < 7; ++i)
                    for (int k = 0; k < 3; ++k)
                        SetPixel(dc, in.left + 1 + i, in.top + 1 + tick[i] + k, c);
            }
        } else {
            HBRUSH fill = GetSysColorBrush(s.pushed || !enabled ? COLOR_3DFACE : COLOR_WINDOW);
            HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
            HGDIOBJ op = SelectObject(dc, shadow);
            HGDIOBJ ob = SelectObject(dc, fill);
            Ellipse(dc, b.left, b.top, b.right - 1, b.bottom - 1);
            // The old pen goes back before the new one is deleted, since GDI objects must not be
            // deleted while selected in a DC. The system colour brushes belong to the system and
            // are not deleted.
            SelectObject(dc, op);
            DeleteObject(shadow);
            if (s.check) {
                HBRUSH dot = GetSysColorBrush(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
                // The brush this replaces is not saved, because ob already holds the DC's original
                // one and is restored below.
                SelectObject(dc, dot);
                // Without an outline the dot is made of the brush colour alone; with the DC's own
                // pen it would get a rim.
                HGDIOBJ np = SelectObject(dc, GetStockObject(NULL_PEN));
                Ellipse(dc, b.left + 4, b.top + 4, b.left + 9, b.top + 9);
                SelectObject(dc, np);
            }
            SelectObject(dc, ob);
        }
        RECT t = r;
        if (leftText)
            t.right = b.left - 4;
        else
            t.left = b.right + 4;
        UINT fmt = DT_VCENTER | ((style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
        // BS_CENTER is the BS_LEFT and BS_RIGHT bits together, so it must be compared whole and
        // before BS_RIGHT. Otherwise centred text would be taken for right-aligned.
        if ((style & BS_CENTER) == BS_CENTER)
            fmt |= DT_CENTER;
        else if (style & BS_RIGHT)
            fmt |= DT_RIGHT;
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        Text(dc, h, t, fmt, enabled);
        // An empty caption gets no focus rectangle, as there would be nothing to put it around.
        if (s.focus && !WindowTextOf(h).empty()) {
            RECT f = TextBounds(dc, h, t, fmt);
            InflateRect(&f, 1, 1);
            // Growing the rectangle by a pixel can push it past the client area, so it is cut back
            // to it.
            IntersectRect(&f, &f, &r);
            DrawFocusRect(dc, &f);
        }
    } else if (type == BS_GROUPBOX) {
        // A group box draws its frame and caption only: the controls inside it,
        // made before it in a template, must not be painted over.
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        RECT frame = r;
        // The top line is lowered by half the text height so that it runs through the middle of
        // the caption: with 16-pixel text it lies at row 8.
        frame.top += tm.tmHeight / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        std::string t = WindowTextOf(h);
        if (!t.empty()) {
            SIZE sz{0, 0};
            GetTextExtentPoint32(dc, t.c_str(), static_cast<int>(t.size()), &sz);
            RECT tr{r.left + 8, r.top, r.left + 8 + sz.cx + 4, r.top + tm.tmHeight};
            // This wipes out the piece of frame behind the caption. It must come after the edge
            // and before the text.
            FillRect(dc, &tr, bg);
            tr.left += 2;
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            Text(dc, h, tr, DT_SINGLELINE | DT_LEFT | DT_TOP, enabled);
        }
    } else {
        FillRect(dc, &r, bg);
    }
    SelectObject(dc, oldFont);
}

// Paints at once instead of invalidating, so a press shows without waiting for WM_PAINT. The
// action only matters to owner-drawn buttons, which receive it in itemAction.
void Redraw(HWND h, UINT action) {
    HDC dc = GetDC(h);
    Paint(h, dc, action);
    ReleaseDC(h, dc);
}

// Carries out a completed click, from the mouse, the space bar or BM_CLICK. Only the auto types
// change their own check; the plain ones are merely repainted and leave the change to the parent.
void Click(HWND h) {
    DWORD type = TypeOf(h);
    ButtonState& s = StateOf(h);
    if (type == BS_AUTOCHECKBOX)
        s.check = s.check ? BST_UNCHECKED : BST_CHECKED;
    else if (type == BS_AUTO3STATE)
        s.check = (s.check + 1) % 3;
    else if (type == BS_AUTORADIOBUTTON) {
        // Checking one radio button of a group clears the others.
        HWND parent = GetParent(h);
        // The walk starts at the button after or before h in its group and ends when it comes
        // round to h again or finds nothing. Going through BM_SETCHECK also takes the tab stop
        // away from the others.
        for (HWND p = GetNextDlgGroupItem(parent, h, TRUE); p && p != h;
             p = GetNextDlgGroupItem(parent, p, TRUE))
            if (TypeOf(p) == BS_AUTORADIOBUTTON)
                SendMessage(p, BM_SETCHECK, BST_UNCHECKED, 0);
        s.check = BST_CHECKED;
    }
    if (IsCheck(type) || IsRadio(type))
        Redraw(h, ODA_SELECT);
    // The parent hears last, so its handler reads the new check value. It may also destroy the
    // button, and nothing here touches the window afterwards.
    Notify(h, BN_CLICKED);
}
} // namespace

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    ButtonState& s = StateOf(h);
    DWORD type = TypeOf(h);
    switch (msg) {
    case WM_NCDESTROY:
        // The reference s points into the state dropped here, so only the plain message arguments
        // are used from now on.
        DropControlState(h);
        return DefWindowProc(h, msg, wp, lp);
    case WM_ERASEBKGND:
        // Claims the background is erased, which avoids flicker; Paint fills what it needs itself.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        Paint(h, dc, ODA_DRAWENTIRE);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_GETDLGCODE:
        if (type == BS_GROUPBOX)
            return DLGC_STATIC;
        if (IsRadio(type))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (IsCheck(type))
            return DLGC_BUTTON;
        return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_NCHITTEST:
        // Lets the mouse through to the controls that lie inside the frame.
        if (type == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProc(h, msg, wp, lp);
    case WM_LBUTTONDBLCLK:
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON || type == BS_OWNERDRAW) {
            if (GetWindowLong(h, GWL_STYLE) & BS_NOTIFY || type == BS_OWNERDRAW)
                Notify(h, BN_DOUBLECLICKED);
        }
        // The second press of a double click must also count as a normal press, or quick clicking
        // would lose every other click.
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (type == BS_GROUPBOX)
            return 0;
        if (GetFocus() != h)
            SetFocus(h);
        // With the capture, moves and the release arrive here even when the pointer has left the
        // button.
        SetCapture(h);
        s.tracking = true;
        if (!s.pushed) {
            s.pushed = true;
            Redraw(h, ODA_SELECT);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (s.tracking) {
            RECT r;
            GetClientRect(h, &r);
            // While captured, coordinates can be negative, which is why the signed GET_X_LPARAM
            // and GET_Y_LPARAM are used. Sliding off lifts the button and sliding back presses it
            // again.
            bool in = PtInRect(&r, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            if (in != s.pushed) {
                s.pushed = in;
                Redraw(h, ODA_SELECT);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (s.tracking) {
            // The result is taken before the capture goes, because messages sent by ReleaseCapture
            // may change the state or even destroy the window. That is also why the window is
            // checked and its state looked up again.
            bool clicked = s.pushed;
            s.tracking = false;
            ReleaseCapture();
            if (!IsWindow(h))
                return 0;
            ButtonState& st = StateOf(h);
            if (st.pushed) {
                st.pushed = false;
                Redraw(h, ODA_SELECT);
            }
            if (clicked)
                Click(h);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse in mid-press: the button comes up without a click.
        if (s.tracking && reinterpret_cast<HWND>(lp) != h) {
            s.tracking = false;
            if (s.pushed) {
                s.pushed = false;
                Redraw(h, ODA_SELECT);
            }
        }
        return 0;
    case WM_KEYDOWN:
        // The pushed test drops the repeated key-downs of a held space bar.
        if (wp == VK_SPACE && !s.pushed) {
            s.pushed = true;
            Redraw(h, ODA_SELECT);
        }
        return 0;
    case WM_KEYUP:
        // No click follows if the press was cancelled in between, for example by losing the focus.
        if (wp == VK_SPACE && s.pushed) {
            s.pushed = false;
            Redraw(h, ODA_SELECT);
            Click(h);
        }
        return 0;
    case WM_CHAR:
        return 0;
    case WM_SETFOCUS:
        s.focus = true;
        Redraw(h, ODA_FOCUS);
        if (GetWindowLong(h, GWL_STYLE) & BS_NOTIFY)
            Notify(h, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focus = false;
        if (s.tracking) {
            s.tracking = false;
            ReleaseCapture();
        }
        if (!IsWindow(h))
            return 0;
        // Cancels a press begun with the space bar too, so the later key-up finds nothing to do.
        StateOf(h).pushed = false;
        Redraw(h, ODA_FOCUS);
        if (GetWindowLong(h, GWL_STYLE) & BS_NOTIFY)
            Notify(h, BN_KILLFOCUS);
        return 0;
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
    case BM_GETCHECK:
        return s.check;
    case BM_SETCHECK:
        if (IsCheck(type) || IsRadio(type) || (GetWindowLong(h, GWL_STYLE) & BS_PUSHLIKE) ||
            type == BS_OWNERDRAW) {
            UINT v = static_cast<UINT>(wp);
            // Indeterminate is kept only for the three-state types. A value of 2 on a
            // BS_AUTOCHECKBOX becomes BST_CHECKED, while on a BS_3STATE it stays 2. The parent is
            // not notified.
            if (v > BST_INDETERMINATE ||
                (v == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE))
                v = v ? BST_CHECKED : BST_UNCHECKED;
            if (v != s.check) {
                s.check = v;
                InvalidateRect(h, nullptr, FALSE);
            }
            // A radio button that is checked becomes a tab stop, the others stop being one.
            if (IsRadio(type)) {
                LONG st = GetWindowLong(h, GWL_STYLE);
                SetWindowLong(h, GWL_STYLE,
                              v ? (st | WS_TABSTOP) : (st & ~static_cast<LONG>(WS_TABSTOP)));
            }
        }
        return 0;
    case BM_GETSTATE:
        // The check value fills the low two bits and the flags lie above it, so checked with focus
        // gives 1 | 8 = 9.
        return s.check | (s.pushed ? BST_PUSHED : 0u) | (s.focus ? BST_FOCUS : 0u);
    case BM_SETSTATE:
        // Changes the look only; no click follows when the state goes back to zero.
        if ((wp != 0) != s.pushed) {
            s.pushed = wp != 0;
            Redraw(h, ODA_SELECT);
        }
        return 0;
    case BM_SETSTYLE: {
        LONG st = GetWindowLong(h, GWL_STYLE);
        // Only the type bits are replaced, so flags such as WS_TABSTOP and BS_NOTIFY survive.
        SetWindowLong(h, GWL_STYLE,
                      (st & ~static_cast<LONG>(BS_TYPEMASK)) | static_cast<LONG>(wp & BS_TYPEMASK));
        if (lp)
            InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case BM_CLICK:
        // Goes straight to Click without showing the button pressed.
        if (IsWindowEnabled(h) && type != BS_GROUPBOX)
            Click(h);
        return 0;
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace pl::user
