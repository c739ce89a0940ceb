// The tree-view class: items kept in insertion order under their parents,
// drawn indented with a button for those that have children; a click
// selects, a click on the button or a double click expands or collapses.
#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"
#include "platform/user/commctrl.h"
#include "platform/user/src/controls.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pl::user {

namespace {

// The parent and child pointers own nothing; the items map in TreeState does. An item must
// therefore leave its parent's list before it leaves the map.
struct Item {
    uintptr_t id = 0;
    Item* parent = nullptr;
    std::vector<Item*> children;
    std::string text;
    // The text is not stored but asked of the parent window each time it is needed; see TextOf.
    bool callback = false;
    LPARAM param = 0;
    UINT state = 0;
    int image = 0;
};

// The root is a hidden item that is not in the map. Top-level items point to it as their parent,
// so the state must stay at one address while it has items, and upward walks stop at &root.
struct TreeState {
    HFONT font = nullptr;
    std::map<uintptr_t, std::unique_ptr<Item>> items;
    Item root;
    // Counts up from 1 and is not reused on deletion, so null is never an item and an old handle
    // finds nothing.
    uintptr_t next = 1;
    Item* selected = nullptr;
    int top = 0; // first visible row
};

// Pixels per level. The button of a row is drawn in the step just left of its text.
constexpr int kIndent = 16;

TreeState& StateOf(HWND h) {
    return ControlState<TreeState>(h);
}

// A handle is the item's id and not its address, so a stale one can be looked up without touching
// freed memory.
HTREEITEM Handle(const Item* i) {
    return i ? reinterpret_cast<HTREEITEM>(i->id) : nullptr;
}

// Gives null for null, deleted and unknown handles. The root cannot be found this way, so callers
// deal with TVI_ROOT first.
Item* Find(TreeState& s, HTREEITEM h) {
    auto it = s.items.find(reinterpret_cast<uintptr_t>(h));
    return it == s.items.end() ? nullptr : it->second.get();
}

// The header must be the first member of the structure it belongs to, as the parent casts lParam
// back to the larger type. Without a parent the answer is 0, the same as a parent that does not
// object.
LRESULT Send(HWND h, NMHDR* hdr, UINT code) {
    hdr->hwndFrom = h;
    hdr->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h));
    hdr->code = code;
    HWND parent = GetParent(h);
    return parent ? SendMessage(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr)) : 0;
}

// Copies these fields whatever the mask says, and leaves mask and text pointer to the caller.
void Fill(const Item* i, TVITEM* out) {
    out->hItem = Handle(i);
    out->lParam = i->param;
    out->state = i->state;
    out->iImage = i->image;
    out->cChildren = i->children.empty() ? 0 : 1;
}

// This can run the parent's code, even in the middle of painting. The result is a copy because the
// buffer ends with the call.
std::string TextOf(HWND h, Item* i) {
    if (!i->callback)
        return i->text;
    char buffer[260] = {};
    NMTVDISPINFO info{};
    info.item.mask = TVIF_TEXT;
    Fill(i, &info.item);
    info.item.pszText = buffer;
    info.item.cchTextMax = sizeof buffer;
    Send(h, &info.hdr, TVN_GETDISPINFO);
    // The parent may fill the buffer or point pszText at a string of its own, so the pointer is
    // read back from the structure. If nobody answers, the zeroed buffer gives an empty text.
    return info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACK
               ? std::string(info.item.pszText)
               : std::string();
}

// The rows shown: every item whose ancestors are all expanded, in order.
void Visible(Item* under, int depth, std::vector<std::pair<Item*, int>>& out) {
    // The root itself is not listed. An expanded A with child B, followed by C, gives (A,0),
    // (B,1), (C,0); a place in this list is the row number that painting and hit testing share.
    for (Item* c : under->children) {
        out.push_back({c, depth});
        if (c->state & TVIS_EXPANDED)
            Visible(c, depth + 1, out);
    }
}

// Painting, hit testing and TVM_GETITEMRECT all take the height from here, so they agree on where
// a row lies. A font 13 high gives 16, the minimum, and one 20 high gives 22.
int LineHeight(HWND h) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, ControlFont(StateOf(h).font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return std::max(16, static_cast<int>(tm.tmHeight) + 2);
}

