#include "program/app/OnlineServices.h"

#include "connection/manager/Netvora.h"
#include "program/frame/BaseWindow.h"
#include "program/toolbar/ModalStopWnd.h"

namespace {

class CFrameStopWindow : public IOnlineStopWindow {
public:
    BOOL CheckForStop() override { return m_wnd.CheckForStop(); }
    void SetProgress(int nPercent) override { m_wnd.SetProgress(nPercent); }
    void SetStatusText(LPCTSTR pszText) override { m_wnd.SetStatusText(pszText); }
    void ClearStatusText() override { m_wnd.ClearStatusText(); }
    void ResetProgress() override { m_wnd.ResetProgress(); }

private:
    CModalStopWnd m_wnd;
};

// The connection library's manager, as the online manager asks for it.
class CNetvoraLink : public INetvoraLink {
public:
    NetvoraStatusCode SetAuthorizationInfo(CAuthorizationInfo& info) override {
        return CNetvora::SetAuthorizationInfo(info);
    }
    NetvoraStatusCode Initialize() override { return m_netvora.Initialize(); }
    NetvoraStatusCode Configure() override { return m_netvora.Configure(); }
    NetvoraStatusCode Connect() override { return m_netvora.Connect(); }
    NetvoraStatusCode Disconnect() override { return m_netvora.Disconnect(); }
    NetvoraStatusCode IsConnected() override { return m_netvora.IsConnected(); }
    NetvoraStatusCode RequestUrl(CRequestUrl* request) override {
        return m_netvora.RequestUrl(request);
    }
    NetvoraStatusCode Cancel(CRequestUrl* request) override { return m_netvora.Cancel(request); }
    NetvoraStatusCode LaunchBrowser(CString& url) override { return m_netvora.LaunchBrowser(url); }

private:
    CNetvora m_netvora;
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
    return hub && hub->m_hWnd ? hub : nullptr;
}

NetvoraFactory OnlineConnectionFactory() {
    return [] { return std::unique_ptr<INetvoraLink>(std::make_unique<CNetvoraLink>()); };
}
