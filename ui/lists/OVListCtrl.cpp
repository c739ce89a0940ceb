/*
 * Measures and paints the lines of an owner-drawn list box from the strings it holds. MeasureItem
 * wraps a line's text to the client width to get its height, and DrawItem wraps the same text
 * again to paint it, so both have to use the same break flags.
 */
#include "ui/lists/OVListCtrl.h"

IMPLEMENT_DYNAMIC(COVListCtrl, CListBox)

BEGIN_MESSAGE_MAP(COVListCtrl, CListBox)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

int COVListCtrl::GetScrollBarWidth() {
    return ::GetSystemMetrics(SM_CXVSCROLL);
}

void COVListCtrl::SetFrame(int nFrame) {
    m_bFrame = FALSE;
    m_nFrame = nFrame;
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL COVListCtrl::OnEraseBkgnd(CDC* pDC) {
    CRect r;
    GetClientRect(&r);
    CBrush brush(GetBkColor());
    pDC->FillRect(&r, &brush);
    return TRUE;
}

// Any two items compare as equal, so a sorted list box gets no order from here.
int COVListCtrl::CompareItem(LPCOMPAREITEMSTRUCT) {
    return 0;
}

void COVListCtrl::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    CString text;
    // An index at or past the count leaves the text empty instead of asking the list box for it.
    if (static_cast<int>(lpMIS->itemID) < GetCount())
        GetText(static_cast<int>(lpMIS->itemID), text);
    CClientDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.DrawText(text, &r, DT_CALCRECT | DT_WORDBREAK);
    lpMIS->itemHeight = static_cast<UINT>(r.Height());
    lpMIS->itemWidth = static_cast<UINT>(r.Width());
}

void COVListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    // An empty list box that has the focus asks for item -1, which has no text to fetch.
    if (static_cast<int>(lpDIS->itemID) < 0)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    const COLORREF oldText =
        pDC->SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const COLORREF back = selected ? ::GetSysColor(COLOR_HIGHLIGHT) : GetBkColor();
    const COLORREF oldBack = pDC->SetBkColor(back);
    CRect r(lpDIS->rcItem);
    pDC->FillSolidRect(&r, back);
    CString text;
    GetText(static_cast<int>(lpDIS->itemID), text);
    pDC->DrawText(text, &r, DT_WORDBREAK);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
    if (lpDIS->itemState & ODS_FOCUS)
        pDC->DrawFocusRect(&r);
}