// Moves the selection and keeps s.selected and the TVIS_SELECTED bits in step; a null item clears
// it. Choosing the item already selected sends nothing.
void Select(HWND h, Item* item, UINT action) {
    TreeState& s = StateOf(h);
    if (s.selected == item)
        return;
    NMTREEVIEW nm{};
    nm.action = action;
    if (s.selected) {
        // Filled before the bit is cleared, so the old item is reported as it was while selected;
        // the new one is filled after its bit is set.
        Fill(s.selected, &nm.itemOld);
        s.selected->state &= ~static_cast<UINT>(TVIS_SELECTED);
    }
    s.selected = item;
    if (item) {
        item->state |= TVIS_SELECTED;
        Fill(item, &nm.itemNew);
        // Its ancestors open so that it can be seen.
        for (Item* p = item->parent; p && p != &s.root; p = p->parent)
            p->state |= TVIS_EXPANDED;
    }
    InvalidateRect(h, nullptr, FALSE);
    // Sent last, with the state already complete. The parent may delete items while handling it,
    // so the item pointer must not be used afterwards.
    Send(h, &nm.hdr, TVN_SELCHANGED);
}

// Only the low two bits choose the action: TVE_COLLAPSE is 1, TVE_EXPAND 2 and TVE_TOGGLE 3. True
// means that the item and action were valid, even if the state did not change.
bool Expand(HWND h, Item* i, UINT code) {
    if (!i)
        return false;
    const UINT before = i->state;
    switch (code & 3) {
    case TVE_EXPAND:
        i->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
        break;
    case TVE_COLLAPSE:
        i->state &= ~static_cast<UINT>(TVIS_EXPANDED);
        break;
    case TVE_TOGGLE:
        i->state ^= TVIS_EXPANDED;
        i->state |= TVIS_EXPANDEDONCE;
        break;
    default:
        return false;
    }
    TreeState& s = StateOf(h);
    // A selected item hidden by the collapse gives the selection to its ancestor.
    if (s.selected && !(i->state & TVIS_EXPANDED))
        for (Item* p = s.selected->parent; p && p != &s.root; p = p->parent)
            if (p == i) {
                // Select opens the ancestors of i but not i itself, so the collapse stays in
                // force.
                Select(h, i, TVC_UNKNOWN);
                break;
            }
    if (before != i->state)
        InvalidateRect(h, nullptr, FALSE);
    return true;
}

