/*
 * Keeps a tree of items under m_root and shows those whose branches are open as lines of a list
 * box. An insertion changes the tree and then adds one line; a deletion drops the lines before the
 * items they name; expanding rebuilds the lines through Refresh, which m_bUpdating blocks while
 * lines are changing. Painting also drives the selection: DrawItem notices a newly selected line,
 * stores it in m_nCurrentLine and notifies the owner. Measuring and painting both go through
 * DrawTreeItem, so a line's height fits what is drawn in it.
 */
#include "ui/lists/OVListWindow.h"

#include <algorithm>

#include "ui/lists/ListCompare.h"
#include "ui/lists/ListItemDrawing.h"

IMPLEMENT_DYNCREATE(COVListWindow, COVListCtrl)

BEGIN_MESSAGE_MAP(COVListWindow, COVListCtrl)
ON_WM_SIZE()
ON_WM_LBUTTONDBLCLK()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// Sets a flag for the life of the object.
class UpdatingScope {
public:
    explicit UpdatingScope(BOOL& flag) : m_flag(flag), m_old(flag) { m_flag = TRUE; }
    // Restores the earlier value instead of clearing the flag, so that an inner scope that ends
    // leaves it set for the outer one.
    ~UpdatingScope() { m_flag = m_old; }

private:
    BOOL& m_flag;
    BOOL m_old;
};

HTREEITEM LineItem(const CListBox* pList, int nLine) {
    return reinterpret_cast<HTREEITEM>(pList->GetItemData(nLine));
}

} // namespace

COVListWindow::COVListWindow() {
    m_root.SetLevel(-1);
    m_root.SetHandle(OV_ROOT_HANDLE);
    // InsertItem adds a line only below an expanded parent, so the root has to count as expanded
    // for top-level items to show.
    m_root.SetExpanded(TRUE);
}

COVListWindow::~COVListWindow() {
    // The lines name items: the window goes first, then the tree.
    DestroyWindow();
    m_root.DeleteAllChildren();
}

BOOL COVListWindow::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    m_bSorted = (dwStyle & LBS_SORT) != 0;
    // Without LBS_HASSTRINGS the list box keeps the value passed as a string as the line's item
    // data, which is how a line carries its handle. LBS_SORT has to go because the order of the
    // lines must follow the tree, and the inherited CompareItem could not sort them.
    dwStyle = (dwStyle & ~static_cast<DWORD>(LBS_SORT | LBS_HASSTRINGS)) | LBS_OWNERDRAWVARIABLE;
    return CListBox::Create(dwStyle, rect, pParentWnd, nID);
}

void COVListWindow::AddLine(HTREEITEM hItem) {
    CListBox::AddString(reinterpret_cast<LPCSTR>(hItem));
}

int COVListWindow::FindLine(HTREEITEM hItem) {
    if (!m_hWnd || !hItem)
        return -1;
    const int count = GetCount();
    // Filling asks for the same parent's line once per child: the line found
    // last is tried first, and still checked, since lines come and go.
    if (hItem == m_hFoundItem && m_nFoundLine < count && LineItem(this, m_nFoundLine) == hItem)
        return m_nFoundLine;
    for (int line = count - 1; line >= 0; --line)
        if (LineItem(this, line) == hItem) {
            m_hFoundItem = hItem;
            m_nFoundLine = line;
            return line;
        }
    return -1;
}

