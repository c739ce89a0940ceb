/*
 * Runs the leave notice as a modal dialog and passes an address to whichever manager the callback
 * returns.
 */
#include "online/whatson/WebSiteOpener.h"

#include "online/cloud/Cloud.h"
#include "online/panes/LeaveNoticeDlg.h"

int CCloudWebSiteOpener::RunLeaveNotice(CWnd*) {
    CLeaveNoticeDlg notice;
    return notice.DoModal();
}

BOOL CCloudWebSiteOpener::LaunchBrowser(const CString& strUrl) {
    // Calling an empty std::function throws, so it is tested first.
    CCloud* cloud = m_cloud ? m_cloud() : nullptr;
    return cloud ? cloud->LaunchBrowser(strUrl) : FALSE;
}