// Draws the rows of Visible from s.top down. The positions worked out here are repeated in RowAt
// and TVM_GETITEMRECT, so a change to the layout must be made in all three.
void Paint(HWND h, HDC dc) {
    TreeState& s = StateOf(h);
    RECT client;
    GetClientRect(h, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
    SetBkMode(dc, TRANSPARENT);
    const DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    const int rootIndent = (style & TVS_LINESATROOT) ? kIndent : 0;
    std::vector<std::pair<Item*, int>> rows;
    Visible(&s.root, 0, rows);
    const int line = LineHeight(h);
    const bool enabled = IsWindowEnabled(h);
    for (size_t r = static_cast<size_t>(s.top); r < rows.size(); ++r) {
        // With rows 16 high the first three start at 1, 17 and 33; the one pixel at the top is the
        // offset that RowAt takes off again.
        const int y = static_cast<int>(r - static_cast<size_t>(s.top)) * line + 1;
        if (y > client.bottom)
            break;
        Item* i = rows[r].first;
        const int x = 2 + rootIndent + rows[r].second * kIndent;
        // Without TVS_LINESATROOT there is no room left of a top-level row: its text starts at 2,
        // which would put the button at 2 - 16 + 3 = -11.
        if ((style & TVS_HASBUTTONS) && !i->children.empty() &&
            (rows[r].second > 0 || (style & TVS_LINESATROOT))) {
            // A box of 9 by 9. For a top-level row with root indent, x is 18 and the box runs from
            // 5 to 14.
            const int bx = x - kIndent + 3;
            const int by = y + (line - 9) / 2;
            RECT box{bx, by, bx + 9, by + 9};
            FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
            FrameRect(dc, &box, GetSysColorBrush(COLOR_GRAYTEXT));
            RECT minus{bx + 2, by + 4, bx + 7, by + 5};
            FillRect(dc, &minus, GetSysColorBrush(COLOR_WINDOWTEXT));
            // The horizontal stroke is always there; this upright one through its middle turns the
            // minus into a plus for a collapsed item.
            if (!(i->state & TVIS_EXPANDED)) {
                RECT bar{bx + 4, by + 2, bx + 5, by + 7};
                FillRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
            }
        }
        const std::string text = TextOf(h, i);
        RECT t{x, y, x, y + line};
        // DT_CALCRECT draws nothing and sets the rectangle to the size of the text. The 4 pixels
        // added then leave 2 on each side, and the bottom is put back to the full row so that the
        // highlight covers it.
        DrawText(dc, text.c_str(), -1, &t, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
        t.right += 4;
        t.bottom = y + line;
        // Without the focus the selection is kept but not shown, unless the style asks for it.
        const bool shown = i == s.selected && (GetFocus() == h || (style & TVS_SHOWSELALWAYS));
        if (shown)
            FillRect(dc, &t, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, !enabled ? GetSysColor(COLOR_GRAYTEXT)
                         : shown  ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                  : GetSysColor(COLOR_WINDOWTEXT));
        RECT inner{t.left + 2, t.top, t.right, t.bottom};
        DrawText(dc, text.c_str(), -1, &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(dc, old);
    // The border lies inside the client area, so it is drawn after the rows, which would otherwise
    // cover it.
    if (style & WS_BORDER)
        FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
}

// The row at a point, and whether the point is on its button.
Item* RowAt(HWND h, int x, int y, bool* onButton) {
    TreeState& s = StateOf(h);
    std::vector<std::pair<Item*, int>> rows;
    Visible(&s.root, 0, rows);
    const int line = LineHeight(h);
    // Reverses the sum in Paint: with rows 16 high, y = 16 is row 0 and y = 17 is row 1. The test
    // for y < 1 is needed because (0 - 1) / 16 rounds to 0 and would hit the first row.
    const int r = s.top + (y - 1) / line;
    if (y < 1 || r < 0 || r >= static_cast<int>(rows.size()))
        return nullptr;
    const DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    const int left = 2 + ((style & TVS_LINESATROOT) ? kIndent : 0) +
                     rows[static_cast<size_t>(r)].second * kIndent;
    *onButton = x >= left - kIndent && x < left;
    return rows[static_cast<size_t>(r)].first;
}

// Removes an item with everything below it, children first. The item must not be the root, which
// has no parent to be taken from. No notification is sent, and the selection becomes empty if it
// was inside.
void Delete(TreeState& s, Item* i) {
    // Each deletion takes the child out of i->children, so the loop runs over a copy.
    for (Item* c : std::vector<Item*>(i->children))
        Delete(s, c);
    if (s.selected == i)
        s.selected = nullptr;
    auto& siblings = i->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), i), siblings.end());
    // The map owns the item, so this frees it and i is dangling from here on.
    s.items.erase(i->id);
}

} // namespace