// Adds the item to the tree and, when it would be visible, a line for it. A null parent means the
// top level, as TVI_ROOT does; an unknown parent gives null and changes nothing.
HTREEITEM COVListWindow::InsertItem(TV_INSERTSTRUCT* pInsert) {
    if (!pInsert)
        return nullptr;
    CTitleItem* parent = pInsert->hParent == nullptr || pInsert->hParent == TVI_ROOT
                             ? &m_root
                             : m_root.FindItem(pInsert->hParent);
    if (!parent)
        return nullptr;
    const HTREEITEM h = parent->InsertChild(pInsert);
    ++m_nItemCount;
    CTitleList* siblings = parent->GetChildList();
    // Measuring the new line needs the item, found here without a search.
    m_hInserted = h;
    m_pInserted = &siblings->GetAt(CTitleList::PositionOf(h));
    // A line at once, where a rebuild would put it: only when the parent's
    // children show, which needs the parent itself shown.
    const BOOL parentShown = parent == &m_root || FindLine(parent->GetHandle()) >= 0;
    if (m_hWnd && parent->IsExpanded() && parentShown) {
        UpdatingScope updating(m_bUpdating);
        // Before the line of the next item in tree order that is not below the
        // new one: its next sibling, else its parent's, and so on up.
        // The last child of the top level, or of its last item, is last in
        // tree order: no search.
        const CTitleList* top = m_root.GetChildList();
        const BOOL last = siblings->GetTailPosition() == CTitleList::PositionOf(h) &&
                          (parent == &m_root ||
                           top->GetTailPosition() == CTitleList::PositionOf(parent->GetHandle()));
        int at = -1;
        // For a new last child of A, where B follows A, the child has no next sibling, so the walk
        // climbs to A, finds B and inserts before B's line. When nothing follows, at stays -1 and
        // InsertString puts the line at the end.
        for (HTREEITEM walk = last ? nullptr : h; walk && walk != OV_ROOT_HANDLE && at < 0;) {
            const HTREEITEM next = m_root.FindRelated(this, walk, TVGN_NEXT);
            if (next)
                at = FindLine(next);
            if (at < 0)
                walk = m_root.FindRelated(this, walk, TVGN_PARENT);
        }
        InsertString(at, reinterpret_cast<LPCSTR>(h));
    }
    // MeasureItem uses this pair without a search, so it must not outlast the call: the pointer
    // would be left behind once the item is deleted.
    m_hInserted = nullptr;
    m_pInserted = nullptr;
    return h;
}

int COVListWindow::AddString(LPCTSTR pszText) {
    TV_INSERTSTRUCT insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = m_bSorted ? TVI_SORT : TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPSTR>(pszText);
    const HTREEITEM h = InsertItem(&insert);
    // The result is a line number, not a handle. Without a window it is -1, although the item is
    // in the tree.
    return h ? FindLine(h) : -1;
}

BOOL COVListWindow::DeleteItem(HTREEITEM hItem) {
    const HTREEITEM hParent = m_root.FindRelated(this, hItem, TVGN_PARENT);
    if (!hParent)
        return FALSE;
    CTitleItem* parent = m_root.FindItem(hParent);
    CTitleItem* item = m_root.FindItem(hItem);
    if (!parent || !item)
        return FALSE;
    {
        UpdatingScope updating(m_bUpdating);
        const int line = FindLine(hItem);
        if (line >= 0) {
            // Its visible descendants follow it, deeper than it.
            const int level = item->GetLevel();
            while (line + 1 < GetCount()) {
                CTitleItem* below = m_root.FindItem(LineItem(this, line + 1));
                if (!below || below->GetLevel() <= level)
                    break;
                DeleteString(static_cast<UINT>(line + 1));
            }
            DeleteString(static_cast<UINT>(line));
        }
    }
    // The item goes last: the loop above still needs its level and the handles of its descendants
    // to resolve.
    parent->RemoveChild(hItem);
    --m_nItemCount;
    return TRUE;
}

void COVListWindow::HoldRedraw() {
    // The hold is counted even without a window, so that each release still finds its match.
    if (m_nRedrawHolds++ == 0 && m_hWnd)
        SetRedraw(FALSE);
}

void COVListWindow::ReleaseRedraw() {
    // A release without a hold changes nothing, as the count stops at zero.
    if (m_nRedrawHolds > 0 && --m_nRedrawHolds == 0 && m_hWnd)
        SetRedraw(TRUE);
}

void COVListWindow::DeleteAllItems() {
    CRedrawHold hold(*this);
    {
        UpdatingScope updating(m_bUpdating);
        if (m_hWnd)
            ResetContent();
        // The lines are gone by now, so no paint or measurement can meet the handle of a deleted
        // item.
        m_root.DeleteAllChildren();
        m_nItemCount = 0;
        // The next first selection is a change, also of line 0.
        m_nCurrentLine = -1;
    }
}

