// The control wrappers and their reflected owner-draw messages.
#include "platform/afx/win/afx_controls.h"
#include "platform/afx/win/afx_richedit.h"

#include <algorithm>

// Wraps the standard window controls, each Create passing the system class name to CWnd::Create.
// Owner-draw messages that a parent sends back arrive in OnChildNotify, which casts lParam and
// calls a virtual such as DrawItem; messages it does not know go on to CWnd. CBitmapButton builds
// on that path: LoadBitmaps fills its images, and DrawItem later picks one by item state. The
// remaining methods turn control messages and scroll calls into typed results.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CButton::Create(LPCSTR caption, DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create("BUTTON", caption, style, r, parent, id);
}

// Draws nothing by default; an owner-drawn button overrides this, as CBitmapButton does.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        // The caller may pass no result pointer, so it is tested before the write.
        if (pResult)
            *pResult = TRUE;
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CBitmapButton::LoadBitmaps(UINT nId, UINT nSel, UINT nFocus, UINT nDisabled) {
    // The old images go first, so the button can be loaded again. If the main image then fails to
    // load, no image is left and DrawItem paints nothing.
    m_bitmap.DeleteObject();
    m_bitmapSel.DeleteObject();
    m_bitmapFocus.DeleteObject();
    m_bitmapDisabled.DeleteObject();
    if (!m_bitmap.LoadBitmap(nId))
        return FALSE;
    // An id of 0 means the button has no image for that state, and DrawItem falls back to another.
    if (nSel)
        m_bitmapSel.LoadBitmap(nSel);
    if (nFocus)
        m_bitmapFocus.LoadBitmap(nFocus);
    if (nDisabled)
        m_bitmapDisabled.LoadBitmap(nDisabled);
    return TRUE;
}

void CBitmapButton::SizeToContent() {
    if (!m_bitmap.GetSafeHandle())
        return;
    BITMAP bm{};
    m_bitmap.GetBitmap(&bm);
    // SWP_NOMOVE makes the -1 coordinates irrelevant; only the size changes.
    SetWindowPos(nullptr, -1, -1, bm.bmWidth, bm.bmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (!lpDIS || !m_bitmap.GetSafeHandle())
        return;
    // Selected wins over focused, and focused over disabled, but a state counts only if its image
    // is loaded. A button both selected and focused, with no selected image, shows the focus
    // image.
    CBitmap* look = &m_bitmap;
    const UINT state = lpDIS->itemState;
    if ((state & ODS_SELECTED) && m_bitmapSel.GetSafeHandle())
        look = &m_bitmapSel;
    else if ((state & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle())
        look = &m_bitmapFocus;
    else if ((state & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle())
        look = &m_bitmapDisabled;
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    CDC mem;
    if (!mem.CreateCompatibleDC(dc))
        return;
    CBitmap* old = mem.SelectObject(look);
    const CRect r(lpDIS->rcItem);
    // The image is copied unscaled from its top left corner, so an item smaller than the image
    // shows only part of it.
    dc->BitBlt(r.left, r.top, r.Width(), r.Height(), &mem, 0, 0, SRCCOPY);
    // The member bitmap must leave the memory DC before that DC is destroyed, because GDI cannot
    // delete or reselect a bitmap that is still selected.
    mem.SelectObject(old);
}

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create("STATIC", text, style, r, parent, id);
}

BOOL CEdit::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create("EDIT", nullptr, style, r, parent, id);
}

void CEdit::SetSel(int a, int b, BOOL noScroll) {
    SendMessage(EM_SETSEL, static_cast<WPARAM>(a), b);
    if (!noScroll)
        SendMessage(EM_SCROLLCARET);
}

void CEdit::GetSel(int& a, int& b) const {
    DWORD s = 0, e = 0;
    // The positions come back through the two pointers because the message's own result packs them
    // into 16 bits each.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    a = static_cast<int>(s);
    b = static_cast<int>(e);
}

BOOL CListBox::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create("LISTBOX", nullptr, style, r, parent, id);
}

void CListBox::GetText(int i, CString& s) const {
    int n = GetTextLen(i);
    // LB_ERR is negative, so a bad index ends here with an empty string.
    if (n < 0) {
        s.Empty();
        return;
    }
    GetText(i, s.GetBufferSetLength(n));
    s.ReleaseBuffer(n);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& outside) const {
    // The reply packs two values: the item index in the low word, and in the high word a flag for
    // a point outside the client area.
    LRESULT r = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    outside = HIWORD(r) != 0;
    return LOWORD(r);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Zero means the two items rank as equal; a sorted owner-draw list needs an override.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) {
    return 0;
}
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        break;
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        break;
    case WM_COMPAREITEM: {
        int r = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        if (pResult)
            *pResult = r;
        // Returns early because the result is a sort order, which the shared TRUE below would
        // overwrite.
        return TRUE;
    }
    case WM_DELETEITEM:
        DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        break;
    default:
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}

BOOL CScrollBar::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create("SCROLLBAR", nullptr, style, r, parent, id);
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO si, BOOL redraw) {
    // Fills in the caller's structure size; the caller still has to set fMask and the matching
    // fields.
    si->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, SB_CTL, si, redraw);
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO si, UINT mask) {
    si->cbSize = sizeof(SCROLLINFO);
    si->fMask = mask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, si);
}

int CScrollBar::GetScrollLimit() {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, SB_CTL, &si);
    // The last reachable position leaves a full page in view: with a range of 0 to 99 and a page
    // of 10, 99 - 9 = 90. A page of 0 takes nothing off, and a page larger than the range is held
    // at nMin.
    int limit = si.nMax - static_cast<int>(si.nPage > 0 ? si.nPage - 1 : 0);
    return limit < si.nMin ? si.nMin : limit;
}

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(UPDOWN_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
    return CWnd::Create(RICHEDIT_CLASS, nullptr, style, r, parent, id);
}

int CRichEditCtrl::GetLine(int nIndex, LPTSTR buf, int nMax) const {
    // The buffer's first WORD carries its capacity into the call, so it needs at least two bytes,
    // and the capacity is capped at what a WORD can hold.
    if (!buf || nMax < 2)
        return 0;
    *reinterpret_cast<WORD*>(buf) = static_cast<WORD>(std::min(nMax, 0xFFFF));
    return GetLine(nIndex, buf);
}

CString CRichEditCtrl::GetSelText() const {
    CHARRANGE cr{0, 0};
    GetSel(cr);
    CString s;
    // A selection from 3 to 8 needs 5 characters; an empty one needs 0.
    const int n = std::max(0, static_cast<int>(cr.cpMax - cr.cpMin));
    const LRESULT got =
        SendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(s.GetBufferSetLength(n)));
    // The string is cut to the count the control reports as copied, which may differ from the
    // estimate.
    s.ReleaseBuffer(static_cast<int>(got));
    return s;
}
