/*
 * Moves bytes through descriptors and makes and lists host folders. The transfer functions each
 * give TransferAll a step that goes on from the bytes already moved, and differ in how they report
 * a short result. Folders are made through FolderEntryChange, so that the kept folder names learn
 * of them.
 */
#include "platform/fs/src/host_io.h"

#include "platform/fs/src/host_file.h"
#include "platform/fs/src/host_folder_names.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pl::host {

ssize_t ReadFull(int fd, void* buf, size_t n) {
    size_t got = TransferAll(
        n, [&](size_t done) { return ::read(fd, static_cast<char*>(buf) + done, n - done); });
    // At the end of the file errno is 0 and the short count is returned; after an error the bytes
    // already read are not reported.
    return got < n && errno ? -1 : static_cast<ssize_t>(got);
}

bool WriteFull(int fd, const void* data, size_t n) {
    size_t put = TransferAll(n, [&](size_t done) {
        return ::write(fd, static_cast<const char*>(data) + done, n - done);
    });
    if (put < n && !errno)
        errno = ENOSPC; // the host took nothing and said no more
    return put == n;
}

size_t ReadAt(int fd, uint64_t offset, void* buf, size_t n) {
    return TransferAll(n, [&](size_t done) {
        return ::pread(fd, static_cast<char*>(buf) + done, n - done,
                       static_cast<off_t>(offset + done));
    });
}

size_t WriteAt(int fd, uint64_t offset, const void* data, size_t n) {
    return TransferAll(n, [&](size_t done) {
        return ::pwrite(fd, static_cast<const char*>(data) + done, n - done,
                        static_cast<off_t>(offset + done));
    });
}

bool MakeFolder(const std::string& path, mode_t mode) {
    // Stands before mkdir because the kept names are compared with the folder as it was before the
    // change.
    FolderEntryChange made(path, true);
    return made.End(::mkdir(path.c_str(), mode)) == 0;
}

bool MakePrivateFolder(const std::string& path) {
    if (!MakeFolder(path, 0700) && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat does not follow a link, so a link to a folder fails S_ISDIR below.
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        errno = EACCES;
        return false;
    }
    // 0755 & 077 is 055, so that folder is narrowed to 0700.
    return (st.st_mode & 077) == 0 || ::chmod(path.c_str(), 0700) == 0;
}

bool FolderEntries(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return false;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    }
    ::closedir(dir);
    return true;
}

} // namespace pl::host
