#pragma once
// A buffered file that stays open on the product disc. Every one stands in one
// list, so that the locator can close them all when another disc is wanted
// and open each again at the same place from the new disc's "\info_dat\"
// folder; in this one-disc edition that never happens.
#include "platform/afx/stdio_file.h"

class CDiscFile : public CStdioFile {
public:
    CDiscFile();
    ~CDiscFile() override;
    CDiscFile(const CDiscFile&) = delete;
    CDiscFile& operator=(const CDiscFile&) = delete;

    // Binary unless typeText is given; the flags are kept for the reopening.
    BOOL Open(LPCTSTR pszPath, UINT nFlags, CFileException* pError = nullptr) override;
    // Closes the stream unless the discs are released; always clears the mark.
    void Close() override;
    DWORD GetPosition() const override;
    // Names the file without opening anything.
    void SetFilePath(LPCTSTR pszPath) override { CStdioFile::SetFilePath(pszPath); }
    BOOL IsOpenMarked() const { return m_bOpen; }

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
};
