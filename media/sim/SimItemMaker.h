#pragma once
// Makes the media window's simulation windows; other kinds go on to the next
// maker when there is one.
#include <memory>

#include "media/display/MediaItemWindow.h"
#include "media/sim/EmbeddedSim.h"

// A simulation as the media window holds it.
class CSimItemWindow : public IMediaItemWindow {
public:
    explicit CSimItemWindow(std::unique_ptr<CGrfSimWin> pSim) : m_pSim(std::move(pSim)) {}
    CWnd* GetWnd() override { return m_pSim->GetStageWindow(); }
    CSize CalcSize(int cxMax, int cyMax) override { return m_pSim->CalcSize(cxMax, cyMax); }
    // A simulation runs by its own buttons: there is nothing to start or stop.
    BOOL Play() override { return FALSE; }
    void Stop() override {}
    CPalette* GetPalette() override { return m_pSim->GetPalette(); }
    // Leaving the window ends the simulation; coming back starts it afresh.
    void Suspend() override { m_pSim->Close(); }
    void Resume() override { m_pSim->Reopen(); }
    // So does taking its disc out, unless it was ended already.
    BOOL CloseForDisc() override {
        if (m_pSim->IsClosed())
            return FALSE;
        m_pSim->Close();
        return TRUE;
    }
    void ReopenFromDisc() override {
        if (m_pSim->IsClosed())
            m_pSim->Reopen();
    }
    CGrfSimWin& Sim() { return *m_pSim; }

private:
    std::unique_ptr<CGrfSimWin> m_pSim;
};

class CSimItemMaker : public IMediaItemMaker {
public:
    // library: the bound embedding functions (kept); pNext (may be NULL) makes the other kinds.
    CSimItemMaker(const EmbeddedSimLibrary& library, IMediaItemMaker* pNext)
        : m_library(library), m_pNext(pNext) {}
    IMediaItemWindow* MakeItemWindow(DWORD dwMediaType, CGrfDocument& doc, CWnd* pParent,
                                     const CRect& rect) override;

private:
    const EmbeddedSimLibrary& m_library;
    IMediaItemMaker* m_pNext;
};
