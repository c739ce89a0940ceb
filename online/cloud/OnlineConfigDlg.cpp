/*
 * Lets the user set the download folder and configure the Internet provider. The folder travels
 * through m_strFolder by dialog data exchange, and OnOK checks it before closing. OnConfigure
 * works apart from that: it calls the online manager directly, so cancelling the dialog afterwards
 * does not undo it.
 */
#include "online/cloud/OnlineConfigDlg.h"

#include "core/services/MessageBoxService.h"
#include "online/cloud/Cloud.h"
#include "online/cloud/OnlineMessages.h"
#include "platform/fs/fileapi.h"
#include "platform/fs/find.h"

BEGIN_MESSAGE_MAP(COnlineConfigDlg, CDialog)
ON_BN_CLICKED(COnlineConfigDlg::IDC_CONFIGURE, OnConfigure)
END_MESSAGE_MAP()

COnlineConfigDlg::COnlineConfigDlg(CWnd* pParent, CCloud* pCloud, CWnd* pHub)
    : CDialog(IDD, pParent), m_pCloud(pCloud), m_pHub(pHub) {
    OVRegisterOnlineMessages();
}

COnlineConfigDlg::~COnlineConfigDlg() {
    DestroyWindow();
}

void COnlineConfigDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FOLDER, m_strFolder);
    DDV_MaxChars(pDX, m_strFolder, 255);
}

BOOL COnlineConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWnd* configure = GetDlgItem(IDC_CONFIGURE))
        configure->EnableWindow(m_pCloud && m_pCloud->IsAvailable());
    return TRUE;
}

void COnlineConfigDlg::OnConfigure() {
    // Checked again at the click, since the button was enabled from the state at OnInitDialog and
    // that may have changed.
    if (!m_pCloud || !m_pCloud->IsAvailable()) {
        OVMessageBox("Online service is not available.", nullptr, MB_OK);
        return;
    }
    if (m_pCloud->IsDownloading()) {
        OVMessageBox("ISP cannot be changed while downloading is in progress.", nullptr, MB_OK);
        return;
    }
    m_pCloud->Configure();
    // Posted rather than sent, so this handler does not wait for the hub to process it.
    if (m_pHub && m_pHub->m_hWnd)
        m_pHub->PostMessage(g_nUpdateLastUpdateMsg, 0, 0);
}

void COnlineConfigDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // The checks work on a trimmed copy; m_strFolder keeps the text as typed, and that is what the
    // caller reads.
    CString folder = m_strFolder;
    folder.TrimRight();
    if (folder.IsEmpty()) {
        // Without a folder every download would land in the root of the
        // drive: No leaves the folder as it was.
        if (OVMessageBox("No download directory is specified.  Do you want to enter one?", nullptr,
                         MB_YESNO) != IDYES)
            EndDialog(IDCANCEL);
        return;
    }
    // One trailing backslash is dropped before the lookup: "C:\Cache\" is tested as "C:\Cache".
    if (folder[folder.GetLength() - 1] == '\\')
        folder = folder.Left(folder.GetLength() - 1);
    const DWORD a = ::GetFileAttributes(folder);
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) {
        CString text;
        text.Format("The \"%s\" directory does not exist or is not a directory.  Do you want to "
                    "enter another one?",
                    static_cast<LPCTSTR>(folder));
        if (OVMessageBox(text, nullptr, MB_YESNO) == IDYES)
            return;
    }
    // Answering No to the question about a missing directory also ends here, so IDOK does not
    // prove that the folder exists.
    EndDialog(IDOK);
}
