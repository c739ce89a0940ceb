/*
 * Runs the options dialog: it loads the settings from the profile into members, exchanges them
 * with the controls, checks edited fields and writes everything back on OK. Four text fields sit
 * in a table that pairs each control with its member, its kind of check and the last accepted
 * value. Leaving a field and pressing OK both go through RunCheck, and a refused value is replaced
 * by the accepted one. Two flags keep focus changes from starting a check while another is running
 * or the dialog is closing. The disc location is kept apart from the profile keys and goes through
 * the application services.
 */
#include "program/options/OptionsDlg.h"

#include "core/app/Notepad.h"
#include "core/app/OVAppServices.h"
#include "core/app/WithBackslash.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/FeatureWindowId.h"
#include "platform/fs/fileapi.h"
#include "platform/kernel/environment.h"
#include "platform/shell/shlobj.h"

namespace {

constexpr LPCTSTR kEdition = "Orvalen 2001";
constexpr UINT kInvalidPath = 124;
constexpr UINT kCreatePath = 125;
constexpr UINT kCannotCreate = 126;
constexpr UINT kFileNotFound = 127;
// Stored in the field table and used by RunCheck to choose the check; the pages check is its
// default branch.
enum { kFolderCheck, kFileCheck, kPagesCheck };

// "y" or "Y".
BOOL IsYes(const CString& s) {
    return s.CompareNoCase("y") == 0;
}

LPCTSTR YesNo(BOOL b) {
    return b ? "y" : "n";
}

// On success the call returns the length without the terminator; when the buffer is too small it
// returns the size needed. With 261 bytes, a value of 260 characters fits, while one of 261
// returns 262 and is treated like a variable that is not set.
CString Variable(LPCTSTR name) {
    char buf[MAX_PATH + 1];
    const DWORD n = GetEnvironmentVariable(name, buf, sizeof buf);
    return n > 0 && n < sizeof buf ? CString(buf) : CString();
}

// A drive root as the list shows it ("E:\" is "E:"); anything else as it is.
CString AsListEntry(const CString& location) {
    // Only a bare root is shortened: "e:\" becomes "E:" and so matches the entries built in
    // OnInitDialog, while "E:\DISC" is left alone.
    if (location.GetLength() == 3 && location[1] == ':' && location[2] == '\\') {
        CString drive = location.Left(2);
        drive.MakeUpper();
        return drive;
    }
    return location;
}

// A full Windows path: a drive and its root ("C:\...") or a share ("\\host\...").
BOOL IsFullPath(const CString& s) {
    // The length is tested first, so the indexes below stay inside the string. "C:\" passes;
    // "C:temp", "temp" and "\\\" do not.
    const int n = s.GetLength();
    if (n >= 3 && s[1] == ':' && s[2] == '\\')
        return (s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z');
    return n >= 3 && s[0] == '\\' && s[1] == '\\' && s[2] != '\\';
}

BOOL HasInvalidCharacters(const CString& s) {
    const int firstColon = s.Find(':');
    for (int i = 0; i < s.GetLength(); ++i) {
        // Without the unsigned cast, accented letters could be negative where char is signed and
        // would be refused as control characters.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < ' ' || CString("/*?\"<>|").Find(static_cast<char>(c)) >= 0)
            return TRUE;
        // One colon is allowed for the drive, so "C:\a:b" fails at its second colon. IsFullPath
        // checks where the drive's colon stands.
        if (c == ':' && i != firstColon)
            return TRUE;
    }
    return FALSE;
}

CString LoadText(UINT nID) {
    CString s;
    s.LoadString(nID);
    return s;
}

BOOL FolderExists(const CString& folder) {
    const DWORD a = GetFileAttributes(folder);
    // The failure value has all bits set, so testing the directory bit alone would take a missing
    // path for a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

BEGIN_MESSAGE_MAP(COptionsDlg, CDialog)
ON_EN_KILLFOCUS(IDC_STICKY_FOLDER, OnKillFocusStickyFolder)
ON_EN_KILLFOCUS(IDC_TEMP_FOLDER, OnKillFocusTempFolder)
ON_EN_KILLFOCUS(IDC_WORD_PROCESSOR, OnKillFocusWordProcessor)
ON_EN_KILLFOCUS(IDC_MAX_PAGES, OnKillFocusMaxPages)
ON_BN_CLICKED(IDC_BROWSE_STICKY, OnBrowseSticky)
ON_BN_CLICKED(IDC_BROWSE_TEMP, OnBrowseTemp)
ON_BN_CLICKED(IDC_BROWSE_WORD_PROCESSOR, OnBrowseWordProcessor)
ON_BN_CLICKED(IDC_LIMIT_PRINT_LENGTH, OnLimitPrintLength)
END_MESSAGE_MAP()

COptionsDlg::COptionsDlg(CWnd* pParent)
    : CDialog(IDD, pParent),
      m_fields{{IDC_STICKY_FOLDER, &COptionsDlg::m_strStickyFolder, kFolderCheck, {}},
               {IDC_TEMP_FOLDER, &COptionsDlg::m_strTempFolder, kFolderCheck, {}},
               {IDC_WORD_PROCESSOR, &COptionsDlg::m_strWordProcessor, kFileCheck, {}},
               {IDC_MAX_PAGES, &COptionsDlg::m_strMaxPages, kPagesCheck, {}}} {}

// Display text for having no fixed location. OnInitDialog shows it when the location is empty, and
// WriteProfile compares against the same string to recognise it.
const CString& COptionsDlg::AnyDrive() {
    static const CString any("Any CD-ROM drive");
    return any;
}

void COptionsDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DVD_VIDEO, m_btnDvdVideo);
    DDX_Control(pDX, IDC_DISC1_LABEL, m_lblDisc1);
    DDX_Control(pDX, IDC_DISC2_LABEL, m_lblDisc2);
    DDX_Control(pDX, IDC_MAX_PAGES_LABEL, m_lblMaxPages);
    DDX_Control(pDX, IDC_BROWSE_WORD_PROCESSOR, m_btnBrowseWordProcessor);
    DDX_Control(pDX, IDC_WORD_PROCESSOR, m_editWordProcessor);
    DDX_Control(pDX, IDC_MAX_PAGES, m_editMaxPages);
    DDX_Control(pDX, IDC_DISC1, m_cbDisc1);
    DDX_Control(pDX, IDC_DISC2, m_cbDisc2);
    DDX_Text(pDX, IDC_STICKY_FOLDER, m_strStickyFolder);
    DDX_Text(pDX, IDC_TEMP_FOLDER, m_strTempFolder);
    DDX_Text(pDX, IDC_WORD_PROCESSOR, m_strWordProcessor);
    DDX_Text(pDX, IDC_MAX_PAGES, m_strMaxPages);
    DDX_Check(pDX, IDC_GRAPHICS_PRINTING, m_bGraphicsPrinting);
    DDX_Check(pDX, IDC_LIMIT_PRINT_LENGTH, m_bLimitPrintLength);
    DDX_Check(pDX, IDC_VIDEO, m_bVideo);
    DDX_Check(pDX, IDC_SOUND_CLIPS, m_bSoundClips);
    DDX_Check(pDX, IDC_AUTO_AUDIO, m_bAutoAudio);
    DDX_CBStringExact(pDX, IDC_DISC1, m_strDisc1Drive);
    DDX_Text(pDX, IDC_DISC1_LABEL, m_strDisc1Label);
    DDX_Radio(pDX, IDC_DVD_VIDEO, m_nPlaybackMethod);
}

BOOL COptionsDlg::OnInitDialog() {
    // The label keeps the template's caption (the value is exchanged with it).
    GetDlgItemText(IDC_DISC1_LABEL, m_strDisc1Label);
    // The base class runs the first data exchange, which attaches the control members. The combo
    // boxes and edit fields can't be used through them before this.
    CDialog::OnInitDialog();

    m_cbDisc1.AddString(AnyDrive());
    for (char d = 'D'; d <= 'Z'; ++d) {
        const char name[3] = {d, ':', 0};
        m_cbDisc1.AddString(name);
    }
    COVAppServices* services = OVGetAppServices();
    // The disc location is the locator's own setting, so what is chosen here
    // is what the next search for disc 1 uses.
    const CString location = services ? AsListEntry(services->GetDiscLocation()) : CString();
    m_strDisc1Drive = location.IsEmpty() ? AnyDrive() : location;
    // A folder or share set elsewhere stays choosable as it is.
    if (m_cbDisc1.FindStringExact(-1, m_strDisc1Drive) == CB_ERR)
        m_cbDisc1.AddString(m_strDisc1Drive);
    m_cbDisc1.SelectString(-1, m_strDisc1Drive);

    // This shortens the dialog, so it has to come before CenterWindow.
    HidePlaybackGroup();
    m_cbDisc2.EnableWindow(FALSE);

    if (CWnd* video = GetDlgItem(IDC_VIDEO)) {
        video->SetWindowText("Enable Video");
        CRect r;
        video->GetWindowRect(&r);
        ScreenToClient(&r);
        // Only the left edge moves, so the check box becomes 52 pixels narrower and keeps its
        // right edge.
        r.left += 52;
        video->MoveWindow(&r);
    }

    ReadProfile(services);
    EnableMaxPages(m_bLimitPrintLength);
    // Values as loaded count as accepted, so a field the user never edits is not checked on
    // leaving it or on OK. This must follow ReadProfile, which fills the members.
    for (Field& f : m_fields)
        f.strAccepted = this->*f.pValue;
    UpdateData(FALSE);
    // Over the frame (or the desktop at start-up), not at the owner's corner.
    CenterWindow();
    return TRUE;
}

// Hides the playback controls and closes the gap by the group's height. With a height of 60, OK
// and Cancel move up 60 pixels and the dialog becomes 60 shorter. Call it once only: the hidden
// group still has its height, so a second call would shift everything again.
void COptionsDlg::HidePlaybackGroup() {
    CWnd* group = GetDlgItem(IDC_PLAYBACK_GROUP);
    if (!group)
        return;
    CRect g;
    group->GetWindowRect(&g);
    const int dy = g.Height();
    for (UINT id : {IDC_PLAYBACK_GROUP, IDC_DVD_VIDEO, IDC_QUICKTIME})
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(SW_HIDE);
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)})
        if (CWnd* w = GetDlgItem(id)) {
            CRect r;
            w->GetWindowRect(&r);
            // GetWindowRect gives screen coordinates, but MoveWindow places a child in its
            // parent's client coordinates.
            ScreenToClient(&r);
            r.OffsetRect(0, -dy);
            w->MoveWindow(&r);
        }
    CRect me;
    GetWindowRect(&me);
    SetWindowPos(nullptr, 0, 0, me.Width(), me.Height() - dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Without services the members keep the values they had. Each folder has fallbacks for a setting
// that reads empty; the temporary folder tries VMPATH, then TEMP, then the program folder.
void COptionsDlg::ReadProfile(COVAppServices* pServices) {
    if (!pServices)
        return;
    CString s;
    pServices->GetProfileString(&m_strStickyFolder, kEdition, "SNL", "");
    if (m_strStickyFolder.IsEmpty())
        m_strStickyFolder = pServices->GetProgramFolder();
    m_strStickyFolder = WithBackslash(m_strStickyFolder);

    pServices->GetProfileString(&m_strTempFolder, kEdition, "TFL", "");
    if (m_strTempFolder.IsEmpty())
        m_strTempFolder = Variable("VMPATH");
    if (m_strTempFolder.IsEmpty())
        m_strTempFolder = Variable("TEMP");
    if (m_strTempFolder.IsEmpty())
        m_strTempFolder = pServices->GetProgramFolder();
    m_strTempFolder = WithBackslash(m_strTempFolder);

    pServices->GetProfileString(&m_strWordProcessor, kEdition, "WPL", "");
    if (m_strWordProcessor.IsEmpty())
        m_strWordProcessor = OVFindNotepad();

    pServices->GetProfileString(&s, kEdition, "DGP", "n");
    // DGP, DVA and DSC store the switched-off state, so "y" clears the check box and a missing key
    // leaves it ticked. LPL and PAA are stored directly. WriteProfile has to invert the same three
    // keys.
    m_bGraphicsPrinting = !IsYes(s);
    pServices->GetProfileString(&s, kEdition, "LPL", "n");
    m_bLimitPrintLength = IsYes(s);
    pServices->GetProfileString(&m_strMaxPages, kEdition, "MP", "0");
    pServices->GetProfileString(&s, kEdition, "DVA", "n");
    m_bVideo = !IsYes(s);
    pServices->GetProfileString(&s, kEdition, "DSC", "n");
    m_bSoundClips = !IsYes(s);
    pServices->GetProfileString(&s, kEdition, "PAA", "y");
    m_bAutoAudio = IsYes(s);
}

BOOL COptionsDlg::WriteProfile(COVAppServices* pServices) {
    if (!pServices)
        return FALSE;
    BOOL ok = pServices->SetDiscLocation(m_strDisc1Drive == AnyDrive() ? "" : m_strDisc1Drive);
    // A failed write is remembered but does not stop the remaining keys from being written.
    auto put = [&](LPCTSTR key, LPCTSTR value) {
        if (!pServices->WriteProfileString(kEdition, key, value))
            ok = FALSE;
    };
    put("SNL", m_strStickyFolder);
    put("TFL", m_strTempFolder);
    put("WPL", m_strWordProcessor);
    put("DGP", YesNo(!m_bGraphicsPrinting));
    put("LPL", YesNo(m_bLimitPrintLength));
    put("MP", m_strMaxPages);
    put("DVA", YesNo(!m_bVideo));
    put("DSC", YesNo(!m_bSoundClips));
    put("PAA", YesNo(m_bAutoAudio));
    return ok;
}

void COptionsDlg::EnableMaxPages(BOOL bEnable) {
    if (m_editMaxPages.m_hWnd)
        m_editMaxPages.EnableWindow(bEnable);
    if (m_lblMaxPages.m_hWnd)
        m_lblMaxPages.EnableWindow(bEnable);
}

// Changes the caller's string only on success, and then to the form with the closing backslash:
// "C:\Notes" comes back as "C:\Notes\".
BOOL COptionsDlg::CheckFolder(CString& strFolder) {
    if (strFolder.IsEmpty()) {
        AfxMessageBox("Path cannot be empty.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CString folder = WithBackslash(strFolder);
    if (HasInvalidCharacters(folder)) {
        AfxMessageBox(LoadText(kInvalidPath), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // A relative folder would land wherever the program happens to run.
    if (!IsFullPath(folder)) {
        AfxMessageBox("The path must begin with a drive letter, such as C:\\.",
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!FolderExists(folder)) {
        if (AfxMessageBox(LoadText(kCreatePath), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return FALSE;
        // CreateDirectory makes just the last level, so "C:\a\b\" fails while "C:\a" does not
        // exist.
        if (!CreateDirectory(folder, nullptr)) {
            AfxMessageBox(LoadText(kCannotCreate), MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    strFolder = folder;
    return TRUE;
}

BOOL COptionsDlg::CheckWordProcessor(const CString& strFile) {
    // The setting names a program; it is only looked at here, never started.
    const DWORD a = strFile.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributes(strFile);
    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) {
        AfxMessageBox(LoadText(kFileNotFound), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

// Accepts one to five digits and caps the number: "70000" becomes "65535", while "100000", "12a"
// and an empty field are refused. The length limit also keeps the number within the range of atol.
// It shows no message, so a refused value is simply put back by the caller.
BOOL COptionsDlg::CheckMaxPages(CString& strPages) {
    const int n = strPages.GetLength();
    if (n < 1 || n > 5)
        return FALSE;
    for (int i = 0; i < n; ++i)
        if (strPages[i] < '0' || strPages[i] > '9')
            return FALSE;
    if (atol(strPages) > 65535)
        strPages = "65535";
    return TRUE;
}

COptionsDlg::Field* COptionsDlg::FindField(UINT nID) {
    for (Field& f : m_fields)
        if (f.nID == nID)
            return &f;
    return nullptr;
}

BOOL COptionsDlg::RunCheck(Field& f, CString& strValue) {
    // A check may open a message box, which takes the focus from the field and runs its own
    // message loop. The flag stops the resulting kill-focus message from starting a second check.
    m_bChecking = TRUE;
    BOOL ok = FALSE;
    switch (f.nCheck) {
    case kFolderCheck:
        ok = CheckFolder(strValue);
        break;
    case kFileCheck:
        ok = CheckWordProcessor(strValue);
        break;
    default:
        ok = CheckMaxPages(strValue);
        break;
    }
    m_bChecking = FALSE;
    if (ok)
        f.strAccepted = strValue;
    return ok;
}

void COptionsDlg::CheckOnKillFocus(UINT nID) {
    Field* f = FindField(nID);
    if (!f || m_bChecking || m_bEnding)
        return;
    // A reference to the member itself, so it holds the typed text once UpdateData has run.
    CString& value = this->*f->pValue;
    UpdateData(TRUE);
    // Passing through a field without changing it asks nothing; a refused
    // value gives way to the one before it.
    if (value != f->strAccepted && !RunCheck(*f, value))
        value = f->strAccepted;
    // Shows the outcome, whether restored or tidied up by the check. With "C:\TEMP\" accepted,
    // typing "temp" brings a message and then "C:\TEMP\" again.
    UpdateData(FALSE);
}

// The id must be one from the field table, as the result of FindField is used directly.
void COptionsDlg::BrowseFolder(UINT nID, LPCTSTR pszTitle) {
    // Fetches what is typed in the other controls first; otherwise the UpdateData(FALSE) at the
    // end would overwrite it with old values.
    UpdateData(TRUE);
    char name[MAX_PATH] = "";
    BROWSEINFO bi{};
    // The dialog owns the browser, so it stays disabled beneath it, also when
    // it was opened before the frame exists.
    bi.hwndOwner = m_hWnd;
    bi.pszDisplayName = name;
    bi.lpszTitle = pszTitle;
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST chosen = SHBrowseForFolder(&bi);
    if (!chosen)
        return;
    char path[MAX_PATH] = "";
    const BOOL got = SHGetPathFromIDList(chosen, path);
    // The caller owns the returned item list and has to free it, whether or not it converted to a
    // path.
    ILFree(chosen);
    if (!got || !*path)
        return;
    Field* f = FindField(nID);
    this->*f->pValue = WithBackslash(path);
    // The folder was picked from existing ones, so it is recorded as accepted and leaving the
    // field does not check it again.
    f->strAccepted = this->*f->pValue;
    UpdateData(FALSE);
}

void COptionsDlg::OnBrowseSticky() {
    BrowseFolder(IDC_STICKY_FOLDER, "Choose a Sticky Note directory.");
}

void COptionsDlg::OnBrowseTemp() {
    BrowseFolder(IDC_TEMP_FOLDER, "Choose a Temporary Files directory.");
}

void COptionsDlg::OnBrowseWordProcessor() {
    UpdateData(TRUE);
    CFileDialog dlg(TRUE, nullptr, m_strWordProcessor,
                    OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                    "Executable Files (*.exe)|*.exe||", this);
    if (dlg.DoModal() != IDOK)
        return;
    m_strWordProcessor = dlg.GetPathName();
    // The file dialog already insists on an existing file, so the choice counts as accepted
    // without RunCheck.
    FindField(IDC_WORD_PROCESSOR)->strAccepted = m_strWordProcessor;
    UpdateData(FALSE);
}

void COptionsDlg::OnLimitPrintLength() {
    // Brings the new state of the check box into the member that the next line reads.
    UpdateData(TRUE);
    EnableMaxPages(m_bLimitPrintLength);
}

void COptionsDlg::OnOK() {
    if (m_bChecking)
        return;
    UpdateData(TRUE);
    // Enter in a field presses OK with the focus still in it: what was typed
    // there has not been checked yet.
    for (Field& f : m_fields) {
        CString& value = this->*f.pValue;
        if (value == f.strAccepted)
            continue;
        // Stops at the first refused field, restores its value and puts the focus there. Nothing
        // has been written to the profile at this point.
        if (!RunCheck(f, value)) {
            value = f.strAccepted;
            UpdateData(FALSE);
            GotoDlgCtrl(GetDlgItem(static_cast<int>(f.nID)));
            return;
        }
    }
    UpdateData(FALSE);
    // On failure the dialog stays open with its values, so the user can try again or cancel. The
    // notice to the owner is posted only after a successful save.
    if (!WriteProfile(OVGetAppServices())) {
        AfxMessageBox("The options could not be saved.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The frame that owns the dialog tells the current feature window.
    if (CWnd* top = GetTopLevelOwner(); top && top->m_hWnd != m_hWnd)
        top->PostMessage(WM_OV_OPTIONS_CHANGED, 0, 0);
    // Closing the dialog can take the focus from a field. With the flag set first,
    // CheckOnKillFocus returns at once and no message box appears during closing.
    m_bEnding = TRUE;
    CDialog::OnOK();
}

void COptionsDlg::OnCancel() {
    m_bEnding = TRUE;
    CDialog::OnCancel();
}