// TRUE means that the item and the code are known, even if the state was already the wanted one.
// Only the three plain codes are taken; one combined with another flag, such as TVE_COLLAPSERESET,
// gives FALSE.
BOOL COVListWindow::Expand(HTREEITEM hItem, UINT nCode) {
    CTitleItem* item = m_root.FindItem(hItem);
    if (!item)
        return FALSE;
    BOOL expanded = item->IsExpanded();
    switch (nCode) {
    case TVE_COLLAPSE:
        expanded = FALSE;
        break;
    case TVE_EXPAND:
        expanded = TRUE;
        break;
    case TVE_TOGGLE:
        expanded = !expanded;
        break;
    default:
        return FALSE;
    }
    if (expanded != item->IsExpanded()) {
        item->SetExpanded(expanded);
        // Without children no line comes or goes, so no rebuild is needed. The new state is still
        // kept, and InsertItem goes by it when the first child arrives.
        if (item->HasChildren())
            Refresh();
    }
    return TRUE;
}

BOOL COVListWindow::IsItemExpanded(HTREEITEM hItem) {
    CTitleItem* item = m_root.FindItem(hItem);
    return item && item->IsExpanded();
}

void COVListWindow::Refresh() {
    // A WM_SIZE that arrives in the middle of an insertion, deletion or refill must not empty the
    // list under the code that is changing it.
    if (m_bUpdating || !m_hWnd)
        return;
    UpdatingScope updating(m_bUpdating);
    // Both are line numbers and are read first because ResetContent loses them. They can be put
    // back only after the refill, when the lines exist again.
    const int top = GetTopIndex();
    const int selection = GetCurSel();
    // Declared after the flag's scope, the hold ends before it, so drawing comes back on while a
    // nested Refresh is still blocked.
    CRedrawHold hold(*this);
    ResetContent();
    m_root.AddVisibleLines(this);
    SetTopIndex(top);
    SetCurSel(selection);
}

// An item without a line, as below a collapsed parent, clears the selection and gives FALSE.
// SetCurSel notifies nobody: the owner hears of the selection when DrawItem paints the line.
BOOL COVListWindow::SelectItem(HTREEITEM hItem) {
    const int line = FindLine(hItem);
    if (line < 0) {
        SetCurSel(-1);
        return FALSE;
    }
    return SetCurSel(line) != LB_ERR;
}

HTREEITEM COVListWindow::GetSelectedItem() {
    // This follows the last reported line and not the list box's own selection, so it lags behind
    // SelectItem until the line is painted. No selection gives the handle value -1, not null, and
    // callers have to test for that.
    if (m_nCurrentLine < 0 || m_nCurrentLine >= GetCount())
        return reinterpret_cast<HTREEITEM>(static_cast<LONG_PTR>(LB_ERR));
    return LineItem(this, m_nCurrentLine);
}

HTREEITEM COVListWindow::GetItemAt(int nLine) {
    if (!m_hWnd || nLine < 0 || nLine >= GetCount())
        return nullptr;
    return LineItem(this, nLine);
}

HTREEITEM COVListWindow::GetNextItem(HTREEITEM hItem, UINT nCode) {
    return m_root.FindRelated(this, hItem, nCode);
}

HTREEITEM COVListWindow::GetChildItem(HTREEITEM hItem) {
    CTitleItem* item = m_root.FindItem(hItem);
    return item ? item->GetFirstChild() : nullptr;
}

HTREEITEM COVListWindow::GetRootItem() {
    return m_root.GetFirstChild();
}

HTREEITEM COVListWindow::GetNextSiblingItem(HTREEITEM hItem) {
    return GetNextItem(hItem, TVGN_NEXT);
}

BOOL COVListWindow::ItemHasChildren(HTREEITEM hItem) {
    CTitleItem* item = m_root.FindItem(hItem);
    return item && item->HasChildren();
}

