/*
 * Reads a file through one buffer that the line reader, the end test and the seek share. While
 * lines are read, the buffer holds m_dwCount bytes starting at file offset m_dwBufferOffset,
 * m_pRead points at the next unread byte, and the underlying file stands just past the buffered
 * bytes. Fill moves this window forward and Seek moves within it or drops it. The checksum test
 * uses the same buffer for its own reads, so it rewinds before and after.
 */
#include "core/app/TextFile.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace {
constexpr char kMarker[] = "checksum:";
// Must equal the length of kMarker without its closing zero. The marker is kept in lower case
// because file bytes are lowered before they are compared.
constexpr int kMarkerLength = 9;
} // namespace

CTextFile::CTextFile() {
    m_pBuffer = new BYTE[bufferSize];
}

CTextFile::CTextFile(LPCTSTR pszPath, UINT nFlags) : CTextFile() {
    CFileException error;
    if (!Open(pszPath, nFlags, &error)) {
        delete[] m_pBuffer;
        // The delegated constructor has already completed, so the throw below runs the destructor;
        // the null keeps it from freeing the buffer twice.
        m_pBuffer = nullptr;
        AfxThrowFileException(error.m_cause, error.m_lOsError, pszPath);
    }
}

CTextFile::~CTextFile() {
    delete[] m_pBuffer;
}

BOOL CTextFile::Open(LPCTSTR pszPath, UINT nFlags, CFileException* pError) {
    // In text mode the runtime would translate line ends, and positions counted in the buffer
    // would no longer match offsets in the file.
    nFlags = (nFlags & ~static_cast<UINT>(typeText)) | typeBinary;
    Close();
    if (!CFile::Open(pszPath, nFlags, pError))
        return FALSE;
    m_pRead = m_pBuffer;
    m_dwCount = 0;
    m_dwBufferOffset = 0;
    return TRUE;
}

void CTextFile::Close() {
    if (IsOpenFile())
        CFile::Close();
    // A null read pointer makes ReadLine and IsEOF report the end.
    m_pRead = nullptr;
    m_dwCount = 0;
}

DWORD CTextFile::GetPosition() const {
    return m_dwBufferOffset + static_cast<DWORD>(m_pRead ? m_pRead - m_pBuffer : 0);
}

bool CTextFile::Fill() {
    if (!IsOpenFile())
        return false;
    // Taken before m_pRead is reset, since the position depends on it: offset 0 with 2048 bytes
    // consumed gives 2048. Callers must have used up the buffer first, or the new offset would not
    // match where the file reads on.
    m_dwBufferOffset = GetPosition();
    m_dwCount = CFile::Read(m_pBuffer, bufferSize);
    m_pRead = m_pBuffer;
    return m_dwCount > 0;
}

LONG CTextFile::Seek(LONG lOffset, UINT nFrom) {
    if (!IsOpenFile())
        AfxThrowFileException(CFileException::invalidFile, -1, GetFilePath());
    if (nFrom != end) {
        const LONG target = nFrom == current ? static_cast<LONG>(GetPosition()) + lOffset : lOffset;
        // A target inside the buffer only moves the pointer: with offset 2048 and 2048 bytes held,
        // 3000 lands on byte 952. The upper bound 4096 is allowed too, and the next read then
        // fills.
        if (target >= static_cast<LONG>(m_dwBufferOffset) &&
            target <= static_cast<LONG>(m_dwBufferOffset + m_dwCount)) {
            m_pRead = m_pBuffer + (target - static_cast<LONG>(m_dwBufferOffset));
            return target;
        }
        if (target < 0)
            AfxThrowFileException(CFileException::badSeek, -1, GetFilePath());
        // A relative move becomes an absolute one, because the file itself stands past the
        // buffered bytes and not at the reader's position.
        lOffset = target;
        nFrom = begin;
    }
    const LONG pos = CFile::Seek(lOffset, nFrom == end ? end : begin);
    m_dwBufferOffset = static_cast<DWORD>(pos);
    m_pRead = m_pBuffer;
    m_dwCount = 0;
    return pos;
}

// Bytes are added to *pdwSum without clearing it, so the caller sets its start value and can sum
// over several lines. Line ends are left out: "AB" with CR LF adds 65 + 66 = 131. A last line
// without a line end still gives TRUE.
BOOL CTextFile::ReadLine(CString& strLine, DWORD* pdwSum) {
    strLine.Empty();
    if (!IsOpenFile() || !m_pRead)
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
    if (!IsOpenFile() || !m_pRead)
        return TRUE;
    // May refill the buffer to find out, but the position stays the same.
    return m_pRead >= m_pBuffer + m_dwCount && !Fill();
}

// Combines everything before the marker and compares it with the hex number after it. For "ABCD"
// followed by the marker, 0xFFFFFFFF xor 0x41424344 gives 0xBEBDBCBB. A file without the marker
// fails.
BOOL CTextFile::VerifyChecksum() {
    if (!IsOpenFile())
        AfxThrowFileException(CFileException::invalidFile, -1, GetFilePath());
    // Reads go straight to the file here; the buffer is left empty at the start.
    auto rewind = [this] {
        CFile::Seek(0, begin);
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
        const int n = static_cast<int>(CFile::Read(m_pBuffer, bufferSize));
        if (n <= 0)
            break;
        for (int i = 0; i < n; ++i) {
            const BYTE b = m_pBuffer[i];
            // A byte is summed only when a tenth one pushes it out of the window, so the marker's
            // own nine bytes never enter the sum.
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
                            got = static_cast<int>(CFile::Read(m_pBuffer, bufferSize));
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
                        // Reading stops at the first character that is not a hex digit; beyond
                        // eight digits only the last eight remain in the 32 bits.
                        value = (value << 4) | static_cast<DWORD>(digit);
                        ++j;
                    }
                    break;
                }
            }
        }
    }
    // One to three left-over bytes are padded with zeros on the right: a single 0xAB counts as
    // 0xAB000000.
    if (found && inWord > 0)
        acc ^= word << (8 * (4 - inWord));
    rewind();
    return found && value == acc;
}

// A direct read would move the file behind the buffer's back and break the match between the two.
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
    CTextFile file(pszPath,
                   CTextFile::modeRead | CTextFile::typeBinary | CTextFile::shareDenyWrite);
    return file.VerifyChecksum();
}
