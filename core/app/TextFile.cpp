#include "core/app/TextFile.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/fs/crt_io.h"

namespace {
constexpr char kMarker[] = "checksum:";
constexpr int kMarkerLength = 9;
} // namespace

CTextFile::CTextFile() {
    m_pBuffer = new BYTE[bufferSize];
}

CTextFile::CTextFile(LPCTSTR pszPath, UINT nFlags) : CTextFile() {
    CFileException error;
    if (!Open(pszPath, nFlags, &error)) {
        delete[] m_pBuffer;
        m_pBuffer = nullptr;
        AfxThrowFileException(error.m_cause, error.m_lOsError, pszPath);
    }
}

CTextFile::~CTextFile() {
    if (m_fd >= 0)
        _close(m_fd);
    delete[] m_pBuffer;
}

BOOL CTextFile::Open(LPCTSTR pszPath, UINT nFlags, CFileException* pError) {
    nFlags = (nFlags & ~static_cast<UINT>(typeText)) | typeBinary;
    Close();
    m_strPath = pszPath;
    int oflag = _O_BINARY;
    const UINT access = nFlags & 0x3;
    oflag |= access == modeWrite ? _O_WRONLY : access == modeReadWrite ? _O_RDWR : _O_RDONLY;
    if (nFlags & modeCreate)
        oflag |= _O_CREAT | ((nFlags & modeNoTruncate) ? 0 : _O_TRUNC);
    const UINT share = nFlags & 0x70;
    const int shflag = share == shareExclusive ? _SH_DENYRW
                       : share == shareDenyWrite ? _SH_DENYWR
                       : share == shareDenyRead  ? _SH_DENYRD
                                                 : _SH_DENYNO;
    m_fd = _sopen(pszPath, oflag, shflag);
    if (m_fd < 0) {
        if (pError) {
            pError->m_cause = CFileException::ErrnoToException(errno);
            pError->m_lOsError = errno;
            pError->m_strFileName = pszPath;
        }
        return FALSE;
    }
    m_pRead = m_pBuffer;
    m_dwCount = 0;
    m_dwBufferOffset = 0;
    return TRUE;
}

void CTextFile::Close() {
    if (m_fd >= 0)
        _close(m_fd);
    m_fd = -1;
    m_pRead = nullptr;
    m_dwCount = 0;
}

DWORD CTextFile::GetPosition() const {
    return m_dwBufferOffset + static_cast<DWORD>(m_pRead ? m_pRead - m_pBuffer : 0);
}

bool CTextFile::Fill() {
    if (m_fd < 0)
        return false;
    m_dwBufferOffset = GetPosition();
    const int n = _read(m_fd, m_pBuffer, bufferSize);
    m_pRead = m_pBuffer;
    m_dwCount = n > 0 ? static_cast<DWORD>(n) : 0;
    return m_dwCount > 0;
}

LONG CTextFile::Seek(LONG lOffset, UINT nFrom) {
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strPath);
    if (nFrom != end) {
        const LONG target = nFrom == current ? static_cast<LONG>(GetPosition()) + lOffset : lOffset;
        if (target >= static_cast<LONG>(m_dwBufferOffset) &&
            target <= static_cast<LONG>(m_dwBufferOffset + m_dwCount)) {
            m_pRead = m_pBuffer + (target - static_cast<LONG>(m_dwBufferOffset));
            return target;
        }
        if (target < 0)
            AfxThrowFileException(CFileException::badSeek, -1, m_strPath);
        lOffset = target;
        nFrom = begin;
    }
    const long pos = _lseek(m_fd, lOffset, nFrom == end ? SEEK_END : SEEK_SET);
    if (pos < 0)
        AfxThrowFileException(CFileException::badSeek, -1, m_strPath);
    m_dwBufferOffset = static_cast<DWORD>(pos);
    m_pRead = m_pBuffer;
    m_dwCount = 0;
    return pos;
}

