#pragma once
// The frame's one-line status window: it shows the text sent to it with
// WM_OV_STATUS_TEXT, shortened with "..." when it does not fit.
#include "core/mainwin/Messages.h"
#include "platform/afx/win/afxwin.h"

class CStatusWnd : public CWnd {
public:
    CStatusWnd();
    ~CStatusWnd() override;

    // A hidden child "Status Window" across the screen, 16 pixels high.
    virtual BOOL Create(CWnd* pParentWnd);
    using CWnd::Create;

    const CString& GetStatusText() const { return *m_pText; }
    // The text as it is drawn in a window cx pixels wide (measured on pDC).
    static CString FitText(CDC* pDC, const CString& text, int cx);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    LRESULT OnSetStatus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CString* m_pText;
};
