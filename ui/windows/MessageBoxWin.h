#pragma once
// The program's own message box: one line of text over a bitmap OK button in
// a fixed 220 by 150 window with the tab window's caption.
#include "ui/controls/DibButton.h"
#include "ui/windows/GenericTabWinDialog.h"

class CMessageBoxWin : public CGenericTabWinDialog {
public:
    enum { kWidth = 220, kHeight = 150 };
    CMessageBoxWin(LPCTSTR lpszText, LPCTSTR lpszTitle, POINT ptTopLeft);
    BOOL OnInitDialog() override;
    CDibButton& GetOkButton() { return m_btnOK; }

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    CDibButton m_btnOK;
    CString m_strText;
    CPoint m_ptTopLeft;
};
