#pragma once
// Whether what a host path names may have changed since a caller last looked,
// told without looking: the kernel's change notices for the path and for
// every folder on the way to it, and the mount table's, read only when one is
// pending (for the thread that looks first, a read of memory the kernel posts
// to; for others, one epoll_wait with nothing to wait for). A disc put in a drive's
// folder or a settings file edited by another program is seen at the next
// stamp, as a stat() would see it.
//
// Where notices cannot be trusted (a network or FUSE file system, a symbolic
// link on the way, no notices to be had), every stamp is a new one, so the
// caller looks every time, as it would without a watch.
#include <cstdint>
#include <string>
#include <vector>

namespace pl {

class PathWatch {
public:
    // hostPath: absolute; the path need not exist (its creation is a change).
    explicit PathWatch(const std::string& hostPath);
    // One watch over several paths: one stamp tells of them all.
    explicit PathWatch(const std::vector<std::string>& hostPaths);
    ~PathWatch();
    PathWatch(const PathWatch&) = delete;
    PathWatch& operator=(const PathWatch&) = delete;

    // Take a stamp, then look (stat, read): what was seen stands for as long
    // as a later stamp is the same number. Stamps are never reused.
    uint64_t Stamp();

    // Whether notices are being trusted for this path right now (for tests).
    bool Watching();

    // The last stamp the thread told of notices through memory took here.
    struct Seen {
        bool valid = false;
        uint64_t epoch = 0;
        uint64_t stamp = 0;
    };

private:
    int m_id;
    Seen m_seen;
};

} // namespace pl
