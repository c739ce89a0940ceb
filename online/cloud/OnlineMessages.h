#pragma once
// The registered messages of the online side, by name. Senders and receivers
// read the numbers kept here; OVRegisterOnlineMessages fills them once, from
// start-up (not from a static initialiser: the desktop session that numbers
// them is not set up before main runs).
#include "platform/afx/win/afxwin.h"

// Posted by the online manager to each window that registered for it:
// wParam the new state (1 offline, 2 online, 3 online with a transfer).
extern UINT g_nCloudStateChangeMsg; // "OVWM:CCloud:StateChange"
// Sent to the main window and every window below it (0, 0).
extern UINT g_nUpdateFlagFileMsg;     // "OVWM:UPDATE FLAGFILE"
extern UINT g_nUpdateMiniArticlesMsg; // "OVMW:UPDATE MINIARTICLES"
// Posted to the What's Online hub (0, 0).
extern UINT g_nUpdateLastUpdateMsg; // "OV:UPDATE LASTUPDATE"
// Sent to the main window and every window below it; wParam the item's RIN.
extern UINT g_nArticleDownloadedMsg; // "OV:ARTICLE DOWNLOADED"

// The What's Online panes' load messages (0, 0): posted to a pane after new
// data arrived, and by a pane to itself once created. The Month In Brief and
// Web Sites panes keep theirs with them (online/month).
extern UINT g_nArticleUpdatesLoadMsg; // "ArticleUpdatesWnd:LoadData"
extern UINT g_nEldertideLoadMsg;      // "EldertideWnd::LoadData"
extern UINT g_nOnlineLibraryLoadMsg;  // "OnlineLibraryWnd::LoadData"
// And what the Olden Days and Special Reports panes pass to their panels.
extern UINT g_nEldertideTopicsMsg;     // "EldertideChildWnd:LoadTopicList"
extern UINT g_nOnlineLibraryTopicsMsg; // "OnlineLibraryChildWnd:LoadTopicList"

void OVRegisterOnlineMessages();

// SendMessage to pMain and then to every window below it, at all levels.
void OVSendToAllWindows(CWnd* pMain, UINT nMsg, WPARAM wParam, LPARAM lParam);
