/*
 * Animates a button from a strip of pictures: a timer started with the window steps m_nFrame and
 * invalidates the button, and DrawItem then draws that frame's square. If the strip is missing or
 * throws, nothing is drawn.
 */
#include "online/hub/UpdateNowButton.h"

#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"

IMPLEMENT_DYNAMIC(CUpdateNowButton, CDibButton)

BEGIN_MESSAGE_MAP(CUpdateNowButton, CDibButton)
ON_WM_CREATE()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

int CUpdateNowButton::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDibButton::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetTimer(kTimer, kFrameMs, nullptr);
    return 0;
}

void CUpdateNowButton::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kTimer) {
        CDibButton::OnTimer(nIDEvent);
        return;
    }
    // After frame 3 comes 0 again; frame 2 shows the strip from x 108 to 162.
    m_nFrame = (m_nFrame + 1) % kFrames;
    // No erasing, which would flicker between frames.
    Invalidate(FALSE);
}

void CUpdateNowButton::OnDestroy() {
    KillTimer(kTimer);
    CDibButton::OnDestroy();
}

void CUpdateNowButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    const HRSRC up = GetImage(kUp);
    if (!up)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    try {
        CDib strip(GetImageModule(), up);
        CAppPaletteSelector sel(pDC, TRUE);
        // One row: the source's y is the same counted from either end.
        const CRect source(m_nFrame * kFrameSize, 0, (m_nFrame + 1) * kFrameSize, kFrameSize);
        const CRect dest(0, 0, kFrameSize, kFrameSize);
        strip.DrawPart(pDC, &dest, &source);
    } catch (CException* e) {
        e->Delete();
    }
}