BOOL CTextFile::ReadLine(CString& strLine, DWORD* pdwSum) {
    strLine.Empty();
    if (m_fd < 0 || !m_pRead)
        return FALSE;
    bool any = false;
    for (;;) {
        if (m_pRead >= m_pBuffer + m_dwCount && !Fill())
            return any ? TRUE : FALSE;
        const BYTE c = *m_pRead++;
        if (c == '\r') {
            // The line feed of a CR LF may lie in the next fill.
            if (m_pRead < m_pBuffer + m_dwCount || Fill()) {
                if (*m_pRead == '\n')
                    ++m_pRead;
            }
            return TRUE;
        }
        if (c == '\n')
            return TRUE;
        any = true;
        strLine += static_cast<char>(c);
        if (pdwSum)
            *pdwSum += c;
    }
}

BOOL CTextFile::ReadString(CString& strLine, DWORD* pdwSum) {
    ReadLine(strLine, pdwSum);
    return TRUE;
}

BOOL CTextFile::IsEOF() {
    if (m_fd < 0 || !m_pRead)
        return TRUE;
    return m_pRead >= m_pBuffer + m_dwCount && !Fill();
}

BOOL CTextFile::VerifyChecksum() {
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strPath);
    // Reads go straight to the file here; the buffer is left empty at the start.
    auto rewind = [this] {
        _lseek(m_fd, 0, SEEK_SET);
        m_dwBufferOffset = 0;
        m_pRead = m_pBuffer;
        m_dwCount = 0;
    };
    rewind();
    // The bytes before the marker go into big-endian words, combined by
    // exclusive or; a window of the last nine bytes finds the marker wherever
    // a read ends.
    DWORD acc = 0xFFFFFFFFu, word = 0;
    int inWord = 0;
    BYTE window[kMarkerLength];
    int held = 0;
    bool found = false;
    DWORD value = 0;
    auto take = [&](BYTE b) {
        word = (word << 8) | b;
        if (++inWord == 4) {
            acc ^= word;
            word = 0;
            inWord = 0;
        }
    };
    while (!found) {
        const int n = _read(m_fd, m_pBuffer, bufferSize);
        if (n <= 0)
            break;
        for (int i = 0; i < n; ++i) {
            const BYTE b = m_pBuffer[i];
            if (held == kMarkerLength) {
                take(window[0]);
                std::memmove(window, window + 1, kMarkerLength - 1);
                --held;
            }
            window[held++] = b;
            if (held == kMarkerLength) {
                bool match = true;
                for (int k = 0; k < kMarkerLength && match; ++k)
                    match = std::tolower(window[k]) == kMarker[k];
                if (match) {
                    found = true;
                    // The hex digits may go on into the next reads.
                    int j = i + 1;
                    int got = n;
                    for (;;) {
                        if (j >= got) {
                            got = _read(m_fd, m_pBuffer, bufferSize);
                            j = 0;
                            if (got <= 0)
                                break;
                        }
                        const int c = m_pBuffer[j];
                        int digit;
                        if (c >= '0' && c <= '9')
                            digit = c - '0';
                        else if (c >= 'a' && c <= 'f')
                            digit = c - 'a' + 10;
                        else if (c >= 'A' && c <= 'F')
                            digit = c - 'A' + 10;
                        else
                            break;
                        value = (value << 4) | static_cast<DWORD>(digit);
                        ++j;
                    }
                    break;
                }
            }
        }
    }
    if (found && inWord > 0)
        acc ^= word << (8 * (4 - inWord));
    rewind();
    return found && value == acc;
}

UINT CTextFile::Read(void*, UINT) {
    AfxThrowNotSupportedException();
}
void CTextFile::Write(const void*, UINT) {
    AfxThrowNotSupportedException();
}
LPTSTR CTextFile::ReadString(LPTSTR, UINT) {
    AfxThrowNotSupportedException();
}
void CTextFile::WriteString(LPCTSTR) {
    AfxThrowNotSupportedException();
}

BOOL VerifyFileChecksum(LPCTSTR pszPath) {
    CTextFile file(pszPath, CTextFile::modeRead | CTextFile::typeBinary | CTextFile::shareDenyWrite);
    return file.VerifyChecksum();
}
