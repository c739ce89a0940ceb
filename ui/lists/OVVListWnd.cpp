/*
 * Shows list data through one window by reading and measuring only the items that fit. LayoutItems
 * is the centre: from a first item on it fetches and measures text and fills m_pVisible, which
 * painting and hit testing then read without asking the data again. Scrolling and selection lay
 * out anew and then repaint. Measuring and drawing run through the same two item methods, told
 * apart by a mode string. Without a window or list data a layout leaves the visible list empty.
 */
#include "ui/lists/OVVListWnd.h"

#include "ui/lists/ListItemDrawing.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CVirtualVisibleRectArray, CObArray)
IMPLEMENT_DYNCREATE(COVVListWnd, COVScrollWnd)

BEGIN_MESSAGE_MAP(COVVListWnd, COVScrollWnd)
ON_WM_VSCROLL()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {
bool Measuring(LPCTSTR pszMode) {
    return pszMode && std::strcmp(pszMode, "DT_CALCRECT") == 0;
}
} // namespace

CVirtualVisibleRectArray::~CVirtualVisibleRectArray() {
    DeleteAll();
}

// The elements are not CObjects, only stored as such, so they are deleted as what they are;
// RemoveAll by itself would just drop the pointers.
void CVirtualVisibleRectArray::DeleteAll() {
    for (int i = 0; i < GetSize(); ++i)
        delete GetRect(i);
    RemoveAll();
}

int CVirtualVisibleRectArray::HitTest(CPoint point) const {
    for (int i = 0; i < GetSize(); ++i)
        if (GetRect(i)->m_rect.PtInRect(point))
            return i;
    return -1;
}

COVVListWnd::COVVListWnd() : m_pVisible(new CVirtualVisibleRectArray) {}

COVVListWnd::COVVListWnd(CBaseListData* pData)
    : m_pVisible(new CVirtualVisibleRectArray), m_pListData(pData) {}

COVVListWnd::~COVVListWnd() {
    delete m_pVisible;
    m_pVisible = nullptr;
    DestroyWindow();
}

BOOL COVVListWnd::Create(DWORD dwStyle, DWORD dwListStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID) {
    m_dwListStyle = dwListStyle;
    // Without CS_DBLCLKS the window would get no double-click messages.
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                     static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (!CWnd::Create(cls, "Virtual List Window", dwStyle, rect, pParentWnd, nID))
        return FALSE;
    m_pNotifyWnd = pParentWnd;
    LayoutItems(nullptr, TRUE);
    const int count = m_pListData ? m_pListData->GetCount() : 0;
    SetScrollRange(SB_VERT, 0, std::max(count - 1, 0), TRUE);
    return TRUE;
}

int COVVListWnd::GetFirstVisibleIndex() {
    return m_pVisible->IsEmpty() ? -1 : m_pVisible->GetRect(0)->m_nItem;
}

int COVVListWnd::GetLastVisibleIndex() {
    return m_pVisible->IsEmpty() ? -1 : m_pVisible->GetRect(m_pVisible->GetSize() - 1)->m_nItem;
}

HTREEITEM COVVListWnd::GetFirstVisibleItem() {
    return m_pVisible->IsEmpty() ? nullptr : m_pVisible->GetRect(0)->m_hItem;
}

HTREEITEM COVVListWnd::GetNextVisibleItem(HTREEITEM hItem) {
    for (int i = 0; i + 1 < m_pVisible->GetSize(); ++i)
        if (m_pVisible->GetRect(i)->m_hItem == hItem)
            return m_pVisible->GetRect(i + 1)->m_hItem;
    return nullptr;
}

HTREEITEM COVVListWnd::GetPrevVisibleItem(HTREEITEM hItem) {
    for (int i = 1; i < m_pVisible->GetSize(); ++i)
        if (m_pVisible->GetRect(i)->m_hItem == hItem)
            return OVItemHandle(m_pVisible->GetRect(i - 1)->m_nItem);
    return nullptr;
}

BOOL COVVListWnd::IsBrowseMediaList() const {
    const int id = ::GetDlgCtrlID(m_hWnd);
    // The control id may come cut to 16 bits: 160002 - 2 * 65536 = 28930, which the second test
    // accepts.
    return id == BrowseMediaId || LOWORD(id) == BrowseMediaIdLow;
}

