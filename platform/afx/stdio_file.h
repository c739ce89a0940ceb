#pragma once
// CStdioFile: a buffered file with lines. In text mode (the default) a line
// break is CR LF on disc and '\n' in the program, and Ctrl+Z ends the text
// when reading, as the Windows C runtime has it; typeBinary keeps the bytes.
#include "platform/afx/afx_file.h"

#include <cstdio>

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    // Writes the text; in text mode each '\n' goes out as CR LF.
    virtual void WriteString(LPCTSTR lpsz);
    // Up to nMax - 1 characters of one line, with its '\n'; NULL at the end.
    virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    // One line without its line break; FALSE at the end of the file.
    virtual BOOL ReadString(CString& rString);

    DWORD GetPosition() const override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    DWORD GetLength() const override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override;
    void Close() override;
    void Abort() override;
    CFile* Duplicate() const override;

    FILE* m_pStream = nullptr;

private:
    // The next character of the text as the program sees it, or EOF.
    int GetChar();
    void PutBytes(const char* p, size_t n);

    bool m_bText = true;
    bool m_bAtCtrlZ = false;
};
