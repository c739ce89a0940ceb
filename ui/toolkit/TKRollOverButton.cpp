/*
 * Gives a roll-over button a tip window that it owns. Drawing decides whether the tip is seen: a
 * redraw shows or hides it by the pressed and hover state, and a move of the button carries it
 * along. One static flag holds back showing for all these buttons at once.
 */
#include "ui/toolkit/TKRollOverButton.h"

IMPLEMENT_DYNAMIC(CTKRollOverButton, CRollOverButton)

BEGIN_MESSAGE_MAP(CTKRollOverButton, CRollOverButton)
ON_WM_MOVE()
END_MESSAGE_MAP()

BOOL CTKRollOverButton::s_bSuppressTips = FALSE;

CTKRollOverButton::~CTKRollOverButton() {
    delete m_pTip;
    // Nulled before DestroyWindow, so messages handled during destruction find no tip.
    m_pTip = nullptr;
    DestroyWindow();
}

BOOL CTKRollOverButton::CreateTip(LPCTSTR pszText, int x, int nHeight) {
    auto* tip = new CTipWnd(pszText);
    if (!tip->Create(this, 0)) {
        delete tip;
        return FALSE;
    }
    m_pTip = tip;
    CRect client;
    tip->GetClientRect(&client);
    // With nHeight 30 and a tip 20 high, the vertical offset is 5.
    m_ptTipOffset = CPoint(x, (nHeight - client.Height()) / 2);
    m_sizeTip = client.Size();
    // MoveTo records the height that Place then needs for centring.
    tip->MoveTo(CRect(m_ptTipOffset, m_sizeTip));
    tip->Place(0, 0);
    return TRUE;
}

int CTKRollOverButton::SetTip(LPCTSTR pszText, int x, int nHeight) {
    // CreateTip overwrites m_pTip, so the old tip must go first; if creation fails, the button is
    // left without one.
    delete m_pTip;
    m_pTip = nullptr;
    CreateTip(pszText, x, nHeight);
    return 0;
}

void CTKRollOverButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CRollOverButton::DrawItem(lpDrawItemStruct);
    if (!m_pTip || !m_pTip->m_hWnd)
        return;
    const BOOL pressed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    if (!pressed && GetHoverButton() == this) {
        if (!s_bSuppressTips) {
            m_pTip->Place(0, 0);
            m_pTip->ShowWindow(SW_SHOWNA);
        }
    } else {
        m_pTip->ShowWindow(SW_HIDE);
    }
}

void CTKRollOverButton::OnMove(int x, int y) {
    if (!m_pTip || !m_pTip->m_hWnd)
        return;
    // The tip is a pop-up: the button's place in its parent is turned into
    // screen coordinates, or a tip that is showing would jump to the
    // desktop's corner while the panel rolls.
    CPoint at(m_ptTipOffset.x + x, m_ptTipOffset.y + y);
    if (CWnd* parent = GetParent())
        parent->ClientToScreen(&at);
    m_pTip->MoveTo(CRect(at, m_sizeTip));
}
