#pragma once
// The wizard selection dialog (template 255): five picture buttons, each
// beside a title and a line of description, a title picture and Cancel.
// Picking a wizard asks the main window to start it and closes the dialog.
#include "platform/afx/win/afxwin.h"
#include "ui/controls/DibButton.h"

class CWizSel : public CDialog {
public:
    enum { IDD = 255 };
    enum : UINT {
        idCancel = 1044,
        idReport = 1048,
        idTimeline = 1049,
        idChart = 1050,
        idWebPage = 1052,
        idQuiz = 1071
    };
    explicit CWizSel(CWnd* pParent);
    ~CWizSel() override;

    CDibButton* GetWizardButton(int n) const { return m_pButtons[n]; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnWizard(UINT nId);
    void OnCancelButton();
    BOOL CreateWizardButtons();
    DECLARE_MESSAGE_MAP()

    CDibButton* m_pButtons[5] = {};
    CRect m_rcClient;
    BOOL m_bStartSound = TRUE;
    BOOL m_bFontsMade = FALSE;
    CFont m_fontTitle;
    CFont m_fontText;
};
