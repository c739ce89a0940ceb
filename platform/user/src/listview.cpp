// The list-view class in its report view: a header of columns, rows of
// texts, selection by mouse and keys, column clicks and sorting told to the
// owner. Texts given as LPSTR_TEXTCALLBACK are asked of the owner when drawn.
#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"
#include "platform/user/commctrl.h"
#include "platform/user/src/controls.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pl::user {

namespace {

// Keeps the columns and rows of each list window and answers its messages from ListViewProc, which
// hands mouse input to Click and drawing to Paint. Selection and focus are bits in each row's
// state; Click, the arrow keys and the set-state messages change them through ChangeState, which
// tells the parent about real changes. Notifications are sent synchronously, so the parent can
// call back into the list before Send returns, and indexes and references taken earlier may then
// be out of date. Texts marked as callbacks are fetched from the parent by TextOf whenever they
// are drawn, read or searched. Messages that change what is shown invalidate the window and leave
// the drawing to WM_PAINT.
struct Column {
    std::string text;
    int width = 0;
    int fmt = LVCFMT_LEFT;
};
struct Row {
    std::vector<std::string> texts; // by column
    std::vector<bool> callback;     // text asked of the owner
    // The owner's own value: it is handed back in notifications, compared by LVM_SORTITEMS and
    // searched by LVM_FINDITEM.
    LPARAM param = 0;
    // LVIS_ bits such as selected and focused; they live in the row, so they move with it when the
    // list is sorted.
    UINT state = 0;
};
struct ListViewState {
    HFONT font = nullptr;
    std::vector<Column> columns;
    std::vector<Row> rows;
    // Index of the first row drawn below the header; Paint, Click and LVM_GETITEMRECT must all
    // count from it to agree on where a row is.
    int top = 0;
    // The fixed end of a Shift range, as a row index, or -1 when there is none.
    int anchor = -1;
};

ListViewState& StateOf(HWND h) {
    return ControlState<ListViewState>(h);
}

// Row height is the font's height plus 2 pixels, and the header is 2 pixels taller than a row. The
// result is at least 1 because Click divides by it.
int LineHeight(HWND h) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, ControlFont(StateOf(h).font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The old font goes back in before the DC is released, so the control's font is not left
    // selected in it.
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return std::max(1, static_cast<int>(tm.tmHeight) + 2);
}

// Fills in the common header and sends WM_NOTIFY to the parent, returning its answer, or 0 without
// a parent. Callers pass the hdr member at the start of a larger structure, which the parent casts
// back according to the code.
LRESULT Send(HWND h, NMHDR* hdr, UINT code) {
    hdr->hwndFrom = h;
    hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h));
    hdr->code = code;
    HWND parent = GetParent(h);
    return parent ? SendMessage(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr)) : 0;
}

// Gives the text of one cell, or an empty string for an item or column out of range. A text stored
// beyond the present columns reads as empty until enough columns have been inserted.
std::string TextOf(HWND h, int item, int sub) {
    ListViewState& s = StateOf(h);
    if (item < 0 || item >= static_cast<int>(s.rows.size()) || sub < 0 ||
        sub >= static_cast<int>(s.columns.size()))
        return "";
    Row& r = s.rows[static_cast<size_t>(item)];
    if (static_cast<size_t>(sub) < r.callback.size() && r.callback[static_cast<size_t>(sub)]) {
        // The buffer starts zeroed, so an owner that ignores the request yields an empty text.
        char buffer[512] = {};
        NMLVDISPINFO info{};
        info.item.mask = LVIF_TEXT;
        info.item.iItem = item;
        info.item.iSubItem = sub;
        info.item.lParam = r.param;
        info.item.pszText = buffer;
        info.item.cchTextMax = sizeof buffer;
        Send(h, &info.hdr, LVN_GETDISPINFO);
        // The owner may point at a text of its own instead of filling the buffer.
        return info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACK
                   ? std::string(info.item.pszText)
                   : std::string();
    }
    return static_cast<size_t>(sub) < r.texts.size() ? r.texts[static_cast<size_t>(sub)] : "";
}

// Stores a text or marks the cell as a callback, growing both vectors together so that they keep
// the same length. A null text is stored as empty, and LPSTR_TEXTCALLBACK is recognised by its
// pointer value and must not be read as a string.
void SetText(Row& r, size_t sub, LPCSTR text) {
    if (r.texts.size() <= sub) {
        r.texts.resize(sub + 1);
        r.callback.resize(sub + 1);
    }
    const bool cb = text == LPSTR_TEXTCALLBACK;
    r.callback[sub] = cb;
    r.texts[sub] = cb || !text ? "" : text;
}

