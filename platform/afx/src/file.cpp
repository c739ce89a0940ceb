/*
 * Offers the CFile interface on top of POSIX descriptors. Names arrive in Windows form: Open
 * translates them to a host path for the system calls and keeps the full Windows name for messages
 * and attribute lookups. Reading, writing and seeking use the descriptor in m_hFile, while static
 * calls such as Rename go through the Win32-style file functions. Failures carry both a cause and
 * a Win32 error number, taken from errno or from GetLastError depending on the route.
 */
#include "platform/afx/afx_file.h"
#include "platform/fs/drive_table.h"
#include "platform/fs/fileapi.h"
#include "platform/fs/path.h"
#include "platform/fs/src/host_file.h"
#include "platform/fs/src/host_folder_names.h"
#include "platform/fs/src/host_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

constexpr UINT kNoFile = static_cast<UINT>(CFile::hFileNull);
constexpr LONG kNegativeSeek = 131; // ERROR_NEGATIVE_SEEK

// Turns the "no file" value into -1, so that a call on a closed file fails with EBADF and is
// reported as an invalid handle.
int Fd(UINT h) {
    return h == kNoFile ? -1 : static_cast<int>(h);
}

// Open accepts a null error pointer, so this one place does the check for its failure paths.
void Fill(CFileException* e, int cause, LONG osError, const CString& name) {
    if (!e)
        return;
    e->m_cause = cause;
    e->m_lOsError = osError;
    e->m_strFileName = name;
}

// The last Win32 error, or a generic one when the call left none.
[[noreturn]] void ThrowLastError(LPCTSTR name) {
    const LONG err = static_cast<LONG>(GetLastError());
    if (err == 0)
        AfxThrowFileException(CFileException::generic, -1, name);
    AfxThrowFileException(CFileException::OsErrorToException(err), err, name);
}

// Tells a missing folder from a missing file: for "/a/b" it looks at "/a". A name without a folder
// part, or one directly under the root, counts as having a parent.
bool ParentExists(const std::string& hostPath) {
    const size_t cut = hostPath.find_last_of('/');
    if (cut == std::string::npos || cut == 0)
        return true;
    struct stat st {};
    return ::stat(hostPath.substr(0, cut).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void FillFromStat(const struct stat& st, CFileStatus& s) {
    // struct stat has no creation time here; st_ctime is when the file's inode last changed.
    s.m_ctime = CTime(static_cast<int64_t>(st.st_ctime));
    s.m_mtime = CTime(static_cast<int64_t>(st.st_mtime));
    s.m_atime = CTime(static_cast<int64_t>(st.st_atime));
    s.m_size = static_cast<LONG>(st.st_size);
}

void CopyName(const CString& name, CFileStatus& s) {
    // Leaves room for the terminator and cuts longer names.
    const size_t n = std::min<size_t>(name.GetLength(), sizeof s.m_szFullName - 1);
    std::memcpy(s.m_szFullName, name.GetString(), n);
    s.m_szFullName[n] = 0;
}

} // namespace

CFile::CFile() : m_hFile(kNoFile), m_bCloseOnDelete(FALSE) {}

// Wraps a handle that belongs to the caller: the destructor leaves it open, though Close and Abort
// do close it.
CFile::CFile(int hFile) : m_hFile(static_cast<UINT>(hFile)), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile() {
    // The local exception only collects the details; a fresh one on the heap is thrown, as
    // handlers expect to call Delete on it.
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
    if (m_hFile != kNoFile && m_bCloseOnDelete)
        Abort();
}

// Returns FALSE with the details in pError and does not throw for a failed open. Close an open
// file first, as success overwrites m_hFile.
BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    const std::string given = lpszFileName ? lpszFileName : "";
    const auto full = pl::FullWindowsPath(given);
    // Set before anything can fail, so errors name the file. If no full path can be formed, the
    // name is kept as given.
    m_strFileName = full ? CString(*full) : CString(given);
    const auto host = pl::ToHostPath(given);
    if (!host) {
        Fill(pError, CFileException::badPath, ERROR_PATH_NOT_FOUND, m_strFileName);
        return FALSE;
    }
    int flags = O_CLOEXEC;
    // The low two bits hold the access mode as a number, not as separate flags; the fourth value,
    // 3, is refused.
    switch (nOpenFlags & 3) {
    case modeRead:
        flags |= O_RDONLY;
        break;
    case modeWrite:
        flags |= O_WRONLY;
        break;
    case modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        Fill(pError, CFileException::generic, ERROR_INVALID_PARAMETER, m_strFileName);
        return FALSE;
    }
    if (nOpenFlags & modeCreate)
        flags |= O_CREAT | ((nOpenFlags & modeNoTruncate) ? 0 : O_TRUNC);
    // A CD-ROM takes no writing, whatever its host folder allows (as CreateFile).
    if (((nOpenFlags & 3) != modeRead || (nOpenFlags & modeCreate)) &&
        pl::IsOnReadOnlyDrive(std::string(m_strFileName))) {
        Fill(pError, CFileException::accessDenied, ERROR_ACCESS_DENIED, m_strFileName);
        return FALSE;
    }
    int fd;
    if (nOpenFlags & modeCreate) {
        // Creating can add a folder entry, so the open is wrapped between the constructor and End.
        // Whatever runs before errno is read below must leave it unchanged.
        pl::FolderEntryChange made(*host, true);
        fd = made.End(::open(host->c_str(), flags, 0666));
    } else {
        fd = ::open(host->c_str(), flags, 0666);
    }
    if (fd < 0) {
        const int err = errno;
        // open gives ENOENT for a missing file and for a missing folder alike; callers of the
        // Win32 interface expect two different errors.
        if (err == ENOENT && !ParentExists(*host)) { // Windows tells a missing folder apart
            Fill(pError, CFileException::badPath, ERROR_PATH_NOT_FOUND, m_strFileName);
            return FALSE;
        }
        Fill(pError, CFileException::ErrnoToException(err),
             static_cast<LONG>(pl::host::ErrnoToWin32(err)), m_strFileName);
        return FALSE;
    }
    struct stat st {};
    // POSIX lets a folder be opened for reading, which a CFile must not allow.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        Fill(pError, CFileException::accessDenied, ERROR_ACCESS_DENIED, m_strFileName);
        return FALSE;
    }
    m_hFile = static_cast<UINT>(fd);
    // Only now does the object own the descriptor, and the destructor will close it.
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void CFile::ThrowErrno(int err) const {
    AfxThrowFileException(CFileException::ErrnoToException(err),
                          static_cast<LONG>(pl::host::ErrnoToWin32(err)), m_strFileName);
}

