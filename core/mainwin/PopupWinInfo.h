#pragma once
// What an article's pop-up picture asks of the frame (WM_OV_START_ERAGLASS
// with wParam 3): where the timeline viewer shows it and the picture's media
// name. The frame deletes it.
#include "platform/afx/win/afxwin.h"

class CPopupWinInfo : public CObject {
public:
    CRect m_rect;
    CString m_strText;
};
