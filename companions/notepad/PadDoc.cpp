/*
 * Loads, saves and names the one text file, while its text and modified flag live in the view's
 * edit control. The New and Open commands pass through SaveModified before they replace the text;
 * OnNewDocument and OnOpenDocument themselves do not ask. Saving runs from DoSave to
 * OnSaveDocument, and a successful new, open or save ends in SetPathName, which sets the title and
 * reports a non-empty path. Without a view the text counts as empty and unmodified.
 */
#include "companions/notepad/PadDoc.h"

#include "companions/notepad/MainFrm.h"
#include "platform/afx/afx_file.h"
#include "platform/afx/win/afx_filedialog.h"
#include "platform/fs/fileapi.h"

#include <string>

const char kPadTitle[] = "Orvalen Notepad";
const char CPadDocManager::kFilter[] = "All Files (*.*)|*.*||";

namespace {
constexpr char kUntitled[] = "Untitled";
constexpr char kAskToSave[] = "Save changes to %1?";
constexpr char kFailedToOpen[] = "Failed to open document.";
constexpr char kNotText[] = "%1 holds characters that are not text; it cannot be edited here.";
constexpr char kFailedToSave[] = "Failed to save document.";
constexpr char kAccessDenied[] = "Access to %1 was denied.";

CString Format1(LPCTSTR pattern, const CString& arg) {
    CString text(pattern);
    text.Replace("%1", arg);
    return text;
}
} // namespace

int CPadDocManager::Ask(LPCTSTR lpszText, UINT nType) {
    return AfxMessageBox(lpszText, nType);
}

// fileName goes in as the suggested name and comes out as the chosen path; on cancel it keeps its
// value.
BOOL CPadDocManager::PromptFileName(CString& fileName, BOOL bOpenFileDialog) {
    const DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT |
                        (bOpenFileDialog ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST : 0);
    CFileDialog dialog(bOpenFileDialog, nullptr, fileName.IsEmpty() ? nullptr : LPCTSTR(fileName),
                       flags, kFilter, AfxGetMainWnd());
    dialog.m_ofn.lpstrTitle = bOpenFileDialog ? "Open" : "Save As";
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fileName = dialog.GetPathName();
    return TRUE;
}

void CPadDoc::SetView(CPadView* pView, CMainFrame* pFrame) {
    m_pView = pView;
    m_pFrame = pFrame;
}

CString CPadDoc::GetTitle() const {
    if (m_strPathName.IsEmpty())
        return kUntitled;
    // "C:\docs\a.txt" gives "a.txt"; a path without a backslash is its own title.
    const int slash = m_strPathName.ReverseFind('\\');
    return slash < 0 ? m_strPathName : m_strPathName.Mid(slash + 1);
}

void CPadDoc::UpdateFrameTitle() {
    if (m_pFrame && m_pFrame->GetSafeHwnd())
        m_pFrame->SetWindowText(GetTitle() + " - " + kPadTitle);
}

void CPadDoc::SetPathName(const CString& path) {
    m_strPathName = path;
    UpdateFrameTitle();
    // A new document has an empty path, which must not enter the recent-file list.
    if (!path.IsEmpty() && onFileUsed)
        onFileUsed(path);
}

BOOL CPadDoc::IsModified() const {
    return m_pView && m_pView->GetSafeHwnd() && m_pView->GetModify();
}

void CPadDoc::SetModifiedFlag(BOOL bModified) {
    if (m_pView && m_pView->GetSafeHwnd())
        m_pView->SetModify(bModified);
}

BOOL CPadDoc::OnNewDocument() {
    if (m_pView)
        m_pView->SetText("");
    SetModifiedFlag(FALSE);
    SetPathName("");
    return TRUE;
}

