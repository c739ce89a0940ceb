/*
 * Builds, words and throws the exceptions of this library. System errors are first turned into a
 * small cause number, which later picks the message, while the original number travels along in
 * the exception. The throw functions allocate the object and throw its address, so a handler
 * catches a pointer and calls Delete when done with it. ReportError takes the message from
 * GetErrorMessage and hands it to the installed reporter, or to stderr when there is none.
 */
#include "platform/afx/afx_exception.h"
#include "platform/base/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

// One reporter for the whole process; null means that messages go to stderr.
pl::afx::ErrorReporter g_reporter = nullptr;

// Cuts the text to fit and always terminates it: with nMax = 5, "Out of memory." becomes "Out ".
// Without a buffer it returns FALSE, which ReportError takes as having no message.
BOOL CopyMessage(const std::string& text, LPTSTR out, UINT nMax, UINT* pnHelpContext) {
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!out || nMax == 0)
        return FALSE;
    const size_t n = std::min<size_t>(text.size(), nMax - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return TRUE;
}

// "%1" in a message stands for the file name.
std::string WithName(const char* pattern, const CString& name) {
    std::string s(pattern);
    const size_t at = s.find("%1");
    // Only the first "%1" is replaced, and the inserted name is not searched again, so a file name
    // containing "%1" does no harm.
    if (at != std::string::npos)
        s.replace(at, 2, name.IsEmpty() ? std::string("an unnamed file") : name.str());
    return s;
}

} // namespace

namespace pl::afx {
// Replaces the earlier reporter; null brings back the stderr output.
void SetErrorReporter(ErrorReporter reporter) {
    g_reporter = reporter;
}
int ReportErrorText(const char* text, UINT nType) {
    if (g_reporter)
        return g_reporter(text, nType);
    std::fprintf(stderr, "%s\n", text);
    // Without a reporter nobody can be asked, so the answer is OK for whatever buttons nType
    // wanted.
    return 1; // IDOK
}
} // namespace pl::afx

// Frees the object only if it was made to free itself, so handlers can call this on any caught
// exception. The pointer must not be used afterwards.
void CException::Delete() {
    if (m_bAutoDelete)
        delete this;
}

// The base class has no text: it leaves an empty string and returns FALSE, which sends ReportError
// on to its fallbacks.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError)
        *lpszError = 0;
    return FALSE;
}

// Tries the exception's own message, then the caller's string resource, then a fixed sentence.
// Messages over 511 characters are cut.
int CException::ReportError(UINT nType, UINT nMessageID) {
    char text[512];
    if (GetErrorMessage(text, sizeof text))
        return pl::afx::ReportErrorText(text, nType);
    CString fallback;
    if (nMessageID && fallback.LoadString(nMessageID))
        return pl::afx::ReportErrorText(fallback, nType);
    return pl::afx::ReportErrorText("An unknown error has occurred.", nType);
}

BOOL CMemoryException::GetErrorMessage(LPTSTR s, UINT n, UINT* h) {
    return CopyMessage("Out of memory.", s, n, h);
}
BOOL CNotSupportedException::GetErrorMessage(LPTSTR s, UINT n, UINT* h) {
    return CopyMessage("An unsupported operation was attempted.", s, n, h);
}
BOOL CResourceException::GetErrorMessage(LPTSTR s, UINT n, UINT* h) {
    return CopyMessage("A required resource was unavailable.", s, n, h);
}

BOOL CFileException::GetErrorMessage(LPTSTR s, UINT n, UINT* h) {
    // Indexed by cause, so the order must follow the enumeration exactly, from none to endOfFile.
    // A new cause needs its text at the same place.
    static const char* const texts[] = {
        "No error occurred.",
        "An unexpected error occurred while accessing %1.",
        "%1 was not found.",
        "%1 contains an incorrect path.",
        "%1 could not be opened because there are too many open files.",
        "Access to %1 was denied.",
        "An incorrect file handle was associated with %1.",
        "%1 could not be removed because it is the current directory.",
        "%1 could not be created because the directory is full.",
        "Seek failed on %1.",
        "A hardware I/O error was reported while accessing %1.",
        "A sharing violation occurred while accessing %1.",
        "A locking violation occurred while accessing %1.",
        "Disk full while accessing %1.",
        "An attempt was made to access %1 past its end.",
    };
    // Keeps a cause outside the table from reading past it, and words it as an unexpected error.
    const int cause = m_cause >= 0 && m_cause <= endOfFile ? m_cause : generic;
    return CopyMessage(WithName(texts[cause], m_strFileName), s, n, h);
}

BOOL CArchiveException::GetErrorMessage(LPTSTR s, UINT n, UINT* h) {
    // Also indexed by cause, with badSchema last.
    static const char* const texts[] = {
        "No error occurred.",
        "An unexpected error occurred while reading or writing %1.",
        "Tried to write to %1 while it was being read.",
        "An unexpected end of file was reached while reading %1.",
        "Tried to read from %1 while it was being written.",
        "%1 has an unexpected format.",
        "%1 contains an unexpected object.",
        "%1 contains an object of the wrong version.",
    };
    const int cause = m_cause >= 0 && m_cause <= badSchema ? m_cause : generic;
    return CopyMessage(WithName(texts[cause], m_strFileName), s, n, h);
}

// Several Win32 errors share a cause: a file that already exists or a write-protected disk counts
// as access denied. m_lOsError still tells them apart.
int CFileException::OsErrorToException(LONG lOsError) {
    switch (lOsError) {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
        return removeCurrentDir;
    case ERROR_NOT_READY:
        return hardIO;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    default:
        return generic;
    }
}

// The same mapping for errno values, which overlap numerically with Win32 codes and so must not be
// passed to OsErrorToException.
int CFileException::ErrnoToException(int nErrno) {
    switch (nErrno) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    // Opening a folder for writing fails this way, and CFile::Open reports a folder opened for
    // reading as access denied too.
    case EISDIR:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
        return sharingViolation;
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    case EIO:
        return hardIO;
    case ESPIPE:
    // EINVAL is taken to come from a seek, whatever call really set it.
    case EINVAL:
        return badSeek;
    default:
        return generic;
    }
}

// Does nothing for 0, so a result can be passed in without testing it first.
void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
    // Keeps the errno value itself in the exception, whereas CFile's own ThrowErrno stores the
    // Win32 equivalent. Code that reads m_lOsError has to know which one threw.
    if (nErrno != 0)
        AfxThrowFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

void AfxThrowMemoryException() {
    // The exception lives on the heap, so it outlasts the throwing function and can be passed on
    // between handlers. A handler that ends it owes it a Delete.
    throw new CMemoryException;
}
void AfxThrowNotSupportedException() {
    throw new CNotSupportedException;
}
void AfxThrowResourceException() {
    throw new CResourceException;
}
void AfxThrowUserException() {
    throw new CUserException;
}
void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}
void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName) {
    throw new CArchiveException(cause, lpszArchiveName);
}
