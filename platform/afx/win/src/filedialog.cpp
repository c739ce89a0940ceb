// CFileDialog over the window manager's file dialogs.
#include "platform/afx/win/afx_filedialog.h"

#include "platform/afx/win/afx_winapp.h"

#include <cstring>

// Wraps the system's open and save dialogs around one OPENFILENAME structure. The constructor
// points the structure at buffers and strings inside the object, DoModal lets the system fill
// them, and the getters then cut the path apart using the offsets it reported.
IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL open, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : CDialog(static_cast<LPCSTR>(nullptr), parent), m_bOpenFileDialog(open) {
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof(m_szFileName);
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
    m_ofn.Flags = flags | OFN_EXPLORER;
    if (defExt) {
        m_strDefExt = defExt;
        // The structure keeps a bare pointer, so the text is copied into a member that must stay
        // unchanged while the dialog uses it.
        m_ofn.lpstrDefExt = m_strDefExt.c_str();
    }
    if (fileName) {
        std::strncpy(m_szFileName, fileName, sizeof(m_szFileName) - 1);
        m_szFileName[sizeof(m_szFileName) - 1] = 0;
    }
    if (filter) {
        m_strFilter = filter;
        for (char& c : m_strFilter)
            if (c == '|')
                c = '\0';
        // The system expects a list ended by two nulls. "Text|*.txt" becomes Text, null, *.txt,
        // null, and c_str() supplies the second closing null.
        m_strFilter.push_back('\0');
        m_ofn.lpstrFilter = m_strFilter.c_str();
    }
}

INT_PTR CFileDialog::DoModal() {
    m_ofn.hwndOwner = PreModal();
    BOOL ok = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    PostModal();
    // A failed dialog and a cancelled one both come back as IDCANCEL.
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const {
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const {
    return CString(m_ofn.lpstrFile + m_ofn.nFileOffset);
}

CString CFileDialog::GetFileExt() const {
    // Zero or an offset at the end of the path means no extension. For C:\a\b.txt the offset is 7
    // and the length 10, giving "txt" without the dot.
    if (m_ofn.nFileExtension == 0 || m_ofn.nFileExtension >= std::strlen(m_ofn.lpstrFile))
        return CString();
    return CString(m_ofn.lpstrFile + m_ofn.nFileExtension);
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // Only the last dot counts: "a.tar.gz" gives "a.tar", and a name that starts with its only dot
    // gives an empty title.
    return dot < 0 ? name : name.Left(dot);
}
