#include "platform/fs/src/host_file.h"
#include "platform/fs/src/host_io.h"

#include "platform/base/errors.h"
#include "platform/fs/src/host_folder_names.h"

#include "platform/fs/src/host_io.h"

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pl::host {

bool ReadWholeFile(const std::string& path, std::string& out, struct stat* info) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && info)
        *info = st;
    if (S_ISDIR(st.st_mode)) {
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

// Temporaries are named <file>.~PPPPPPPPNNNNNNNN: the writer's process id
// and a number of its own, in hex, so that a later writer can tell a
// temporary left by a killed one from one still being written.
static constexpr size_t kTempDigits = 16;
// Earlier writers named theirs <file>.~NNNNNNNN (random) with no process id.
static constexpr size_t kOldTempDigits = 8;
// A temporary untouched this long belongs to no live writer, whoever made it;
// one whose writer is gone is left a moment in case that process lives in
// another process-id namespace and is still writing.
static constexpr time_t kAbandonedSeconds = 3600;
static constexpr time_t kOrphanSeconds = 2;

static bool AllHex(std::string_view s) {
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return !s.empty();
}

// Removes the temporaries of `path` that earlier writers of this kind left
// behind when they were killed or the machine stopped; nothing else in the
// folder is touched.
static void RemoveStaleTemporaries(const std::string& folder, const std::string& base) {
    std::vector<std::string> names;
    if (!FolderEntries(folder, names))
        return;
    const std::string prefix = base + ".~";
    const time_t now = ::time(nullptr);
    for (const std::string& name : names) {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string_view tag = std::string_view(name).substr(prefix.size());
        if ((tag.size() != kTempDigits && tag.size() != kOldTempDigits) || !AllHex(tag))
            continue;
        const std::string full = folder + "/" + name;
        struct stat st {};
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
            continue;
        const time_t idle = now - st.st_mtime;
        bool stale = idle >= kAbandonedSeconds;
        if (!stale && tag.size() == kTempDigits && idle >= kOrphanSeconds) {
            const auto pid = static_cast<pid_t>(
                std::strtoul(std::string(tag.substr(0, 8)).c_str(), nullptr, 16));
            stale = pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
        }
        if (stale)
            FolderEntryChange(full, false).End(::unlink(full.c_str()));
    }
}

// Each target is swept once per process, on its first replacement. The
// record is never destroyed: files are still replaced by exit handlers that
// run after the function statics made later than them are gone.
static void SweepOnce(const std::string& folder, const std::string& path) {
    static auto* mutex = new std::mutex;
    static auto* swept = new std::set<std::string>;
    {
        std::lock_guard lock(*mutex);
        if (!swept->insert(path).second)
            return;
    }
    const size_t slash = path.rfind('/');
    RemoveStaleTemporaries(folder, slash == std::string::npos ? path : path.substr(slash + 1));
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

    SweepOnce(folder, path);
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    if (Injected(ReplaceStep::CreateTemp))
        return false;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".~%08x%08x", static_cast<unsigned>(::getpid()),
                      counter++);
        temp = path + suffix;
        FolderEntryChange made(temp, true);
        fd = made.End(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    auto fail = [&]() {
        int e = errno;
        if (fd >= 0)
            ::close(fd);
        FolderEntryChange(temp, false).End(::unlink(temp.c_str()));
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
    if (Injected(ReplaceStep::Rename))
        return fail();
    FolderEntryChange away(temp, false), in(path, true);
    if (in.End(away.End(::rename(temp.c_str(), path.c_str()))) != 0)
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
    FolderEntryChange made(path, true);
    return made.End(::mkdir(path.c_str(), mode)) == 0 || errno == EEXIST;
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
