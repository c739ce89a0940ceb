#pragma once
// A picture that fades in from dark and out to dark. On a true-colour display
// (the only kind this program meets) the fade rewrites the picture's colour
// table step by step and draws it again; the picture starts dark after
// loading and keeps its own colours for when it is destroyed.
#include "ui/dib/Dib.h"

class CFadeDib : public CDib {
public:
    enum { kAnimated = 236 };

    CFadeDib() = default;
    explicit CFadeDib(UINT nResourceId) : CDib(nResourceId) {}
    ~CFadeDib() override;

    BOOL LoadFile(CDC* pDC, const CString& strPath);
    BOOL LoadResource(CDC* pDC, UINT nId);
    void PrepareForFade(CDC* pDC);
    // Palette devices only: the colour table becomes palette indices.
    void UsePaletteIndices();

    void FadeIn(CDC* pDC, int nSteps) { Fade(pDC, TRUE, nSteps); }
    void FadeOut(CDC* pDC, int nSteps) { Fade(pDC, FALSE, nSteps); }
    void Fade(CDC* pDC, BOOL bIn, int nSteps);

    BOOL Draw(CDC* pDC, int x, int y, int nUsage);
    BOOL DrawWithPalette(CDC* pDC, CPalette* pPalette, int x, int y, int nUsage,
                         const RECT* pSource);

    // One fade's arithmetic over entries first to end - 1: d = 255 / nSteps;
    // fading out lowers every non-zero byte by d (never below 0), fading in
    // raises every byte below its target by d (never past it). show is called
    // after each of the nSteps + 1 steps.
    template <class Show>
    static void FadeSteps(int first, int end, int nSteps, BOOL bOut, RGBQUAD* colours,
                          const RGBQUAD* target, Show show);

    const RGBQUAD* GetSavedColors() const { return m_saved; }
    BOOL IsSaved() const { return m_bSaved; }

private:
    void ShowColours(CDC* pDC, const RGBQUAD* colours);
    // A run-length picture whose runs draw every pixel keeps its indices as
    // plain 8-bit rows: each fade step then is a plain 8-bit copy.
    void ExpandRuns(CDC* pDC);

    RGBQUAD m_saved[256] = {};
    BOOL m_bSaved = FALSE;
    BOOL m_bFadingOut = FALSE;
};

template <class Show>
void CFadeDib::FadeSteps(int first, int end, int nSteps, BOOL bOut, RGBQUAD* colours,
                         const RGBQUAD* target, Show show) {
    if (nSteps < 1)
        nSteps = 1;
    const int d = 255 / nSteps;
    for (int step = 0; step <= nSteps; ++step) {
        for (int i = first; i < end; ++i) {
            BYTE* c[3] = {&colours[i].rgbRed, &colours[i].rgbGreen, &colours[i].rgbBlue};
            const BYTE t[3] = {target[i].rgbRed, target[i].rgbGreen, target[i].rgbBlue};
            for (int k = 0; k < 3; ++k) {
                if (bOut) {
                    if (*c[k] != 0)
                        *c[k] = static_cast<BYTE>(*c[k] - d < 1 ? 0 : *c[k] - d);
                } else if (*c[k] < t[k]) {
                    *c[k] = static_cast<BYTE>(*c[k] + d > t[k] ? t[k] : *c[k] + d);
                }
            }
        }
        show(colours);
    }
}
