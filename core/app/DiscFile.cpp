#include "core/app/DiscFile.h"

#include "platform/fs/crt_io.h"

namespace {
CDiscFile* g_pHead = nullptr;
BOOL g_bReleased = FALSE;
} // namespace

CDiscFile::CDiscFile() {
    Register();
}

void CDiscFile::Register() {
    m_dwSavedPosition = 0;
    m_strSavedPath.Empty();
    m_pNext = g_pHead;
    if (g_pHead)
        g_pHead->m_pPrev = this;
    g_pHead = this;
}

CDiscFile::~CDiscFile() {
    if (m_pPrev)
        m_pPrev->m_pNext = m_pNext;
    else
        g_pHead = m_pNext;
    if (m_pNext)
        m_pNext->m_pPrev = m_pPrev;
    if (m_pStream)
        std::fclose(m_pStream);
}

BOOL CDiscFile::Open(LPCTSTR pszPath, UINT nFlags, CFileException* pError) {
    if (!(nFlags & typeText))
        nFlags |= typeBinary;
    m_nOpenFlags = nFlags;
    m_bOpen = TRUE;
    m_strPath = pszPath;
    const UINT access = nFlags & 0x3;
    const char* mode = access == modeRead ? "rb" : (nFlags & modeCreate) ? "w+b" : "r+b";
    if (m_pStream)
        std::fclose(m_pStream);
    m_pStream = ov_fopen(pszPath, mode);
    if (!m_pStream) {
        m_bOpen = FALSE;
        if (pError) {
            pError->m_cause = CFileException::fileNotFound;
            pError->m_lOsError = ERROR_FILE_NOT_FOUND;
            pError->m_strFileName = pszPath;
        }
        return FALSE;
    }
    return TRUE;
}

void CDiscFile::Close() {
    if (!g_bReleased && m_pStream) {
        std::fclose(m_pStream);
        m_pStream = nullptr;
    }
    m_bOpen = FALSE;
}

DWORD CDiscFile::GetPosition() const {
    if (g_bReleased)
        return m_dwSavedPosition;
    return m_pStream ? static_cast<DWORD>(std::ftell(m_pStream)) : 0;
}

UINT CDiscFile::Read(void* pBuf, UINT nCount) {
    if (!m_pStream)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strPath);
    return static_cast<UINT>(std::fread(pBuf, 1, nCount, m_pStream));
}

LONG CDiscFile::Seek(LONG lOff, UINT nFrom) {
    if (!m_pStream)
        AfxThrowFileException(CFileException::invalidFile, -1, m_strPath);
    const int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    if (std::fseek(m_pStream, lOff, whence) != 0)
        AfxThrowFileException(CFileException::badSeek, -1, m_strPath);
    return static_cast<LONG>(std::ftell(m_pStream));
}

BOOL CDiscFile::ReadString(CString& strLine) {
    strLine.Empty();
    if (!m_pStream)
        return FALSE;
    int c = std::fgetc(m_pStream);
    if (c == EOF)
        return FALSE;
    while (c != EOF && c != '\n') {
        if (c != '\r')
            strLine += static_cast<char>(c);
        c = std::fgetc(m_pStream);
    }
    return TRUE;
}

BOOL CDiscFile::IsReleased() {
    return g_bReleased;
}

void CDiscFile::ReleaseAll() {
    if (g_bReleased)
        return;
    for (CDiscFile* f = g_pHead; f; f = f->m_pNext) {
        if (f->m_bOpen && f->m_pStream) {
            f->m_strSavedPath = f->m_strPath;
            f->m_dwSavedPosition = static_cast<DWORD>(std::ftell(f->m_pStream));
            std::fclose(f->m_pStream);
            f->m_pStream = nullptr;
        }
    }
    g_bReleased = TRUE;
}

void CDiscFile::ReopenAll(LPCTSTR pszInfoDatFolder) {
    if (!g_bReleased)
        return;
    g_bReleased = FALSE;
    for (CDiscFile* f = g_pHead; f; f = f->m_pNext) {
        if (!f->m_bOpen || f->m_strSavedPath.IsEmpty())
            continue;
        CString lower = f->m_strSavedPath;
        lower.MakeLower();
        const int at = lower.Find("\\info_dat\\");
        const CString saved = f->m_strSavedPath;
        const DWORD pos = f->m_dwSavedPosition;
        f->m_dwSavedPosition = 0;
        f->m_strSavedPath.Empty();
        // A file that was not below the data folder, or does not open again,
        // stays closed and reports itself so at its next read.
        if (at < 0 || !f->Open(CString(pszInfoDatFolder) + saved.Mid(at + 10), f->m_nOpenFlags)) {
            f->m_bOpen = FALSE;
            continue;
        }
        std::fseek(f->m_pStream, static_cast<long>(pos), SEEK_SET);
    }
}
