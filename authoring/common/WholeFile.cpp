/*
 * Replaces files through a temporary whose name both steps derive from the target. WritePart must
 * succeed before CommitPart renames its result.
 */
#include "authoring/common/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace ov::authoring {

std::string PartName(const std::string& target) {
    return target + ".~part";
}

bool SyncFolder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool WritePart(const std::string& target, std::string_view bytes) {
    const std::string part = PartName(target);
    // The rename brings in a new file, so the old one's permission bits are carried over; 0644
    // serves a new target.
    mode_t mode = 0644;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0)
        mode = old.st_mode & 0777;
    ::unlink(part.c_str());
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        // write may take fewer bytes than asked, so the loop goes on from done.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    // Saved here because close and unlink can overwrite errno.
    const int err = errno;
    // close stands first, so it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(part.c_str());
        errno = err ? err : EIO;
    }
    return ok;
}

// False can also mean that the rename succeeded and only the folder flush failed.
bool CommitPart(const std::string& target) {
    if (::rename(PartName(target).c_str(), target.c_str()) != 0)
        return false;
    // "d/a" gives "d", "/a" gives "/" and "a" gives ".".
    const size_t slash = target.rfind('/');
    return SyncFolder(slash == std::string::npos ? "." : target.substr(0, slash ? slash : 1));
}

void DiscardPart(const std::string& target) {
    ::unlink(PartName(target).c_str());
}

void WriteWholeFile(const std::string& target, std::string_view bytes) {
    if (!WritePart(target, bytes) || !CommitPart(target)) {
        // Copied before DiscardPart, whose unlink may change errno.
        const int err = errno;
        DiscardPart(target);
        throw std::runtime_error("cannot write " + target + ": " + std::strerror(err));
    }
}

void WriteWholeFile(const std::string& target, const std::vector<uint8_t>& bytes) {
    WriteWholeFile(target,
                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace ov::authoring