DWORD CFile::GetPosition() const {
    const off_t at = ::lseek(Fd(m_hFile), 0, SEEK_CUR);
    if (at < 0)
        ThrowErrno(errno);
    return static_cast<DWORD>(at);
}

LONG CFile::Seek(LONG lOff, UINT nFrom) {
    const int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
    // Needed because the line above takes any unknown value for a seek from the end.
    if (nFrom > end)
        AfxThrowFileException(CFileException::badSeek, ERROR_INVALID_PARAMETER, m_strFileName);
    const off_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<off_t>(GetPosition())
                                            : GetLength();
    // Checked before the seek, so a target before the start leaves the position alone and gets its
    // Win32 error: at position 10, an offset of -11 is refused. A target past the end is allowed.
    if (base + lOff < 0)
        AfxThrowFileException(CFileException::badSeek, kNegativeSeek, m_strFileName);
    const off_t at = ::lseek(Fd(m_hFile), lOff, whence);
    if (at < 0)
        ThrowErrno(errno);
    return static_cast<LONG>(at);
}

// Shortens or extends the file without moving the position, which can therefore end up past the
// end.
void CFile::SetLength(DWORD dwNewLen) {
    if (::ftruncate(Fd(m_hFile), static_cast<off_t>(dwNewLen)) != 0)
        ThrowErrno(errno);
}

DWORD CFile::GetLength() const {
    // Asks the descriptor, so unlike seeking to the end it does not disturb the position.
    struct stat st {};
    if (::fstat(Fd(m_hFile), &st) != 0)
        ThrowErrno(errno);
    return static_cast<DWORD>(st.st_size);
}

// Returns fewer bytes than asked at the end of the file; CArchive takes a result of 0 as the end
// of its data.
UINT CFile::Read(void* lpBuf, UINT nCount) {
    const ssize_t n = pl::host::ReadFull(Fd(m_hFile), lpBuf, nCount);
    if (n < 0)
        ThrowErrno(errno);
    return static_cast<UINT>(n);
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (!pl::host::WriteFull(Fd(m_hFile), lpBuf, nCount))
        ThrowErrno(errno);
}

void CFile::Flush() {
    if (m_hFile == kNoFile)
        return;
    // EINVAL and EROFS mean that the descriptor cannot be synced, as with a pipe, and are not
    // treated as lost data.
    if (::fsync(Fd(m_hFile)) != 0 && errno != EINVAL && errno != EROFS)
        ThrowErrno(errno);
}

void CFile::Close() {
    const int fd = Fd(m_hFile);
    // Cleared before closing, so a failure cannot lead to a second close of a number that may by
    // then belong to another file.
    m_hFile = kNoFile;
    m_bCloseOnDelete = FALSE;
    // After EINTR Linux has already released the descriptor, so this counts as closed.
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
        ThrowErrno(errno);
}

