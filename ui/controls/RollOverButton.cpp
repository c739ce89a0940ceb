/*
 * Gives a button a second picture while the pointer is over it, with a single hover button shared
 * by all instances. A mouse move makes a button the hover button; the timer tick, a mouse move
 * seen elsewhere, a button release or the window's destruction ends that. These paths change the
 * shared pointer through SetHover, which starts or kills the timer to match. The repaint that
 * follows lets DrawItem choose the picture by comparing the pointer with its own button.
 */
#include "ui/controls/RollOverButton.h"

#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"

IMPLEMENT_DYNAMIC(CRollOverButton, CDibButton)

BEGIN_MESSAGE_MAP(CRollOverButton, CDibButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CRollOverButton* CRollOverButton::s_pHover = nullptr;
UINT_PTR CRollOverButton::s_nHoverTimer = 0;
BOOL CRollOverButton::s_bWatching = FALSE;

CRollOverButton::CRollOverButton() : CDibButton(FALSE) {
    s_bWatching = TRUE;
}

// DestroyWindow runs here, while the object is still a CRollOverButton, so OnDestroy is still
// reached. The hover test after it covers a button that had no window left to destroy.
CRollOverButton::~CRollOverButton() {
    delete m_pRollOver;
    m_pRollOver = nullptr;
    DestroyWindow();
    if (s_pHover == this)
        SetHover(nullptr);
}

void CRollOverButton::StartHoverTimer() {
    s_bWatching = TRUE;
    // Setting the same button again starts the timer if one is already hovered.
    SetHover(s_pHover);
}

void CRollOverButton::StopHoverTimer() {
    s_bWatching = FALSE;
    SetHover(nullptr);
}

void CRollOverButton::SetHover(CRollOverButton* pButton) {
    s_pHover = pButton;
    // The timer runs only while a button is hovered: a program that waits
    // with no pointer over its buttons has nothing to wake it.
    if (s_pHover && s_bWatching) {
        // Without a window SetTimer ignores the 1 and returns an id of its own, which KillTimer
        // must be given.
        if (!s_nHoverTimer)
            s_nHoverTimer = ::SetTimer(nullptr, 1, 500, &CRollOverButton::OnHoverTimer);
    } else if (s_nHoverTimer) {
        ::KillTimer(nullptr, s_nHoverTimer);
        s_nHoverTimer = 0;
    }
}

void CRollOverButton::LeaveHover() {
    if (s_pHover && s_pHover->m_hWnd)
        s_pHover->Invalidate(TRUE);
    SetHover(nullptr);
}

void CALLBACK CRollOverButton::OnHoverTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (!s_pHover || !s_pHover->m_hWnd || !::IsWindow(s_pHover->m_hWnd)) {
        SetHover(nullptr);
        return;
    }
    CPoint pt;
    ::GetCursorPos(&pt);
    CRect r;
    s_pHover->GetWindowRect(&r);
    if (!r.PtInRect(pt))
        LeaveHover();
}

LRESULT CRollOverButton::CheckMouseLeave(const MSG* pMsg) {
    if (!pMsg || pMsg->message != WM_MOUSEMOVE || !s_pHover || !s_pHover->m_hWnd)
        return 0;
    // The halves are signed: 0xFFFB is -5, a point left of the window's client area.
    CPoint pt(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
    if (pMsg->hwnd)
        ::ClientToScreen(pMsg->hwnd, &pt);
    CRect r;
    s_pHover->GetWindowRect(&r);
    if (!r.PtInRect(pt))
        LeaveHover();
    return 0;
}

void CRollOverButton::OnMouseMove(UINT, CPoint) {
    Default();
    if (s_pHover == this)
        return;
    if (s_pHover && s_pHover->m_hWnd)
        s_pHover->Invalidate(TRUE);
    SetHover(this);
    Invalidate(TRUE);
}

void CRollOverButton::OnLButtonUp(UINT nFlags, CPoint point) {
    CDibButton::OnLButtonUp(nFlags, point);
    SetHover(nullptr);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CRollOverButton::OnDestroy() {
    Default();
    if (s_pHover == this)
        SetHover(nullptr);
}

// The old picture goes first, so a failed load leaves the button with none.
BOOL CRollOverButton::SetRollOverBitmap(UINT nID) {
    delete m_pRollOver;
    m_pRollOver = nullptr;
    m_nRollOverID = nID;
    try {
        m_pRollOver = new CDib(nID);
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        delete m_pRollOver;
        m_pRollOver = nullptr;
        return FALSE;
    }
}

BOOL CRollOverButton::LoadImages(UINT nUp, UINT nSelected, UINT nFocus, UINT nDisabled, UINT nAltUp,
                                 UINT nAltSelected, UINT nAltFocus, UINT nAltDisabled) {
    delete m_pRollOver;
    m_pRollOver = nullptr;
    return CDibButton::LoadImages(nUp, nSelected, nFocus, nDisabled, nAltUp, nAltSelected,
                                  nAltFocus, nAltDisabled);
}

void CRollOverButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // A pressed button keeps its selected picture even under the pointer.
    if (!(lpDrawItemStruct->itemState & ODS_SELECTED) && s_pHover == this && m_pRollOver) {
        CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
        CAppPaletteSelector sel(pDC, TRUE);
        m_pRollOver->Draw(pDC, 0, 0);
        return;
    }
    CDibButton::DrawItem(lpDrawItemStruct);
}
