/*
 * Links each disc file into one list so that the open ones can be closed together and opened again
 * elsewhere at the same offset. ReleaseAll saves path and position and sets the shared released
 * flag; ReopenAll clears the flag and looks for each saved path below the new data folder. m_bOpen
 * stays set through a release, which is how a file waiting to be reopened is known.
 */
#include "core/app/DiscFile.h"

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
}

BOOL CDiscFile::Open(LPCTSTR pszPath, UINT nFlags, CFileException* pError) {
    if (!(nFlags & typeText))
        nFlags |= typeBinary;
    m_nOpenFlags = nFlags;
    if (m_pStream)
        CStdioFile::Close();
    m_bOpen = CStdioFile::Open(pszPath, nFlags, pError);
    return m_bOpen;
}

void CDiscFile::Close() {
    // During a release only the mark is cleared, and that is enough to make ReopenAll pass the
    // file over.
    if (!g_bReleased && m_pStream)
        CStdioFile::Close();
    m_bOpen = FALSE;
}

DWORD CDiscFile::GetPosition() const {
    if (g_bReleased)
        return m_dwSavedPosition;
    return CStdioFile::GetPosition();
}

BOOL CDiscFile::IsReleased() {
    return g_bReleased;
}

void CDiscFile::ReleaseAll() {
    if (g_bReleased)
        return;
    for (CDiscFile* f = g_pHead; f; f = f->m_pNext) {
        if (f->m_bOpen && f->m_pStream) {
            f->m_strSavedPath = f->GetFilePath();
            f->m_dwSavedPosition = f->CStdioFile::GetPosition();
            f->CStdioFile::Close();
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
        // The lower-case copy serves the search alone, so the tail keeps its case. In
        // "D:\info_dat\Sound\a.wav" the match is at 2 and is 10 characters long, so the tail from
        // 12 is "Sound\a.wav".
        const int at = lower.Find("\\info_dat\\");
        const CString saved = f->m_strSavedPath;
        const DWORD pos = f->m_dwSavedPosition;
        f->m_dwSavedPosition = 0;
        f->m_strSavedPath.Empty();
        // A file that was not below the data folder, or does not open again,
        // is left closed: its next read reports it as any closed file does.
        if (at < 0 || !f->Open(CString(pszInfoDatFolder) + saved.Mid(at + 10), f->m_nOpenFlags)) {
            f->m_bOpen = FALSE;
            continue;
        }
        f->Seek(static_cast<LONG>(pos), begin);
    }
}
