/*
 * Provides the C runtime's file calls, both descriptor and stream ones, on top of host files. A
 * call that takes a path first goes through Resolve, which yields the full Windows path and the
 * host path: the Windows path decides whether the drive may be written, the host path goes to the
 * system call. Calls that take a descriptor work on plain host descriptors and need no lookup.
 * Where an entry may appear or vanish, a FolderEntryChange is made before the system call and its
 * End is given the result, so the remembered folder names keep up. Failures are told through
 * errno.
 */
#include "platform/fs/crt_io.h"

#include "platform/base/types.h"
#include "platform/fs/path.h"
#include "platform/fs/src/file_info.h"
#include "platform/fs/src/host_folder_names.h"
#include "platform/fs/src/host_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace {

struct Target {
    std::string full, host;
};

// Fills both paths or sets errno: ENOENT for a null or empty path and for a path with no host
// counterpart (a drive letter not in the table, say), EINVAL when it is not a usable Windows path
// at all. t is left untouched on failure.
bool Resolve(const char* path, Target& t) {
    if (!path || !*path) {
        errno = ENOENT;
        return false;
    }
    auto full = pl::FullWindowsPath(path);
    auto host = full ? pl::ToHostPath(*full) : std::nullopt;
    if (!host) {
        errno = full ? ENOENT : EINVAL;
        return false;
    }
    t = {*full, *host};
    return true;
}

// Must be asked before any call that changes the disk, because the host folder behind a CD-ROM
// drive may well be writable.
bool WriteAllowed(const Target& t) {
    if (pl::IsReadOnlyDrive(t.full)) {
        errno = EACCES;
        return false;
    }
    return true;
}

// The two lowest bits hold the access mode and are compared as a value, the rest are tested one by
// one. A flag not tested here has no effect on the host open.
int HostFlags(int oflag) {
    int f = 0;
    switch (oflag & 3) {
    case _O_WRONLY:
        f = O_WRONLY;
        break;
    case _O_RDWR:
        f = O_RDWR;
        break;
    default:
        f = O_RDONLY;
    }
    if (oflag & _O_APPEND)
        f |= O_APPEND;
    if (oflag & _O_CREAT)
        f |= O_CREAT;
    if (oflag & _O_TRUNC)
        f |= O_TRUNC;
    if (oflag & _O_EXCL)
        f |= O_EXCL;
    if (oflag & _O_NOINHERIT)
        f |= O_CLOEXEC;
    return f;
}

} // namespace

// The sharing mode is ignored, so no open is refused because another one holds the file.
int _sopen(const char* path, int oflag, int /*shflag*/, int pmode) {
    Target t;
    if (!Resolve(path, t))
        return -1;
    // A read-only open that creates, truncates or appends still counts as writing, so on a CD-ROM
    // drive it fails with EACCES even when the file exists.
    bool writes = (oflag & 3) != _O_RDONLY || (oflag & (_O_CREAT | _O_TRUNC | _O_APPEND));
    if (writes && !WriteAllowed(t))
        return -1;
    // Matters only when the file is created; the process's umask still takes bits away from it.
    mode_t mode = (pmode & _S_IWRITE) ? 0666 : 0444;
    if (oflag & _O_CREAT) {
        pl::FolderEntryChange change(t.host, true);
        return change.End(::open(t.host.c_str(), HostFlags(oflag), mode));
    }
    int fd = ::open(t.host.c_str(), HostFlags(oflag), mode);
    if (fd >= 0) {
        struct stat st {};
        // The host lets a folder be opened for reading, while callers here expect EACCES. errno is
        // set after the close so that the close cannot overwrite it.
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            errno = EACCES;
            return -1;
        }
    }
    return fd;
}

int _open(const char* path, int oflag, int pmode) {
    return _sopen(path, oflag, _SH_DENYNO, pmode);
}

int _close(int fd) {
    return ::close(fd);
}

int _read(int fd, void* buffer, unsigned int count) {
    return static_cast<int>(pl::host::ReadFull(fd, buffer, count));
}

// All or nothing for the caller: a write that fails partway also gives -1, although some of the
// data may already be in the file.
int _write(int fd, const void* buffer, unsigned int count) {
    return pl::host::WriteFull(fd, buffer, count) ? static_cast<int>(count) : -1;
}

long _lseek(int fd, long offset, int origin) {
    return static_cast<long>(::lseek(fd, offset, origin));
}

int _commit(int fd) {
    return ::fsync(fd);
}

// Keeps a transfer's byte count within int, the return type of the callers. A request for
// 3000000000 bytes is cut to 2147483647, which the caller sees as a short count.
static unsigned CappedCount(unsigned count) {
    return count > 0x7FFFFFFFu ? 0x7FFFFFFFu : count;
}

// Reads at a given place. A negative offset is refused first, since the cast to an unsigned type
// would turn it into a huge one.
int ov_pread(int fd, void* buffer, unsigned int count, long long offset) {
    if (offset < 0) {
        errno = EINVAL;
        return -1;
    }
    return static_cast<int>(
        pl::host::ReadAt(fd, static_cast<uint64_t>(offset), buffer, CappedCount(count)));
}

