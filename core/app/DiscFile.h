#pragma once
// A buffered file that stays open on the product disc. Every one stands in one
// list, so that the locator can close them all when another disc is wanted
// and open each again at the same place from the new disc's "\info_dat\"
// folder; in this one-disc edition that never happens.
#include <cstdio>

#include "core/app/FileModes.h"
#include "platform/afx/afx.h"

class CDiscFile : public OVFileModes {
public:
    CDiscFile();
    virtual ~CDiscFile();
    CDiscFile(const CDiscFile&) = delete;
    CDiscFile& operator=(const CDiscFile&) = delete;

    // Binary unless typeText is given; the flags are kept for the reopening.
    virtual BOOL Open(LPCTSTR pszPath, UINT nFlags, CFileException* pError = nullptr);
    virtual void Close();
    virtual DWORD GetPosition() const;
    virtual void SetFilePath(LPCTSTR pszPath) { m_strPath = pszPath; }
    CString GetFilePath() const { return m_strPath; }
    BOOL IsOpenMarked() const { return m_bOpen; }

    UINT Read(void* pBuf, UINT nCount);
    LONG Seek(LONG lOff, UINT nFrom);
    // One line without its line end; FALSE at the end of the file.
    BOOL ReadString(CString& strLine);

    static void ReleaseAll();
    // pszInfoDatFolder: the new disc's data folder, "\info_dat\" included.
    static void ReopenAll(LPCTSTR pszInfoDatFolder);
    static BOOL IsReleased();

private:
    void Register();
    CDiscFile* m_pPrev = nullptr;
    CDiscFile* m_pNext = nullptr;
    BOOL m_bOpen = FALSE;
    DWORD m_dwSavedPosition = 0;
    CString m_strSavedPath;
    UINT m_nOpenFlags = 0;
    CString m_strPath;
    FILE* m_pStream = nullptr;
};
