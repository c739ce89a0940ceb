/*
 * Keeps a file's contents in one memory buffer, tracking the buffer size, the file length and the
 * position apart. Write and SetLength go through GrowFile, which enlarges the buffer by whole
 * growth steps; a step of zero means the buffer is fixed and growth throws. Close frees the buffer
 * unless it was attached by the caller.
 */
#include "platform/afx/mem_file.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
    Close();
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
    Close();
    m_nGrowBytes = nGrowBytes;
    m_lpBuffer = lpBuffer;
    m_nBufferSize = lpBuffer ? nBufferSize : 0;
    // A fixed buffer is the file's content; a growable one starts empty.
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_nPosition = 0;
    // With a nonzero step GrowFile may pass this buffer to realloc, so it must then come from
    // malloc.
    m_bAutoDelete = false;
}

// Ownership passes to the caller; a block grown here must be released with free.
BYTE* CMemFile::Detach() {
    BYTE* block = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = true;
    return block;
}

void CMemFile::GrowFile(DWORD dwNewLen) {
    if (dwNewLen <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    DWORD newSize = m_nBufferSize;
    while (newSize < dwNewLen) {
        // Checked before adding so the size cannot wrap. Growing 1024 to hold 1500 with a step of
        // 1024 gives 2048.
        if (newSize > 0xFFFFFFFFu - m_nGrowBytes)
            AfxThrowMemoryException();
        newSize += m_nGrowBytes;
    }
    // The old pointer is kept until realloc succeeds, since a failure leaves that block allocated.
    auto* block = static_cast<BYTE*>(std::realloc(m_lpBuffer, newSize));
    if (!block)
        AfxThrowMemoryException();
    m_lpBuffer = block;
    m_nBufferSize = newSize;
}

LONG CMemFile::Seek(LONG lOff, UINT nFrom) {
    const int64_t base = nFrom == begin ? 0 : nFrom == current ? m_nPosition : m_nFileSize;
    // The 64-bit sum cannot wrap, and the upper limit below is the largest LONG. Landing past the
    // end is allowed and allocates nothing.
    const int64_t at = base + lOff;
    if (nFrom > end || at < 0 || at > 0x7FFFFFFF)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    m_nPosition = static_cast<DWORD>(at);
    return static_cast<LONG>(at);
}

void CMemFile::SetLength(DWORD dwNewLen) {
    if (dwNewLen > m_nBufferSize)
        GrowFile(dwNewLen);
    // New bytes are zeroed because the buffer may hold leftovers from a shrink or from realloc.
    if (dwNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, dwNewLen - m_nFileSize);
    m_nFileSize = dwNewLen;
    if (m_nPosition > dwNewLen)
        m_nPosition = dwNewLen;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    // A position past the end must stop here, or the unsigned subtraction below would wrap.
    if (m_nPosition >= m_nFileSize || nCount == 0)
        return 0;
    const UINT n = std::min<UINT>(nCount, m_nFileSize - m_nPosition);
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return n;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return;
    if (nCount > 0xFFFFFFFFu - m_nPosition)
        AfxThrowMemoryException();
    const DWORD endAt = m_nPosition + nCount;
    GrowFile(endAt);
    if (m_nPosition > m_nFileSize) // a seek past the end leaves a zero gap
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = endAt;
    if (endAt > m_nFileSize)
        m_nFileSize = endAt;
}

void CMemFile::Close() {
    if (m_bAutoDelete)
        std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = true;
}

CFile* CMemFile::Duplicate() const {
    AfxThrowNotSupportedException();
}
