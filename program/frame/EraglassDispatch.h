#pragma once
// The timeline viewer from the frame's side: the position a sender asks it to
// show, and the automation client that hands a running viewer its view.
#include "core/mainwin/Messages.h"
#include "core/mainwin/PopupWinInfo.h"
#include "platform/afx/win/afxwin.h"
#include "platform/ole/afxdisp.h"

// What travels with WM_OV_START_ERAGLASS: a rectangle and a text; the frame deletes it.
using CEraglassPosition = CPopupWinInfo;

class CEraglassDispatch : public COleDispatchDriver {
public:
    // The viewer's running object, when it runs; FALSE changes nothing.
    BOOL AttachRunning();
    void SetViewString(LPCTSTR pszView);
    void Close();
};

// {44BA2B97-D645-49D4-8E97-D54EEB99E67D}
inline const CLSID CLSID_Eraglass = {
    0x44BA2B97, 0xD645, 0x49D4, {0x8E, 0x97, 0xD5, 0x4E, 0xEB, 0x99, 0xE6, 0x7D}};
