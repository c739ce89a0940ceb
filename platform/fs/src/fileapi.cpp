/*
 * Provides the Win32 file calls on top of host files. Resolve turns a name into its full Windows
 * path and its host path, Writable refuses changes on CD-ROM drives, and then the host call runs;
 * a failure becomes a Win32 code that Refuse stores as the last error. Steps that add or remove a
 * folder entry directly are bracketed by a FolderEntryChange, whose End passes the result on.
 * Calls that return text go through CopyToBuffer, except those for module and temporary file
 * names, which have rules of their own.
 */
#include "platform/fs/fileapi.h"

#include "platform/fs/drive_table.h"
#include "platform/fs/ini_text.h"
#include "platform/fs/path.h"
#include "platform/fs/src/file_info.h"
#include "platform/fs/src/host_file.h"
#include "platform/fs/src/host_folder_names.h"
#include "platform/fs/src/host_io.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace pl {

namespace {
// Guards g_provider, which may be replaced while another thread asks for a module's name.
std::mutex g_providerMutex;
ModuleFileNameProvider g_provider;

struct Resolved {
    std::string full; // full Windows path
    std::string host;
};

// Sets the last error on failure, so callers just return. A name that is no usable Windows path
// gives ERROR_INVALID_NAME; an empty one, or one whose drive is not in the table, gives
// ERROR_PATH_NOT_FOUND.
std::optional<Resolved> Resolve(LPCSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    auto full = FullWindowsPath(name);
    auto host = full ? ToHostPath(*full) : std::nullopt;
    if (!host) {
        SetLastError(full ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_NAME);
        return std::nullopt;
    }
    return Resolved{*full, *host};
}

// "/a/b" gives "/a", "/a" gives "/", and a name without a slash gives ".".
std::string Parent(const std::string& host) {
    size_t slash = host.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : host.substr(0, slash));
}

// The Win32 error for a failed call on `host`: a missing entry whose folder
// exists is a missing file, otherwise the path is missing.
DWORD MissingError(const std::string& host) {
    struct stat st {};
    return ::stat(Parent(host).c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                         : ERROR_PATH_NOT_FOUND;
}

// ENOENT does not tell which part of the path is missing, so the parent folder is looked at: for
// "/h/a/b.txt" the file is missing if "/h/a" exists, otherwise the path is.
DWORD HostError(int err, const std::string& host) {
    return err == ENOENT ? MissingError(host) : host::ErrnoToWin32(err);
}

// Returns false so that a caller can set the error and leave in one statement.
bool Refuse(DWORD error) {
    SetLastError(error);
    return false;
}

// Writing on a CD-ROM drive is refused whatever the host folder allows.
bool Writable(const Resolved& r) {
    if (IsReadOnlyDrive(r.full))
        return Refuse(ERROR_ACCESS_DENIED);
    return true;
}

// Empty for a path that ends in a backslash.
std::string LastName(const std::string& full) {
    size_t slash = full.find_last_of('\\');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

// Relies on ReadFull to fill the buffer unless the file ends, so a short read is the last one.
// 70000 bytes come as 65536 and 4464; a file of exactly 65536 takes a second read that gives 0.
bool CopyFd(int from, int to) {
    char buf[65536];
    for (;;) {
        ssize_t n = pl::host::ReadFull(from, buf, sizeof buf);
        if (n < 0)
            return false;
        if (n > 0 && !pl::host::WriteFull(to, buf, static_cast<size_t>(n)))
            return false;
        if (static_cast<size_t>(n) < sizeof buf)
            return true;
    }
}
} // namespace

void SetModuleFileNameProvider(ModuleFileNameProvider provider) {
    std::lock_guard lock(g_providerMutex);
    g_provider = std::move(provider);
}

// The program folder ends in a backslash, so the name is simply appended.
std::string ProgramPath() {
    auto t = CurrentDrives();
    return t->programFolder + t->moduleName;
}

// Returns the length without the null when the text fits, otherwise the size needed with it, and
// then writes nothing. For the 7 characters of "C:\TMP\" a buffer of 8 gives 7 and one of 7 gives
// 8, so a result below the buffer size means success.
DWORD CopyToBuffer(const std::string& s, LPSTR buf, DWORD size) {
    if (!buf || s.size() + 1 > size)
        return static_cast<DWORD>(s.size() + 1);
    std::memcpy(buf, s.c_str(), s.size() + 1);
    return static_cast<DWORD>(s.size());
}

} // namespace pl

using namespace pl;

