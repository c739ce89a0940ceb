/*
 * Provides the browser settings dialog that provider dialogs extend. DoModal builds the template
 * and lets the derived class add its controls, OnInitDialog loads the stored values, and OnCommand
 * reacts to the buttons and the default-browser box. OnOK checks the input, writes the shared
 * settings and then calls the derived class to save its own. Values live in the controls while the
 * dialog is open and are read by id, under the provider name taken from the connection type.
 */
#include "connection/dialers/common/SettingsDialog.h"

#include "connection/settings/netvcmn.h"
#include "platform/afx/win/afx_filedialog.h"
#include "platform/user/commdlg.h"

namespace {
constexpr WORD kButton = 0x0080;
constexpr WORD kEdit = 0x0081;
constexpr WORD kStatic = 0x0082;
constexpr short kWidth = 260;
constexpr short kBrowserTop = 6;
constexpr short kBrowserHeight = 86;
} // namespace

// The type's name becomes the key for reading and writing settings. The ids of the default box and
// the parameters field come from the derived dialog, whose own controls must not reuse them.
CBrowserSettingsDialog::CBrowserSettingsDialog(LPCSTR caption, const DIALER_TYPE_ENTRY& type,
                                               LPCSTR defaultBox, UINT defaultBoxId, UINT paramsId)
    : m_strCaption(caption), m_type(type), m_strIsp(type.szName), m_strDefaultBox(defaultBox),
      m_nDefaultBoxId(defaultBoxId), m_nParamsId(paramsId) {}

INT_PTR CBrowserSettingsDialog::DoModal() {
    pl::user::TemplateWriter& t = m_template;
    t.data_.clear();
    // The browser group ends at 6 + 86 = 92, so extra items start at 98. With an extra height of
    // 62 the buttons stand at 160 and the dialog is 180 high.
    const short extraTop = kBrowserTop + kBrowserHeight + 6;
    const short buttonsTop = static_cast<short>(extraTop + m_nExtraHeight);
    t.Header(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, kWidth,
             static_cast<short>(buttonsTop + 20), static_cast<LPCSTR>(m_strCaption), 8,
             "MS Sans Serif");
    // The template is an array of 16-bit words: style and extended style take two each, so the
    // count is word 4. It is filled in at the end because the derived class adds a number of items
    // not known yet.
    const size_t countAt = t.data_.empty() ? 0 : 4; // the item count follows style and ex-style
    m_nItems = 0;
    Item(BS_GROUPBOX, 6, kBrowserTop, kWidth - 12, kBrowserHeight, 0xFFFF, kButton, "Browser:");
    Item(SS_LEFT, 14, kBrowserTop + 14, 40, 9, 0xFFFF, kStatic, "Program:");
    Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 58, kBrowserTop + 12, 160, 13, IDC_DLR_PROGRAM,
         kEdit, "");
    Item(BS_PUSHBUTTON | WS_TABSTOP, 222, kBrowserTop + 12, 24, 13, IDC_DLR_PROGRAM_BROWSE, kButton,
         "...");
    Item(SS_LEFT, 14, kBrowserTop + 32, 40, 9, 0xFFFF, kStatic, "Parameters:");
    Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 58, kBrowserTop + 30, 188, 13, m_nParamsId, kEdit,
         "");
    Item(BS_AUTOCHECKBOX | WS_TABSTOP, 14, kBrowserTop + 50, 200, 11, IDC_DLR_ONE_WINDOW, kButton,
         "Use one browser window at a time");
    Item(BS_AUTOCHECKBOX | WS_TABSTOP, 14, kBrowserTop + 66, 200, 11, m_nDefaultBoxId, kButton,
         m_strDefaultBox);
    // Called before the buttons are added, so the derived controls come between the browser fields
    // and the buttons in tab order.
    AddItems(extraTop);
    Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 6, buttonsTop, 60, 14, IDOK, kButton, "&Save");
    Item(BS_PUSHBUTTON | WS_TABSTOP, 72, buttonsTop, 60, 14, IDCANCEL, kButton, "Cancel");
    Item(BS_PUSHBUTTON | WS_TABSTOP, kWidth - 72, buttonsTop, 66, 14, IDC_DLR_AUTOCONFIGURE,
         kButton, "AutoConfigure");
    // Must follow the last Item call, or the system would create fewer controls than the template
    // holds.
    t.data_[countAt] = static_cast<WORD>(m_nItems);
    InitModalIndirect(t.Get(), CWnd::GetForegroundWindow());
    return CDialog::DoModal();
}

// Controls have to be added through this method, in derived classes too, because it keeps the
// count that DoModal writes into the template.
void CBrowserSettingsDialog::Item(DWORD style, short x, short y, short cx, short cy, UINT id,
                                  WORD cls, LPCSTR text) {
    m_template.Item(style, x, y, cx, cy, static_cast<WORD>(id), cls, text ? text : "");
    ++m_nItems;
}

// The controls by handle: no window objects are made for them.
CString CBrowserSettingsDialog::Text(UINT id) const {
    HWND w = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    if (!w)
        return CString();
    const int n = ::GetWindowTextLength(w);
    CString text;
    ::GetWindowText(w, text.GetBuffer(n + 1), n + 1);
    text.ReleaseBuffer();
    return text;
}

