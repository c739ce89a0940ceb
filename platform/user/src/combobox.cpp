// The COMBOBOX class: a selection field with a button, over a list box that
// drops down below it as a pop-up. Drop-down lists show the chosen item in the
// field; drop-downs put an edit there. The items live in the list box.
#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"
#include "platform/user/src/controls.h"
#include "platform/user/src/nonclient.h"
#include "platform/user/src/winpos.h"

#include <algorithm>

namespace pl::user {

namespace {
// Splits the control into a field window and a hidden pop-up list box that owns the items and the
// selection, so most item messages are simply passed on. While the list is down the combo keeps
// the mouse capture and translates pointer positions into list items itself. Drop saves the
// selection and CloseUp either keeps the new one or puts the saved one back, then notifies the
// parent. The edit of a drop-down is subclassed so that its keys reach the same Key routine as the
// field's. Handlers in the parent may destroy the combo, so the code checks the window after many
// of the notifications.
constexpr int kButtonWidth = 16;

// One record per combo, made in Create and freed in OnNcDestroy. The editProc field is the edit's
// own procedure, to which ComboEditProc passes whatever it does not use up. The selBeforeDrop
// field means something only while the list is down.
struct ComboState {
    HWND list = nullptr;
    HWND edit = nullptr; // CBS_DROPDOWN only
    WNDPROC editProc = nullptr;
    HFONT font = nullptr;
    int fieldHeight = 21;
    int droppedHeight = 100; // the height the program gave: field and list together
    bool dropped = false;
    bool focus = false;
    bool buttonDown = false; // the button looks pressed while the list is down
    bool scrolling = false;  // the list's scroll bar has the mouse for a while
    int selBeforeDrop = -1;
};

// The record's address is stored in the window's extra bytes. It is null before Create has run and
// after OnNcDestroy, so the window procedures check it.
ComboState* StateOf(HWND h) {
    return reinterpret_cast<ComboState*>(GetWindowLongPtr(h, 0));
}

// The low two style bits tell the kinds apart: 1 is CBS_SIMPLE, 2 is CBS_DROPDOWN and 3 is
// CBS_DROPDOWNLIST.
DWORD Kind(HWND h) {
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)) & 0x3;
}

// Results go back to callers unchanged. That works because LB_ERR and CB_ERR are both -1.
LRESULT ToList(ComboState* s, UINT msg, WPARAM wp, LPARAM lp) {
    return s->list ? SendMessage(s->list, msg, wp, lp) : CB_ERR;
}

int CurSel(ComboState* s) {
    return static_cast<int>(ToList(s, LB_GETCURSEL, 0, 0));
}