DWORD GetFileAttributes(LPCSTR lpFileName) {
    auto r = Resolve(lpFileName);
    if (!r)
        return INVALID_FILE_ATTRIBUTES;
    struct stat st {};
    // Follows symbolic links, so a link reports what it points to, while the hidden attribute
    // comes from the name asked for.
    if (::stat(r->host.c_str(), &st) != 0) {
        SetLastError(HostError(errno, r->host));
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(st, LastName(r->full), IsReadOnlyDrive(r->full));
}

BOOL SetFileAttributes(LPCSTR lpFileName, DWORD dwFileAttributes) {
    auto r = Resolve(lpFileName);
    if (!r || !Writable(*r))
        return FALSE;
    struct stat st {};
    if (::stat(r->host.c_str(), &st) != 0)
        return Refuse(HostError(errno, r->host));
    mode_t mode = st.st_mode & 07777;
    // Only the read-only attribute has an effect: setting it turns 0644 into 0444, and leaving it
    // out turns 0444 back into 0644. Other attributes are accepted and ignored.
    if (dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (::chmod(r->host.c_str(), mode) != 0)
        return Refuse(host::ErrnoToWin32(errno));
    return TRUE;
}

// Copies the contents, times and permission bits. The source is opened before the target is looked
// at, so a missing source is reported first.
BOOL CopyFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
    auto src = Resolve(lpExistingFileName);
    if (!src)
        return FALSE;
    auto dst = Resolve(lpNewFileName);
    if (!dst || !Writable(*dst))
        return FALSE;
    int in = ::open(src->host.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return Refuse(HostError(errno, src->host));
    struct stat st {};
    ::fstat(in, &st);
    // Closes the source on each way out from here. Its argument is worked out before the call, so
    // the last error is taken from errno before close can change it.
    auto done = [&](BOOL ok) {
        int e = errno;
        ::close(in);
        errno = e;
        return ok;
    };
    if (S_ISDIR(st.st_mode))
        return done(Refuse(ERROR_ACCESS_DENIED));
    struct stat ds {};
    if (::stat(dst->host.c_str(), &ds) == 0) {
        if (bFailIfExists)
            return done(Refuse(ERROR_FILE_EXISTS));
        // A read-only target is refused even when replacing is allowed.
        if (S_ISDIR(ds.st_mode) || !(ds.st_mode & S_IWUSR))
            return done(Refuse(ERROR_ACCESS_DENIED));
        // Both names lead to one file, which cannot be source and target at once.
        if (ds.st_dev == st.st_dev && ds.st_ino == st.st_ino)
            return done(Refuse(ERROR_SHARING_VIOLATION));
    }
    bool ok = host::ReplaceFileWith(
        dst->host,
        [&](int out) {
            if (!CopyFd(in, out))
                return false;
            // The copy keeps the original's last-write time, as Windows does.
            timespec times[2] = {st.st_atim, st.st_mtim};
            ::futimens(out, times);
            return true;
        },
        st.st_mode & 0777);
    if (!ok)
        return done(Refuse(HostError(errno, dst->host)));
    ::chmod(dst->host.c_str(), st.st_mode & 0777);
    return done(TRUE);
}

// Renames where it can and falls back to copy and delete between host file systems. Both ends must
// be on writable drives, as the source entry goes away.
BOOL MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    auto src = Resolve(lpExistingFileName);
    if (!src || !Writable(*src))
        return FALSE;
    auto dst = Resolve(lpNewFileName);
    if (!dst || !Writable(*dst))
        return FALSE;
    struct stat ss {
    }, ds{};
    // lstat, because a rename moves a symbolic link itself and not what it points to.
    if (::lstat(src->host.c_str(), &ss) != 0)
        return Refuse(HostError(errno, src->host));
    if (::lstat(dst->host.c_str(), &ds) == 0) {
        bool same = ss.st_dev == ds.st_dev && ss.st_ino == ds.st_ino; // a change of case only
        if (!same && !(dwFlags & MOVEFILE_REPLACE_EXISTING))
            return Refuse(ERROR_ALREADY_EXISTS);
        if (!same && (S_ISDIR(ds.st_mode) || !(ds.st_mode & S_IWUSR)))
            return Refuse(ERROR_ACCESS_DENIED);
    }
    // One change for the folder that loses the entry and one for the folder that gains it, both
    // begun before the rename. errno is read after both Ends.
    FolderEntryChange away(src->host, false), in(dst->host, true);
    if (in.End(away.End(::rename(src->host.c_str(), dst->host.c_str()))) == 0)
        return TRUE;
    // Two drive letters may lie on different host file systems, where rename gives EXDEV. Folders
    // are not copied, so for them the error stands.
    if (errno == EXDEV && (dwFlags & MOVEFILE_COPY_ALLOWED) && !S_ISDIR(ss.st_mode)) {
        if (!CopyFile(src->full.c_str(), dst->full.c_str(), !(dwFlags & MOVEFILE_REPLACE_EXISTING)))
            return FALSE;
        // The source is removed only after the copy has succeeded. If the removal fails, both
        // files remain and the call reports failure.
        FolderEntryChange gone(src->host, false);
        if (gone.End(::unlink(src->host.c_str())) != 0)
            return Refuse(host::ErrnoToWin32(errno));
        return TRUE;
    }
    return Refuse(HostError(errno, dst->host));
}

// Without the replace flag, so an existing target makes it fail.
BOOL MoveFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
    return MoveFileEx(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL DeleteFile(LPCSTR lpFileName) {
    auto r = Resolve(lpFileName);
    if (!r || !Writable(*r))
        return FALSE;
    struct stat st {};
    // lstat, so that a link is judged and removed itself, even when its target is gone.
    if (::lstat(r->host.c_str(), &st) != 0)
        return Refuse(HostError(errno, r->host));
    // Windows refuses to delete folders and read-only files here.
    if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)))
        return Refuse(ERROR_ACCESS_DENIED);
    FolderEntryChange gone(r->host, false);
    if (gone.End(::unlink(r->host.c_str())) != 0)
        return Refuse(HostError(errno, r->host));
    return TRUE;
}