CString COVListWindow::GetItemText(HTREEITEM hItem) {
    CTitleItem* item = m_root.FindItem(hItem);
    return item ? item->GetText() : CString();
}

DWORD_PTR COVListWindow::GetItemData(HTREEITEM hItem) {
    CTitleItem* item = m_root.FindItem(hItem);
    return item ? item->GetData() : 0;
}

BOOL COVListWindow::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    CTitleItem* item = m_root.FindItem(hItem);
    if (!item)
        return FALSE;
    item->SetData(dwData);
    return TRUE;
}

int COVListWindow::GetItemImage(HTREEITEM hItem) {
    CTitleItem* item = m_root.FindItem(hItem);
    return item ? item->GetImage() : 0;
}

// The size is in tenths of a point, so 110 is 11 points. Nothing is measured again here: ItemFont
// makes the fonts at their next use, and existing lines keep their heights until a refill. The old
// size is returned so that a caller can restore it.
int COVListWindow::SetFontPointSize(int nTenths) {
    const int old = m_nFontSize;
    m_nFontSize = nTenths;
    return old;
}

void COVListWindow::UpdateDownloadState(HTREEITEM hItem) {
    CTitleItem* item = m_root.FindItem(hItem);
    if (!item)
        return;
    // The mark is drawn for an item that has a download state but is not downloaded, so this flag
    // alone turns it on and the next one takes it off. A downloaded flag set earlier is not
    // cleared.
    item->SetHasDownloadState(TRUE);
    if (OVIsArticleDownloaded(item->GetData()))
        item->SetDownloaded(TRUE);
}

void COVListWindow::OnSize(UINT nType, int cx, int cy) {
    COVListCtrl::OnSize(nType, cx, cy);
    CRect r;
    GetWindowRect(&r);
    // Line heights follow the width; a new height alone changes none.
    if (r.Width() != m_nLastWidth)
        Refresh();
    m_nLastWidth = r.Width();
    m_nLastHeight = r.Height();
}

BOOL COVListWindow::OnEraseBkgnd(CDC* pDC) {
    // Every line fills its whole width as it is drawn: only the room below
    // the last line in view is the background's.
    CRect r;
    GetClientRect(&r);
    const int count = GetCount();
    // With a client height of 300 and lines of 40, 40 and 60 in view, r.top ends at 140 and only
    // 140 to 300 is filled. A failed height of -1 counts as 0.
    for (int line = std::max(GetTopIndex(), 0); line < count && r.top < r.bottom; ++line)
        r.top += std::max(GetItemHeight(line), 0);
    if (r.top < r.bottom) {
        CBrush brush(GetBkColor());
        pDC->FillRect(&r, &brush);
    }
    return TRUE;
}

CRect COVListWindow::ItemBounds() {
    CRect r;
    GetClientRect(&r);
    // The scroll bar's room is kept free before there is one, so the text wraps alike with and
    // without it. With a bar 17 wide, a client width of 300 gives 283; once the bar shows, the
    // client itself is 283 wide.
    if (!(GetStyle() & WS_VSCROLL))
        r.right -= GetScrollBarWidth();
    return r;
}

CFont* COVListWindow::ItemFont(CDC* pDC, BOOL bBold) {
    // The made size starts at 0, so the first call creates both fonts. They can be deleted here
    // because DrawTreeItem puts the old font back into the DC before it returns.
    if (m_nFontMade != m_nFontSize) {
        m_font.DeleteObject();
        m_boldFont.DeleteObject();
        m_font.CreatePointFont(m_nFontSize, "Arial", pDC);
        m_boldFont.CreatePointFont(m_nFontSize - 1, "Arial Bold", pDC);
        m_nFontMade = m_nFontSize;
    }
    return bBold ? &m_boldFont : &m_font;
}

