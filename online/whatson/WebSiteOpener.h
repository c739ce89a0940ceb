#pragma once
// Web sites as the What's Online windows open them: the leave notice, then
// the online manager's browser (which takes only http and https addresses).
#include <functional>

#include "online/whatson/OnlineExtrasWin.h"

class CCloud;

class CCloudWebSiteOpener : public IWebSiteOpener {
public:
    // Asks for the manager each time; NULL (the program has none): nothing opens.
    explicit CCloudWebSiteOpener(std::function<CCloud*()> cloud) : m_cloud(std::move(cloud)) {}
    int RunLeaveNotice(CWnd* pParent) override;
    BOOL LaunchBrowser(const CString& strUrl) override;

private:
    std::function<CCloud*()> m_cloud;
};
