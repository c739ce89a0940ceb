// The screen-size resource library: keep only the current class's library in
// the program folder, copy it from disc 1 when it is missing, load it.
#include <vector>

#include "core/app/OVAppServices.h"
#include "platform/dll/dll.h"
#include "platform/fs/crt_io.h"
#include "platform/fs/fileapi.h"
#include "platform/fs/find.h"

namespace {

constexpr LPCTSTR kNames[3] = {"ov_res0.dll", "ov_res1.dll", "ov_res2.dll"};

// Gives -1 when the file cannot be opened, which keeps a missing file apart from an empty one (0).
long FileSize(LPCTSTR path) {
    const int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return -1;
    const long n = _filelength(fd);
    _close(fd);
    return n;
}

} // namespace

LPCTSTR COVAppServices::ResolutionLibraryName(int nSizeClass) {
    // A class outside 0 to 2 falls back to the middle library: -1 and 3 both give "ov_res1.dll".
    return kNames[nSizeClass < 0 || nSizeClass > 2 ? 1 : nSizeClass];
}

void COVAppServices::FreeResolutionLibrary() {
    if (m_hResourceLibrary)
        FreeLibrary(m_hResourceLibrary);
    m_hResourceLibrary = nullptr;
}

BOOL COVAppServices::CopyResourceLibrary(LPCTSTR pszSource, LPCTSTR pszDest) {
    const CString dest(pszDest);
    // Swaps the last three characters, so "ov_res1.dll" becomes "ov_res1.tmp"; the destination
    // therefore needs a three-letter extension. Staying in the same folder lets the last step be a
    // plain rename.
    const CString temp = dest.Left(dest.GetLength() - 3) + "tmp";
    const int in = _open(pszSource, _O_RDONLY | _O_BINARY);
    if (in < 0)
        return FALSE;
    const long expected = _filelength(in);
    _unlink(temp);
    const int out = _open(temp, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY);
    if (out < 0) {
        _close(in);
        return FALSE;
    }
    std::vector<char> buf(64 * 1024);
    // An unknown source length skips the loop and falls through to the clean-up below, which
    // closes both files and removes the temporary one.
    bool ok = expected >= 0;
    while (ok) {
        const int n = _read(in, buf.data(), static_cast<unsigned>(buf.size()));
        if (n < 0)
            ok = false;
        // Zero is the end of the source and leaves ok as it is; a negative count has already
        // cleared it.
        if (n <= 0)
            break;
        const int written = m_pCopyWriter
                                ? m_pCopyWriter->Write(out, buf.data(), static_cast<unsigned>(n))
                                : _write(out, buf.data(), static_cast<unsigned>(n));
        if (written != n)
            ok = false;
    }
    _close(in);
    // Closing can still report a failed write, so its result counts, and it must come before the
    // size is read back.
    if (_close(out) != 0)
        ok = false;
    // A short copy never takes the library's place.
    if (!ok || FileSize(temp) != expected) {
        _unlink(temp);
        return FALSE;
    }
    if (!MoveFileEx(temp, dest, MOVEFILE_REPLACE_EXISTING)) {
        _unlink(temp);
        return FALSE;
    }
    return TRUE;
}

// First removes the other classes' libraries, then fetches the current one if it is missing or
// empty, and only then loads it. FALSE leaves the caller without a newly loaded library, after a
// message where a user interface is set and the copy or the load failed.
BOOL COVAppServices::LoadResolutionLibrary() {
    const CString folder = GetProgramFolder();
    const CString name = ResolutionLibraryName(m_nScreenSizeClass);
    for (int k = 0; k < 3; ++k) {
        const CString other = folder + kNames[k];
        if (k == m_nScreenSizeClass || GetFileAttributes(other) == INVALID_FILE_ATTRIBUTES)
            continue;
        // DeleteFile refuses a read-only file, so the attribute is cleared first.
        SetFileAttributes(other, FILE_ATTRIBUTE_NORMAL);
        DeleteFile(other);
    }
    const CString dest = folder + name;
    // Both -1 (not there) and 0 (empty) lead to a fresh copy; a file with content is taken as it
    // is and judged by LoadLibrary.
    if (FileSize(dest) <= 0) {
        CString source;
        // Each failed search opens the options dialog, where the location can be changed, and then
        // searches again; the loop ends when the file is located or the dialog returns false.
        while (!LocateDataFile(source, kindResourceLibraries, 1, TRUE)) {
            if (!m_pUI || !m_pUI->RunOptionsDialog())
                return FALSE;
        }
        source += name;
        // Without windows (the disc was there at once and no one set a user
        // interface) the copy runs as the window would run it, unseen.
        const bool copied = m_pUI ? m_pUI->RunCopyWindow(*this, name, source, dest)
                                  : CopyResourceLibrary(source, dest) != FALSE;
        if (!copied) {
            CString text;
            text.Format("Copying resource .DLL: %s failed.\n", static_cast<LPCTSTR>(source));
            if (m_pUI)
                m_pUI->ShowMessage(text, false);
            return FALSE;
        }
    }
    // Releases the library of an earlier call before its handle is overwritten.
    FreeResolutionLibrary();
    m_hResourceLibrary = LoadLibrary(dest);
    if (!m_hResourceLibrary) {
        // A damaged copy goes, so that the next start copies it afresh.
        SetFileAttributes(dest, FILE_ATTRIBUTE_NORMAL);
        DeleteFile(dest);
        CString text;
        text.Format("Unable to load:  %s.\n"
                    "The file is damaged and has been removed; it will be copied again from the "
                    "Orvalen CD #1 at the next start.",
                    static_cast<LPCTSTR>(dest));
        if (m_pUI)
            m_pUI->ShowMessage(text, false);
        return FALSE;
    }
    return TRUE;
}