void COVListWindow::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    CRect r = ItemBounds();
    lpMIS->itemWidth = static_cast<UINT>(r.Width());
    const auto hItem = reinterpret_cast<HTREEITEM>(lpMIS->itemData);
    CTitleItem* item = hItem == m_hInserted && hItem      ? m_pInserted
                       : hItem && hItem != OV_ROOT_HANDLE ? m_root.FindItem(hItem)
                                                          : nullptr;
    std::string key;
    if (item) {
        // The font size is not part of the key, so a new size makes the stored heights useless.
        // The limit on entries keeps the map from growing with each new width or title.
        if (m_nHeightsFont != m_nFontSize || m_heights.size() > 4096) {
            m_heights.clear();
            m_nHeightsFont = m_nFontSize;
        }
        int icon = 0;
        const int indent = TextIndent(*item, &icon);
        const BOOL bold = (item->GetState() & TVIS_BOLD) != 0;
        const BOOL mark = item->HasDownloadState() && !item->IsDownloaded();
        const CString& text = item->GetText();
        key.reserve(static_cast<size_t>(text.GetLength()) + 24);
        // A bold item "Maps" without a mark, at width 283 and indent 33, gets the key "283
        // 33bnMaps". The letters end the indent, so a title that starts with a digit cannot run
        // into it.
        key += std::to_string(r.Width()) + ' ' + std::to_string(indent) + (bold ? 'b' : 'n') +
               (mark ? 'm' : 'n');
        key.append(text.GetString(), static_cast<size_t>(text.GetLength()));
        if (auto found = m_heights.find(key); found != m_heights.end()) {
            lpMIS->itemHeight = static_cast<UINT>(found->second);
            return;
        }
    }
    // A memory DC measures as the window's does, without working out the
    // window's visible part (and its repaint) for every line measured.
    if (!m_measureDC.GetSafeHdc())
        m_measureDC.CreateCompatibleDC(nullptr);
    DrawTreeItem(&m_measureDC, hItem, &r, FALSE, FALSE);
    // A list box line needs some height, so an empty result counts as 1.
    lpMIS->itemHeight = static_cast<UINT>(r.Height() > 0 ? r.Height() : 1);
    if (item)
        m_heights.emplace(std::move(key), static_cast<int>(lpMIS->itemHeight));
}

void COVListWindow::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (static_cast<int>(lpDIS->itemID) < 0)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    const COLORREF back = selected ? RGB(0, 0, 0) : GetBkColor();
    const COLORREF oldText = pDC->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    const COLORREF oldBack = pDC->SetBkColor(back);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->FillSolidRect(&lpDIS->rcItem, back);
    // The width comes from ItemBounds as in MeasureItem, not from rcItem, which can be wider by
    // the scroll bar; otherwise the words could break differently from the measured height.
    CRect r = ItemBounds();
    r.top = lpDIS->rcItem.top;
    r.bottom = lpDIS->rcItem.bottom;
    DrawTreeItem(pDC, reinterpret_cast<HTREEITEM>(lpDIS->itemData), &r, TRUE, selected);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
    pDC->SetBkMode(oldMode);
    if (lpDIS->itemState & ODS_FOCUS)
        pDC->DrawFocusRect(&lpDIS->rcItem);
    // A selection is reported when the newly selected line is first painted.
    const int line = static_cast<int>(lpDIS->itemID);
    if (selected && line != m_nCurrentLine) {
        // Set before the notification, because SendNotify reports the item on this line and a
        // repaint during the owner's handling must not report it again.
        m_nCurrentLine = line;
        SendNotify(0, 0, 0, static_cast<int>(TVN_SELCHANGED));
    }
}

int COVListWindow::TextIndent(const CTitleItem& item, int* pIcon) const {
    const CString& text = item.GetText();
    int spaces = 0;
    while (spaces < text.GetLength() && text[spaces] == ' ')
        ++spaces;
    // Two leading spaces in the text count as one more level. At level 1 with an indent of 16, a
    // title with two spaces and an icon starts at 2 * 16 + 17 = 49: 16 for the icon and 1 for the
    // gap.
    int steps = item.GetLevel() + spaces / 2;
    int icon = item.GetImage();
    if (icon == 138 && item.IsExpanded())
        icon = 322;
    if (icon == 323 && steps > 0)
        --steps;
    *pIcon = icon;
    return steps * m_nIndent + (icon ? 17 : 0);
}

