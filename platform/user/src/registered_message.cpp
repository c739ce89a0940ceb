// Registered window messages: one number per name (without regard to case)
// for every process of the user. The names live in the session folder's
// "messages" file, one a line in the order they were first registered; the
// line's position gives the number.
#include "platform/base/errors.h"
#include "platform/kernel/src/session.h"
#include "platform/user/src/xproc.h"
#include "platform/user/winuser.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <strings.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace pl::user {

namespace {

constexpr UINT kFirst = 0xC000;
constexpr size_t kMaxNames = 0x4000;

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string ReadAll(int fd) {
    std::string s;
    char buf[8192];
    off_t at = 0;
    for (;;) {
        ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n <= 0)
            return s;
        s.append(buf, static_cast<size_t>(n));
        at += n;
    }
}

} // namespace

UINT SharedMessageNumber(const std::string& name) {
    int fd = pl::session::OpenPrivateFile("messages");
    if (fd < 0)
        return 0;
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    std::string all = ReadAll(fd);
    // A line cut short by a process that died while writing is never a name;
    // it is ended before anything is added after it.
    size_t index = 0, at = 0;
    UINT found = 0;
    while (at < all.size()) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos)
            break;
        if (::strcasecmp(all.substr(at, end - at).c_str(), name.c_str()) == 0) {
            found = static_cast<UINT>(kFirst + index);
            break;
        }
        ++index;
        at = end + 1;
    }
    if (!found && index < kMaxNames) {
        std::string line = (at < all.size() ? "\n" : "") + name + "\n";
        if (at < all.size())
            ++index; // the cut line takes its place
        if (index < kMaxNames &&
            ::pwrite(fd, line.data(), line.size(), static_cast<off_t>(all.size())) ==
                static_cast<ssize_t>(line.size()))
            found = static_cast<UINT>(kFirst + index);
    }
    ::close(fd);
    return found;
}

} // namespace pl::user

UINT RegisterWindowMessage(LPCSTR name) {
    static std::mutex mutex;
    static std::map<std::string, UINT> known; // by the lower-case name
    if (!name || !*name || std::string(name).find('\n') != std::string::npos ||
        std::string(name).size() > 255) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard lock(mutex);
    std::string key = pl::user::Lower(name);
    if (auto it = known.find(key); it != known.end())
        return it->second;
    UINT n = 0;
    if (!pl::session::Folder().empty()) {
        n = pl::user::SharedMessageNumber(name);
    } else if (known.size() < pl::user::kMaxNames) {
        // Without the session folder the numbers hold for this process only.
        n = static_cast<UINT>(pl::user::kFirst + known.size());
    }
    if (n)
        known[key] = n;
    return n;
}
