#pragma once
// "Dialup Connection": the user name and password to dial with, asked when
// none are stored. OK is enabled only while both hold text.
#include "platform/afx/win/afx_dialog.h"
#include "platform/user/template_writer.h"

enum : UINT {
    IDC_PROMPT_USER = 1002,
    IDC_PROMPT_PASSWORD = 1004,
};

class CDialupPromptDlg : public CDialog {
public:
    CDialupPromptDlg(LPCSTR user, LPCSTR password);
    INT_PTR DoModal() override;

    CString m_strUser;
    CString m_strPassword;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    CString Text(UINT id) const;
    void CheckOk();
    pl::user::TemplateWriter m_template;
};