LRESULT CALLBACK TreeViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    TreeState& s = StateOf(h);
    switch (msg) {
    case WM_NCDESTROY:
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
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
    case WM_GETFONT: {
        LRESULT r = 0;
        FontMessage(h, msg, wp, lp, s.font, &r);
        return r;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != h)
            SetFocus(h);
        bool onButton = false;
        // The casts to short keep coordinates left of or above the window negative.
        Item* i =
            RowAt(h, static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)), &onButton);
        if (!i)
            return 0;
        // Select and Send run the parent's code, which may delete the item. The id is kept so that
        // a double click can look the item up again and not use the old pointer.
        const uintptr_t id = i->id;
        // A click on the button leaves the selection alone and sends no NM_CLICK. Where the item
        // has no children there is no button, so the same spot selects.
        if (onButton && !i->children.empty()) {
            Expand(h, i, TVE_TOGGLE);
            return 0;
        }
        Select(h, i, TVC_BYMOUSE);
        NMHDR hdr{};
        if (msg == WM_LBUTTONDBLCLK) {
            // The owner may answer non-zero to keep the item as it is.
            if (!Send(h, &hdr, NM_DBLCLK))
                if (Item* still = Find(StateOf(h), reinterpret_cast<HTREEITEM>(id)))
                    Expand(h, still, TVE_TOGGLE);
        } else {
            Send(h, &hdr, NM_CLICK);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        std::vector<std::pair<Item*, int>> rows;
        Visible(&s.root, 0, rows);
        if (rows.empty())
            return 0;
        auto at = std::find_if(rows.begin(), rows.end(),
                               [&](const auto& r) { return r.first == s.selected; });
        // With nothing selected the index is -1: down goes to row 0, and up is held at 0 as well.
        // At either end the selection stays where it is.
        const long index = at == rows.end() ? -1 : at - rows.begin();
        if (wp == VK_DOWN)
            Select(h, rows[static_cast<size_t>(std::min<long>(index + 1, rows.size() - 1))].first,
                   TVC_BYKEYBOARD);
        else if (wp == VK_UP)
            Select(h, rows[static_cast<size_t>(std::max<long>(index - 1, 0))].first,
                   TVC_BYKEYBOARD);
        else if (wp == VK_RIGHT && s.selected)
            Expand(h, s.selected, TVE_EXPAND);
        else if (wp == VK_LEFT && s.selected)
            Expand(h, s.selected, TVE_COLLAPSE);
        return 0;
    }
    case TVM_INSERTITEM: {
        const auto* ins = reinterpret_cast<const TVINSERTSTRUCT*>(lp);
        if (!ins)
            return 0;
        Item* parent =
            ins->hParent == nullptr || ins->hParent == TVI_ROOT ? &s.root : Find(s, ins->hParent);
        if (!parent)
            return 0;
        auto item = std::make_unique<Item>();
        item->id = s.next++;
        item->parent = parent;
        const TVITEM& it = ins->item;
        if (it.mask & TVIF_TEXT) {
            // LPSTR_TEXTCALLBACK is a marker and not a real string, so it has to be recognised
            // before the pointer is read.
            item->callback = it.pszText == LPSTR_TEXTCALLBACK;
            if (!item->callback && it.pszText)
                item->text = it.pszText;
        }
        if (it.mask & TVIF_PARAM)
            item->param = it.lParam;
        if (it.mask & TVIF_IMAGE)
            item->image = it.iImage;
        // The selected bit is dropped because it must agree with s.selected, which inserting does
        // not change.
        if (it.mask & TVIF_STATE)
            item->state = it.state & it.stateMask & ~static_cast<UINT>(TVIS_SELECTED);
        auto& siblings = parent->children;
        // The end is the default, also for a null, unknown or foreign hInsertAfter. With siblings
        // A and B and A given, the place is index 1, between them.
        auto where = siblings.end();
        if (ins->hInsertAfter == TVI_FIRST)
            where = siblings.begin();
        else if (ins->hInsertAfter != TVI_LAST && ins->hInsertAfter != TVI_SORT &&
                 ins->hInsertAfter != nullptr)
            if (Item* after = Find(s, ins->hInsertAfter); after && after->parent == parent)
                where = std::find(siblings.begin(), siblings.end(), after) + 1;
        // Taken before the move, which leaves item empty. The object itself stays where it is, so
        // the pointer in the parent's list remains good.
        Item* raw = item.get();
        siblings.insert(where, raw);
        s.items[raw->id] = std::move(item);
        InvalidateRect(h, nullptr, FALSE);
        return reinterpret_cast<LRESULT>(Handle(raw));
    }
    case TVM_DELETEITEM: {
        auto target = reinterpret_cast<HTREEITEM>(lp);
        // Null and TVI_ROOT both mean the whole tree. The root itself stays, ready for new items.
        if (target == nullptr || target == TVI_ROOT) {
            for (Item* c : std::vector<Item*>(s.root.children))
                Delete(s, c);
        } else if (Item* i = Find(s, target)) {
            Delete(s, i);
        } else {
            return FALSE;
        }
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    }
    case TVM_EXPAND:
        return Expand(h, Find(s, reinterpret_cast<HTREEITEM>(lp)), static_cast<UINT>(wp));
    case TVM_GETCOUNT:
        return static_cast<LRESULT>(s.items.size());
    case TVM_GETNEXTITEM: {
        Item* i = Find(s, reinterpret_cast<HTREEITEM>(lp));
        auto sibling = [&](int step) -> Item* {
            if (!i)
                return nullptr;
            auto& sib = i->parent->children;
            // Signed, because stepping back from the first sibling gives -1. That and a step past
            // the last one both give null.
            const long at = std::find(sib.begin(), sib.end(), i) - sib.begin() + step;
            return at >= 0 && at < static_cast<long>(sib.size()) ? sib[static_cast<size_t>(at)]
                                                                 : nullptr;
        };
        switch (wp) {
        case TVGN_ROOT:
            return reinterpret_cast<LRESULT>(
                Handle(s.root.children.empty() ? nullptr : s.root.children.front()));
        case TVGN_NEXT:
            return reinterpret_cast<LRESULT>(Handle(sibling(1)));
        case TVGN_PREVIOUS:
            return reinterpret_cast<LRESULT>(Handle(sibling(-1)));
        case TVGN_PARENT:
            return reinterpret_cast<LRESULT>(
                Handle(i && i->parent != &s.root ? i->parent : nullptr));
        case TVGN_CHILD: {
            // Null or TVI_ROOT asks for the first top-level item; an unknown handle leaves under
            // null and the answer is 0.
            Item* under = lp == 0 || reinterpret_cast<HTREEITEM>(lp) == TVI_ROOT ? &s.root : i;
            return reinterpret_cast<LRESULT>(
                Handle(under && !under->children.empty() ? under->children.front() : nullptr));
        }
        case TVGN_CARET:
            return reinterpret_cast<LRESULT>(Handle(s.selected));
        default:
            return 0;
        }
    }
    case TVM_SELECTITEM:
        if (wp != TVGN_CARET)
            return FALSE;
        // Null is a valid request and clears the selection, while an unknown handle fails.
        if (lp == 0) {
            Select(h, nullptr, TVC_UNKNOWN);
            return TRUE;
        }
        if (Item* i = Find(s, reinterpret_cast<HTREEITEM>(lp))) {
            Select(h, i, TVC_UNKNOWN);
            return TRUE;
        }
        return FALSE;
    case TVM_GETITEM:
    case TVM_SETITEM: {
        auto* it = reinterpret_cast<TVITEM*>(lp);
        Item* i = it ? Find(s, it->hItem) : nullptr;
        if (!i)
            return FALSE;
        if (msg == TVM_GETITEM) {
            const UINT mask = it->mask;
            const LPSTR buffer = it->pszText;
            const int room = it->cchTextMax;
            Fill(i, it);
            it->mask = mask;
            it->pszText = buffer;
            it->cchTextMax = room;
            if ((mask & TVIF_TEXT) && buffer && room > 0) {
                const std::string t = TextOf(h, i);
                // One place is kept for the terminator: with room for 4, "Hello" comes back as
                // "Hel".
                const size_t n = std::min(t.size(), static_cast<size_t>(room - 1));
                t.copy(buffer, n);
                buffer[n] = 0;
            }
            // A state mask of 0 is taken as asking for all the bits.
            if (mask & TVIF_STATE)
                it->state = i->state & (it->stateMask ? it->stateMask : ~0u);
        } else {
            if (it->mask & TVIF_TEXT) {
                // Callback and stored text exclude each other: setting the marker empties the
                // text, and setting a string ends the callback.
                i->callback = it->pszText == LPSTR_TEXTCALLBACK;
                i->text = i->callback || !it->pszText ? "" : it->pszText;
            }
            if (it->mask & TVIF_PARAM)
                i->param = it->lParam;
            if (it->mask & TVIF_IMAGE)
                i->image = it->iImage;
            InvalidateRect(h, nullptr, FALSE);
        }
        return TRUE;
    }
    case TVM_ENSUREVISIBLE:
        if (Item* i = Find(s, reinterpret_cast<HTREEITEM>(lp)))
            for (Item* p = i->parent; p && p != &s.root; p = p->parent)
                p->state |= TVIS_EXPANDED;
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    case TVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r)
            return FALSE;
        // The caller passes the handle in the first bytes of the rectangle that receives the
        // answer, so it must be read before *r is written.
        HTREEITEM want = *reinterpret_cast<HTREEITEM*>(r);
        std::vector<std::pair<Item*, int>> rows;
        Visible(&s.root, 0, rows);
        const int line = LineHeight(h);
        const DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
        for (size_t k = 0; k < rows.size(); ++k)
            if (Handle(rows[k].first) == want) {
                // Signed, so a row scrolled off above the top gets a negative position: row 0 with
                // s.top at 2 and rows 16 high gives -31. Items under a collapsed parent are not in
                // the list and fail.
                const int y = (static_cast<int>(k) - s.top) * line + 1;
                const int x =
                    2 + ((style & TVS_LINESATROOT) ? kIndent : 0) + rows[k].second * kIndent;
                RECT c;
                GetClientRect(h, &c);
                *r = RECT{wp ? x : 0, y, c.right, y + line};
                return TRUE;
            }
        return FALSE;
    }
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace pl::user