std::string ItemText(ComboState* s, int i) {
    int n = static_cast<int>(ToList(s, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
    if (n < 0)
        return {};
    // LB_GETTEXT also writes a terminator, so there is room for one more byte, which is cut off
    // again afterwards.
    std::string t(static_cast<size_t>(n) + 1, '\0');
    ToList(s, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t.data()));
    t.resize(static_cast<size_t>(n));
    return t;
}

RECT ButtonRect(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    return RECT{r.right - kEdge - kButtonWidth, kEdge, r.right - kEdge, r.bottom - kEdge};
}

RECT FieldRect(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    RECT b = ButtonRect(h);
    return RECT{kEdge, kEdge, b.left, r.bottom - kEdge};
}

// Measures in a memory DC, so no window is needed. A 13-pixel font gives 13 + 8 = 21, the same as
// the starting fieldHeight.
int FieldHeightFor(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ControlFont(font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    return (tm.tmHeight > 0 ? tm.tmHeight : 13) + 8;
}

void Paint(HWND h, HDC dc, ComboState* s) {
    RECT r;
    GetClientRect(h, &r);
    bool enabled = IsWindowEnabled(h);
    HBRUSH bg = ControlColors(h, dc, WM_CTLCOLOREDIT);
    RECT inner = r;
    InflateRect(&inner, -kEdge, -kEdge);
    FillRect(dc, &inner, enabled ? bg : GetSysColorBrush(COLOR_3DFACE));
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    DrawArrowButton(dc, ButtonRect(h), 1, s->buttonDown, !enabled);
    // The edit is a child window that paints its own text, so the rest concerns drop-down lists
    // only.
    if (s->edit)
        return;
    // The chosen item, in the highlight while the field has the focus.
    RECT f = FieldRect(h);
    InflateRect(&f, -1, -1);
    // While the list is down the highlight is left to the list, and the field is drawn plain.
    bool hot = s->focus && !s->dropped;
    if (hot)
        FillRect(dc, &f, GetSysColorBrush(COLOR_HIGHLIGHT));
    int sel = CurSel(s);
    if (sel >= 0) {
        std::string t = ItemText(s, sel);
        HGDIOBJ old = SelectObject(dc, ControlFont(s->font));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT
                                     : hot    ? COLOR_HIGHLIGHTTEXT
                                              : COLOR_WINDOWTEXT));
        RECT tr = f;
        tr.left += 2;
        DrawText(dc, t.c_str(), static_cast<int>(t.size()), &tr,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
        SelectObject(dc, old);
    }
    if (hot)
        DrawFocusRect(dc, &f);
}

void Redraw(HWND h) {
    InvalidateRect(h, nullptr, FALSE);
}

// With nothing selected the edit is emptied. Otherwise the whole text is selected, so typing
// replaces it.
void ShowSelectionInEdit(ComboState* s) {
    if (!s->edit)
        return;
    int sel = CurSel(s);
    std::string t = sel >= 0 ? ItemText(s, sel) : std::string();
    SetWindowText(s->edit, t.c_str());
    SendMessage(s->edit, EM_SETSEL, 0, -1);
}

void Drop(HWND h, ComboState* s) {
    if (s->dropped || !s->list)
        return;
    // Sent before anything is measured, so a program can fill the list in its handler and still
    // get the right height.
    Notify(h, CBN_DROPDOWN);
    if (!IsWindow(h))
        return;
    RECT wr;
    GetWindowRect(h, &wr);
    int count = static_cast<int>(ToList(s, LB_GETCOUNT, 0, 0));
    int item = static_cast<int>(ToList(s, LB_GETITEMHEIGHT, 0, 0));
    // As high as the program asked, but no higher than the items need.
    int want = std::max(item + 2, s->droppedHeight - (wr.bottom - wr.top));
    // With 13-pixel items, a given height of 100 and a field of 21, want is 79. Three items need 3
    // * 13 + 2 = 41, so the list is 41 high; twenty items are held to 79. An empty list still gets
    // one row.
    int height = std::min(want, std::max(1, count) * item + 2);
    int top = wr.bottom;
    // If the list would run off the bottom of the screen it opens above the field.
    if (top + height > GetSystemMetrics(SM_CYSCREEN))
        top = wr.top - height;
    s->selBeforeDrop = CurSel(s);
    s->dropped = true;
    s->buttonDown = true;
    SetWindowPos(s->list, HWND_TOPMOST, wr.left, top, wr.right - wr.left, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (s->selBeforeDrop >= 0)
        ToList(s, LB_SETTOPINDEX, static_cast<WPARAM>(s->selBeforeDrop), 0);
    // The combo takes the mouse, so it sees a click anywhere on the list or outside it.
    SetCapture(h);
    Redraw(h);
}

// Closes the list: ok keeps what it shows chosen, else the choice before it opened comes back.
void CloseUp(HWND h, ComboState* s, bool ok) {
    if (!s->dropped)
        return;
    // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED and that handler closes the
    // list if it still counts as dropped.
    s->dropped = false;
    s->buttonDown = false;
    int sel = CurSel(s);
    if (!ok && sel != s->selBeforeDrop) {
        // The arrow keys and the mouse move the list's own selection while it is open, so a cancel
        // has to set the old one again.
        ToList(s, LB_SETCURSEL, static_cast<WPARAM>(s->selBeforeDrop), 0);
        sel = s->selBeforeDrop;
    }
    ShowWindow(s->list, SW_HIDE);
    if (GetCapture() == h)
        ReleaseCapture();
    Redraw(h);
    // The parent hears CBN_SELCHANGE only if the choice differs from the one at opening. Then come
    // CBN_SELENDOK or CBN_SELENDCANCEL and finally CBN_CLOSEUP, with a check in between that the
    // window still exists.
    if (ok && sel != s->selBeforeDrop) {
        ShowSelectionInEdit(s);
        Notify(h, CBN_SELCHANGE);
        if (!IsWindow(h))
            return;
    }
    Notify(h, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (IsWindow(h))
        Notify(h, CBN_CLOSEUP);
}

// A new choice made while the list is closed counts at once.
void ChooseNow(HWND h, ComboState* s, int sel) {
    if (sel == CurSel(s))
        return;
    ToList(s, LB_SETCURSEL, static_cast<WPARAM>(sel), 0);
    ShowSelectionInEdit(s);
    Redraw(h);
    Notify(h, CBN_SELCHANGE);
    if (IsWindow(h))
        Notify(h, CBN_SELENDOK);
}

// The list's item under a point of the combo's client area, or -1 outside the list.
int ListItemAt(HWND h, ComboState* s, LPARAM lp) {
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    // With the mouse captured, positions are relative to the combo and must be converted to the
    // list's client area.
    MapWindowPoints(h, s->list, &p, 1);
    RECT lr;
    GetClientRect(s->list, &lr);
    if (!PtInRect(&lr, p))
        return -1;
    LRESULT r = ToList(s, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
    // The high word is set when the point is not on an item, such as the blank space below the
    // last one.
    return HIWORD(r) ? -1 : static_cast<int>(LOWORD(r));
}

// Tests the whole list window, border and scroll bar included, where ListItemAt covers only the
// client area. The difference tells a click on the scroll bar from one on an item.
bool OverList(HWND h, ComboState* s, LPARAM lp) {
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ClientToScreen(h, &p);
    RECT lr;
    GetWindowRect(s->list, &lr);
    return PtInRect(&lr, p);
}

// Keys of the field (or of the edit of a drop-down); true when the combo used the key.
bool Key(HWND h, ComboState* s, WPARAM vk, bool alt) {
    // F4 counts only without Alt, so Alt+F4 is left for closing the window.
    if ((vk == VK_F4 && !alt) || (alt && (vk == VK_DOWN || vk == VK_UP))) {
        if (s->dropped)
            CloseUp(h, s, true);
        else
            Drop(h, s);
        return true;
    }
    if (s->dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        CloseUp(h, s, vk == VK_RETURN);
        return true;
    }
    int count = static_cast<int>(ToList(s, LB_GETCOUNT, 0, 0));
    // With no items the arrows are still used up, so that they do nothing; other keys go on to
    // their usual handling.
    if (count == 0)
        return vk == VK_UP || vk == VK_DOWN;
    int sel = CurSel(s), to = sel;
    switch (vk) {
    case VK_UP:
        // With no selection, Up goes to the first item. Down gets there too, since -1 + 1 is 0.
        to = sel < 0 ? 0 : sel - 1;
        break;
    case VK_DOWN:
        to = sel + 1;
        break;
    case VK_HOME:
        // In a drop-down, Home and End belong to the edit, where they move the caret.
        if (s->edit)
            return false;
        to = 0;
        break;
    case VK_END:
        if (s->edit)
            return false;
        to = count - 1;
        break;
    case VK_PRIOR:
        to = sel - 8;
        break;
    case VK_NEXT:
        to = sel + 8;
        break;
    default:
        return false;
    }
    // Steps past either end stop there: Page Up from item 3 gives -5, which becomes 0.
    to = std::clamp(to, 0, count - 1);
    if (s->dropped) {
        // With the list open this only moves the highlight; CBN_SELCHANGE waits for CloseUp. With
        // it closed, ChooseNow notifies at once.
        ToList(s, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
        ShowSelectionInEdit(s);
    } else {
        ChooseNow(h, s, to);
    }
    return true;
}

// A typed character picks the next item that starts with it (drop-down lists).
void TypeAhead(HWND h, ComboState* s, char ch) {
    int sel = CurSel(s);
    char what[2] = {ch, 0};
    // The search begins after the current item and wraps round, so typing the same letter again
    // steps through the items that start with it.
    int i = static_cast<int>(
        ToList(s, LB_FINDSTRING, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(what)));
    if (i < 0)
        return;
    if (s->dropped)
        ToList(s, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    else
        ChooseNow(h, s, i);
}

LRESULT CALLBACK ComboEditProc(HWND e, UINT msg, WPARAM wp, LPARAM lp) {
    HWND h = GetParent(e);
    ComboState* s = StateOf(h);
    // The combo's record can already be gone while the edit still receives messages during
    // destruction.
    if (!s)
        return DefWindowProc(e, msg, wp, lp);
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam says that Alt was held.
        if (Key(h, s, wp, (lp & (1 << 29)) != 0))
            return 0;
        break;
    case WM_CHAR:
        if (s->dropped && (wp == '\r' || wp == 0x1B))
            return 0;
        break;
    case WM_GETDLGCODE: {
        LRESULT code = CallWindowProc(s->editProc, e, msg, wp, lp);
        // With the list open the edit asks for all keys, or a dialog would take Enter and Escape
        // for its own buttons.
        return s->dropped ? code | DLGC_WANTALLKEYS : code;
    }
    case WM_KILLFOCUS:
        // Focus that only moves to the combo itself does not count as leaving it.
        if (reinterpret_cast<HWND>(wp) != h) {
            CloseUp(h, s, false);
            s->focus = false;
            Notify(h, CBN_KILLFOCUS);
        }
        break;
    default:
        break;
    }
    return CallWindowProc(s->editProc, e, msg, wp, lp);
}

void Create(HWND h, const CREATESTRUCT* cs) {
    auto* s = new ComboState;
    // The record is attached before the children are made, since creating them can already send
    // messages to this window.
    SetWindowLongPtr(h, 0, reinterpret_cast<LONG_PTR>(s));
    DWORD style = static_cast<DWORD>(cs->style);
    // LBS_NOINTEGRALHEIGHT stops the list from rounding its height to whole items, so it keeps the
    // size Drop gives it. Without WS_VISIBLE it starts hidden, and the height of 10 is only a
    // placeholder until then.
    DWORD ls = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
    if (style & CBS_SORT)
        ls |= LBS_SORT;
    s->list = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "LISTBOX", nullptr, ls, 0, 0, cs->cx,
                             10, h, nullptr, cs->hInstance, nullptr);
    if ((style & 0x3) == CBS_DROPDOWN) {
        RECT f = FieldRect(h);
        s->edit =
            CreateWindowEx(0, "EDIT", nullptr, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_LEFT,
                           f.left + 1, f.top + 1, f.right - f.left - 2, f.bottom - f.top - 2, h,
                           reinterpret_cast<HMENU>(1001), cs->hInstance, nullptr);
        // SetWindowLongPtr returns the procedure it replaces, which ComboEditProc needs for
        // calling on.
        s->editProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(s->edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ComboEditProc)));
    }
    s->droppedHeight = cs->cy;
    s->fieldHeight = FieldHeightFor(nullptr);
}

void Layout(HWND h, ComboState* s) {
    if (!s->edit)
        return;
    RECT f = FieldRect(h);
    MoveWindow(s->edit, f.left + 1, f.top + 1, f.right - f.left - 2, f.bottom - f.top - 2, TRUE);
}

LRESULT OnNcCreate(HWND h, WPARAM wp, LPARAM lp) {
    // The combo draws its own edge; scroll bars belong to its list.
    DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    // Done at WM_NCCREATE, before the client area is worked out, so no room is set aside for a
    // border or scroll bars.
    SetWindowLong(
        h, GWL_STYLE,
        static_cast<LONG>(style & ~static_cast<DWORD>(WS_BORDER | WS_VSCROLL | WS_HSCROLL)));
    return DefWindowProc(h, WM_NCCREATE, wp, lp);
}

LRESULT OnCreate(HWND h, const CREATESTRUCT* cs) {
    // Simple combos and owner-drawn items are not built: such a combo is not made.
    DWORD style = static_cast<DWORD>(cs->style);
    // A result of -1 from WM_CREATE makes the window creation fail.
    if ((style & 0x3) == CBS_SIMPLE || (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)))
        return -1;
    Create(h, cs);
    ComboState* s = StateOf(h);
    if (!s->list || (Kind(h) == CBS_DROPDOWN && !s->edit))
        return -1;
    RECT r;
    GetWindowRect(h, &r);
    // The window is the field; the height it was given is the list's too.
    SetWindowPos(h, nullptr, 0, 0, r.right - r.left, s->droppedHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

LRESULT OnNcDestroy(HWND h, ComboState* s, WPARAM wp, LPARAM lp) {
    if (s) {
        // The list is owned by the combo and may already have been destroyed with it.
        if (IsWindow(s->list))
            DestroyWindow(s->list);
        // The slot is cleared before the record is freed, so a late message finds null and not a
        // dead pointer.
        SetWindowLongPtr(h, 0, 0);
        delete s;
    }
    return DefWindowProc(h, WM_NCDESTROY, wp, lp);
}

void OnPosChanging(ComboState* s, WINDOWPOS* pos) {
    if (!(pos->flags & SWP_NOSIZE)) {
        // A height equal to the field's comes from the combo's own resizing and must not overwrite
        // the list height.
        if (pos->cy != s->fieldHeight)
            s->droppedHeight = pos->cy;
        pos->cy = s->fieldHeight;
    }
}

void SetFieldHeight(HWND h, ComboState* s, int height) {
    // Set before the window is resized, so that OnPosChanging sees matching heights and leaves
    // droppedHeight alone.
    s->fieldHeight = height;
    RECT r;
    GetWindowRect(h, &r);
    SetWindowPos(h, nullptr, 0, 0, r.right - r.left, s->fieldHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnSetFont(HWND h, ComboState* s, WPARAM wp, LPARAM lp) {
    s->font = reinterpret_cast<HFONT>(wp);
    ToList(s, WM_SETFONT, wp, 0);
    if (s->edit)
        SendMessage(s->edit, WM_SETFONT, wp, 0);
    SetFieldHeight(h, s, FieldHeightFor(s->font));
    if (lp)
        Redraw(h);
}

void OnPaint(HWND h, ComboState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    Paint(h, dc, s);
    EndPaint(h, &ps);
}

void OnEnable(HWND h, ComboState* s, bool enabled) {
    if (s->edit)
        EnableWindow(s->edit, enabled);
    if (!enabled)
        CloseUp(h, s, false);
    Redraw(h);
}

void OnSetFocus(HWND h, ComboState* s) {
    if (s->edit) {
        // Moving the focus to the edit sends the combo a WM_KILLFOCUS, which OnKillFocus ignores
        // because the edit is the receiver.
        SetFocus(s->edit);
        SendMessage(s->edit, EM_SETSEL, 0, -1);
    }
    // The flag keeps CBN_SETFOCUS to one per visit, even when the focus passes between combo and
    // edit.
    if (!s->focus) {
        s->focus = true;
        Redraw(h);
        Notify(h, CBN_SETFOCUS);
    }
}

void OnKillFocus(HWND h, ComboState* s, HWND to) {
    if (s->edit && to == s->edit)
        return;
    CloseUp(h, s, false);
    if (IsWindow(h) && s->focus) {
        s->focus = false;
        Redraw(h);
        Notify(h, CBN_KILLFOCUS);
    }
}

// Down while the list is open: on an item it chooses on release, on the list's
// scroll bar it scrolls, on the field it closes the list, elsewhere the list
// closes as it was.
void ButtonDownWhileDropped(HWND h, ComboState* s, LPARAM lp) {
    if (OverList(h, s, lp)) {
        int i = ListItemAt(h, s, lp);
        if (i >= 0) {
            ToList(s, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return;
        }
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(h, &p);
        // The scroll bar takes the capture from the combo. The flag tells the WM_CAPTURECHANGED
        // handler not to close the list for that.
        s->scrolling = true;
        SendMessage(
            s->list, WM_NCLBUTTONDOWN,
            static_cast<WPARAM>(SendMessage(s->list, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y))),
            MAKELPARAM(p.x, p.y));
        // The combo may have been destroyed meanwhile, so the record is looked up again. If the
        // list is still open, the combo takes the mouse back.
        if (IsWindow(h) && (s = StateOf(h)) != nullptr) {
            s->scrolling = false;
            if (s->dropped)
                SetCapture(h);
        }
        return;
    }
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    RECT c;
    GetClientRect(h, &c);
    CloseUp(h, s, PtInRect(&c, p) != 0);
}

void OnButtonDown(HWND h, ComboState* s, LPARAM lp) {
    if (s->dropped) {
        ButtonDownWhileDropped(h, s, lp);
        return;
    }
    if (GetFocus() != h && (!s->edit || GetFocus() != s->edit))
        SetFocus(h);
    if (!IsWindow(h))
        return;
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    RECT b = ButtonRect(h);
    // In a drop-down only the button opens the list; a drop-down list opens from anywhere in its
    // field.
    if (!s->edit || PtInRect(&b, p))
        Drop(h, s);
}

void OnMouseMove(HWND h, ComboState* s, LPARAM lp) {
    if (s->dropped) {
        int i = ListItemAt(h, s, lp);
        // The selection follows the pointer with no button held, and is set only when the item
        // changes.
        if (i >= 0 && i != CurSel(s))
            ToList(s, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
}

// WM_COMMAND from the edit of a drop-down.
void FromEdit(HWND h, ComboState* s, WPARAM wp, LPARAM lp) {
    if (s->edit && reinterpret_cast<HWND>(lp) == s->edit) {
        if (HIWORD(wp) == EN_CHANGE)
            Notify(h, CBN_EDITCHANGE);
        else if (HIWORD(wp) == EN_UPDATE)
            Notify(h, CBN_EDITUPDATE);
    }
}

LRESULT OnSetText(HWND h, ComboState* s, WPARAM wp, LPARAM lp) {
    if (s->edit)
        return SendMessage(s->edit, WM_SETTEXT, wp, lp);
    // A drop-down list shows only its items: the text chooses one.
    int i = lp ? static_cast<int>(ToList(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lp)) : -1;
    if (i < 0)
        return CB_ERR;
    ToList(s, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    Redraw(h);
    return TRUE;
}

LRESULT OnGetText(ComboState* s, UINT msg, WPARAM wp, LPARAM lp) {
    if (s->edit)
        return SendMessage(s->edit, msg, wp, lp);
    int sel = CurSel(s);
    std::string t = sel >= 0 ? ItemText(s, sel) : std::string();
    if (msg == WM_GETTEXTLENGTH)
        return static_cast<LRESULT>(t.size());
    if (!wp || !lp)
        return 0;
    // wp counts the terminator, so a five-letter item read with wp 4 gives three letters, a zero
    // byte and the result 3.
    size_t n = std::min(t.size(), static_cast<size_t>(wp - 1));
    std::copy_n(t.data(), n, reinterpret_cast<char*>(lp));
    reinterpret_cast<char*>(lp)[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT FieldMessage(HWND h, ComboState* s, UINT msg, WPARAM wp, LPARAM lp);

// The CB_ messages about the items, most of them the list's own.
LRESULT ItemMessage(HWND h, ComboState* s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case CB_ADDSTRING:
        return ToList(s, LB_ADDSTRING, wp, lp);
    case CB_INSERTSTRING:
        return ToList(s, LB_INSERTSTRING, wp, lp);
    case CB_DELETESTRING: {
        LRESULT r = ToList(s, LB_DELETESTRING, wp, lp);
        // Removing an item may remove or shift the selected one, so the field is repainted.
        Redraw(h);
        return r;
    }
    case CB_RESETCONTENT:
        ToList(s, LB_RESETCONTENT, 0, 0);
        if (s->edit)
            SetWindowText(s->edit, "");
        Redraw(h);
        return CB_OKAY;
    case CB_GETCOUNT:
        return ToList(s, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return CurSel(s);
    case CB_SETCURSEL: {
        LRESULT r = ToList(s, LB_SETCURSEL, wp, 0);
        ShowSelectionInEdit(s);
        Redraw(h);
        // Clearing the selection with -1 is answered with CB_ERR even though it worked, as Windows
        // does. The parent gets no CBN_SELCHANGE for this message.
        return static_cast<int>(static_cast<intptr_t>(wp)) == -1 ? CB_ERR : r;
    }
    case CB_GETLBTEXT:
        return ToList(s, LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN:
        return ToList(s, LB_GETTEXTLEN, wp, lp);
    case CB_FINDSTRING:
        return ToList(s, LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT:
        return ToList(s, LB_FINDSTRINGEXACT, wp, lp);
    case CB_SELECTSTRING: {
        LRESULT r = ToList(s, LB_SELECTSTRING, wp, lp);
        if (r != LB_ERR) {
            ShowSelectionInEdit(s);
            Redraw(h);
        }
        return r;
    }
    case CB_SETITEMDATA:
        return ToList(s, LB_SETITEMDATA, wp, lp);
    case CB_GETITEMDATA:
        return ToList(s, LB_GETITEMDATA, wp, lp);
    case CB_GETTOPINDEX:
        return ToList(s, LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX:
        return ToList(s, LB_SETTOPINDEX, wp, 0);
    default:
        // Whatever is not an item message moves on to FieldMessage, and from there to
        // DefWindowProc.
        return FieldMessage(h, s, msg, wp, lp);
    }
}

// The CB_ messages about the field, the drop-down and the edit.
LRESULT FieldMessage(HWND h, ComboState* s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case CB_SETITEMHEIGHT:
        if (static_cast<int>(static_cast<intptr_t>(wp)) == -1) {
            // An index of -1 means the field, and 8 pixels are added around the text. Setting 16
            // makes the field 24 high, and CB_GETITEMHEIGHT takes the 8 off again to return 16.
            SetFieldHeight(h, s, static_cast<int>(LOWORD(lp)) + 8);
            return CB_OKAY;
        }
        return ToList(s, LB_SETITEMHEIGHT, wp, lp);
    case CB_GETITEMHEIGHT:
        if (static_cast<int>(static_cast<intptr_t>(wp)) == -1)
            return s->fieldHeight - 8;
        return ToList(s, LB_GETITEMHEIGHT, wp, lp);
    case CB_SHOWDROPDOWN:
        if (wp)
            Drop(h, s);
        else
            CloseUp(h, s, true);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        if (!lp)
            return CB_ERR;
        RECT r;
        GetWindowRect(h, &r);
        // Gives the field and list together, and at least the field when the stored height is
        // smaller.
        r.bottom = r.top + std::max(s->droppedHeight, s->fieldHeight);
        *reinterpret_cast<RECT*>(lp) = r;
        return CB_OKAY;
    }
    case CB_GETDROPPEDWIDTH: {
        RECT r;
        GetWindowRect(h, &r);
        return r.right - r.left;
    }
    case CB_LIMITTEXT:
        return s->edit ? SendMessage(s->edit, EM_LIMITTEXT, wp, 0) : TRUE;
    case CB_GETEDITSEL:
        return s->edit ? SendMessage(s->edit, EM_GETSEL, wp, lp) : CB_ERR;
    case CB_SETEDITSEL:
        // The start is in the low word and the end in the high word. The end goes through short so
        // that 0xFFFF becomes -1, which EM_SETSEL takes as the end of the text.
        return s->edit ? (SendMessage(s->edit, EM_SETSEL, static_cast<WPARAM>(LOWORD(lp)),
                                      static_cast<LPARAM>(static_cast<short>(HIWORD(lp)))),
                          TRUE)
                       : CB_ERR;
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}
} // namespace

LRESULT CALLBACK ComboBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    ComboState* s = StateOf(h);
    // Before WM_CREATE and after WM_NCDESTROY there is no record, so only the two messages that
    // work without one get past this point.
    if (!s && msg != WM_NCCREATE && msg != WM_CREATE)
        return DefWindowProc(h, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE:
        return OnNcCreate(h, wp, lp);
    case WM_CREATE:
        return OnCreate(h, reinterpret_cast<const CREATESTRUCT*>(lp));
    case WM_NCDESTROY:
        return OnNcDestroy(h, s, wp, lp);
    case WM_WINDOWPOSCHANGING:
        OnPosChanging(s, reinterpret_cast<WINDOWPOS*>(lp));
        return 0;
    case WM_SIZE:
        Layout(h, s);
        return 0;
    case WM_SETFONT:
        OnSetFont(h, s, wp, lp);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        OnPaint(h, s);
        return 0;
    case WM_ENABLE:
        OnEnable(h, s, wp != 0);
        return 0;
    case WM_GETDLGCODE:
        // Claiming all keys while the list is open keeps Enter and Escape from a dialog, so that
        // Key can close the list with them.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
        OnSetFocus(h, s);
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(h, s, reinterpret_cast<HWND>(wp));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(h, s, lp);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(h, s, lp);
        return 0;
    case WM_LBUTTONUP:
        // Releasing over an item chooses it. Releasing anywhere else, as after the click that
        // opened the list, leaves it open.
        if (s->dropped && ListItemAt(h, s, lp) >= 0)
            CloseUp(h, s, true);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse, so the list closes and the earlier choice comes back.
        if (s->dropped && !s->scrolling && reinterpret_cast<HWND>(lp) != h)
            CloseUp(h, s, false);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (Key(h, s, wp, (lp & (1 << 29)) != 0))
            return 0;
        return DefWindowProc(h, msg, wp, lp);
    case WM_CHAR:
        // Control characters below a space, such as Tab or Enter, do not start a search.
        if (!s->edit && wp >= 0x20)
            TypeAhead(h, s, static_cast<char>(wp));
        return 0;
    case WM_COMMAND:
        FromEdit(h, s, wp, lp);
        return 0;
    case WM_SETTEXT:
        return OnSetText(h, s, wp, lp);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return OnGetText(s, msg, wp, lp);
    default:
        return ItemMessage(h, s, msg, wp, lp);
    }
}

} // namespace pl::user