void COVListWindow::DrawTreeItem(CDC* pDC, HTREEITEM hItem, RECT* pRect, BOOL bDraw,
                                 BOOL bSelected) {
    if (!hItem || hItem == OV_ROOT_HANDLE)
        return;
    CTitleItem* item = m_root.FindItem(hItem);
    if (!item)
        return;
    const int oldMap = pDC->SetMapMode(MM_TEXT);
    CFont* oldFont = pDC->SelectObject(ItemFont(pDC, (item->GetState() & TVIS_BOLD) != 0));
    const RECT saved = *pRect;
    pRect->top += 1;
    pRect->left += 2;
    pRect->right -= 1;

    const CString& text = item->GetText();
    int icon = 0;
    const int indent = TextIndent(*item, &icon);
    if (icon && bDraw) {
        if (HICON h = OVLoadListIcon(static_cast<UINT>(icon), FALSE)) {
            ::DrawIconEx(pDC->GetSafeHdc(), pRect->left + indent - 17, pRect->top, h, 16, 16, 0,
                         nullptr, DI_NORMAL);
            ::DestroyIcon(h);
        }
    }
    pRect->left += indent;
    const BOOL mark = item->HasDownloadState() && !item->IsDownloaded();
    // The mark is passed when measuring too, since the height of the wrapped text can depend on
    // it.
    const std::unique_ptr<CDib> picture = mark ? OVNotDownloadedMark(bSelected) : nullptr;
    OVDrawWrappedText(pDC, text, pRect, bDraw, picture.get(), 2, FALSE);

    // Only the bottom goes back changed, and that is how MeasureItem learns the height: text that
    // starts at 1 and ends at 29 gives a line of 30.
    pRect->top = saved.top;
    pRect->left = saved.left;
    pRect->right = saved.right;
    pRect->bottom += 1;
    pDC->SelectObject(oldFont);
    pDC->SetMapMode(oldMap);
}

void COVListWindow::SendNotify(UINT, int x, int y, int nCode) {
    CWnd* owner = GetOwner();
    if (!GetParent() || !owner || m_nCurrentLine < 0 || m_nCurrentLine >= GetCount())
        return;
    const HTREEITEM h = LineItem(this, m_nCurrentLine);
    CTitleItem* item = m_root.FindItem(h);
    NM_TREEVIEW nm{};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = static_cast<UINT>(nCode);
    nm.action = 0;
    nm.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    nm.itemNew.hItem = h;
    nm.itemNew.state = (item ? item->GetState() : 0) | TVIS_SELECTED;
    nm.itemNew.lParam = item ? static_cast<LPARAM>(item->GetData()) : 0;
    // Both halves hold the new item, so the owner cannot read the previous selection from itemOld.
    nm.itemOld = nm.itemNew;
    nm.ptDrag = POINT{x, y};
    // The call returns only after the owner has handled it, so nm can live on the stack; the owner
    // may have changed the list by then.
    owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                       reinterpret_cast<LPARAM>(&nm));
}

void COVListWindow::OnLButtonDblClk(UINT, CPoint point) {
    // A quick double-click can come before the clicked line is painted: the
    // owner hears of the new selection first, so the double-click is the
    // clicked line's and not the one selected before.
    const int selected = GetCurSel();
    if (selected >= 0 && selected < GetCount() && selected != m_nCurrentLine) {
        m_nCurrentLine = selected;
        SendNotify(0, 0, 0, static_cast<int>(TVN_SELCHANGED));
    }
    // The branch is toggled before NM_DBLCLK, so the owner finds it in its new state. Only lines
    // below the item come or go, so m_nCurrentLine still names it.
    if (m_bExpandOnDblClk && m_nCurrentLine >= 0 && m_nCurrentLine < GetCount())
        Expand(LineItem(this, m_nCurrentLine), TVE_TOGGLE);
    SendNotify(0, point.x, point.y, static_cast<int>(NM_DBLCLK));
    Default();
}
