/*
 * Asks which downloaded files to delete; OnOK turns the radio pair into m_nChoice, which keeps
 * choiceNone when OnOK never ran.
 */
#include "online/cloud/DeleteFilesDlg.h"

CDeleteFilesDlg::CDeleteFilesDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CDeleteFilesDlg::~CDeleteFilesDlg() {
    DestroyWindow();
}

BOOL CDeleteFilesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CheckRadioButton(IDC_THIS_RUN, IDC_ALL, IDC_THIS_RUN);
    return TRUE;
}

void CDeleteFilesDlg::OnOK() {
    m_nChoice = IsDlgButtonChecked(IDC_THIS_RUN) ? choiceThisRun : choiceAll;
    EndDialog(IDOK);
}
