#pragma once
// The base of the scrolling panes: common destruction, two colour queries and
// the sizes of the system scroll bars for panes that draw their own.
#include "platform/afx/win/afxwin.h"

class COVScrollWnd : public CWnd {
    DECLARE_DYNAMIC(COVScrollWnd)
public:
    COVScrollWnd() = default;
    ~COVScrollWnd() override;

    virtual COLORREF GetBackgroundColor() { return PALETTERGB(255, 255, 255); }
    virtual COLORREF GetSecondaryColor() { return PALETTERGB(195, 176, 108); }

    static int GetVScrollWidth();
    static int GetHScrollHeight();

protected:
    // Free for the derived panes.
    int m_nValue1 = 0;
    int m_nValue2 = 0;
};
