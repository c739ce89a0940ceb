#pragma once
// The notice shown before a web site opens in the browser: a picture telling
// the reader they are about to leave the encyclopedia, with OK and Cancel.
#include "ui/controls/DibButton.h"

class CLeaveNoticeDlg : public CWnd {
public:
    enum { kPicture = 362 };
    CLeaveNoticeDlg() = default;
    ~CLeaveNoticeDlg() override;

    // IDOK (1) when the reader agreed; IDCANCEL (2) for Cancel, Escape or
    // closing the window. The main window is disabled meanwhile.
    int DoModal();
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CDibButton& GetOkButton() { return m_btnOK; }
    CDibButton& GetCancelButton() { return m_btnCancel; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnClose();
    DECLARE_MESSAGE_MAP()

    CDibButton m_btnOK;
    CDibButton m_btnCancel;
};
