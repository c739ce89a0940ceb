#include "program/mainmenu/FadeDib.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/clock.h"
#include "program/mainmenu/MainMenu.h"

namespace {
// The dark the fades start from and end at: not quite black.
constexpr BYTE kDark = 2;
// The shortest time a fade step is shown: about 30 a second.
constexpr DWORD kStepMs = 33;

BOOL PaletteDevice(CDC* pDC) {
    return pDC && pDC->GetDeviceCaps(BITSPIXEL) <= 8;
}
} // namespace

CFadeDib::~CFadeDib() {
    if (m_bSaved && GetColorTable())
        std::memcpy(GetColorTable(), m_saved,
                    sizeof(RGBQUAD) * std::min<UINT>(GetNumColors(), 256));
}

BOOL CFadeDib::LoadFile(CDC* pDC, const CString& strPath) {
    try {
        LoadBitmapFile(strPath);
        PrepareForFade(pDC);
        return TRUE;
    } catch (CException* e) {
        e->ReportError(MB_OK);
        e->Delete();
        return FALSE;
    }
}

BOOL CFadeDib::LoadResource(CDC* pDC, UINT nId) {
    try {
        CDib::LoadResource(nId);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    PrepareForFade(pDC);
    return TRUE;
}

void CFadeDib::PrepareForFade(CDC* pDC) {
    if (!GetHeader() || PaletteDevice(pDC))
        return; // a palette device animates its palette: not this program's display
    MakeWritable();
    const UINT n = std::min<UINT>(GetNumColors(), 256);
    std::memcpy(m_saved, GetColorTable(), sizeof(RGBQUAD) * n);
    m_bSaved = TRUE;
    std::memset(GetColorTable(), 0, sizeof(RGBQUAD) * n);
}

void CFadeDib::UsePaletteIndices() {
    if (!GetHeader())
        return;
    MakeWritable();
    const UINT n = std::min<UINT>(GetNumColors(), 256);
    if (!m_bSaved)
        std::memcpy(m_saved, GetColorTable(), sizeof(RGBQUAD) * n);
    m_bSaved = TRUE;
    auto* indices = reinterpret_cast<WORD*>(GetColorTable());
    for (UINT i = 0; i < n; ++i)
        indices[i] = static_cast<WORD>(i);
}

void CFadeDib::ShowColours(CDC* pDC, const RGBQUAD* colours) {
    const UINT n = std::min<UINT>(GetNumColors(), 256);
    std::memcpy(GetColorTable(), colours, sizeof(RGBQUAD) * n);
    const POINT at = MainMenuSplashDone() ? POINT{0, 0} : MainMenuSplashPosition();
    Draw(pDC, at.x, at.y, DIB_RGB_COLORS);
    // Each step is seen: what was drawn goes to the screen now.
    GdiFlush();
}

void CFadeDib::Fade(CDC* pDC, BOOL bIn, int nSteps) {
    if (!GetHeader() || !m_bSaved || !pDC)
        return;
    m_bFadingOut = !bIn;
    const UINT n = std::min<UINT>(GetNumColors(), 256);
    RGBQUAD dark[256] = {};
    for (int i = 0; i < kAnimated; ++i)
        dark[i] = RGBQUAD{kDark, kDark, kDark, 0};
    RGBQUAD colours[256] = {};
    std::memcpy(colours, bIn ? dark : m_saved, sizeof colours);
    // The entries past the animated ones keep their own colours throughout:
    // on a palette device they are the fixed system colours, which no fade
    // touches, so a picture that uses them must not lose them here either.
    for (UINT i = kAnimated; i < n; ++i)
        colours[i] = m_saved[i];
    SetMainMenuFadeInProgress(TRUE);
    // Each step stays on screen for its share of the fade, however fast it
    // is drawn: otherwise the whole fade passes between two frames.
    DWORD due = ::GetTickCount();
    FadeSteps(0, static_cast<int>(std::min<UINT>(n, kAnimated)), nSteps, !bIn, colours, m_saved,
              [&](const RGBQUAD* c) {
                  ShowColours(pDC, c);
                  due += kStepMs;
                  const DWORD now = ::GetTickCount();
                  if (static_cast<int>(due - now) > 0)
                      ::Sleep(due - now);
                  else
                      due = now;
              });
    if (!bIn) {
        pDC->PatBlt(0, 0, 1024, 768, BLACKNESS);
        GdiFlush();
    }
    SetMainMenuFadeInProgress(FALSE);
}

BOOL CFadeDib::Draw(CDC* pDC, int x, int y, int nUsage) {
    return DrawWithPalette(pDC, nullptr, x, y, nUsage, nullptr);
}

BOOL CFadeDib::DrawWithPalette(CDC* pDC, CPalette* pPalette, int x, int y, int nUsage,
                               const RECT* pSource) {
    if (!GetHeader() || !pDC)
        return FALSE;
    if (pPalette && PaletteDevice(pDC)) {
        pDC->SelectPalette(pPalette, FALSE);
        pDC->RealizePalette();
    }
    const RECT src =
        pSource ? *pSource : RECT{0, 0, GetWidth(), std::abs(static_cast<int>(GetHeight()))};
    const int w = src.right - src.left, h = src.bottom - src.top;
    return ::StretchDIBits(pDC->GetSafeHdc(), x, y, w, h, src.left, src.top, w, h, GetBits(),
                           GetBitmapInfo(), nUsage ? DIB_PAL_COLORS : DIB_RGB_COLORS, SRCCOPY) != 0;
}
