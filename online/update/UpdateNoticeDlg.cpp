/*
 * Shows the available updates in a small window with "Update Now", "Cancel" and a check box for
 * not showing the notice again. OnInitDialog places the window and creates the controls, with a
 * scroll bar only when the items do not all fit. The texts and the item rows are painted by
 * OnPaint, starting at m_nFirstVisible. OnVScroll works out a new first row and ScrollTo stores it
 * and asks for the repaint.
 */
#include "online/update/UpdateNoticeDlg.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CUpdateNoticeDlg, CGenericTabWinDialog)

namespace {

const CRect kHeading(22, 10, 181, 47);
const CRect kItems(23, 52, 188, 142);
const CRect kQuestion(22, 156, 190, 190);
// The box is created without a label; its text is painted separately in kOptionText.
const CRect kOptionBox(28, 197, 41, 209);
const CRect kOptionText(46, 192, 182, 220);
const CRect kUpdateNow(15, 225, 122, 249);
const CRect kCancel(126, 225, 191, 249);

} // namespace

BEGIN_MESSAGE_MAP(CUpdateNoticeDlg, CGenericTabWinDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_VSCROLL()
ON_BN_CLICKED(CUpdateNoticeDlg::idOption, OnOption)
END_MESSAGE_MAP()

CUpdateNoticeDlg::CUpdateNoticeDlg() : CGenericTabWinDialog("Update Notice:") {}

CUpdateNoticeDlg::~CUpdateNoticeDlg() {
    // Done here, while the controls and the other members of this class still exist.
    DestroyWindow();
}

BOOL CUpdateNoticeDlg::OnInitDialog() {
    CGenericTabWinDialog::OnInitDialog();
    // Centred on the window it covers.
    CRect owner(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    // Without an owner window the rectangle stays the whole screen, so the notice is centred
    // there: on 1024 by 768 its corner lands at 402, 238.
    if (CWnd* w = GetOwnerWindow(); w && w->m_hWnd)
        w->GetWindowRect(&owner);
    const CPoint centre((owner.left + owner.right) / 2, (owner.top + owner.bottom) / 2);
    SetWindowPos(nullptr, centre.x - 110, centre.y - 146, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // A control that cannot be created throws, so all failures end in the one handler below, which
    // frees the exception and returns FALSE.
    try {
        if (!m_updateNow.Create("Update Now", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                kUpdateNow, this, IDOK) ||
            !m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, kCancel,
                             this, IDCANCEL) ||
            !m_option.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, kOptionBox, this,
                             idOption))
            AfxThrowResourceException();
        m_option.SetCheck(m_bDoNotShowAgain ? BST_CHECKED : BST_UNCHECKED);
        // When every item fits no bar is created, and its null window handle is what OnVScroll
        // tests.
        if (m_items.GetSize() > visibleRows) {
            const int cx = ::GetSystemMetrics(SM_CXVSCROLL);
            const CRect bar(kItems.right - cx, kItems.top, kItems.right, kItems.bottom);
            if (!m_scrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, bar, this, idScrollBar))
                AfxThrowResourceException();
            SCROLLINFO info = {};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
            info.nMin = 0;
            // Windows limits the position to nMax - nPage + 1, which here is the item count less
            // visibleRows, the same limit OnVScroll uses. With 10 items and 6 rows that is 9 - 6 +
            // 1 = 4.
            info.nMax = static_cast<int>(m_items.GetSize()) - 1;
            info.nPage = visibleRows;
            info.nPos = 0;
            m_scrollBar.SetScrollInfo(&info);
        }
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    m_updateNow.SetFocus();
    return TRUE;
}

BOOL CUpdateNoticeDlg::OnEraseBkgnd(CDC* pDC) {
    CGenericTabWinDialog::OnEraseBkgnd(pDC);
    CRect r;
    GetClientRect(&r);
    r.DeflateRect(6, 6);
    pDC->Rectangle(&r);
    return TRUE;
}

void CUpdateNoticeDlg::OnPaint() {
    CPaintDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    // DrawText takes a rectangle it may change, so it gets copies of the constants.
    CRect heading = kHeading, question = kQuestion, option = kOptionText;
    dc.DrawText("The following updates are available:", &heading, DT_WORDBREAK);
    // The second test stops the loop at the end of a list shorter than the window.
    for (int i = 0; i < visibleRows && m_nFirstVisible + i < m_items.GetSize(); ++i)
        dc.TextOut(kItems.left, kItems.top + rowHeight * i, m_items[m_nFirstVisible + i]);
    dc.DrawText("Would you like to update Orvalen now?", &question, DT_WORDBREAK);
    CFont font;
    CFont* old = nullptr;
    // The size is in tenths of a point, so 85 is 8.5 points. If the font cannot be created, the
    // text is drawn in the current one.
    if (font.CreatePointFont(85, "Arial", &dc))
        old = dc.SelectObject(&font);
    dc.DrawText("Do not show me this again for 30 days.", &option, DT_WORDBREAK);
    // The old font goes back before font is destroyed at the end of the function, since a font
    // must not be deleted while a device context holds it.
    if (old)
        dc.SelectObject(old);
}

void CUpdateNoticeDlg::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // Messages from another scroll bar, or when this window has none, go to the base class.
    if (!m_scrollBar.m_hWnd || (pScrollBar && pScrollBar->m_hWnd != m_scrollBar.m_hWnd)) {
        CGenericTabWinDialog::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    // The first row of the last full page, and so the furthest the list may scroll.
    const int last = static_cast<int>(m_items.GetSize()) - visibleRows;
    int first = m_nFirstVisible;
    switch (nSBCode) {
    case SB_LINEUP:
        if (first > 0)
            --first;
        break;
    case SB_LINEDOWN:
        if (first < last)
            ++first;
        break;
    case SB_PAGEUP:
        // A page moves one row less than is visible, so one row of the old page stays in view for
        // orientation.
        first = std::max(first - (visibleRows - 1), 0);
        break;
    case SB_PAGEDOWN:
        if (first < last)
            first = std::min(first + (visibleRows - 1), last);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The thumb position comes from the message and is held between 0 and the last page.
        first = std::clamp(static_cast<int>(nPos), 0, std::max(last, 0));
        break;
    case SB_TOP:
        first = 0;
        break;
    case SB_BOTTOM:
        first = std::max(last, 0);
        break;
    default:
        break;
    }
    ScrollTo(first);
}

void CUpdateNoticeDlg::ScrollTo(int nFirst) {
    if (nFirst == m_nFirstVisible)
        return;
    // Stored before the repaint is requested because OnPaint reads it. Only the item area is
    // invalidated; the headings and buttons stay as they are.
    m_nFirstVisible = nFirst;
    m_scrollBar.SetScrollPos(nFirst);
    CRect items = kItems;
    InvalidateRect(&items);
}

// Changes only the member, which OnInitDialog also reads for the first state of the box; nothing
// is written to the settings here.
void CUpdateNoticeDlg::OnOption() {
    // A plain check box: it shows what the setting is, it does not toggle itself.
    m_bDoNotShowAgain = !m_bDoNotShowAgain;
    m_option.SetCheck(m_bDoNotShowAgain ? BST_CHECKED : BST_UNCHECKED);
}
