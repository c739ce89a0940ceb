// The LISTBOX class: plain and owner-drawn (fixed or variable heights) lists with
// item data, sorting, single and multiple selection and a vertical scroll bar.
#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"
#include "platform/user/src/controls.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <strings.h>
#include <vector>

namespace pl::user {

namespace {
// Implements a list box as a window procedure over one ListState per window. ListBoxProc handles
// the window messages and offers the rest to ItemMessage, SelectionMessage and PlaceMessage in
// turn; the first two answer nullopt for what is not theirs, and the last falls back to
// DefWindowProc. Scroll positions count items, not pixels; pixel places are worked out from item
// heights when needed. Messages to the parent run its code, which may change or destroy the list,
// so many paths test IsWindow or fetch the state again afterwards.
struct Item {
    std::string text;
    ULONG_PTR data = 0;
    int height = 0;
    bool selected = false;
};
// Single-selection lists keep their choice in cur and leave Item::selected alone;
// multiple-selection lists do the reverse. Code that reads a selection has to ask Multi() first.
struct ListState {
    std::vector<Item> items;
    // Index of the first item shown.
    int top = 0;
    int cur = -1;  // the selection of a single-selection list
    int caret = 0; // the focus item
    int anchor = 0;
    // Zero means not known yet: DefaultHeight then measures the font and stores the result here.
    int itemHeight = 0;
    bool focus = false;
    bool tracking = false;
    bool noRedraw = false;
    bool scrollStale = false; // items changed while drawing was off
    bool scrolls = false;     // made with WS_VSCROLL: hiding the bar takes the style bit away
    HFONT font = nullptr;
};
ListState& StateOf(HWND h) {
    return ControlState<ListState>(h);
}

DWORD StyleOf(HWND h) {
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
}
bool OwnerDraw(DWORD s) {
    return (s & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}
// Without strings, the value passed when adding an item is kept as its data, and searching and
// sorting work on that instead of text. This happens just for owner-drawn lists made without
// LBS_HASSTRINGS.
bool HasStrings(DWORD s) {
    return !OwnerDraw(s) || (s & LBS_HASSTRINGS);
}
bool Multi(DWORD s) {
    return (s & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

// The height is cached after the first call. WM_SETFONT clears it so that the new font is
// measured, except in fixed owner-drawn lists, where the owner chose it.
int DefaultHeight(HWND h, ListState& s) {
    if (s.itemHeight)
        return s.itemHeight;
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    s.itemHeight = tm.tmHeight > 0 ? tm.tmHeight : 13;
    return s.itemHeight;
}

// In a variable-height list an item height of 0 means unset and falls back to the default. The
// index is not checked here, so callers pass a valid one.
int HeightOf(HWND h, ListState& s, int i) {
    if ((StyleOf(h) & LBS_OWNERDRAWVARIABLE) && s.items[static_cast<size_t>(i)].height > 0)
        return s.items[static_cast<size_t>(i)].height;
    return DefaultHeight(h, s);
}

// Asks the parent for the height of one item, which must already be in the list. The structure
// starts with the default height, so a parent that leaves it untouched gets that.
void Measure(HWND h, ListState& s, int i) {
    DWORD style = StyleOf(h);
    if (!(style & LBS_OWNERDRAWVARIABLE))
        return;
    MEASUREITEMSTRUCT mis{
        ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(h)),     static_cast<UINT>(i),
        0,           static_cast<UINT>(DefaultHeight(h, s)), s.items[static_cast<size_t>(i)].data};
    RECT r;
    GetClientRect(h, &r);
    mis.itemWidth = static_cast<UINT>(r.right);
    SendMessage(GetParent(h), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    // The parent's handler may have destroyed the window or removed items, so both are tested
    // before the answer is stored.
    if (IsWindow(h) && i < static_cast<int>(StateOf(h).items.size()))
        StateOf(h).items[static_cast<size_t>(i)].height = static_cast<int>(mis.itemHeight);
}

int ClientHeight(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    return r.bottom;
}

// How many items fit, whole, from the top item down.
int PageCount(HWND h, ListState& s) {
    int y = 0, n = 0, ch = ClientHeight(h);
    for (int i = s.top; i < static_cast<int>(s.items.size()); ++i) {
        y += HeightOf(h, s, i);
        if (y > ch)
            break;
        ++n;
    }
    // The result is at least 1, even for an empty list or a top item taller than the box.
    return std::max(1, n);
}

// The highest top index that still fills the box.
int MaxTop(HWND h, ListState& s) {
    // Adds heights from the last item back until one no longer fits. With 10 items of 16 pixels in
    // a box of 50, items 9, 8 and 7 take 48 and item 6 would make 64, so the answer is 7. A result
    // of 0 from the end of the loop means that everything fits.
    int ch = ClientHeight(h), y = 0;
    int i = static_cast<int>(s.items.size()) - 1;
    for (; i >= 0; --i) {
        y += HeightOf(h, s, i);
        if (y > ch)
            return i + 1;
    }
    return 0;
}

void UpdateScroll(HWND h, ListState& s) {
    DWORD style = StyleOf(h);
    if (!s.scrolls && !(style & WS_VSCROLL) && !(style & LBS_DISABLENOSCROLL))
        return;
    int maxTop = MaxTop(h, s);
    // Deleting items or enlarging the box can lower the limit below the current top, so top is
    // pulled back first.
    s.top = std::clamp(s.top, 0, maxTop);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, s.top, 0};
    int n = static_cast<int>(s.items.size());
    si.nMax = n > 0 ? n - 1 : 0;
    // The page is the number of items in the last screenful, which makes the bar's furthest
    // position equal maxTop. For 10 items and maxTop 7, nMax is 9 and nPage is 3, and 9 - 3 + 1 =
    // 7.
    si.nPage = static_cast<UINT>(n - maxTop > 0 ? n - maxTop : 1);
    // When everything fits the bar is hidden, unless LBS_DISABLENOSCROLL asks for it to stay, in
    // which case it is shown greyed below.
    if (maxTop == 0 && !(style & LBS_DISABLENOSCROLL)) {
        ShowScrollBar(h, SB_VERT, FALSE);
        return;
    }
    ShowScrollBar(h, SB_VERT, TRUE);
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    EnableScrollBar(h, SB_VERT, maxTop == 0 ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
}

// Sums heights between top and the item, so the cost grows with the distance. Items above top get
// negative places: with top 2 and heights of 16, item 0 spans -32 to -16.
RECT ItemRect(HWND h, ListState& s, int i) {
    RECT r;
    GetClientRect(h, &r);
    int y = 0;
    if (i >= s.top)
        for (int k = s.top; k < i; ++k)
            y += HeightOf(h, s, k);
    else
        for (int k = i; k < s.top; ++k)
            y -= HeightOf(h, s, k);
    return RECT{0, y, r.right, y + HeightOf(h, s, i)};
}

// Finds an item for any y, even one off the list, and reports through outside whether the point
// really was on an item in the box. Dragging relies on the nearest item; clicking relies on the
// flag.
int ItemAt(HWND h, ListState& s, int y, bool* outside = nullptr) {
    int n = static_cast<int>(s.items.size());
    int yy = 0;
    if (outside)
        *outside = y < 0 || y >= ClientHeight(h);
    // Above the box the answer is the item just before top, so a drag upwards scrolls back by one
    // item per mouse move.
    if (y < 0)
        return std::max(0, s.top - 1);
    for (int i = s.top; i < n; ++i) {
        int hgt = HeightOf(h, s, i);
        if (y < yy + hgt)
            return i;
        yy += hgt;
    }
    // The blank space under the last item counts as outside too, though the last item is still
    // returned.
    if (outside)
        *outside = true;
    return n > 0 ? n - 1 : 0;
}

void DrawItem(HWND h, HDC dc, ListState& s, int i, UINT action) {
    DWORD style = StyleOf(h);
    RECT r = ItemRect(h, s, i);
    const Item& it = s.items[static_cast<size_t>(i)];
    bool sel = Multi(style) ? it.selected : i == s.cur;
    bool focused = s.focus && i == s.caret;
    // The parent draws the whole item, including its selection and focus marks, from the state
    // bits given here.
    if (OwnerDraw(style)) {
        DRAWITEMSTRUCT dis{ODT_LISTBOX,
                           static_cast<UINT>(GetDlgCtrlID(h)),
                           static_cast<UINT>(i),
                           action,
                           (sel ? ODS_SELECTED : 0u) | (focused ? ODS_FOCUS : 0u) |
                               (IsWindowEnabled(h) ? 0u : ODS_DISABLED),
                           h,
                           dc,
                           r,
                           it.data};
        SendMessage(GetParent(h), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    FillRect(dc, &r, GetSysColorBrush(sel ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(!IsWindowEnabled(h) ? COLOR_GRAYTEXT
                                 : sel               ? COLOR_HIGHLIGHTTEXT
                                                     : COLOR_WINDOWTEXT));
    TextOut(dc, r.left + 2, r.top, it.text.c_str(), static_cast<int>(it.text.size()));
    if (focused)
        DrawFocusRect(dc, &r);
}

void Paint(HWND h, HDC dc) {
    ListState& s = StateOf(h);
    RECT client;
    GetClientRect(h, &client);
    HBRUSH bg = ControlColors(h, dc, WM_CTLCOLORLISTBOX);
    HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
    int y = 0;
    int n = static_cast<int>(s.items.size());
    // Starts at top and stops once the box is full, so a partly visible last item is drawn as
    // well.
    for (int i = s.top; i < n && y < client.bottom; ++i) {
        DrawItem(h, dc, s, i, ODA_DRAWENTIRE);
        y += HeightOf(h, s, i);
    }
    // WM_ERASEBKGND erases nothing, so the area below the last item has to be filled here or old
    // pixels would stay.
    RECT rest{0, y, client.right, client.bottom};
    if (!IsRectEmpty(&rest))
        FillRect(dc, &rest, bg);
    // An empty list has no item to carry the focus mark, so it goes where the first item would be.
    if (n == 0 && s.focus && !OwnerDraw(StyleOf(h))) {
        RECT f{0, 0, client.right, DefaultHeight(h, s)};
        DrawFocusRect(dc, &f);
    }
    SelectObject(dc, old);
}

// While drawing is off the bar waits: a fill of many items shows it once.
void UpdateScrollAfterChange(HWND h, ListState& s) {
    if (s.noRedraw)
        s.scrollStale = true;
    else
        UpdateScroll(h, s);
}

// While drawing is off nothing is invalidated; WM_SETREDRAW invalidates the whole box when it is
// turned on again.
void Redraw(HWND h) {
    if (!StateOf(h).noRedraw)
        InvalidateRect(h, nullptr, TRUE);
}

void EnsureVisible(HWND h, ListState& s, int i) {
    if (i < 0 || i >= static_cast<int>(s.items.size()))
        return;
    // An item above the box becomes the top one. For one below, top advances just until it fits:
    // with heights of 16 in a box of 50, showing item 5 from top 0 stops at top 3, where its
    // bottom is 48. The test against i ends the loop for an item taller than the box.
    if (i < s.top)
        s.top = i;
    else
        while (s.top < i && ItemRect(h, s, i).bottom > ClientHeight(h))
            ++s.top;
    UpdateScroll(h, s);
}

// The sign of the result orders a against b, as with strcasecmp. Lists without strings leave the
// decision to the parent; Insert passes -1 as the index of an item not yet in the list.
int Compare(HWND h, ListState& s, const Item& a, int ia, const Item& b, int ib) {
    DWORD style = StyleOf(h);
    if (HasStrings(style))
        return ::strcasecmp(a.text.c_str(), b.text.c_str());
    COMPAREITEMSTRUCT cis{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(h)),
                          h,           static_cast<UINT>(ia),
                          a.data,      static_cast<UINT>(ib),
                          b.data,      0};
    (void)s;
    return static_cast<int>(
        SendMessage(GetParent(h), WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis)));
}

int Insert(HWND h, int at, LPARAM lp, bool sorted) {
    ListState& s = StateOf(h);
    DWORD style = StyleOf(h);
    Item it;
    if (HasStrings(style))
        it.text = lp ? reinterpret_cast<LPCSTR>(lp) : "";
    else
        it.data = static_cast<ULONG_PTR>(lp);
    int n = static_cast<int>(s.items.size());
    if (sorted) {
        // Binary search for the first item greater than the new one. Equal items send the search
        // right, so a duplicate lands after those present: "bob" into "apple", "Bob", "cat" goes
        // to index 2. The state is fetched for each probe because Compare may run the parent's
        // code.
        int lo = 0, hi = n;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (Compare(h, StateOf(h), StateOf(h).items[static_cast<size_t>(mid)], mid, it, -1) <=
                0)
                lo = mid + 1;
            else
                hi = mid;
        }
        at = lo;
    } else if (at < 0 || at > n) {
        // Any place out of range, including the -1 of LB_ADDSTRING, means the end.
        at = n;
    }
    ListState& st = StateOf(h);
    st.items.insert(st.items.begin() + at, it);
    // Items from the insertion point on move up by one, and the selection follows its item. A cur
    // of -1 stays, as at is not negative.
    if (!Multi(style) && st.cur >= at)
        ++st.cur;
    // The size test keeps the caret at 0 when the first item enters an empty list.
    if (st.caret >= at && st.items.size() > 1)
        ++st.caret;
    Measure(h, st, at);
    ListState& s2 = StateOf(h);
    UpdateScrollAfterChange(h, s2);
    Redraw(h);
    return at;
}

void Delete(HWND h, int i) {
    ListState& s = StateOf(h);
    DWORD style = StyleOf(h);
    // The parent is told before the item is erased, while its index and data still hold, so it can
    // free what the data refers to.
    if (OwnerDraw(style) || !HasStrings(style)) {
        DELETEITEMSTRUCT dis{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(h)), static_cast<UINT>(i),
                             h, s.items[static_cast<size_t>(i)].data};
        SendMessage(GetParent(h), WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    }
    ListState& st = StateOf(h);
    // The handler may have removed items itself, so the index is tested again.
    if (i >= static_cast<int>(st.items.size()))
        return;
    st.items.erase(st.items.begin() + i);
    // Deleting the selected item leaves no selection; deleting one before it shifts the index, so
    // cur 5 becomes 4 when item 2 goes.
    if (st.cur == i)
        st.cur = -1;
    else if (st.cur > i)
        --st.cur;
    if (st.caret >= static_cast<int>(st.items.size()))
        st.caret = std::max(0, static_cast<int>(st.items.size()) - 1);
    UpdateScrollAfterChange(h, st);
    Redraw(h);
}

// bToggle: Ctrl held, which adds to or takes from an extended selection.
void Select(HWND h, int i, bool notify, bool bToggle = false) {
    ListState& s = StateOf(h);
    DWORD style = StyleOf(h);
    bool changed;
    if (Multi(style)) {
        changed = !s.items[static_cast<size_t>(i)].selected;
        const bool toggle = (style & LBS_MULTIPLESEL) || bToggle;
        // A plain click in an extended list clears the other items before choosing this one. With
        // LBS_MULTIPLESEL, or with Ctrl, the others stay and this item is flipped.
        if ((style & LBS_EXTENDEDSEL) && !bToggle)
            for (auto& it : s.items)
                it.selected = false;
        s.items[static_cast<size_t>(i)].selected =
            toggle ? !s.items[static_cast<size_t>(i)].selected : true;
        changed = true;
    } else {
        changed = s.cur != i;
        s.cur = i;
    }
    s.caret = i;
    EnsureVisible(h, s, i);
    Redraw(h);
    // Sent last, since the parent may destroy the list in reply and nothing here touches the state
    // after it.
    if (changed && notify && (style & LBS_NOTIFY))
        Notify(h, LBN_SELCHANGE);
}

// Searches in a circle from the item after the given one, which is itself tried last. With 5 items
// and after = 3 the order is 4, 0, 1, 2, 3. An index out of range counts as -1, which starts at
// item 0.
int Find(ListState& s, DWORD style, int after, LPCSTR what, bool exact) {
    int n = static_cast<int>(s.items.size());
    if (n == 0)
        return LB_ERR;
    int start = (after < -1 || after >= n) ? -1 : after;
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        const Item& it = s.items[static_cast<size_t>(i)];
        // Without strings the argument is a data value to compare, not a pointer to read.
        if (!HasStrings(style)) {
            if (it.data == reinterpret_cast<ULONG_PTR>(what))
                return i;
            continue;
        }
        size_t len = std::strlen(what);
        if (exact ? ::strcasecmp(it.text.c_str(), what) == 0
                  : ::strncasecmp(it.text.c_str(), what, len) == 0)
            return i;
    }
    return LB_ERR;
}
} // namespace

namespace {
// Guards the indexing in the message handlers. An index of -1 sent as WPARAM becomes negative
// again in the cast and is refused.
bool Valid(const ListState& s, WPARAM i) {
    return static_cast<int>(i) >= 0 && static_cast<int>(i) < static_cast<int>(s.items.size());
}

void OnCreate(HWND h, ListState& s, DWORD style) {
    s.scrolls = (style & WS_VSCROLL) != 0;
    // A fixed-height list asks its parent once, here, before any item exists. An answer of 0 keeps
    // the height that DefaultHeight measured from the font.
    if (style & LBS_OWNERDRAWFIXED) {
        MEASUREITEMSTRUCT mis{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(h)),     0,
                              0,           static_cast<UINT>(DefaultHeight(h, s)), 0};
        SendMessage(GetParent(h), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        if (mis.itemHeight)
            StateOf(h).itemHeight = static_cast<int>(mis.itemHeight);
    }
    if (style & LBS_NOREDRAW)
        StateOf(h).noRedraw = true;
    UpdateScroll(h, StateOf(h));
}

// Owner-drawn items and items without strings are deleted one by one, so the
// owner hears WM_DELETEITEM for each.
void DeleteEachItem(HWND h, DWORD style) {
    // Goes from the last item back, so the indices told to the parent stay right and no remaining
    // item has to move.
    if (OwnerDraw(style) || !HasStrings(style))
        while (!StateOf(h).items.empty())
            Delete(h, static_cast<int>(StateOf(h).items.size()) - 1);
}

void OnPaint(HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    Paint(h, dc);
    EndPaint(h, &ps);
}

void OnFocus(HWND h, ListState& s, DWORD style, bool focus) {
    s.focus = focus;
    Redraw(h);
    if (style & LBS_NOTIFY)
        Notify(h, focus ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void OnButtonDown(HWND h, DWORD style, UINT msg, WPARAM wp, LPARAM lp) {
    if (GetFocus() != h)
        SetFocus(h);
    // Taking the focus notifies the parent, whose handler may have destroyed the list.
    if (!IsWindow(h))
        return;
    ListState& st = StateOf(h);
    if (st.items.empty())
        return;
    bool outside = false;
    int i = ItemAt(h, st, GET_Y_LPARAM(lp), &outside);
    if (outside)
        return;
    // A double click changes no selection, as the first click of the pair has already made it.
    if (msg == WM_LBUTTONDBLCLK) {
        if (style & LBS_NOTIFY)
            Notify(h, LBN_DBLCLK);
        return;
    }
    Select(h, i, true, (style & LBS_EXTENDEDSEL) && (wp & MK_CONTROL));
    // Select may have notified the parent, hence the test. The capture keeps mouse moves and the
    // release coming here when the pointer leaves the box, so tracking can end.
    if (IsWindow(h)) {
        StateOf(h).tracking = true;
        SetCapture(h);
    }
}

void OnKeyDown(HWND h, DWORD style, WPARAM vk) {
    // The parent sees the key first. An answer of -2 means that it dealt with the key; otherwise
    // the usual handling goes on.
    if (style & LBS_WANTKEYBOARDINPUT) {
        LRESULT r = SendMessage(GetParent(h), WM_VKEYTOITEM,
                                MAKEWPARAM(static_cast<WORD>(vk), StateOf(h).caret),
                                reinterpret_cast<LPARAM>(h));
        if (r == -2 || !IsWindow(h))
            return;
    }
    ListState& st = StateOf(h);
    if (st.items.empty())
        return;
    const int n = static_cast<int>(st.items.size());
    // Movement starts from the caret in a multiple-selection list and from the selection in a
    // single one, with item 0 standing in for none.
    int at = Multi(style) ? st.caret : (st.cur < 0 ? 0 : st.cur);
    int page = PageCount(h, st);
    int to = at;
    switch (vk) {
    case VK_UP:
        to = at - 1;
        break;
    case VK_DOWN:
        // With nothing selected, Down picks item 0 instead of stepping past it to item 1.
        to = st.cur < 0 && !Multi(style) ? 0 : at + 1;
        break;
    case VK_PRIOR:
        // A page moves one item less than fits, which leaves an item of overlap: with 3 to a page,
        // item 7 goes to 5, or to 9 with Page Down.
        to = at - page + 1;
        break;
    case VK_NEXT:
        to = at + page - 1;
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = n - 1;
        break;
    case VK_SPACE:
        if (style & LBS_MULTIPLESEL)
            Select(h, at, true);
        return;
    default:
        return;
    }
    to = std::clamp(to, 0, n - 1);
    // In a multiple-selection list the arrows move just the caret, and Space toggles the item
    // there. An extended list also makes the item reached its sole selection.
    if (Multi(style)) {
        st.caret = to;
        EnsureVisible(h, st, to);
        Redraw(h);
        if (style & LBS_EXTENDEDSEL)
            Select(h, to, true);
    } else if (to != st.cur) {
        Select(h, to, true);
    }
}

void OnVScroll(HWND h, ListState& s, WPARAM wp) {
    const int maxTop = MaxTop(h, s);
    // No value means the scroll request asks for no move.
    const std::optional<int> to = ScrolledTopLine(wp, s.top, PageCount(h, s), maxTop);
    if (!to)
        return;
    const int top = std::clamp(*to, 0, maxTop);
    if (top != s.top) {
        s.top = top;
        UpdateScroll(h, s);
        InvalidateRect(h, nullptr, TRUE);
    }
}

LRESULT ResetContent(HWND h, DWORD style) {
    {
        // The bar is set once for the emptied list, not once an item.
        const bool drawing = !StateOf(h).noRedraw;
        // The earlier setting is put back afterwards, so a list whose drawing was already off
        // stays that way.
        StateOf(h).noRedraw = true;
        DeleteEachItem(h, style);
        if (IsWindow(h))
            StateOf(h).noRedraw = !drawing;
    }
    if (!IsWindow(h))
        return 0;
    ListState& st = StateOf(h);
    // Ordinary string items are still here, because DeleteEachItem handles just those whose
    // deletion the parent must hear about.
    st.items.clear();
    st.top = 0;
    st.cur = -1;
    st.caret = 0;
    UpdateScrollAfterChange(h, st);
    Redraw(h);
    return 0;
}

LRESULT GetText(const ListState& s, DWORD style, WPARAM wp, LPARAM lp) {
    if (!Valid(s, wp) || !lp)
        return LB_ERR;
    if (!HasStrings(style)) {
        *reinterpret_cast<ULONG_PTR*>(lp) = s.items[wp].data;
        return sizeof(ULONG_PTR);
    }
    // Copies the terminator too but leaves it out of the returned length, so the caller's buffer
    // needs LB_GETTEXTLEN + 1 bytes.
    std::memcpy(reinterpret_cast<char*>(lp), s.items[wp].text.c_str(), s.items[wp].text.size() + 1);
    return static_cast<LRESULT>(s.items[wp].text.size());
}

// Matches the start of the text, ignoring case, and then selects through LB_SETCURSEL, which
// scrolls the item into view but sends no LBN_SELCHANGE.
LRESULT SelectString(HWND h, ListState& s, DWORD style, WPARAM wp, LPARAM lp) {
    if (!lp && HasStrings(style))
        return LB_ERR;
    int i = Find(s, style, static_cast<int>(static_cast<intptr_t>(wp)),
                 reinterpret_cast<LPCSTR>(lp), false);
    if (i == LB_ERR || Multi(style))
        return LB_ERR;
    SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    return i;
}

// The LB_ messages about the items and their strings.
std::optional<LRESULT> ItemMessage(HWND h, ListState& s, DWORD style, UINT msg, WPARAM wp,
                                   LPARAM lp) {
    switch (msg) {
    case LB_ADDSTRING:
        return Insert(h, -1, lp, (style & LBS_SORT) != 0);
    case LB_INSERTSTRING:
        return Insert(h, static_cast<int>(static_cast<intptr_t>(wp)), lp, false);
    case LB_DELETESTRING:
        if (!Valid(s, wp))
            return LB_ERR;
        Delete(h, static_cast<int>(wp));
        // The state is fetched again because Delete may have run the parent's code. The answer is
        // the number of items left.
        return static_cast<LRESULT>(StateOf(h).items.size());
    case LB_RESETCONTENT:
        return ResetContent(h, style);
    case LB_GETCOUNT:
        return static_cast<LRESULT>(s.items.size());
    case LB_GETTEXT:
        return GetText(s, style, wp, lp);
    case LB_GETTEXTLEN:
        if (!Valid(s, wp))
            return LB_ERR;
        return HasStrings(style) ? static_cast<LRESULT>(s.items[wp].text.size())
                                 : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_SETITEMDATA:
        if (!Valid(s, wp))
            return LB_ERR;
        s.items[wp].data = static_cast<ULONG_PTR>(lp);
        return 0;
    case LB_GETITEMDATA:
        return Valid(s, wp) ? static_cast<LRESULT>(s.items[wp].data) : LB_ERR;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        if (!lp && HasStrings(style))
            return LB_ERR;
        return Find(s, style, static_cast<int>(static_cast<intptr_t>(wp)),
                    reinterpret_cast<LPCSTR>(lp), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING:
        return SelectString(h, s, style, wp, lp);
    default:
        return std::nullopt;
    }
}

LRESULT SetCurSel(HWND h, ListState& s, DWORD style, WPARAM wp) {
    if (Multi(style))
        return LB_ERR;
    int i = static_cast<int>(static_cast<intptr_t>(wp));
    // Any index out of range clears the selection. The answer is then LB_ERR even when clearing
    // was the aim, as with -1.
    if (i < 0 || i >= static_cast<int>(s.items.size())) {
        s.cur = -1;
        Redraw(h);
        return LB_ERR;
    }
    s.cur = i;
    s.caret = i;
    EnsureVisible(h, s, i);
    Redraw(h);
    return i;
}

LRESULT SetSel(HWND h, ListState& s, DWORD style, WPARAM wp, LPARAM lp) {
    if (!Multi(style))
        return LB_ERR;
    int i = static_cast<int>(lp);
    // An index of -1 applies the change to the whole list.
    if (i == -1) {
        for (auto& it : s.items)
            it.selected = wp != 0;
    } else if (Valid(s, static_cast<WPARAM>(i))) {
        s.items[static_cast<size_t>(i)].selected = wp != 0;
    } else {
        return LB_ERR;
    }
    Redraw(h);
    return 0;
}

// The LB_ messages about the selection, the caret and the anchor.
std::optional<LRESULT> SelectionMessage(HWND h, ListState& s, DWORD style, UINT msg, WPARAM wp,
                                        LPARAM lp) {
    const int n = static_cast<int>(s.items.size());
    switch (msg) {
    case LB_SETCURSEL:
        return SetCurSel(h, s, style, wp);
    case LB_GETCURSEL:
        // A multiple-selection list has no single choice, so the caret stands for it. Otherwise
        // cur is returned as it is, its -1 being LB_ERR.
        if (Multi(style))
            return n ? s.caret : LB_ERR;
        return s.cur;
    case LB_SETSEL:
        return SetSel(h, s, style, wp, lp);
    case LB_GETSEL:
        if (!Valid(s, wp))
            return LB_ERR;
        return Multi(style) ? s.items[wp].selected : static_cast<int>(wp) == s.cur;
    case LB_GETSELCOUNT:
        if (!Multi(style))
            return LB_ERR;
        return std::count_if(s.items.begin(), s.items.end(),
                             [](const Item& it) { return it.selected; });
    case LB_GETSELITEMS: {
        if (!Multi(style))
            return LB_ERR;
        int* out = reinterpret_cast<int*>(lp);
        int k = 0;
        // Writes indices in rising order and stops at wp of them, the room the caller says it has.
        // The answer is the number written.
        for (int i = 0; i < n && k < static_cast<int>(wp); ++i)
            if (s.items[static_cast<size_t>(i)].selected)
                out[k++] = i;
        return k;
    }
    case LB_SELITEMRANGE: {
        if (!Multi(style))
            return LB_ERR;
        // The two ends may come in either order: 5 and 2 cover items 2 to 5. The part past the
        // last item is ignored.
        int a = LOWORD(lp), b = HIWORD(lp);
        for (int i = std::min(a, b); i <= std::max(a, b) && i < n; ++i)
            s.items[static_cast<size_t>(i)].selected = wp != 0;
        Redraw(h);
        return 0;
    }
    case LB_SETCARETINDEX:
        if (!Valid(s, wp))
            return LB_ERR;
        s.caret = static_cast<int>(wp);
        EnsureVisible(h, s, s.caret);
        Redraw(h);
        return 0;
    case LB_GETCARETINDEX:
        return s.caret;
    case LB_SETANCHORINDEX:
        s.anchor = static_cast<int>(wp);
        return 0;
    case LB_GETANCHORINDEX:
        return s.anchor;
    default:
        return std::nullopt;
    }
}

LRESULT SetItemHeight(HWND h, ListState& s, DWORD style, WPARAM wp, LPARAM lp) {
    if (HIWORD(lp) != 0 || LOWORD(lp) > 255)
        return LB_ERR;
    // The index matters just for variable heights; otherwise one height serves the whole list.
    // Setting 0 goes back to the default: HeightOf skips it for an item, and DefaultHeight
    // measures the font again.
    if (style & LBS_OWNERDRAWVARIABLE) {
        if (!Valid(s, wp))
            return LB_ERR;
        s.items[wp].height = LOWORD(lp);
    } else {
        s.itemHeight = LOWORD(lp);
    }
    UpdateScroll(h, s);
    Redraw(h);
    return 0;
}

// The LB_ messages about where the items are.
LRESULT PlaceMessage(HWND h, ListState& s, DWORD style, UINT msg, WPARAM wp, LPARAM lp) {
    const int n = static_cast<int>(s.items.size());
    switch (msg) {
    case LB_SETTOPINDEX:
        // Index 0 is accepted for an empty list too, so a caller can reset the top without
        // counting the items.
        if (!Valid(s, wp) && !(n == 0 && wp == 0))
            return LB_ERR;
        // Limited so that the end of the list does not rise above the bottom of the box while
        // there are items to fill it.
        s.top = std::min(static_cast<int>(wp), MaxTop(h, s));
        UpdateScroll(h, s);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case LB_GETTOPINDEX:
        return s.top;
    case LB_GETITEMRECT:
        if (!(Valid(s, wp) || (n == 0 && wp == 0)) || !lp)
            return LB_ERR;
        *reinterpret_cast<RECT*>(lp) = n ? ItemRect(h, s, static_cast<int>(wp)) : RECT{0, 0, 0, 0};
        return 1;
    case LB_SETITEMHEIGHT:
        return SetItemHeight(h, s, style, wp, lp);
    case LB_GETITEMHEIGHT:
        if ((style & LBS_OWNERDRAWVARIABLE) && n) {
            if (!Valid(s, wp))
                return LB_ERR;
            return HeightOf(h, s, static_cast<int>(wp));
        }
        return DefaultHeight(h, s);
    case LB_ITEMFROMPOINT: {
        bool outside = false;
        int i = n ? ItemAt(h, s, GET_Y_LPARAM(lp), &outside) : 0;
        // The index goes in the low word and the outside flag in the high one: the last item, 3,
        // for a point below it gives 0x10003.
        return MAKELRESULT(i, outside ? 1 : 0);
    }
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}
} // namespace

LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    ListState& s = StateOf(h);
    DWORD style = StyleOf(h);
    switch (msg) {
    case WM_CREATE:
        OnCreate(h, s, style);
        return 0;
    case WM_NCDESTROY:
        // The items go before the state is dropped, since the WM_DELETEITEM messages read their
        // data from it.
        DeleteEachItem(h, style);
        DropControlState(h);
        return DefWindowProc(h, msg, wp, lp);
    case WM_SIZE:
        UpdateScroll(h, s);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background is erased, as Paint covers the whole client area itself; this
        // avoids a flash between the two.
        return 1;
    case WM_PAINT:
        OnPaint(h);
        return 0;
    case WM_SETREDRAW:
        s.noRedraw = wp == 0;
        // Catches up once with the item changes made while drawing was off, however many there
        // were.
        if (wp && s.scrollStale) {
            s.scrollStale = false;
            UpdateScroll(h, s);
        }
        if (wp && IsWindow(h))
            InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wp);
        // The new font changes the line height, so the cached one is dropped. A fixed owner-drawn
        // list keeps the height its parent gave.
        if (!(style & LBS_OWNERDRAWFIXED))
            s.itemHeight = 0;
        if (lp)
            InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_GETDLGCODE:
        // Tells the dialog manager to leave arrow keys and characters to the list instead of
        // moving the focus with them.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        OnFocus(h, s, style, msg == WM_SETFOCUS);
        return 0;
    case WM_ENABLE:
        Redraw(h);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(h, style, msg, wp, lp);
        return 0;
    case WM_MOUSEMOVE:
        if (s.tracking && !Multi(style) && !s.items.empty()) {
            int i = ItemAt(h, s, GET_Y_LPARAM(lp));
            // Selecting just on a change keeps a drag within one item from notifying the parent at
            // each mouse move.
            if (i != s.cur)
                Select(h, i, true);
        }
        return 0;
    case WM_LBUTTONUP:
        // Releases the capture just when a click here took it.
        if (s.tracking) {
            s.tracking = false;
            ReleaseCapture();
        }
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(h, style, wp);
        return 0;
    case WM_VSCROLL:
        OnVScroll(h, s, wp);
        return 0;
    default:
        if (auto r = ItemMessage(h, s, style, msg, wp, lp))
            return *r;
        if (auto r = SelectionMessage(h, s, style, msg, wp, lp))
            return *r;
        return PlaceMessage(h, s, style, msg, wp, lp);
    }
}

} // namespace pl::user
