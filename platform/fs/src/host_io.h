#pragma once
// Descriptor calls of the layer's own, under the runtime's and Win32's file
// calls: the one transfer loop, positioned reads and writes, private folders,
// listing. Failures answer -1 or false with errno set.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace pl::host {

// The one loop of every descriptor read and write in the layer: calls
// step(done) until n bytes have moved, again after an interruption (EINTR) or
// a short transfer. A step answers the bytes it moved, 0 at the end (or when
// the host takes nothing) or -1 with errno. Answers the bytes moved, fewer
// only at the end or on an error, which then leaves errno set (0 at the end).
template <class Step> size_t TransferAll(size_t n, Step step) {
    size_t done = 0;
    errno = 0;
    while (done < n) {
        errno = 0;
        const auto r = step(done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        done += static_cast<size_t>(r);
    }
    return done;
}

// Reads until n bytes or the end of the file; -1 (errno set) when the host
// refuses. Writes all n bytes; false with errno when the host refuses, ENOSPC
// when it takes nothing.
ssize_t ReadFull(int fd, void* buf, size_t n);
bool WriteFull(int fd, const void* data, size_t n);

// Positioned reads and writes that carry on through interruptions and short
// transfers; they answer the bytes moved, fewer only at the end of the file or
// on an error (errno tells which).
size_t ReadAt(int fd, uint64_t offset, void* buf, size_t n);
size_t WriteAt(int fd, uint64_t offset, const void* data, size_t n);

// Creates one folder (its parent must exist); false with errno, EEXIST when
// the name is taken.
bool MakeFolder(const std::string& path, mode_t mode);

// Makes sure path is a folder for us alone: created with mode 0700 when
// missing; an existing one must be a real folder (not a symbolic link) owned
// by us, and is closed to others if it was open.
bool MakePrivateFolder(const std::string& path);

// The names in a folder, without "." and ".."; false when it cannot be read.
bool FolderEntries(const std::string& path, std::vector<std::string>& names);

} // namespace pl::host
