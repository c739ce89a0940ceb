/*
 * Turns a host stat result into the attributes, times and sizes that the Windows calls report,
 * with the read-only state of a CD-ROM drive put on top of the file's own.
 */
#include "platform/fs/src/file_info.h"

#include "platform/fs/drive_table.h"
#include "platform/fs/ini_text.h"

#include <cstring>

namespace pl {

DWORD AttributesOf(const struct stat& st, const std::string& name, bool readOnlyDrive) {
    DWORD a = 0;
    if (S_ISDIR(st.st_mode))
        a |= FILE_ATTRIBUTE_DIRECTORY;
    else
        a |= FILE_ATTRIBUTE_ARCHIVE;
    if (readOnlyDrive || !(st.st_mode & S_IWUSR))
        a |= FILE_ATTRIBUTE_READONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        a |= FILE_ATTRIBUTE_HIDDEN;
    return a;
}

// Parts below 100 ns are dropped: 1 s and 250 ns after 1970 give 116444736010000002, split into a
// low and a high half.
FILETIME ToFileTime(const struct timespec& ts) {
    // 100-ns intervals since 1601-01-01.
    uint64_t t = (static_cast<uint64_t>(ts.tv_sec) + 11644473600ull) * 10000000ull +
                 static_cast<uint64_t>(ts.tv_nsec) / 100u;
    return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)};
}

void FillFileInfo(const struct stat& st, const std::string& name, bool readOnlyDrive,
                  WIN32_FIND_DATA& out) {
    // Clearing first also supplies the null after a cut name, since strncpy below leaves the last
    // byte alone.
    std::memset(&out, 0, sizeof out);
    out.dwFileAttributes = AttributesOf(st, name, readOnlyDrive);
    out.ftCreationTime = ToFileTime(st.st_ctim);
    out.ftLastAccessTime = ToFileTime(st.st_atim);
    out.ftLastWriteTime = ToFileTime(st.st_mtim);
    if (!S_ISDIR(st.st_mode)) {
        // 5368709120 bytes become high 1 and low 1073741824; folders keep 0.
        auto size = static_cast<uint64_t>(st.st_size);
        out.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        out.nFileSizeLow = static_cast<DWORD>(size);
    }
    std::strncpy(out.cFileName, name.c_str(), MAX_PATH - 1);
}

bool IsReadOnlyDrive(const std::string& fullWindowsPath) {
    return IsOnReadOnlyDrive(fullWindowsPath);
}

} // namespace pl
