#include "platform/fs/host_file.h"
#include "platform/fs/host_io.h"

#include "platform/base/errors.h"
#include "platform/fs/src/host_folder_names.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace pl::host {

bool ReadWholeFile(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return false;
    }
    out.clear();
    char buf[8192];
    ssize_t n;
    while ((n = ReadFull(fd, buf, sizeof buf)) > 0) {
        out.append(buf, static_cast<size_t>(n));
        if (static_cast<size_t>(n) < sizeof buf)
            break;
    }
    int e = errno;
    ::close(fd);
    errno = e;
    return n >= 0;
}

static std::atomic<ReplaceStep> g_failAt{ReplaceStep::None};

void FailNextReplaceAt(ReplaceStep step) {
    g_failAt = step;
}

static bool Injected(ReplaceStep step) {
    ReplaceStep expected = step;
    if (g_failAt.compare_exchange_strong(expected, ReplaceStep::None)) {
        errno = EIO;
        return true;
    }
    return false;
}

bool ReplaceFile(const std::string& path, std::string_view content, mode_t mode) {
    return ReplaceFileWith(
        path, [&](int fd) { return WriteFull(fd, content.data(), content.size()); }, mode);
}

bool ReplaceFileWith(const std::string& path, const std::function<bool(int fd)>& write,
                     mode_t mode) {
    size_t slash = path.rfind('/');
    std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));

    struct stat old {};
    if (::stat(path.c_str(), &old) == 0)
        mode = old.st_mode & 07777;

    std::random_device rd;
    std::string temp;
    int fd = -1;
    if (Injected(ReplaceStep::CreateTemp))
        return false;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".~%08x", rd());
        temp = path + suffix;
        fd = AfterFolderChange(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    auto fail = [&]() {
        int e = errno;
        if (fd >= 0)
            ::close(fd);
        AfterFolderChange(::unlink(temp.c_str()));
        errno = e;
        return false;
    };
    if (!write(fd))
        return fail();
    if (Injected(ReplaceStep::Write)) {
        // A torn write: only part of the bytes reached the temporary file.
        off_t size = ::lseek(fd, 0, SEEK_END);
        if (::ftruncate(fd, size / 2) != 0) {
        }
        errno = ENOSPC;
        return fail();
    }
    if (Injected(ReplaceStep::Sync) || ::fsync(fd) != 0)
        return fail();
    if (::fchmod(fd, mode) != 0)
        return fail();
    if (::close(fd) != 0) {
        fd = -1;
        return fail();
    }
    fd = -1;
    if (Injected(ReplaceStep::Rename) ||
        AfterFolderChange(::rename(temp.c_str(), path.c_str())) != 0)
        return fail();
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool MakeFolders(const std::string& path, mode_t mode) {
    if (path.empty())
        return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        MakeFolders(path.substr(0, slash), 0755);
    return AfterFolderChange(::mkdir(path.c_str(), mode)) == 0 || errno == EEXIST;
}

unsigned long ErrnoToWin32(int err) {
    switch (err) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENAMETOOLONG:
        return ERROR_INVALID_NAME;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EBUSY:
        return ERROR_SHARING_VIOLATION;
    default:
        return ERROR_INVALID_FUNCTION;
    }
}

} // namespace pl::host