CFont* COVVListWnd::ItemFont(CDC* pDC) {
    // m_nFontMade starts at 0, so the first call makes the font; later calls remake it only after
    // a size change. It must not be selected in a device context then, which is why the callers
    // put the old font back.
    if (m_nFontMade != m_nFontSize) {
        m_font.DeleteObject();
        m_font.CreatePointFont(m_nFontSize, "Arial", pDC);
        m_nFontMade = m_nFontSize;
    }
    return &m_font;
}

HTREEITEM COVVListWnd::LayoutItems(HTREEITEM hFirst, BOOL bInvalidate) {
    m_pVisible->DeleteAll();
    if (!m_hWnd || !m_pListData)
        return nullptr;
    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(ItemFont(&dc));
    CRect bound;
    GetClientRect(&bound);
    bound.left += 1;
    bound.top += 1;
    bound.right -= 1;
    const long count = m_pListData->GetCount();
    // Items count from 1. A smaller number becomes 1 and one beyond the end becomes the last item;
    // an empty list gives 1, and the loop below does not run.
    long first = OVItemNumber(hFirst);
    if (first < 1)
        first = 1;
    if (first >= count)
        first = count < 1 ? 1 : count;
    // The client area already leaves out a scroll bar that is there. Without one its width is
    // taken off here, so titles wrap at the same width either way.
    const int right = (GetStyle() & WS_VSCROLL) ? bound.right : bound.right - GetVScrollWidth();
    const BOOL icons = IsBrowseMediaList();
    int top = bound.top;
    BOOL reached = FALSE;
    for (long n = first; n <= count; ++n) {
        TV_ITEM item{};
        item.hItem = OVItemHandle(n);
        if (!m_pListData->GetItem(&item))
            break;
        CRect r(1, top, right, top);
        const CString text(item.pszText, item.cchTextMax);
        if (icons)
            DrawIconItem(CRin(static_cast<long>(item.lParam)), text, &r, &dc, "DT_CALCRECT");
        else
            DrawTextItem(text, &r, &dc, "DT_CALCRECT",
                         OVIsOnlineArticleMissing(static_cast<DWORD_PTR>(item.lParam)));
        // An item without text still takes a pixel, so a page always ends.
        if (r.bottom <= r.top)
            r.bottom = r.top + 1;
        auto visible = [&] {
            auto* v = new CVirtualVisibleRect(r, static_cast<int>(n), item.hItem);
            v->m_strText = text;
            v->m_lParam = item.lParam;
            return v;
        };
        // With this style the item that comes within a pixel of the bottom is the last. In a
        // client area 100 high with items of 14, the seventh ends at 1 + 7 * 14 = 99 and the
        // layout stops; without the style 99 is still short of 100, and an eighth, partly hidden
        // item is added.
        if ((m_dwListStyle & ListStyleStopAtBottom) && r.bottom >= bound.bottom - 1) {
            m_pVisible->Add(visible());
            break;
        }
        if (reached)
            break;
        if (r.bottom >= bound.bottom)
            reached = TRUE;
        m_pVisible->Add(visible());
        top = r.bottom;
    }
    dc.SelectObject(oldFont);
    if (bInvalidate)
        Invalidate();
    // Grows only, and serves as the page-up step: the heights of the items above are not known
    // before they are laid out.
    m_nLargestVisible = std::max(m_nLargestVisible, m_pVisible->GetSize() - 1);
    return m_pVisible->IsEmpty() ? nullptr : OVItemHandle(m_pVisible->GetRect(0)->m_nItem);
}

