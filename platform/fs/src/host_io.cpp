#include "platform/fs/host_io.h"

#include "platform/fs/host_file.h"
#include "platform/fs/src/host_folder_names.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace pl::host {

int OpenRegularFile(const std::string& path, uint64_t& size) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        int err = statted ? EISDIR : errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    size = static_cast<uint64_t>(st.st_size);
    return fd;
}

ssize_t ReadFull(int fd, void* buf, size_t n) {
    size_t got = TransferAll(
        n, [&](size_t done) { return ::read(fd, static_cast<char*>(buf) + done, n - done); });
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

size_t ReadAt(int fd, uint64_t offset, void* buf, size_t n, void* more, size_t moreBytes) {
    iovec v[2] = {{buf, n}, {more, moreBytes}};
    ssize_t r;
    do
        r = ::preadv(fd, v, 2, static_cast<off_t>(offset));
    while (r < 0 && errno == EINTR);
    size_t got = r > 0 ? static_cast<size_t>(r) : 0;
    if (got < n) // a short read: finish the first part the ordinary way
        return got + ReadAt(fd, offset + got, static_cast<char*>(buf) + got, n - got);
    if (got < n + moreBytes)
        got += ReadAt(fd, offset + got, static_cast<char*>(more) + (got - n), n + moreBytes - got);
    return got;
}

int CreatePrivateFile(const std::string& path) {
    return pl::AfterFolderChange(
        ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
}

void CloseFile(int fd) {
    if (fd >= 0)
        ::close(fd);
}

bool RemoveFile(const std::string& path) {
    return pl::AfterFolderChange(::unlink(path.c_str())) == 0 || errno == ENOENT;
}

bool MakeFolder(const std::string& path, mode_t mode) {
    return pl::AfterFolderChange(::mkdir(path.c_str(), mode)) == 0;
}

bool MakePrivateFolder(const std::string& path) {
    if (!MakeFolder(path, 0700) && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        errno = EACCES;
        return false;
    }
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