int ov_pwrite(int fd, const void* buffer, unsigned int count, long long offset) {
    if (offset < 0) {
        errno = EINVAL;
        return -1;
    }
    return static_cast<int>(
        pl::host::WriteAt(fd, static_cast<uint64_t>(offset), buffer, CappedCount(count)));
}

// Writes the pieces one after another from offset on and returns the bytes written. Only bad
// arguments give -1; a failed write ends the loop, so callers must compare the result with the
// total they asked for.
long long ov_pwrite_pieces(int fd, const OvPiece* pieces, int count, long long offset) {
    if (offset < 0 || count < 0) {
        errno = EINVAL;
        return -1;
    }
    std::vector<iovec> v;
    // Empty pieces are left out, so a pwritev result of 0 can only mean that nothing more gets
    // written. The const_cast is needed because iovec has no const form; pwritev only reads the
    // data.
    for (int i = 0; i < count; ++i)
        if (pieces[i].size)
            v.push_back(iovec{const_cast<void*>(pieces[i].data), pieces[i].size});
    long long done = 0;
    size_t first = 0;
    while (first < v.size()) {
        // The kernel refuses more than IOV_MAX pieces in one call, so long lists go out in
        // batches.
        int n = static_cast<int>(std::min<size_t>(v.size() - first, IOV_MAX));
        ssize_t put = ::pwritev(fd, v.data() + first, n, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += put;
        // Past the pieces written whole, into the one written in part.
        size_t left = static_cast<size_t>(put);
        // With pieces of 100, 50 and 30 bytes and 120 written, the first is passed and left
        // becomes 20; the second then starts 20 bytes further on with 30 to go, and the next write
        // goes to offset + 120.
        while (first < v.size() && left >= v[first].iov_len)
            left -= v[first++].iov_len;
        if (left) {
            v[first].iov_base = static_cast<char*>(v[first].iov_base) + left;
            v[first].iov_len -= left;
        }
    }
    return done;
}

long _filelength(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return -1;
    return static_cast<long>(st.st_size);
}

// Mode 0 asks whether the entry exists, 2 whether it can be written, 4 whether it can be read, 6
// both.
int _access(const char* path, int mode) {
    Target t;
    if (!Resolve(path, t))
        return -1;
    if ((mode & 2) && !WriteAllowed(t))
        return -1;
    int m = F_OK;
    if (mode & 2)
        m |= W_OK;
    if (mode & 4)
        m |= R_OK;
    return ::access(t.host.c_str(), m);
}

int _unlink(const char* path) {
    Target t;
    if (!Resolve(path, t) || !WriteAllowed(t))
        return -1;
    struct stat st {};
    // The host's unlink looks at the folder's permissions and not at the file's, so a 0444 file
    // would go without this test. A symbolic link is exempt, as its own mode bits mean nothing. If
    // lstat fails, unlink below fails too and sets errno.
    if (::lstat(t.host.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) {
        errno = EACCES; // the runtime refuses read-only files
        return -1;
    }
    pl::FolderEntryChange change(t.host, false);
    return change.End(::unlink(t.host.c_str()));
}

int _mkdir(const char* path) {
    Target t;
    if (!Resolve(path, t) || !WriteAllowed(t))
        return -1;
    pl::FolderEntryChange change(t.host, true);
    return change.End(::mkdir(t.host.c_str(), 0755));
}

int ov_mkdir_private(const char* path) {
    Target t;
    if (!Resolve(path, t) || !WriteAllowed(t))
        return -1;
    return pl::host::MakePrivateFolder(t.host) ? 0 : -1;
}

int _rmdir(const char* path) {
    Target t;
    if (!Resolve(path, t) || !WriteAllowed(t))
        return -1;
    pl::FolderEntryChange change(t.host, false);
    return change.End(::rmdir(t.host.c_str()));
}

// Points at the six X's that must end the template, or gives null with EINVAL when the template is
// null, too short or ends otherwise.
static char* TemplateTail(char* templ) {
    size_t n = templ ? std::strlen(templ) : 0;
    if (n < 6 || std::strcmp(templ + n - 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return nullptr;
    }
    return templ + n - 6;
}

// Writes candidate names over the template's tail until one can be created, and returns its open
// descriptor. The caller's buffer then holds the name in use; after a failure it holds the last
// one tried.
int ov_mkstemp(char* templ) {
    char* tail = TemplateTail(templ);
    if (!tail)
        return -1;
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Shared by all calls and threads: the atomic step gives each attempt a different start, and
    // the process id sets processes apart.
    static std::atomic<unsigned> seed{static_cast<unsigned>(::getpid()) * 2654435761u};
    for (int attempt = 0; attempt < 1000; ++attempt) {
        unsigned v = seed.fetch_add(0x9E3779B9u) ^ static_cast<unsigned>(std::rand());
        for (int i = 0; i < 6; ++i) {
            // The characters are base-36 digits, lowest first. On attempt 0 a v of 37 gives
            // "bbaaaa"; later attempts mix their number in at each digit.
            tail[i] = kChars[v % 36];
            v = v / 36 + static_cast<unsigned>(attempt) * 7919u;
        }
        // Resolved anew in each round, since the host path contains the tail just written.
        Target t;
        if (!Resolve(templ, t) || !WriteAllowed(t))
            return -1;
        pl::FolderEntryChange change(t.host, true);
        int fd = change.End(::open(t.host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        // O_EXCL makes the test for an existing file and its creation one step. Only a name
        // already taken is worth another try; other errors go to the caller at once.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Copies at most cap - 1 characters and always ends them with a null; with cap 5 and len 8, four
// are kept. A null out means the caller does not want that part. cap must be at least 1.
static void CopyPart(char* out, size_t cap, const char* from, size_t len) {
    if (!out)
        return;
    if (len >= cap)
        len = cap - 1;
    std::memcpy(out, from, len);
    out[len] = '\0';
}

// Cuts "C:\a.b\read.me.txt" into "C:", "\a.b\", "read.me" and ".txt". The dot is looked for only
// after the last slash, so one in a folder name is not taken for an extension. A null path gives
// empty parts.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    const char* p = path ? path : "";
    if (p[0] && p[1] == ':') {
        CopyPart(drive, _MAX_DRIVE, p, 2);
        p += 2;
    } else {
        CopyPart(drive, _MAX_DRIVE, p, 0);
    }
    const char* lastSlash = nullptr;
    for (const char* q = p; *q; ++q)
        if (*q == '\\' || *q == '/')
            lastSlash = q;
    const char* name = lastSlash ? lastSlash + 1 : p;
    CopyPart(dir, _MAX_DIR, p, static_cast<size_t>(name - p));
    const char* dot = std::strrchr(name, '.');
    size_t nameLen = dot ? static_cast<size_t>(dot - name) : std::strlen(name);
    CopyPart(fname, _MAX_FNAME, name, nameLen);
    CopyPart(ext, _MAX_EXT, dot ? dot : "", dot ? std::strlen(dot) : 0);
}

// Joins the parts and adds separators that are lacking: "c", "\tmp", "a" and "txt" give
// "c:\tmp\a.txt". Only the first character of drive is used. A result too long for _MAX_PATH is
// cut.
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
    std::string s;
    if (drive && *drive) {
        s += drive[0];
        s += ':';
    }
    if (dir && *dir) {
        s += dir;
        if (s.back() != '\\' && s.back() != '/')
            s += '\\';
    }
    if (fname)
        s += fname;
    if (ext && *ext) {
        if (*ext != '.')
            s += '.';
        s += ext;
    }
    CopyPart(path, _MAX_PATH, s.c_str(), s.size());
}

// A null or empty path means the current folder. With a null absPath the result is allocated with
// malloc, maxLength is ignored and the caller must free it; otherwise a buffer that is too small
// gives ERANGE.
char* _fullpath(char* absPath, const char* relPath, size_t maxLength) {
    auto full = pl::FullWindowsPath(relPath && *relPath ? relPath : ".");
    if (!full) {
        errno = EINVAL;
        return nullptr;
    }
    if (!absPath) {
        maxLength = std::max<size_t>(full->size() + 1, _MAX_PATH);
        absPath = static_cast<char*>(std::malloc(maxLength));
        if (!absPath) {
            errno = ENOMEM;
            return nullptr;
        }
    }
    if (full->size() + 1 > maxLength) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(absPath, full->c_str(), full->size() + 1);
    return absPath;
}

FILE* ov_fopen(const char* path, const char* mode) {
    Target t;
    if (!Resolve(path, t) || !mode)
        return nullptr;
    std::string m;
    // The host's fopen has no text mode, so the letter is dropped: "rt" becomes "r". Line ends are
    // not converted.
    for (const char* c = mode; *c; ++c)
        if (*c != 't')
            m += *c;
    if (m.find_first_of("wa+") != std::string::npos && !WriteAllowed(t))
        return nullptr;
    // "r" and "r+" cannot create a file, so the remembered folder names need no update.
    if (m.find_first_of("wa") == std::string::npos)
        return std::fopen(t.host.c_str(), m.c_str());
    pl::FolderEntryChange change(t.host, true);
    FILE* f = std::fopen(t.host.c_str(), m.c_str());
    change.End(f ? 0 : -1);
    return f;
}

int ov_remove(const char* path) {
    return _unlink(path);
}

int ov_rename(const char* oldName, const char* newName) {
    Target from, to;
    if (!Resolve(oldName, from) || !Resolve(newName, to) || !WriteAllowed(from) ||
        !WriteAllowed(to))
        return -1;
    // The runtime's rename does not replace an existing file.
    struct stat st {};
    // A target that is the same inode as the source is let through. This happens when two names
    // differ only in case and both lead to one host entry.
    if (::lstat(to.host.c_str(), &st) == 0) {
        struct stat src {};
        if (::lstat(from.host.c_str(), &src) != 0 || src.st_ino != st.st_ino ||
            src.st_dev != st.st_dev) {
            errno = EEXIST;
            return -1;
        }
    }
    pl::FolderEntryChange away(from.host, false), in(to.host, true);
    return in.End(away.End(::rename(from.host.c_str(), to.host.c_str())));
}