// The cases lay out without a repaint and set the position; the end of the method brings it into
// range, moves the bar and repaints once.
void COVVListWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    if (!m_pListData)
        return;
    const int max = m_pListData->GetCount() - 1;
    const int cur = GetFirstVisibleIndex();
    switch (nSBCode) {
    case SB_LINEUP:
        if (cur > 0) {
            LayoutItems(OVItemHandle(cur - 1), FALSE);
            --m_nScrollPos;
        }
        break;
    case SB_LINEDOWN:
        if (cur + 1 < max) {
            LayoutItems(OVItemHandle(cur + 1), FALSE);
            ++m_nScrollPos;
        } else {
            LayoutItems(OVItemHandle(max), FALSE);
            m_nScrollPos = max;
        }
        break;
    case SB_PAGEUP: {
        // A page is at least one item, also when one item fills the window.
        LayoutItems(OVItemHandle(cur - std::max(m_nLargestVisible, 1)), FALSE);
        // Read back from the layout, since the wanted item may lie before the start: from item 3 a
        // step of 7 asks for -4 and gets 1.
        m_nScrollPos = GetFirstVisibleIndex();
        break;
    }
    case SB_PAGEDOWN: {
        // One less than the items shown, so the last one on this page heads the next: with 5 to 12
        // visible the step is 7 and the new first item is 12.
        const int step = std::max(m_pVisible->GetSize() - 1, 1);
        LayoutItems(OVItemHandle(cur + step), FALSE);
        m_nScrollPos += step;
        break;
    }
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The message carries 16 bits of the position; the bar tracks all 32.
        int pos = LOWORD(nPos);
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        // The tracked position counts only if its low half agrees with the message: 70000 arrives
        // as 4464, and 70000 from the bar has that same low half.
        if (::GetScrollInfo(m_hWnd, SB_VERT, &si) && LOWORD(si.nTrackPos) == LOWORD(nPos))
            pos = si.nTrackPos;
        LayoutItems(OVItemHandle(pos), FALSE);
        m_nScrollPos = pos;
        break;
    }
    case SB_TOP:
        LayoutItems(nullptr, FALSE);
        m_nScrollPos = 0;
        break;
    case SB_BOTTOM:
        LayoutItems(OVItemHandle(max), FALSE);
        m_nScrollPos = max;
        break;
    default:
        return;
    }
    m_nScrollPos = std::clamp(m_nScrollPos, 0, std::max(max, 0));
    SetScrollPos(SB_VERT, m_nScrollPos, TRUE);
    Invalidate();
}

BOOL COVVListWnd::Click(CPoint point) {
    CRect client;
    GetClientRect(&client);
    const int hit = client.PtInRect(point) ? m_pVisible->HitTest(point) : -1;
    if (hit < 0) {
        ::ReleaseCapture();
        return FALSE;
    }
    CWnd* target = GetParent() ? GetParent() : m_pNotifyWnd;
    if (target) {
        // Set before the message, because SendMessage returns only after the parent has handled it
        // and the handler may ask for the selection.
        m_hSelected = m_pVisible->GetRect(hit)->m_hItem;
        target->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), NotifyClick),
                            reinterpret_cast<LPARAM>(m_hWnd));
    }
    // The handler may have destroyed this window; then it is not touched again.
    if (!::IsWindow(m_hWnd))
        return TRUE;
    ::ReleaseCapture();
    Invalidate();
    return TRUE;
}

void COVVListWnd::OnLButtonUp(UINT, CPoint point) {
    Click(point);
}

void COVVListWnd::OnLButtonDblClk(UINT, CPoint point) {
    const BOOL onItem = Click(point);
    if (onItem && IsBrowseMediaList() && ::IsWindow(m_hWnd))
        if (CWnd* parent = GetParent())
            if (CWnd* grand = parent->GetParent())
                grand->SendMessage(WM_LBUTTONDBLCLK, 0, 0);
}

void COVVListWnd::SelectItem(HTREEITEM hItem) {
    LayoutItems(hItem, TRUE);
    m_nScrollPos = static_cast<int>(OVItemNumber(hItem));
    SetScrollPos(SB_VERT, m_nScrollPos, TRUE);
    m_hSelected = hItem;
}

// Goes through SelectItem, so the first visible item also becomes the selected one.
void COVVListWnd::Refresh() {
    if (HTREEITEM first = GetFirstVisibleItem())
        SelectItem(first);
}

// Tenths of a point, so the default 90 is 9 points. Only the number is stored; the font follows at
// the next ItemFont call.
int COVVListWnd::SetFontPointSize(int nTenths) {
    const int old = m_nFontSize;
    m_nFontSize = nTenths;
    return old;
}

HTREEITEM COVVListWnd::GetSelectedItemData() {
    return m_pListData ? m_pListData->LoadItem(static_cast<int>(OVItemNumber(m_hSelected)))
                       : nullptr;
}

void COVVListWnd::OnPaint() {
    CPaintDC dc(this);
    CFont* oldFont = dc.SelectObject(ItemFont(&dc));
    CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(WHITE_BRUSH));
    CRect client;
    GetClientRect(&client);
    const BOOL icons = IsBrowseMediaList();
    // The background is cleared as the items go (the first from the top
    // edge), so nothing stale stays between the items or under the last.
    int cleared = client.top;
    for (int i = 0; m_pListData && i < m_pVisible->GetSize(); ++i) {
        const CVirtualVisibleRect* v = m_pVisible->GetRect(i);
        CRect r = v->m_rect;
        // Measuring an icon item has already moved the stored left edge in by 25. It goes back to
        // 1 on this copy, or drawing would indent again, to 51 instead of 26.
        r.left = 1;
        if (r.bottom > cleared)
            dc.PatBlt(client.left, cleared, client.Width(), r.bottom - cleared, PATCOPY);
        cleared = std::max(cleared, static_cast<int>(r.bottom));
        if (icons)
            DrawIconItem(CRin(static_cast<long>(v->m_lParam)), v->m_strText, &r, &dc, "draw");
        else
            DrawTextItem(v->m_strText, &r, &dc, "draw", FALSE);
    }
    if (cleared < client.bottom)
        dc.PatBlt(client.left, cleared, client.Width(), client.bottom - cleared, PATCOPY);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldFont);
}