// Closes without reporting errors, which lets the destructor use it.
void CFile::Abort() {
    if (m_hFile != kNoFile)
        ::close(Fd(m_hFile));
    m_hFile = kNoFile;
    m_bCloseOnDelete = FALSE;
}

// The copy has its own descriptor but shares the file position with this one, so reading through
// either moves both. The caller must delete it.
CFile* CFile::Duplicate() const {
    const int fd = ::fcntl(Fd(m_hFile), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        ThrowErrno(errno);
    auto* copy = new CFile(fd);
    copy->m_bCloseOnDelete = TRUE;
    copy->m_strFileName = m_strFileName;
    return copy;
}

CString CFile::GetFileName() const {
    const int cut = std::max(m_strFileName.ReverseFind('\\'), m_strFileName.ReverseFind('/'));
    const int colon = m_strFileName.ReverseFind(':');
    // ReverseFind gives -1 when nothing is found, so a bare name is returned whole. The colon
    // covers drive-relative names: "C:a.txt" gives "a.txt".
    return m_strFileName.Mid(std::max(cut, colon) + 1);
}

CString CFile::GetFileTitle() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // Cuts at the last dot, so "a.tar.gz" gives "a.tar". A dot in first place is part of the name,
    // so ".profile" stays as it is.
    return dot > 0 ? name.Left(dot) : name;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
    rStatus = CFileStatus();
    CopyName(m_strFileName, rStatus);
    struct stat st {};
    if (::fstat(Fd(m_hFile), &st) != 0)
        return FALSE;
    FillFromStat(st, rStatus);
    const DWORD attrs = ::GetFileAttributes(m_strFileName);
    // The open file can still be described when its name no longer leads to attributes, so these
    // become 0 here; the static version returns FALSE instead. Only the low eight attribute bits
    // fit.
    rStatus.m_attribute = attrs == INVALID_FILE_ATTRIBUTES ? 0 : static_cast<BYTE>(attrs);
    return TRUE;
}

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
    rStatus = CFileStatus();
    const std::string given = lpszFileName ? lpszFileName : "";
    const auto full = pl::FullWindowsPath(given);
    const auto host = pl::ToHostPath(given);
    // Returns FALSE with an empty status if the name cannot be translated, as it also does for a
    // file that is not there.
    if (!full || !host)
        return FALSE;
    const DWORD attrs = ::GetFileAttributes(lpszFileName);
    struct stat st {};
    if (attrs == INVALID_FILE_ATTRIBUTES || ::stat(host->c_str(), &st) != 0)
        return FALSE;
    CopyName(CString(*full), rStatus);
    FillFromStat(st, rStatus);
    rStatus.m_attribute = static_cast<BYTE>(attrs);
    return TRUE;
}

void CFile::SetStatus(LPCTSTR lpszFileName, const CFileStatus& status) {
    const auto host = pl::ToHostPath(lpszFileName ? lpszFileName : "");
    if (!host)
        AfxThrowFileException(CFileException::badPath, ERROR_PATH_NOT_FOUND, lpszFileName);
    // A modification time of 0 means leave both times alone. A missing access time alone is filled
    // with the modification time. The size and m_ctime in the status are ignored.
    if (status.m_mtime.GetTime() != 0) {
        struct timespec times[2] = {};
        times[0].tv_sec = static_cast<time_t>(status.m_atime.GetTime() ? status.m_atime.GetTime()
                                                                       : status.m_mtime.GetTime());
        times[1].tv_sec = static_cast<time_t>(status.m_mtime.GetTime());
        if (::utimensat(AT_FDCWD, host->c_str(), times, 0) != 0) {
            const int err = errno;
            AfxThrowFileException(CFileException::ErrnoToException(err),
                                  static_cast<LONG>(pl::host::ErrnoToWin32(err)), lpszFileName);
        }
    }
    // The directory bit describes the entry and cannot be set. If nothing else remains,
    // FILE_ATTRIBUTE_NORMAL stands for no attributes. The times are already changed if this step
    // fails.
    const DWORD attrs = status.m_attribute & ~directory;
    if (!::SetFileAttributes(lpszFileName, attrs ? attrs : FILE_ATTRIBUTE_NORMAL))
        ThrowLastError(lpszFileName);
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
    if (!::MoveFile(lpszOldName, lpszNewName))
        ThrowLastError(lpszOldName);
}

void CFile::Remove(LPCTSTR lpszFileName) {
    if (!::DeleteFile(lpszFileName))
        ThrowLastError(lpszFileName);
}
