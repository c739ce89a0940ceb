/*
 * Selects and realises a palette in the constructor and selects the earlier one back in Restore,
 * which the destructor calls. The base constructor runs first and records the old palette, so a
 * derived constructor can select another on top without losing it. A NULL m_hOldPalette means
 * there is nothing to undo. The device context must outlive the selector unless Restore is called
 * first.
 */
#include "core/mainwin/PaletteSelector.h"

#include "core/mainwin/FeatureHost.h"

CWnd* GetWindowFromDC(CDC* pDC) {
    HWND h = pDC ? ::WindowFromDC(pDC->GetSafeHdc()) : nullptr;
    return h ? CWnd::FromHandle(h) : nullptr;
}

BOOL CPaletteSelector::IsBackgroundContext(CDC* pDC) {
    CWnd* pWnd = GetWindowFromDC(pDC);
    if (!pWnd)
        return TRUE;
    IFeatureFrame* frame = OVGetFrame();
    CWnd* current = frame ? frame->GetCurrentMainWin() : nullptr;
    HWND hCurrent = AfxHwndOf(current);
    if (!hCurrent)
        return TRUE;
    // IsChild is false for the window itself, hence the separate comparison.
    return !(pWnd->m_hWnd == hCurrent || ::IsChild(hCurrent, pWnd->m_hWnd));
}

CPaletteSelector::CPaletteSelector(CDC* pDC, CPalette* pPal, BOOL bForceBackground)
    : m_pDC(pDC), m_bBackground(bForceBackground) {
    if (!m_bBackground)
        m_bBackground = IsBackgroundContext(pDC);
    // Leaving here keeps m_hOldPalette NULL, so Restore won't touch the context.
    if (!pDC || !pDC->GetSafeHdc() || !pPal || !pPal->GetSafeHandle())
        return;
    m_hOldPalette = ::SelectPalette(pDC->GetSafeHdc(), static_cast<HPALETTE>(pPal->GetSafeHandle()),
                                    m_bBackground);
    m_pOldPalette = m_hOldPalette ? CPalette::FromHandle(m_hOldPalette) : nullptr;
    pDC->RealizePalette();
}

CPaletteSelector::~CPaletteSelector() {
    CPaletteSelector::Restore();
}

void CPaletteSelector::Restore() {
    if (m_pDC && m_hOldPalette && m_pDC->GetSafeHdc())
        ::SelectPalette(m_pDC->GetSafeHdc(), m_hOldPalette, m_bBackground);
    m_hOldPalette = nullptr;
    m_pOldPalette = nullptr;
    m_pDC = nullptr;
}

CAppPaletteSelector::CAppPaletteSelector(CDC* pDC, BOOL bForceBackground)
    : CPaletteSelector(pDC, OVGetAppPalette(), bForceBackground) {}

CFullPaletteSelector::CFullPaletteSelector(CDC* pDC, BOOL bForceBackground)
    : CPaletteSelector(pDC, OVGetFullPalette(), bForceBackground) {}

CAppPaletteRealizer::CAppPaletteRealizer(CDC* pDC, CPalette* pPal, BOOL bForceBackground)
    : CPaletteSelector(pDC, OVGetAppPalette(), bForceBackground) {
    // With a NULL pPal the application palette simply stays selected.
    if (pDC && pDC->GetSafeHdc() && pPal && pPal->GetSafeHandle()) {
        pDC->SelectPalette(pPal, TRUE);
        pDC->RealizePalette();
    }
}

CPaletteRealizer::CPaletteRealizer(CDC* pDC, CPalette* pPal, BOOL bForceBackground)
    : CPaletteSelector(pDC, pPal, bForceBackground) {
    if (pDC && pDC->GetSafeHdc() && pPal && pPal->GetSafeHandle()) {
        // This passes the caller's flag, not m_bBackground: for a memory context with
        // bForceBackground FALSE, the base selects in the background and this call in the
        // foreground.
        pDC->SelectPalette(pPal, bForceBackground);
        pDC->RealizePalette();
    }
}
