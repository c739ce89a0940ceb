/*
 * Layers a buffered stdio stream over the base class's file handle and adds text-mode translation.
 * Open gets the handle from CFile and wraps it with fdopen; reads and writes then use the stream,
 * so a successful Open must come first. In text mode GetChar turns CR LF into a newline and treats
 * Ctrl+Z as the end of the file, while Write expands newlines again. Closing the stream also
 * closes the handle, so the closing methods reset both.
 */
#include "platform/afx/stdio_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {
constexpr int kCtrlZ = 0x1A;
}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) {
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile() {
    if (m_pStream) {
        std::fclose(m_pStream);
        m_pStream = nullptr;
        m_hFile = static_cast<UINT>(hFileNull);
        m_bCloseOnDelete = FALSE;
    }
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // Text is the default; both type flags are stripped below because translation is done in this
    // class.
    m_bText = !(nOpenFlags & typeBinary);
    m_bAtCtrlZ = false;
    if (!CFile::Open(lpszFileName, nOpenFlags & ~(typeText | typeBinary), pError))
        return FALSE;
    // Unlike fopen, fdopen does not truncate the file for "w".
    const char* mode = (nOpenFlags & 3) == modeRead    ? "r"
                       : (nOpenFlags & 3) == modeWrite ? "w"
                                                       : "r+";
    m_pStream = ::fdopen(static_cast<int>(m_hFile), mode);
    if (!m_pStream) {
        const int err = errno;
        CFile::Abort();
        if (pError) {
            pError->m_cause = CFileException::ErrnoToException(err);
            pError->m_lOsError = err;
            pError->m_strFileName = m_strFileName;
        }
        return FALSE;
    }
    return TRUE;
}

int CStdioFile::GetChar() {
    // The end mark sticks until a successful Seek or a new Open.
    if (m_bAtCtrlZ)
        return EOF;
    int c = std::getc(m_pStream);
    if (!m_bText || c == EOF)
        return c;
    if (c == kCtrlZ) {
        m_bAtCtrlZ = true;
        return EOF;
    }
    // A lone CR is returned as it is: CR CR LF reads as CR, then newline, with the looked-ahead
    // character pushed back.
    if (c == '\r') {
        const int next = std::getc(m_pStream);
        if (next == '\n')
            return '\n';
        if (next != EOF)
            std::ungetc(next, m_pStream);
    }
    return c;
}

void CStdioFile::PutBytes(const char* p, size_t n) {
    if (n && std::fwrite(p, 1, n, m_pStream) != n)
        ThrowErrno(errno ? errno : EIO);
}

void CStdioFile::WriteString(LPCTSTR lpsz) {
    if (!lpsz)
        return;
    Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
    if (!lpsz || nMax == 0)
        return nullptr;
    UINT n = 0;
    // One place is kept for the terminator, so nMax of 1 reads nothing and returns null.
    while (n + 1 < nMax) {
        const int c = GetChar();
        if (c == EOF)
            break;
        lpsz[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    lpsz[n] = 0;
    if (std::ferror(m_pStream)) {
        // Cleared before throwing so a later read does not fail on this old error.
        std::clearerr(m_pStream);
        ThrowErrno(errno ? errno : EIO);
    }
    return n == 0 ? nullptr : lpsz;
}

BOOL CStdioFile::ReadString(CString& rString) {
    std::string line;
    // Tells a blank line, which returns TRUE with an empty string, from the end of the file. The
    // newline is dropped here, unlike in the buffer version.
    bool any = false;
    for (;;) {
        const int c = GetChar();
        if (c == EOF)
            break;
        any = true;
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    if (std::ferror(m_pStream)) {
        std::clearerr(m_pStream);
        ThrowErrno(errno ? errno : EIO);
    }
    rString = CString(line);
    return any;
}

DWORD CStdioFile::GetPosition() const {
    // Counts bytes in the file, so a CR LF pair read as one newline moves it by two.
    const long at = std::ftell(m_pStream);
    if (at < 0)
        ThrowErrno(errno);
    return static_cast<DWORD>(at);
}

LONG CStdioFile::Seek(LONG lOff, UINT nFrom) {
    const int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
    if (std::fseek(m_pStream, lOff, whence) != 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    m_bAtCtrlZ = false;
    return static_cast<LONG>(GetPosition());
}

DWORD CStdioFile::GetLength() const {
    // Buffered writes must reach the file before its length is taken.
    std::fflush(m_pStream);
    return CFile::GetLength();
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    auto* p = static_cast<char*>(lpBuf);
    UINT n = 0;
    if (!m_bText) {
        n = static_cast<UINT>(std::fread(p, 1, nCount, m_pStream));
    } else {
        for (int c; n < nCount && (c = GetChar()) != EOF;)
            p[n++] = static_cast<char>(c);
    }
    if (std::ferror(m_pStream)) {
        std::clearerr(m_pStream);
        ThrowErrno(errno ? errno : EIO);
    }
    return n;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    const auto* p = static_cast<const char*>(lpBuf);
    if (!m_bText) {
        PutBytes(p, nCount);
        return;
    }
    size_t start = 0;
    // "a", newline, "b" goes out as a, CR LF, b; a CR already before the newline is kept, giving
    // CR CR LF.
    for (size_t i = 0; i < nCount; ++i) {
        if (p[i] == '\n') {
            PutBytes(p + start, i - start);
            PutBytes("\r\n", 2);
            start = i + 1;
        }
    }
    PutBytes(p + start, nCount - start);
}

void CStdioFile::Flush() {
    if (m_pStream && std::fflush(m_pStream) != 0)
        ThrowErrno(errno);
}

void CStdioFile::Close() {
    // The members are reset before fclose, so an error from its final flush still leaves the
    // object closed.
    FILE* stream = m_pStream;
    m_pStream = nullptr;
    m_hFile = static_cast<UINT>(hFileNull);
    m_bCloseOnDelete = FALSE;
    if (stream && std::fclose(stream) != 0)
        ThrowErrno(errno);
}

void CStdioFile::Abort() {
    // Errors are ignored here, but fclose still tries to write out buffered data.
    if (m_pStream)
        std::fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = static_cast<UINT>(hFileNull);
    m_bCloseOnDelete = FALSE;
}

CFile* CStdioFile::Duplicate() const {
    AfxThrowNotSupportedException();
}
