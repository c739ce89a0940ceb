#pragma once
// Which downloaded files to delete: those of this run, or all of them.
#include "platform/afx/win/afxwin.h"

class CDeleteFilesDlg : public CDialog {
public:
    enum { IDD = 192, IDC_THIS_RUN = 1037, IDC_ALL = 1038 };
    enum { choiceNone = 0, choiceThisRun = 1, choiceAll = 2 };

    explicit CDeleteFilesDlg(CWnd* pParent);
    ~CDeleteFilesDlg() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_nChoice = choiceNone;
};
