/*
 * Finds or makes the state folder, then writes one log file in it at a time. StateLog::Open closes
 * the previous file, shifts the older ones up a number and creates a fresh one, whose descriptor
 * Write uses until Close. Failures come back as false or an empty path.
 */
#include "platform/kernel/state_log.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pl {

namespace {

bool MakeFolder(const std::string& path, mode_t mode) {
    if (::mkdir(path.c_str(), mode) == 0)
        return true;
    struct stat st {};
    // errno is read before lstat can change it. A link to a folder does not count.
    return errno == EEXIST && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string StateFolder() {
    std::string base;
    if (const char* s = std::getenv("XDG_STATE_HOME"); s && s[0] == '/') {
        base = s;
    } else if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        base = std::string(h) + "/.local";
        if (!MakeFolder(base, 0755))
            return "";
        base += "/state";
    } else {
        return "";
    }
    if (!MakeFolder(base, 0700))
        return "";
    const std::string folder = base + "/ov01k7ms";
    if (!MakeFolder(folder, 0700))
        return "";
    return folder;
}

StateLog::~StateLog() {
    Close();
}

bool StateLog::Open(std::string_view name, int kept) {
    Close();
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
        return false;
    const std::string folder = StateFolder();
    if (folder.empty())
        return false;
    const std::string path = folder + "/" + std::string(name);
    // Highest number first, or a file would overwrite one not yet moved. With kept = 3: name.2
    // becomes name.3, name.1 becomes name.2, name becomes name.1.
    for (int k = kept; k >= 1; --k) {
        const std::string from = k == 1 ? path : path + "." + std::to_string(k - 1);
        const std::string to = path + "." + std::to_string(k);
        ::rename(from.c_str(), to.c_str()); // a missing one is no matter
    }
    if (kept <= 0)
        ::unlink(path.c_str());
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    return m_fd >= 0;
}

bool StateLog::Write(std::string_view text) {
    if (m_fd < 0)
        return false;
    size_t done = 0;
    // write may take just part of the text, so the loop goes on from where it stopped.
    while (done < text.size()) {
        const ssize_t n = ::write(m_fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void StateLog::Close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace pl
