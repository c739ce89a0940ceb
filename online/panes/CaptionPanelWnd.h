#pragma once
// A child panel of the online panes with a 24-pixel coloured title band in
// its non-client area; the band shows the window text.
#include "platform/afx/win/afxwin.h"

class CCaptionPanelWnd : public CWnd {
    DECLARE_DYNAMIC(CCaptionPanelWnd)
public:
    enum { kCaptionHeight = 24 };
    CCaptionPanelWnd() = default;
    ~CCaptionPanelWnd() override;

    // A hidden child with the caption as its window text.
    virtual BOOL Create(LPCTSTR lpszCaption, const RECT& rect, CWnd* pParent, UINT nID);

protected:
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnNcPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
