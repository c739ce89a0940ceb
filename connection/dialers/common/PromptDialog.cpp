/*
 * Asks for a user name and password in a modal dialog whose template is built in memory. The
 * strings given to the constructor fill the fields, and each edit rechecks whether OK may be
 * pressed. OnOK copies the fields back into the two public strings, which the caller reads after
 * DoModal has returned IDOK.
 */
#include "connection/dialers/common/PromptDialog.h"

#include <cstring>

namespace {
// Numbers by which a dialog template names the predefined window classes.
constexpr WORD kButton = 0x0080;
constexpr WORD kEdit = 0x0081;
constexpr WORD kStatic = 0x0082;
} // namespace

CDialupPromptDlg::CDialupPromptDlg(LPCSTR user, LPCSTR password)
    : m_strUser(user), m_strPassword(password) {}

INT_PTR CDialupPromptDlg::DoModal() {
    pl::user::TemplateWriter& t = m_template;
    // Emptied first so that a second DoModal does not append to the old template. The 7 in the
    // header equals the number of Item calls below and has to change with them.
    t.data_.clear();
    t.Header(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER, 0, 7, 200, 84,
             "Dialup Connection", 8, "MS Sans Serif");
    // Labels and the frame share the id 0xFFFF because no code looks them up.
    t.Item(BS_GROUPBOX, 6, 4, 188, 52, 0xFFFF, kButton, "User Information:");
    t.Item(SS_LEFT, 14, 20, 50, 9, 0xFFFF, kStatic, "Username :");
    t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 18, 116, 13, IDC_PROMPT_USER, kEdit, "");
    t.Item(SS_LEFT, 14, 38, 50, 9, 0xFFFF, kStatic, "Password :");
    t.Item(ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP, 70, 36, 116, 13,
           IDC_PROMPT_PASSWORD, kEdit, "");
    t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 62, 56, 14, IDOK, kButton, "OK");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 104, 62, 56, 14, IDCANCEL, kButton, "Cancel");
    InitModalIndirect(t.Get(), CWnd::GetForegroundWindow());
    return CDialog::DoModal();
}

CString CDialupPromptDlg::Text(UINT id) const {
    HWND w = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    // The length leaves out the closing zero, hence n + 1 for the buffer. A control that does not
    // exist reads as empty.
    const int n = w ? ::GetWindowTextLength(w) : 0;
    CString text;
    if (w) {
        ::GetWindowText(w, text.GetBuffer(n + 1), n + 1);
        text.ReleaseBuffer();
    }
    return text;
}

BOOL CDialupPromptDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ::SetDlgItemText(m_hWnd, IDC_PROMPT_USER, m_strUser);
    ::SetDlgItemText(m_hWnd, IDC_PROMPT_PASSWORD, m_strPassword);
    // Sets the button for the starting text: a known user name without a password leaves OK
    // disabled until one is typed.
    CheckOk();
    return TRUE;
}

void CDialupPromptDlg::CheckOk() {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK),
                   !Text(IDC_PROMPT_USER).IsEmpty() && !Text(IDC_PROMPT_PASSWORD).IsEmpty());
}

BOOL CDialupPromptDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if ((id == IDC_PROMPT_USER || id == IDC_PROMPT_PASSWORD) && HIWORD(wParam) == EN_CHANGE) {
        CheckOk();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDialupPromptDlg::OnOK() {
    m_strUser = Text(IDC_PROMPT_USER);
    m_strPassword = Text(IDC_PROMPT_PASSWORD);
    // Checked again on the values just read; returning without EndDialog keeps the dialog open.
    // The members may then hold half an answer, so they count only after IDOK.
    if (m_strUser.IsEmpty() || m_strPassword.IsEmpty())
        return;
    EndDialog(IDOK);
}