BOOL CPadDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    std::string bytes;
    try {
        CFile file;
        CFileException error;
        if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary,
                       &error)) {
            m_prompts.Ask(kFailedToOpen, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        bytes.resize(file.GetLength());
        // The second resize trims the buffer to the bytes really read, should the file give fewer
        // than its length promised.
        bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
        file.Close();
    } catch (CException* e) {
        e->Delete();
        m_prompts.Ask(kFailedToOpen, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The edit control holds text up to its first NUL: such a file would be
    // cut short when saved again.
    if (bytes.find('\0') != std::string::npos) {
        m_prompts.Ask(Format1(kNotText, lpszPathName), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The view, the flag and the path are touched only from here on, after the whole file is read
    // and checked, so a failed open leaves the current document in place.
    if (m_pView)
        m_pView->SetText(bytes);
    SetModifiedFlag(FALSE);
    SetPathName(lpszPathName);
    return TRUE;
}

BOOL CPadDoc::OnSaveDocument(LPCTSTR lpszPathName) {
    const CString path(lpszPathName);
    const DWORD attributes = GetFileAttributes(path);
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a file that does not
    // exist yet would look read-only.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        m_prompts.Ask(Format1(kAccessDenied, path), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const std::string text = m_pView ? m_pView->GetText() : std::string();
    // Written beside the file and renamed over it, so a failed save leaves
    // the file as it was.
    const int slash = path.ReverseFind('\\');
    // A slash within the first three characters stays: "C:\a.txt" gives "C:\", since "C:" alone
    // would mean the drive's current folder. "C:\docs\a.txt" gives "C:\docs". Using the target's
    // own folder keeps the rename on one volume.
    const CString folder = slash < 0 ? CString(".") : path.Left(slash < 3 ? slash + 1 : slash);
    char temp[MAX_PATH] = "";
    BOOL saved = FALSE;
    // With 0 as its number the call creates the file as well as naming it, so any failure after
    // this must delete it.
    if (GetTempFileName(folder, "pad", 0, temp)) {
        try {
            CFile file(temp, CFile::modeWrite | CFile::modeCreate | CFile::typeBinary);
            file.Write(text.data(), static_cast<UINT>(text.size()));
            // The file must be closed before the rename, and closing can itself throw; saved is
            // then still FALSE.
            file.Close();
            saved = MoveFileEx(temp, path, MOVEFILE_REPLACE_EXISTING);
        } catch (CException* e) {
            e->Delete();
        }
        if (!saved)
            DeleteFile(temp);
    }
    if (!saved) {
        m_prompts.Ask(kFailedToSave, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CPadDoc::DoSave(LPCTSTR lpszPathName) {
    CString name = lpszPathName ? CString(lpszPathName) : CString();
    // No name means the user must choose one, starting from the current path or "Untitled".
    // Cancelling returns FALSE, as a failed save does.
    if (name.IsEmpty()) {
        name = m_strPathName.IsEmpty() ? CString(kUntitled) : m_strPathName;
        if (!m_prompts.PromptFileName(name, FALSE))
            return FALSE;
    }
    if (!OnSaveDocument(name))
        return FALSE;
    // The path changes only after the save succeeds, so a failed Save As keeps the document tied
    // to its old file.
    SetPathName(name);
    return TRUE;
}

BOOL CPadDoc::SaveModified() {
    if (!IsModified())
        return TRUE;
    switch (m_prompts.Ask(Format1(kAskToSave, GetTitle()), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // An untitled document goes on to the Save As dialog here; cancelling that also stops the
        // command that asked.
        return OnFileSave();
    default:
        return TRUE;
    }
}

void CPadDoc::OnFileNew() {
    if (SaveModified())
        OnNewDocument();
}

void CPadDoc::OnFileOpen() {
    CString name;
    // Unsaved changes are settled before the file dialog appears; cancelling either one leaves the
    // text alone.
    if (!SaveModified() || !m_prompts.PromptFileName(name, TRUE))
        return;
    OnOpenDocument(name);
}

BOOL CPadDoc::OpenFile(LPCTSTR lpszPathName) {
    return SaveModified() && OnOpenDocument(lpszPathName);
}
