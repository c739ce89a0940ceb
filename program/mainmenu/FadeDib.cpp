#include "program/mainmenu/FadeDib.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

// The palette indices of a run-length picture as plain bottom-up 8-bit rows
// (each padded to four bytes), or empty when its runs leave a pixel undrawn:
// drawing leaves such a pixel as it was, which no index can stand for. The
// runs are drawn into a 32-bit section with colour i = (0, 1, i) for every
// index (those past the picture's table too) over a colour none makes.
std::vector<BYTE> PlainRows(CDC* pDC, const BITMAPINFOHEADER& h, const BYTE* bits) {
    const int w = h.biWidth, ht = h.biHeight;
    if (w <= 0 || ht <= 0)
        return {};
    struct {
        BITMAPINFOHEADER head;
        RGBQUAD colours[256];
    } probe{h, {}};
    probe.head.biClrUsed = 0;
    for (int i = 0; i < 256; ++i)
        probe.colours[i] = RGBQUAD{static_cast<BYTE>(i), 1, 0, 0};
    BITMAPINFOHEADER sectionHead{sizeof(BITMAPINFOHEADER), w, -ht, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = nullptr;
    HBITMAP section =
        ::CreateDIBSection(pDC->GetSafeHdc(), reinterpret_cast<BITMAPINFO*>(&sectionHead),
                           DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!section)
        return {};
    constexpr uint32_t kUndrawn = 0x00FF0000;
    auto* px = static_cast<uint32_t*>(pixels);
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(ht);
    std::fill(px, px + count, kUndrawn);
    HDC mem = ::CreateCompatibleDC(pDC->GetSafeHdc());
    HGDIOBJ old = ::SelectObject(mem, section);
    const bool drawn =
        ::StretchDIBits(mem, 0, 0, w, ht, 0, 0, w, ht, bits,
                        reinterpret_cast<const BITMAPINFO*>(&probe), DIB_RGB_COLORS, SRCCOPY) != 0;
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    std::vector<BYTE> rows;
    if (drawn) {
        const size_t stride = (static_cast<size_t>(w) + 3) & ~size_t{3};
        rows.assign(stride * static_cast<size_t>(ht), 0);
        for (int y = 0; y < ht && !rows.empty(); ++y) {
            const uint32_t* in = px + static_cast<size_t>(y) * w;
            BYTE* out = rows.data() + static_cast<size_t>(ht - 1 - y) * stride;
            for (int x = 0; x < w; ++x) {
                if ((in[x] & 0x00FFFF00u) != 0x00000100u) {
                    rows.clear();
                    break;
                }
                out[x] = static_cast<BYTE>(in[x]);
            }
        }
    }
    ::DeleteObject(section);
    return rows;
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
    ExpandRuns(pDC);
    const UINT n = std::min<UINT>(GetNumColors(), 256);
    std::memcpy(m_saved, GetColorTable(), sizeof(RGBQUAD) * n);
    m_bSaved = TRUE;
    std::memset(GetColorTable(), 0, sizeof(RGBQUAD) * n);
}

void CFadeDib::ExpandRuns(CDC* pDC) {
    const BITMAPINFOHEADER* h = GetHeader();
    if (!pDC || !h || (h->biCompression != BI_RLE8 && h->biCompression != BI_RLE4))
        return;
    const UINT n = std::min<UINT>(GetNumColors(), 256);
    const std::vector<BYTE> rows = PlainRows(pDC, *h, GetBits());
    if (rows.empty())
        return;
    // The same header and colours over plain rows.
    const size_t head = h->biSize + n * sizeof(RGBQUAD);
    BYTE* block = new BYTE[head + rows.size()];
    std::memcpy(block, h, head);
    std::memcpy(block + head, rows.data(), rows.size());
    auto* plain = reinterpret_cast<BITMAPINFOHEADER*>(block);
    plain->biBitCount = 8;
    plain->biCompression = BI_RGB;
    plain->biSizeImage = static_cast<DWORD>(rows.size());
    plain->biClrUsed = n;
    // After MakeWritable the picture owns its block, from new BYTE[].
    BYTE* old = reinterpret_cast<BYTE*>(GetBitmapInfo());
    if (AttachPackedDib(block, head + rows.size()))
        delete[] old;
    else
        delete[] block;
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
