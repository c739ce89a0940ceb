#pragma once
// CFileDialog: the open or save file dialog with the framework's defaults.
#include "platform/afx/afx_string.h"
#include "platform/afx/win/afx_dialog.h"

#include <string>

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // The filter is "description|patterns|...|" (ended by "||"); patterns are
    // separated by ";".
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr,
                         LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);
    // IDOK with the choice in m_ofn, IDCANCEL on Cancel or on an error.
    INT_PTR DoModal() override;
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const; // the name without its extension
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

    OPENFILENAME m_ofn{};

protected:
    BOOL m_bOpenFileDialog;
    std::string m_strFilter; // with the separators made nulls
    std::string m_strDefExt;
    char m_szFileTitle[64] = "";
    char m_szFileName[MAX_PATH] = "";
};
