/*
 * Carries out the single disk steps behind installing an index set, each as a thin layer over a
 * runtime or Windows file call. Results come back as plain true or false, and WriteFile also takes
 * care that errno still names the cause of a failed write.
 */
#include "authoring/keyword/IndexSetFiles.h"

#include <algorithm>
#include <cerrno>

#include "platform/fs/crt_io.h"
#include "platform/fs/fileapi.h"

namespace ov::authoring {

bool IndexSetFiles::MakeFolder(const std::string& path) {
    return _mkdir(path.c_str()) == 0;
}

bool IndexSetFiles::WriteFile(const std::string& path, std::string_view bytes) {
    int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        // Written in parts of at most 1 MiB: 2.5 MiB takes at least three calls. A short write is
        // no error, as done moves on by what was really written.
        unsigned part = static_cast<unsigned>(std::min<size_t>(bytes.size() - done, 1u << 20));
        int n = _write(fd, bytes.data() + done, part);
        // A write that takes nothing sets no error itself, so the full disk is named here.
        if (n == 0)
            errno = ENOSPC;
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    ok = ok && _commit(fd) == 0;
    // _close may change errno, so the cause of an earlier failure is kept across it. If _close
    // itself fails, its own errno stands.
    int saved = errno;
    if (_close(fd) != 0)
        return false;
    errno = saved;
    return ok;
}

bool IndexSetFiles::Replace(const std::string& from, const std::string& to) {
    return MoveFileEx(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool IndexSetFiles::Remove(const std::string& path) {
    // A file that is already gone counts as removed, so a cleanup can be repeated.
    return _unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool IndexSetFiles::RemoveFolder(const std::string& path) {
    return _rmdir(path.c_str()) == 0 || errno == ENOENT;
}

bool IndexSetFiles::Exists(const std::string& path) {
    return _access(path.c_str(), 0) == 0;
}

bool IndexSetFiles::ReadFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        return false;
    char buf[4096];
    int n;
    while ((n = _read(fd, buf, sizeof buf)) > 0)
        bytes.append(buf, static_cast<size_t>(n));
    _close(fd);
    return n == 0;
}

std::vector<std::string> IndexSetFiles::Files(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATA found;
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '\\')
        pattern += '\\';
    HANDLE h = FindFirstFile((pattern + "*").c_str(), &found);
    // A folder that cannot be searched gives the same empty list as one without files.
    if (h == INVALID_HANDLE_VALUE)
        return names;
    // The first entry is already in found, so it is handled before asking for the next. The
    // directory test also drops "." and "..".
    do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    while (FindNextFile(h, &found));
    FindClose(h);
    return names;
}

} // namespace ov::authoring
