#pragma once
// The registered messages of the online side, by name, registered before
// start-up runs. Senders and receivers read the numbers kept here.
#include "platform/afx/win/afxwin.h"

// Posted by the online manager to each window that registered for it:
// wParam the new state (1 offline, 2 online, 3 online with a transfer).
extern const UINT g_nCloudStateChangeMsg; // "OVWM:CCloud:StateChange"
// Sent to the main window and every window below it (0, 0).
extern const UINT g_nUpdateFlagFileMsg;     // "OVWM:UPDATE FLAGFILE"
extern const UINT g_nUpdateMiniArticlesMsg; // "OVMW:UPDATE MINIARTICLES"
// Posted to the What's Online hub (0, 0).
extern const UINT g_nUpdateLastUpdateMsg; // "OV:UPDATE LASTUPDATE"
// Sent to the main window and every window below it; wParam the item's RIN.
extern const UINT g_nArticleDownloadedMsg; // "OV:ARTICLE DOWNLOADED"

// SendMessage to pMain and then to every window below it, at all levels.
void OVSendToAllWindows(CWnd* pMain, UINT nMsg, WPARAM wParam, LPARAM lParam);