void CBrowserSettingsDialog::SetText(UINT id, LPCSTR text) {
    if (HWND w = ::GetDlgItem(m_hWnd, static_cast<int>(id)))
        ::SetWindowText(w, text);
}

// Reads the control itself, so it gives the state on screen and not the stored one.
BOOL CBrowserSettingsDialog::Checked(UINT id) const {
    return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED;
}

void CBrowserSettingsDialog::Enable(UINT id, BOOL enable) {
    if (HWND w = ::GetDlgItem(m_hWnd, static_cast<int>(id)))
        ::EnableWindow(w, enable);
}

CString CBrowserSettingsDialog::Program() const {
    return Text(IDC_DLR_PROGRAM);
}

CString CBrowserSettingsDialog::Parameters() const {
    return Text(m_nParamsId);
}

BOOL CBrowserSettingsDialog::UsesDefaultBrowser() const {
    return Checked(m_nDefaultBoxId);
}

BOOL CBrowserSettingsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetText(IDC_DLR_PROGRAM, dlrGetBrowser(m_strIsp));
    SetText(m_nParamsId, dlrGetBrowserParams(m_strIsp));
    CheckDlgButton(IDC_DLR_ONE_WINDOW, dlrGetBrowserInstanceFlag(m_strIsp) == 1);
    // At a first configuration the box is ticked whatever the settings say.
    const BOOL useDefault = m_bFirst || dlrGetUseDefaultBrowser(m_strIsp);
    CheckDlgButton(static_cast<int>(m_nDefaultBoxId), useDefault ? BST_CHECKED : BST_UNCHECKED);
    // The derived class comes after the shared fields are loaded, so it can still change them. The
    // enabling comes last because it depends on the final state of the box.
    InitItems();
    EnableBrowserFields();
    return TRUE;
}

// Disabled fields keep their text, so unticking the box brings back the earlier program and
// parameters.
void CBrowserSettingsDialog::EnableBrowserFields() {
    const BOOL own = !UsesDefaultBrowser();
    Enable(IDC_DLR_PROGRAM, own);
    Enable(IDC_DLR_PROGRAM_BROWSE, own);
    Enable(m_nParamsId, own);
    Enable(IDC_DLR_ONE_WINDOW, own);
}

void CBrowserSettingsDialog::Message(LPCSTR text) {
    MessageBox(text, m_strCaption, MB_OK);
}

BOOL CBrowserSettingsDialog::AutoConfigure() {
    // The desktop's own browser is the one the reader chose; no disk is searched.
    CheckDlgButton(static_cast<int>(m_nDefaultBoxId), BST_CHECKED);
    EnableBrowserFields();
    return TRUE;
}

BOOL CBrowserSettingsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // The derived dialog sees each command first; returning TRUE there keeps the shared handling
    // below from running.
    if (CommandItem(id, code))
        return TRUE;
    if (id == m_nDefaultBoxId && code == BN_CLICKED) {
        EnableBrowserFields();
        return TRUE;
    }
    if (id == IDC_DLR_PROGRAM_BROWSE && code == BN_CLICKED) {
        CFileDialog dialog(TRUE, nullptr, nullptr,
                           OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                           "Executable files (*.exe;*.com)|*.exe; *.com|Batch files "
                           "(*.bat)|*.bat|All Files (*.*)|*.* ||",
                           this);
        // Cancelling the file dialog leaves the program field as it was.
        if (dialog.DoModal() == IDOK)
            SetText(IDC_DLR_PROGRAM, dialog.GetPathName());
        return TRUE;
    }
    if (id == IDC_DLR_AUTOCONFIGURE && code == BN_CLICKED) {
        // The result is not used here; an override shows its own message when it fails.
        AutoConfigure();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The checks come before the first write, so a refused save leaves the stored settings as they
// were and the dialog open.
void CBrowserSettingsDialog::OnOK() {
    const CString program = Program();
    // While the default box is ticked the program may be empty or missing, unless the derived
    // dialog always needs one.
    if (!UsesDefaultBrowser() || ProgramAlwaysNeeded()) {
        if (program.IsEmpty()) {
            Message(DLR_TEXT_NO_BROWSER);
            return;
        }
        if (!dlrFileExist(program)) {
            Message(DLR_TEXT_BAD_BROWSER);
            return;
        }
    }
    // Last chance for the derived class to refuse; it has to tell the reader why itself, since
    // nothing is shown here.
    if (!CheckItems())
        return;
    // The program and parameters are stored even when the default box is ticked, so they are there
    // again once it is unticked.
    dlrSetBrowser(m_strIsp, program);
    dlrSetBrowserParams(m_strIsp, Parameters());
    // The module names come from the table row and not from a control, so saving also ties the
    // provider to its plug-in.
    dlrSetSupportDll(m_strIsp, m_type.szSupportDll);
    dlrSetDialerDll(m_strIsp, m_type.szDialerDll);
    dlrSetUseDefaultBrowser(m_strIsp, UsesDefaultBrowser());
    dlrSetBrowserInstanceFlag(m_strIsp, Checked(IDC_DLR_ONE_WINDOW) ? 1 : 0);
    // Runs before EndDialog, while the derived class can still read its controls.
    SaveItems();
    EndDialog(IDOK);
}
