/*
 * Holds the numbers of the registered window messages and sends a message through a whole window
 * tree. The numbers are 0 until OVRegisterOnlineMessages has run, and OVSendToAllWindows ignores a
 * message numbered 0, so registration must come first.
 */
#include "online/cloud/OnlineMessages.h"

#include <vector>

UINT g_nCloudStateChangeMsg = 0;
UINT g_nUpdateFlagFileMsg = 0;
UINT g_nUpdateMiniArticlesMsg = 0;
UINT g_nUpdateLastUpdateMsg = 0;
UINT g_nArticleDownloadedMsg = 0;
UINT g_nArticleUpdatesLoadMsg = 0;
UINT g_nEldertideLoadMsg = 0;
UINT g_nOnlineLibraryLoadMsg = 0;
UINT g_nEldertideTopicsMsg = 0;
UINT g_nOnlineLibraryTopicsMsg = 0;

void OVRegisterOnlineMessages() {
    // The first number stands for the whole set: once it is filled, later calls change nothing.
    if (g_nCloudStateChangeMsg)
        return;
    // Windows gives the same number for the same string, so sender and receiver must agree on the
    // exact text, odd prefixes included.
    g_nCloudStateChangeMsg = ::RegisterWindowMessage("OVWM:CCloud:StateChange");
    g_nUpdateFlagFileMsg = ::RegisterWindowMessage("OVWM:UPDATE FLAGFILE");
    g_nUpdateMiniArticlesMsg = ::RegisterWindowMessage("OVMW:UPDATE MINIARTICLES");
    g_nUpdateLastUpdateMsg = ::RegisterWindowMessage("OV:UPDATE LASTUPDATE");
    g_nArticleDownloadedMsg = ::RegisterWindowMessage("OV:ARTICLE DOWNLOADED");
    g_nArticleUpdatesLoadMsg = ::RegisterWindowMessage("ArticleUpdatesWnd:LoadData");
    g_nEldertideLoadMsg = ::RegisterWindowMessage("EldertideWnd::LoadData");
    g_nOnlineLibraryLoadMsg = ::RegisterWindowMessage("OnlineLibraryWnd::LoadData");
    g_nEldertideTopicsMsg = ::RegisterWindowMessage("EldertideChildWnd:LoadTopicList");
    g_nOnlineLibraryTopicsMsg = ::RegisterWindowMessage("OnlineLibraryChildWnd:LoadTopicList");
}

namespace {

// Lists each child ahead of its own descendants, so a parent gets the message before the windows
// inside it.
void Collect(HWND hParent, std::vector<HWND>& out) {
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        out.push_back(h);
        Collect(h, out);
    }
}

} // namespace

void OVSendToAllWindows(CWnd* pMain, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (!pMain || !pMain->m_hWnd || !nMsg)
        return;
    // Taken before sending: a receiver may make or destroy windows.
    std::vector<HWND> windows{pMain->m_hWnd};
    Collect(pMain->m_hWnd, windows);
    for (HWND h : windows)
        if (::IsWindow(h))
            ::SendMessage(h, nMsg, wParam, lParam);
}