BOOL COVVListWnd::OnEraseBkgnd(CDC*) {
    return TRUE; // the paint clears what it does not draw
}

int COVVListWnd::DrawTextItem(CString strText, RECT* pRect, CDC* pDC, LPCTSTR pszMode,
                              BOOL bNotDownloaded) {
    const BOOL draw = !Measuring(pszMode);
    COLORREF oldBack = 0, oldText = 0;
    if (m_bDrawAsSelected) {
        oldBack = pDC->SetBkColor(PALETTERGB(0, 0, 0));
        oldText = pDC->SetTextColor(PALETTERGB(255, 255, 255));
    }
    const std::unique_ptr<CDib> mark = bNotDownloaded ? OVNotDownloadedMark(FALSE) : nullptr;
    const int height = OVDrawWrappedText(pDC, strText, pRect, draw, mark.get(), 0, TRUE);
    if (m_bDrawAsSelected) {
        pDC->SetBkColor(oldBack);
        pDC->SetTextColor(oldText);
    }
    return height;
}

int COVVListWnd::DrawIconItem(CRin rin, CString strText, RECT* pRect, CDC* pDC, LPCTSTR pszMode) {
    const BOOL draw = !Measuring(pszMode);
    // Room for the 16-pixel icon, drawn from the old left edge, and a gap of 9.
    pRect->left += 25;
    m_nFontSize = 110;
    UINT iconId = 0;
    // A failing icon lookup leaves the item without an icon, its text still drawn.
    try {
        iconId = rin.IsTextClass() ? 0 : rin.GetIconId();
    } catch (CException* e) {
        e->Delete();
    }
    CString text = strText;
    text.TrimLeft();
    text.TrimRight();
    const int room = pRect->right - pRect->left;
    CString first = text;
    BOOL cut = FALSE;
    while (pDC->GetTextExtent(first).cx > room) {
        const int space = first.ReverseFind(' ');
        if (space < 0)
            break;
        first = first.Left(space);
        cut = TRUE;
    }
    // While drawing, the incoming bottom is the one the layout measured; it is kept here because
    // pRect is cut to the first line next.
    const int itemBottom = pRect->bottom;
    pRect->bottom = pRect->top + pDC->GetTextExtent(first.IsEmpty() ? CString(" ") : first).cy;
    COLORREF oldBack = 0, oldText = 0;
    if (draw && m_bDrawAsSelected) {
        oldBack = pDC->SetBkColor(PALETTERGB(0, 0, 0));
        oldText = pDC->SetTextColor(PALETTERGB(255, 255, 255));
    }
    if (draw) {
        CRect line(*pRect);
        pDC->DrawText(first, &line, DT_NOPREFIX | DT_WORDBREAK);
        if (iconId) {
            if (HICON icon = OVLoadListIcon(iconId, TRUE)) {
                ::DrawIconEx(pDC->GetSafeHdc(), pRect->left - 25, pRect->top, icon, 16, 16, 0,
                             nullptr, DI_NORMAL);
                ::DestroyIcon(icon);
            }
        }
    }
    if (cut) {
        CString rest = text.Mid(first.GetLength());
        rest.TrimLeft();
        CRect below(pRect->left, pRect->bottom, pRect->right, pRect->bottom);
        if (draw) {
            below.bottom = itemBottom;
            pDC->DrawText(rest, &below, DT_NOPREFIX | DT_WORDBREAK);
            pRect->bottom = itemBottom;
        } else {
            pDC->DrawText(rest, &below, DT_NOPREFIX | DT_WORDBREAK | DT_CALCRECT);
            pRect->bottom = below.bottom;
        }
    }
    if (draw && m_bDrawAsSelected) {
        pDC->SetBkColor(oldBack);
        pDC->SetTextColor(oldText);
    }
    return pRect->bottom - pRect->top;
}
