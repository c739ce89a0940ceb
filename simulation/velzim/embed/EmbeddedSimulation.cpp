/*
 * Wraps a stage in plain C functions that a host can call by name or by number. The host gets a
 * stage from the create call, hands that pointer back for size, layout and palette, and ends with
 * the destroy call, which frees it. A null stage is accepted throughout: the call then does
 * nothing or answers zero, an empty size or null. The layout arithmetic stands apart at the end
 * and needs no stage.
 */
#include "simulation/velzim/embed/EmbeddedSimulation.h"

#include <new>

#include "platform/dll/dll.h"
#include "simulation/velzim/stage/ZimStage.h"

extern "C" {

// GetProcAddress finds the embedding functions by number here.
PL_LIBRARY_TABLE const PL_ORDINAL_ENTRY pl_ordinal_table[];
// The pair of 0 and null closes the list, so a new function goes before it.
PL_LIBRARY_TABLE const PL_ORDINAL_ENTRY pl_ordinal_table[] = {
    {2, "CreateEmbeddedSimulation"},
    {3, "DestroyEmbeddedSimulation"},
    {4, "GetPixelSize"},
    {5, "CalcSizeEmbeddedSimulation"},
    {6, "RealizeEmbeddedSimPalette"},
    {7, "GetEmbeddedSimPalette"},
    {0, nullptr},
};

ZimStage* WINAPI CreateEmbeddedSimulation(LPCSTR pszFolder, LPCSTR pszModule, LPCSTR pszName,
                                          CWnd* pParent, const RECT* pRect, int bHidden) {
    // The nothrow form turns a failed allocation of the stage into null, which the host can test.
    auto* stage = new (std::nothrow) ZimStage(pszFolder, pszModule, pszName);
    if (!stage)
        return nullptr;
    // A stage whose module is missing still comes back: it shows why.
    stage->CreateStage(pParent, pRect, bHidden);
    return stage;
}

void WINAPI DestroyEmbeddedSimulation(ZimStage* pStage) {
    if (!pStage)
        return;
    // Both kinds of sound are stopped before either is closed, and all of it happens while the
    // stage still has its window.
    pStage->SoundEffectsAction(ZIM_AUDIO_STOP, 0u, FALSE);
    pStage->VoiceOverAction(ZIM_AUDIO_STOP, 0u);
    pStage->SoundEffectsAction(ZIM_AUDIO_CLOSE, 0u, FALSE);
    pStage->VoiceOverAction(ZIM_AUDIO_CLOSE, 0u);
    // The window goes before the object, since its closing messages are still handled by the
    // stage.
    if (pStage->m_hWnd)
        pStage->DestroyWindow();
    delete pStage;
}

SIZE WINAPI GetPixelSize(ZimStage* pStage) {
    if (!pStage)
        return SIZE{0, 0};
    return SIZE{pStage->GetPixelWidth(), pStage->GetPixelHeight()};
}

int WINAPI CalcSizeEmbeddedSimulation(ZimStage* pStage, const RECT* pAvailable, RECT* pResult) {
    if (!pStage || !pAvailable || !pResult)
        return 0;
    *pResult =
        ZimCalcEmbeddedRect(pStage->GetPixelWidth(), pStage->GetPixelHeight(), CRect(*pAvailable));
    return 1;
}

void WINAPI RealizeEmbeddedSimPalette(ZimStage* pStage, int bForceBackground) {
    if (pStage)
        pStage->RealizeCustomPalette(bForceBackground);
}

CPalette* WINAPI GetEmbeddedSimPalette(ZimStage* pStage) {
    return pStage ? pStage->GetStagePalette() : nullptr;
}

} // extern "C"

// Each dimension either fits or does not, which gives four cases. Where both fit, the stage keeps
// its size and is centred: a width of 50 in 0 to 101 gives left 50 - 25 = 25 and right 75.
CRect ZimCalcEmbeddedRect(int W, int H, const CRect& a) {
    const int aw = a.Width(), ah = a.Height();
    CRect r;
    if (aw >= W && ah >= H) {
        r.left = a.left + aw / 2 - W / 2;
        r.top = a.top + ah / 2 - H / 2;
        r.right = r.left + W;
        r.bottom = r.top + H;
    } else if (aw < W && ah >= H) {
        // Too narrow an area means a horizontal scroll bar, which needs height of its own. With H
        // 200 and a bar of 17, h is 217: an area 210 high is used whole, while one 300 high from 0
        // gives top 150 - 108 = 42 and bottom 259.
        const int h = H + ::GetSystemMetrics(SM_CYHSCROLL);
        r.left = a.left;
        r.right = a.right;
        if (ah < h) {
            r.top = a.top;
            r.bottom = a.bottom;
        } else {
            r.top = a.top + ah / 2 - h / 2;
            r.bottom = r.top + h;
        }
    } else if (aw >= W && ah < H) {
        // The same rule turned round: a vertical bar takes width.
        const int w = W + ::GetSystemMetrics(SM_CXVSCROLL);
        r.top = a.top;
        r.bottom = a.bottom;
        if (aw < w) {
            r.left = a.left;
            r.right = a.right;
        } else {
            r.left = a.left + aw / 2 - w / 2;
            r.right = r.left + w;
        }
    } else {
        r = a;
    }
    return r;
}
