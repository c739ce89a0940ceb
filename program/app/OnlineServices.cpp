/*
 * Connects the online manager to the frame: MakeStopWindow hands out a new adapter that forwards
 * to its own modal stop window, while the hub and the application object are looked up afresh on
 * each call.
 */
#include "program/app/OnlineServices.h"

#include "online/cloud/NetvoraConnection.h"
#include "program/frame/BaseWindow.h"
#include "program/toolbar/ModalStopWnd.h"

namespace {

class CFrameStopWindow : public IOnlineStopWindow {
public:
    BOOL CheckForStop() override { return m_wnd.CheckForStop(); }
    BOOL WaitForStop() override { return m_wnd.WaitForStop(); }
    void SetProgress(int nPercent) override { m_wnd.SetProgress(nPercent); }
    void SetStatusText(LPCTSTR pszText) override { m_wnd.SetStatusText(pszText); }
    void ClearStatusText() override { m_wnd.ClearStatusText(); }
    void ResetProgress() override { m_wnd.ResetProgress(); }

private:
    CModalStopWnd m_wnd;
};

} // namespace

std::unique_ptr<IOnlineStopWindow> COnlineHost::MakeStopWindow() {
    return std::make_unique<CFrameStopWindow>();
}

void COnlineHost::SetWaitCursor(bool bOn) {
    if (CWinApp* app = AfxGetApp()) {
        if (bOn)
            app->BeginWaitCursor();
        else
            app->EndWaitCursor();
    }
}

CWnd* COnlineHost::GetHubWindow() {
    auto* frame = dynamic_cast<CBaseWindow*>(AfxGetMainWnd());
    COVMainWin* hub = frame ? frame->GetPlusMainWin() : nullptr;
    // A hub object without a window handle counts as no hub, as does a main window that is not a
    // CBaseWindow, so callers must expect NULL.
    return hub && hub->m_hWnd ? hub : nullptr;
}

NetvoraFactory OnlineConnectionFactory() {
    return NetvoraConnectionFactory();
}
