/*
 * Shows an owner-drawn button with up to eight bitmaps, four for each of two states. The handles
 * in m_hLooks belong to this class; the base class's CBitmap members only borrow four at a time,
 * so they are detached before a handle is deleted. CreateButton makes the window and sets the
 * palette that LoadLooks and DrawItem select, and SetState swaps the borrowed set and repaints.
 */
#include "simulation/velzim/stage/ZimStdButton.h"

#include <memory>

#include "platform/res/load_bitmap.h"
#include "platform/res/resource.h"
#include "simulation/velzim/elements/ZimPaletteBitmap.h"
#include "simulation/velzim/stage/ZimStage.h"

ZimStdButton::ZimStdButton(HINSTANCE hModule, int bTwoState, const int* pBitmapIds)
    : m_hModule(hModule), m_bTwoState(bTwoState) {
    // A non-null pBitmapIds must hold 8 entries for a two-state button and 4 otherwise; null
    // leaves every id at 0, which means no picture.
    const int n = m_bTwoState ? 8 : 4;
    for (int i = 0; i < n && pBitmapIds; ++i)
        m_ids[i] = pBitmapIds[i];
}

ZimStdButton::~ZimStdButton() {
    // The borrowed handles go back first, or the CBitmap destructors would delete them a second
    // time.
    DetachLooks();
    for (HBITMAP& h : m_hLooks)
        if (h) {
            ::DeleteObject(h);
            h = nullptr;
        }
    if (m_hWnd)
        DestroyWindow();
}

BOOL ZimStdButton::CreateButton(ZimStage* pStage, int nKind, int x, int y, CPalette* pPalette,
                                CWnd* pParent) {
    // The first look only measures the button; a missing one leaves a small
    // blank button rather than none.
    CSize size(10, 5);
    if (m_ids[0])
        if (HBITMAP h = ::LoadBitmap(m_hModule, MAKEINTRESOURCE(m_ids[0]))) {
            BITMAP bm{};
            if (::GetObject(h, sizeof(bm), &bm))
                size = CSize(bm.bmWidth, bm.bmHeight);
            ::DeleteObject(h);
        }
    m_rcButton = CRect(x, y, x + size.cx, y + size.cy);
    // m_rcButton stays in unscrolled coordinates and the scroll is subtracted on each placement: x
    // = 300 with a scroll of 40 puts the window at 260.
    const CSize scroll = pStage->GetScrolledOffset();
    CRect r = m_rcButton;
    r.OffsetRect(-scroll.cx, -scroll.cy);
    if (!Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW, r,
                pParent ? pParent : pStage, static_cast<UINT>(nKind)))
        return FALSE;
    m_pPalette = pPalette;
    return TRUE;
}

void ZimStdButton::UpdatePosition(ZimStage* pStage) {
    if (!m_hWnd)
        return;
    const CSize scroll = pStage->GetScrolledOffset();
    SetWindowPos(nullptr, m_rcButton.left - scroll.cx, m_rcButton.top - scroll.cy,
                 m_rcButton.Width(), m_rcButton.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void ZimStdButton::LoadLooks(const LOGPALETTE* pPalette, CDC* pDC) {
    if (!m_hModule)
        return;
    DetachLooks();
    // The button's own context, with the stage palette behind it.
    std::unique_ptr<CClientDC> own;
    CPalette* old = nullptr;
    // Without a window yet, the caller's pDC is used as it stands.
    if (pPalette && m_hWnd) {
        own = std::make_unique<CClientDC>(this);
        pDC = own.get();
        if (m_pPalette && m_pPalette->GetSafeHandle())
            old = pDC->SelectPalette(m_pPalette, TRUE);
    }
    const int n = m_bTwoState ? 8 : 4;
    for (int i = 0; i < n; ++i) {
        if (m_hLooks[i]) {
            ::DeleteObject(m_hLooks[i]);
            m_hLooks[i] = nullptr;
        }
        if (!m_ids[i])
            continue;
        if (pPalette && pDC)
            m_hLooks[i] =
                ZimLoadBitmapForPalette(m_hModule, m_ids[i], pPalette, pDC, ZIM_FIT_IMAGE);
        // A look the conversion cannot make is still shown as it is.
        if (!m_hLooks[i])
            m_hLooks[i] = ::LoadBitmap(m_hModule, MAKEINTRESOURCE(m_ids[i]));
    }
    // The palette goes back before own releases its context at the end of the method.
    if (old)
        pDC->SelectPalette(old, TRUE);
    AttachLooks();
}

void ZimStdButton::DetachLooks() {
    m_bitmap.Detach();
    m_bitmapSel.Detach();
    m_bitmapFocus.Detach();
    m_bitmapDisabled.Detach();
}

void ZimStdButton::AttachLooks() {
    DetachLooks();
    // State 1 borrows handles 0 to 3, state 0 of a two-state button 4 to 7.
    const int base = (m_bTwoState && m_nState == 0) ? 4 : 0;
    CBitmap* looks[4] = {&m_bitmap, &m_bitmapSel, &m_bitmapFocus, &m_bitmapDisabled};
    for (int i = 0; i < 4; ++i)
        if (m_hLooks[base + i])
            looks[i]->Attach(m_hLooks[base + i]);
}

void ZimStdButton::SetState(int nState) {
    nState = nState ? 1 : 0;
    if (!m_bTwoState || nState == m_nState)
        return;
    m_nState = nState;
    AttachLooks();
    if (m_hWnd && IsWindowVisible())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void ZimStdButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    // CBitmapButton::DrawItem needs its main bitmap, so a button without one paints nothing.
    if (!lpDIS || !m_bitmap.GetSafeHandle())
        return;
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    CPalette* old = nullptr;
    if (m_pPalette && m_pPalette->GetSafeHandle()) {
        old = dc->SelectPalette(m_pPalette, TRUE);
        dc->RealizePalette();
    }
    CBitmapButton::DrawItem(lpDIS);
    if (old)
        dc->SelectPalette(old, TRUE);
}