BOOL CreateDirectory(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES) {
    auto r = Resolve(lpPathName);
    if (!r || !Writable(*r))
        return FALSE;
    FolderEntryChange made(r->host, true);
    // ENOENT from mkdir can only concern a folder on the way, so it is always the path that is
    // missing.
    if (made.End(::mkdir(r->host.c_str(), 0755)) != 0)
        return Refuse(errno == ENOENT ? ERROR_PATH_NOT_FOUND : host::ErrnoToWin32(errno));
    return TRUE;
}

BOOL RemoveDirectory(LPCSTR lpPathName) {
    auto r = Resolve(lpPathName);
    if (!r || !Writable(*r))
        return FALSE;
    FolderEntryChange gone(r->host, false);
    if (gone.End(::rmdir(r->host.c_str())) != 0)
        return Refuse(errno == ENOTDIR ? ERROR_DIRECTORY : HostError(errno, r->host));
    return TRUE;
}

// Points filePart at the name after the last backslash, or sets it to null when the path ends in a
// backslash or there is no buffer. len must be the length of the text in buf.
static void SetFilePart(LPSTR buf, DWORD len, LPSTR* filePart) {
    if (!filePart)
        return;
    *filePart = nullptr;
    if (!buf || len == 0 || buf[len - 1] == '\\')
        return;
    char* slash = std::strrchr(buf, '\\');
    *filePart = slash ? slash + 1 : buf;
}

DWORD GetFullPathName(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart) {
    auto full = lpFileName ? FullWindowsPath(lpFileName) : std::nullopt;
    if (!full) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    DWORD n = CopyToBuffer(*full, lpBuffer, nBufferLength);
    // Only when the text fitted; otherwise the buffer was not written and must not be searched.
    if (n < nBufferLength)
        SetFilePart(lpBuffer, n, lpFilePart);
    return n;
}

