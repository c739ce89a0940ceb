#pragma once
// A read-only text file with its own 2,048-byte buffer: lines ended by CR, LF
// or CR LF with an optional sum of their bytes, and a whole-file check against
// its "checksum:" line. Downloaded update files and lists are read with it.
#include "platform/afx/afx_file.h"

class CTextFile : public CFile {
public:
    enum { bufferSize = 2048 };

    CTextFile();
    // Opens at once; a failed open raises a file exception.
    CTextFile(LPCTSTR pszPath, UINT nFlags);
    ~CTextFile() override;
    CTextFile(const CTextFile&) = delete;
    CTextFile& operator=(const CTextFile&) = delete;

    // Always binary: text mode is taken out and binary mode put in.
    BOOL Open(LPCTSTR pszPath, UINT nFlags, CFileException* pError = nullptr) override;
    void Close() override;
    DWORD GetPosition() const override;
    LONG Seek(LONG lOffset, UINT nFrom) override;
    // Names the file without opening anything.
    void SetFilePath(LPCTSTR pszPath) override { CFile::SetFilePath(pszPath); }

    // The next line; TRUE always. At the end of the file the line is empty,
    // and readers stop at the first empty line.
    BOOL ReadString(CString& strLine, DWORD* pdwSum = nullptr);
    // The next line; FALSE, with an empty line, once the file has no more.
    // A blank line inside the file gives TRUE and an empty line.
    BOOL ReadLine(CString& strLine, DWORD* pdwSum = nullptr);
    BOOL IsEOF();

    BOOL VerifyChecksum();

    // Raw access is not offered.
    UINT Read(void* pBuf, UINT nCount) override;
    void Write(const void* pBuf, UINT nCount) override;
    LPTSTR ReadString(LPTSTR pszBuf, UINT nMax);
    void WriteString(LPCTSTR psz);

private:
    bool Fill();
    bool IsOpenFile() const { return m_hFile != static_cast<UINT>(hFileNull); }
    BYTE* m_pBuffer = nullptr;
    BYTE* m_pRead = nullptr;
    DWORD m_dwCount = 0;
    DWORD m_dwBufferOffset = 0;
};

// Opens the file read-only, binary, denying writes to others, and checks it;
// a failed open raises a file exception.
BOOL VerifyFileChecksum(LPCTSTR pszPath);