// Replaces just the bits named in mask and notifies the owner if the result differs. With state 0
// and mask LVIS_SELECTED a row loses its selection but keeps its focus. The caller must pass a
// valid index.
void ChangeState(HWND h, int item, UINT state, UINT mask) {
    ListViewState& s = StateOf(h);
    Row& r = s.rows[static_cast<size_t>(item)];
    const UINT old = r.state;
    r.state = (r.state & ~mask) | (state & mask);
    if (old == r.state)
        return;
    // The notification is built from copies and r is not touched after Send, since the owner may
    // add or remove rows while handling it.
    NMLISTVIEW nm{};
    nm.iItem = item;
    nm.uNewState = r.state;
    nm.uOldState = old;
    nm.uChanged = LVIF_STATE;
    nm.lParam = r.param;
    Send(h, &nm.hdr, LVN_ITEMCHANGED);
}

// Makes item the one selected and focused row; -1 clears every row and the anchor. The other rows
// are cleared first, so the owner hears of the deselections before the new selection. The row
// count is read again on each pass because each ChangeState may call the owner.
void SelectOnly(HWND h, int item) {
    ListViewState& s = StateOf(h);
    for (int i = 0; i < static_cast<int>(s.rows.size()); ++i)
        if (i != item)
            ChangeState(h, i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (item >= 0 && item < static_cast<int>(s.rows.size()))
        ChangeState(h, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    s.anchor = item;
}

void Paint(HWND h, HDC dc) {
    ListViewState& s = StateOf(h);
    RECT client;
    GetClientRect(h, &client);
    // The whole client area is filled here, which is why WM_ERASEBKGND can report the erasing as
    // done.
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
    SetBkMode(dc, TRANSPARENT);
    const int line = LineHeight(h);
    const bool enabled = IsWindowEnabled(h);
    // The header.
    int x = 0;
    for (const Column& c : s.columns) {
        RECT r{x, 0, x + c.width, line + 2};
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
        RECT t{r.left + 4, r.top + 1, r.right - 4, r.bottom};
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawText(dc, c.text.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        x += c.width;
    }
    // Any space right of the last column gets an empty header piece, so the header spans the
    // window.
    if (x < client.right) {
        RECT r{x, 0, client.right, line + 2};
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    }
    // The rows below it.
    int y = line + 2;
    // Drawing starts at the top row and stops at the first row that would begin below the client
    // area, so callback texts are requested just for rows in view.
    for (int i = s.top; i < static_cast<int>(s.rows.size()) && y < client.bottom; ++i, y += line) {
        const bool selected = (s.rows[static_cast<size_t>(i)].state & LVIS_SELECTED) != 0;
        int cx = 0;
        for (size_t c = 0; c < s.columns.size(); ++c) {
            RECT cell{cx, y, cx + s.columns[c].width, y + line};
            // The highlight is drawn once, with the first cell, and reaches across all columns, x
            // being their total width by now. Drawn with a later cell it would cover text already
            // painted.
            if (selected && c == 0) {
                RECT band{cell.left, cell.top, x, cell.bottom};
                FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
            }
            SetTextColor(dc, !enabled   ? GetSysColor(COLOR_GRAYTEXT)
                             : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                        : GetSysColor(COLOR_WINDOWTEXT));
            const std::string text = TextOf(h, i, static_cast<int>(c));
            RECT t{cell.left + 4, cell.top, cell.right - 4, cell.bottom};
            // DT_NOPREFIX shows an ampersand in a row's text as it is instead of underlining the
            // next letter.
            UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
            if (s.columns[c].fmt == LVCFMT_RIGHT)
                fmt |= DT_RIGHT;
            else if (s.columns[c].fmt == LVCFMT_CENTER)
                fmt |= DT_CENTER;
            DrawText(dc, text.c_str(), -1, &t, fmt);
            cx += s.columns[c].width;
        }
    }
    // The border is drawn after the rows so that they cannot paint over it.
    SelectObject(dc, old);
    if (GetWindowLong(h, GWL_STYLE) & WS_BORDER)
        FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
}

// Each column covers its left edge but not its right: with widths 50 and 30, x = 50 falls in
// column 1 and x = 80 gives -1.
int ColumnAt(ListViewState& s, int x) {
    int left = 0;
    for (size_t c = 0; c < s.columns.size(); ++c) {
        if (x >= left && x < left + s.columns[c].width)
            return static_cast<int>(c);
        left += s.columns[c].width;
    }
    return -1;
}

// Handles a press in the header or the rows. The header sends LVN_COLUMNCLICK and does no sorting
// itself; a double click there is ignored. A press on the rows updates the selection first and
// then reports NM_CLICK or NM_DBLCLK, so an owner that queries the list in response sees the new
// selection.
void Click(HWND h, int x, int y, UINT keys, bool dbl) {
    ListViewState& s = StateOf(h);
    const int line = LineHeight(h);
    if (GetFocus() != h)
        SetFocus(h);
    const DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    if (y < line + 2) {
        const int c = ColumnAt(s, x);
        if (c >= 0 && !(style & LVS_NOSORTHEADER) && !dbl) {
            NMLISTVIEW nm{};
            nm.iItem = -1;
            nm.iSubItem = c;
            Send(h, &nm.hdr, LVN_COLUMNCLICK);
        }
        return;
    }
    // With a line of 18 the rows start at y = 20; y = 40 gives (40 - 20) / 18 = 1, the second
    // visible row. The header test above has already returned for smaller y, so the division never
    // sees a negative number.
    const int item = s.top + (y - line - 2) / line;
    if (item >= static_cast<int>(s.rows.size())) {
        // A press below the last row clears the selection, unless Ctrl is held to keep it.
        if (!(keys & MK_CONTROL))
            SelectOnly(h, -1);
    } else if ((keys & MK_CONTROL) && !(style & LVS_SINGLESEL)) {
        // Ctrl toggles the selection of this row alone, leaves the focus bit where it was and
        // makes the row the new anchor.
        const UINT now = s.rows[static_cast<size_t>(item)].state & LVIS_SELECTED;
        ChangeState(h, item, now ? 0u : static_cast<UINT>(LVIS_SELECTED), LVIS_SELECTED);
        s.anchor = item;
    } else if ((keys & MK_SHIFT) && !(style & LVS_SINGLESEL) && s.anchor >= 0) {
        // Shift selects from the anchor to this row and deselects the rest. The anchor stays put,
        // so with anchor 2 a press on row 5 selects 2 to 5, and a following one on row 0 selects 0
        // to 2.
        const int a = std::min(s.anchor, item);
        const int b = std::max(s.anchor, item);
        for (int i = 0; i < static_cast<int>(s.rows.size()); ++i)
            ChangeState(h, i, i >= a && i <= b ? static_cast<UINT>(LVIS_SELECTED) : 0u,
                        LVIS_SELECTED);
    } else {
        SelectOnly(h, item);
    }
    InvalidateRect(h, nullptr, FALSE);
    NMHDR hdr{};
    Send(h, &hdr, dbl ? NM_DBLCLK : NM_CLICK);
}

// Searches after start, so -1 begins at row 0. When both flags are given a row must satisfy both;
// with neither, the next row matches. Returns -1 when the rows run out.
int NextItem(ListViewState& s, int start, UINT flags) {
    for (int i = start + 1; i < static_cast<int>(s.rows.size()); ++i) {
        const UINT st = s.rows[static_cast<size_t>(i)].state;
        if ((flags & LVNI_SELECTED) && !(st & LVIS_SELECTED))
            continue;
        if ((flags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED))
            continue;
        return i;
    }
    return -1;
}

} // namespace

LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    ListViewState& s = StateOf(h);
    // Taken before the message is handled; code that runs after a notification has to ask for the
    // size again, as LVM_DELETEITEM does.
    const int count = static_cast<int>(s.rows.size());
    switch (msg) {
    case WM_NCDESTROY:
        // WM_NCDESTROY is the last message a window gets, so its state is dropped here and s is
        // not used afterwards.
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
    case WM_GETDLGCODE:
        // Without this a dialog would take the arrow keys to move between controls, and WM_KEYDOWN
        // would not see them.
        return DLGC_WANTARROWS;
    case WM_SETFONT:
    case WM_GETFONT: {
        LRESULT r = 0;
        FontMessage(h, msg, wp, lp, s.font, &r);
        return r;
    }
    case WM_ENABLE:
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The coordinates are signed 16-bit values, so the casts to short keep negative positions
        // negative.
        Click(h, static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)),
              static_cast<UINT>(wp), msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_KEYDOWN: {
        // No focused row gives -1, from which either arrow leads to row 0. At the ends the focus
        // stays on the last or first row.
        int focus = NextItem(s, -1, LVNI_FOCUSED);
        if (wp == VK_DOWN || wp == VK_UP) {
            focus = wp == VK_DOWN ? std::min(count - 1, focus + 1) : std::max(0, focus - 1);
            if (count > 0)
                SelectOnly(h, focus);
            InvalidateRect(h, nullptr, FALSE);
        }
        return 0;
    }
    case LVM_GETITEMCOUNT:
        return count;
    case LVM_INSERTCOLUMN: {
        const auto* c = reinterpret_cast<const LVCOLUMN*>(lp);
        if (!c)
            return -1;
        // Fields the mask does not name keep their defaults: empty text, width 0, left aligned.
        Column col;
        if ((c->mask & LVCF_TEXT) && c->pszText)
            col.text = c->pszText;
        if (c->mask & LVCF_WIDTH)
            col.width = c->cx;
        if (c->mask & LVCF_FMT)
            col.fmt = c->fmt;
        // An index past the end appends, and the index really used is returned.
        const size_t at = std::min(static_cast<size_t>(wp), s.columns.size());
        s.columns.insert(s.columns.begin() + static_cast<long>(at), col);
        InvalidateRect(h, nullptr, FALSE);
        return static_cast<LRESULT>(at);
    }
    case LVM_GETCOLUMNWIDTH:
        return wp < s.columns.size() ? s.columns[wp].width : 0;
    case LVM_SETCOLUMNWIDTH:
        if (wp >= s.columns.size())
            return FALSE;
        s.columns[wp].width = static_cast<short>(LOWORD(lp));
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    // Measures the text alone. Paint insets cell text by 4 pixels on each side, so a text 40 wide
    // needs a column of 48 to show uncut.
    case LVM_GETSTRINGWIDTH: {
        const char* text = reinterpret_cast<const char*>(lp);
        if (!text)
            return 0;
        HDC dc = GetDC(h);
        HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
        SIZE sz{};
        GetTextExtentPoint32(dc, text, static_cast<int>(std::char_traits<char>::length(text)), &sz);
        SelectObject(dc, old);
        ReleaseDC(h, dc);
        return sz.cx;
    }
    case LVM_INSERTITEM: {
        const auto* it = reinterpret_cast<const LVITEM*>(lp);
        if (!it || it->iItem < 0)
            return -1;
        Row row;
        // There is room for at least one text, so an item can be inserted before any column
        // exists.
        row.texts.resize(std::max<size_t>(1, s.columns.size()));
        row.callback.resize(row.texts.size());
        if (it->mask & LVIF_TEXT)
            SetText(row, 0, it->pszText);
        if (it->mask & LVIF_PARAM)
            row.param = it->lParam;
        // The initial state is stored directly, so no LVN_ITEMCHANGED is sent for it.
        if (it->mask & LVIF_STATE)
            row.state = it->state & it->stateMask;
        // An index past the end appends; the returned index tells the caller where the row went.
        const int at = std::min(it->iItem, count);
        s.rows.insert(s.rows.begin() + at, row);
        InvalidateRect(h, nullptr, FALSE);
        return at;
    }
    case LVM_SETITEM:
    case LVM_GETITEM: {
        auto* it = reinterpret_cast<LVITEM*>(lp);
        if (!it || it->iItem < 0 || it->iItem >= count)
            return FALSE;
        Row& r = s.rows[static_cast<size_t>(it->iItem)];
        if (msg == LVM_SETITEM) {
            if (it->mask & LVIF_TEXT)
                SetText(r, static_cast<size_t>(std::max(0, it->iSubItem)), it->pszText);
            if (it->mask & LVIF_PARAM)
                r.param = it->lParam;
            // The state goes last because it may notify the owner, who then already finds the new
            // text and param in the row.
            if (it->mask & LVIF_STATE)
                ChangeState(h, it->iItem, it->state, it->stateMask);
            InvalidateRect(h, nullptr, FALSE);
        } else {
            if (it->mask & LVIF_PARAM)
                it->lParam = r.param;
            if (it->mask & LVIF_STATE)
                it->state = r.state & it->stateMask;
            // The text is copied into the caller's buffer, cut to leave room for the terminator:
            // cchTextMax 4 turns "Total" into "Tot". TextOf may ask the owner for it.
            if ((it->mask & LVIF_TEXT) && it->pszText && it->cchTextMax > 0) {
                const std::string t = TextOf(h, it->iItem, it->iSubItem);
                const size_t n = std::min(t.size(), static_cast<size_t>(it->cchTextMax - 1));
                t.copy(it->pszText, n);
                it->pszText[n] = 0;
            }
        }
        return TRUE;
    }
    case LVM_SETITEMTEXT: {
        const auto* it = reinterpret_cast<const LVITEM*>(lp);
        if (!it || static_cast<int>(wp) < 0 || static_cast<int>(wp) >= count)
            return FALSE;
        SetText(s.rows[wp], static_cast<size_t>(std::max(0, it->iSubItem)), it->pszText);
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    }
    case LVM_GETITEMTEXT: {
        auto* it = reinterpret_cast<LVITEM*>(lp);
        if (!it || !it->pszText || it->cchTextMax <= 0)
            return 0;
        // An item out of range comes back from TextOf as empty, so the buffer then receives an
        // empty string and the result is 0.
        const std::string t = TextOf(h, static_cast<int>(wp), it->iSubItem);
        const size_t n = std::min(t.size(), static_cast<size_t>(it->cchTextMax - 1));
        t.copy(it->pszText, n);
        it->pszText[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case LVM_DELETEITEM: {
        const int i = static_cast<int>(wp);
        if (i < 0 || i >= count)
            return FALSE;
        // The owner is told while the row still exists, with its param, so that it can release
        // whatever the param refers to.
        NMLISTVIEW nm{};
        nm.iItem = i;
        nm.lParam = s.rows[static_cast<size_t>(i)].param;
        Send(h, &nm.hdr, LVN_DELETEITEM);
        // The owner may have changed the list while handling the notification, so the state and
        // the row count are read afresh before erasing.
        ListViewState& now = StateOf(h);
        if (i < static_cast<int>(now.rows.size()))
            now.rows.erase(now.rows.begin() + i);
        if (now.anchor >= static_cast<int>(now.rows.size()))
            now.anchor = -1;
        // Keeps top on an existing row: if top is 5 and 5 rows remain, it becomes 4; an empty list
        // gives 0.
        now.top = std::min(now.top, std::max(0, static_cast<int>(now.rows.size()) - 1));
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    }
    case LVM_DELETEALLITEMS:
        s.rows.clear();
        s.top = 0;
        s.anchor = -1;
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    case LVM_GETNEXTITEM:
        return NextItem(s, static_cast<int>(wp), static_cast<UINT>(LOWORD(lp)));
    case LVM_FINDITEM: {
        const auto* f = reinterpret_cast<const LVFINDINFO*>(lp);
        if (!f)
            return -1;
        // The search begins after wp, so -1 covers the whole list. LVFI_PARAM compares params;
        // otherwise the text of column 0 must match exactly, case included.
        for (int i = static_cast<int>(wp) + 1; i < count; ++i) {
            const Row& r = s.rows[static_cast<size_t>(i)];
            if ((f->flags & LVFI_PARAM) ? r.param == f->lParam
                                        : (f->psz && TextOf(h, i, 0) == f->psz))
                return i;
        }
        return -1;
    }
    case LVM_SETITEMSTATE: {
        const auto* it = reinterpret_cast<const LVITEM*>(lp);
        if (!it)
            return FALSE;
        const int i = static_cast<int>(wp);
        // Index -1 applies the change to every row.
        if (i == -1) {
            for (int k = 0; k < count; ++k)
                ChangeState(h, k, it->state, it->stateMask);
        } else if (i >= 0 && i < count) {
            ChangeState(h, i, it->state, it->stateMask);
        } else {
            return FALSE;
        }
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return static_cast<int>(wp) >= 0 && static_cast<int>(wp) < count
                   ? static_cast<LRESULT>(s.rows[wp].state & static_cast<UINT>(lp))
                   : 0;
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(s.rows.begin(), s.rows.end(),
                             [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
    case LVM_SORTITEMS: {
        auto compare = reinterpret_cast<PFNLVCOMPARE>(lp);
        if (!compare)
            return FALSE;
        const LPARAM sortParam = static_cast<LPARAM>(wp);
        // The comparison is the owner's code and may send messages to this list, so a copy is
        // sorted and the list keeps its old order until the sort is finished.
        std::vector<Row> rows = s.rows;
        // The callback receives the two rows' params, not their indexes. The sort is stable, so
        // rows it calls equal keep their previous order.
        std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            return compare(a.param, b.param, sortParam) < 0;
        });
        StateOf(h).rows = std::move(rows);
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    }
    case LVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        const int i = static_cast<int>(wp);
        // Rows above top have no rectangle. With a line of 18, the top row spans y from 20 to 38
        // and the next from 38 to 56; rows below the visible area still get one.
        if (!r || i < s.top || i >= count)
            return FALSE;
        const int line = LineHeight(h);
        int width = 0;
        for (const Column& c : s.columns)
            width += c.width;
        *r = RECT{0, line + 2 + (i - s.top) * line, width, line + 2 + (i - s.top + 1) * line};
        return TRUE;
    }
    case LVM_GETHEADERHEIGHT:
        return LineHeight(h) + 2;
    // The given range is not used; the whole window is repainted.
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace pl::user