DWORD SearchPath(LPCSTR lpPath, LPCSTR lpFileName, LPCSTR lpExtension, DWORD nBufferLength,
                 LPSTR lpBuffer, LPSTR* lpFilePart) {
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name = lpFileName;
    std::string last = name.substr(
        name.find_last_of("\\/:") == std::string::npos ? 0 : name.find_last_of("\\/:") + 1);
    // Only the last component is looked at for a dot: "dir.x\readme" with ".txt" becomes
    // "dir.x\readme.txt", while "readme.doc" stays.
    if (lpExtension && last.find('.') == std::string::npos)
        name += lpExtension;

    std::vector<std::string> folders;
    bool hasFolder = name.find_first_of("\\/:") != std::string::npos;
    // A name that brings its own folder or drive is tried once as it stands; the empty entry
    // stands for that.
    if (hasFolder) {
        folders.emplace_back();
    } else if (lpPath) {
        std::string list = lpPath;
        size_t pos = 0;
        // Empty entries are skipped: "C:\A;;D:\B" gives two folders.
        while (pos <= list.size()) {
            size_t end = list.find(';', pos);
            if (end == std::string::npos)
                end = list.size();
            if (end > pos)
                folders.push_back(list.substr(pos, end - pos));
            pos = end + 1;
        }
    } else {
        folders = {CurrentDrives()->programFolder, CurrentFolder(), "C:\\WINDOWS\\SYSTEM",
                   "C:\\WINDOWS"};
    }
    for (const auto& folder : folders) {
        std::string candidate = folder.empty() ? name : folder + "\\" + name;
        auto full = FullWindowsPath(candidate);
        auto host = full ? ToHostPath(*full) : std::nullopt;
        struct stat st {};
        // A folder of the same name does not count as a match, and neither does an entry that
        // cannot be looked up; the search goes on.
        if (!host || ::stat(host->c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        DWORD n = CopyToBuffer(*full, lpBuffer, nBufferLength);
        if (n < nBufferLength)
            SetFilePart(lpBuffer, n, lpFilePart);
        return n;
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
}

DWORD GetModuleFileName(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    std::optional<std::string> name;
    if (!hModule) {
        name = ProgramPath();
    } else {
        ModuleFileNameProvider provider;
        {
            // The provider is copied under the lock and called without it, so it may take its time
            // or set another provider without a deadlock.
            std::lock_guard lock(g_providerMutex);
            provider = g_provider;
        }
        if (provider)
            name = provider(hModule);
    }
    if (!name) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Unlike CopyToBuffer, this fills the buffer with what fits and returns its size: a name of 20
    // characters with nSize 20 leaves 19 and a null, and returns 20.
    if (name->size() + 1 > nSize) {
        std::memcpy(lpFilename, name->data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, name->c_str(), name->size() + 1);
    return static_cast<DWORD>(name->size());
}

DWORD GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer) {
    std::string cwd = CurrentFolder();
    // "C:\OV\" is reported as "C:\OV", but a root such as "C:\" keeps its backslash, since "C:"
    // alone would mean something else.
    if (cwd.size() > 3 && cwd.back() == '\\')
        cwd.pop_back();
    return CopyToBuffer(cwd, lpBuffer, nBufferLength);
}

// A relative name is resolved against the old folder, which stays in force if any check fails.
BOOL SetCurrentDirectory(LPCSTR lpPathName) {
    auto r = Resolve(lpPathName);
    if (!r)
        return FALSE;
    struct stat st {};
    if (::stat(r->host.c_str(), &st) != 0)
        return Refuse(HostError(errno, r->host));
    if (!S_ISDIR(st.st_mode))
        return Refuse(ERROR_DIRECTORY);
    SetCurrentFolder(r->full);
    return TRUE;
}

DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer) {
    std::string temp = CurrentDrives()->tempFolder;
    // Makes the folder, for its owner alone, so that callers can create files in it right away.
    // The path is returned even if that fails.
    if (auto host = ToHostPath(temp))
        host::MakeFolders(*host, 0700);
    return CopyToBuffer(temp, lpBuffer, nBufferLength);
}

// With uUnique given, only builds the name and neither creates nor looks for a file. With 0 it
// tries numbers until it has created an empty file. The caller's buffer must hold MAX_PATH
// characters.
UINT GetTempFileName(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName) {
    if (!lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string folder = lpPathName;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    std::string prefix = lpPrefixString ? std::string(lpPrefixString).substr(0, 3) : "";
    // The prefix "abcd" and the number 0x1A2B give "abc1A2B.TMP"; only the low 16 bits of the
    // number count.
    auto nameFor = [&](UINT n) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X.TMP", n & 0xFFFF);
        return folder + prefix + hex;
    };
    if (uUnique != 0) {
        std::string name = nameFor(uUnique);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        std::strcpy(lpTempFileName, name.c_str());
        return uUnique & 0xFFFF;
    }
    // Shared by all threads, so two calls at once get different numbers; starting from the process
    // id keeps programs running side by side apart.
    static std::atomic<UINT> counter{static_cast<UINT>(::getpid())};
    for (int attempt = 0; attempt < 0x10000; ++attempt) {
        UINT n = (counter++ & 0xFFFF);
        // 0 is the return value for failure, so it cannot be a file's number.
        if (n == 0)
            continue;
        std::string name = nameFor(n);
        auto r = Resolve(name.c_str());
        if (!r)
            return 0;
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        FolderEntryChange made(r->host, true);
        // O_EXCL creates the file only if the name is free, which reserves it for this caller; a
        // name already taken leads to the next number.
        int fd = made.End(::open(r->host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd >= 0) {
            ::close(fd);
            std::strcpy(lpTempFileName, name.c_str());
            return n;
        }
        if (errno != EEXIST) {
            // ENOENT here means that the folder itself is missing.
            SetLastError(errno == ENOENT ? ERROR_DIRECTORY : host::ErrnoToWin32(errno));
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}
