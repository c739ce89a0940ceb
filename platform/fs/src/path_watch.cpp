#include "platform/fs/path_watch.h"
#include "platform/fs/src/poll_ring.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <string_view>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace pl {

namespace {

constexpr uint32_t kNotices = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                              IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;
// A folder on the way matters only for the name below it being made, taken,
// moved or changed in its rights: writes to the files beside it (a busy /tmp)
// raise no notice.
constexpr uint32_t kWayNotices = kNotices & ~(IN_MODIFY | IN_CLOSE_WRITE);

// File systems where every change made on this machine raises a notice; a
// network file system changes without one.
bool Trusted(const std::string& path) {
    struct statfs fs {};
    if (::statfs(path.c_str(), &fs) != 0)
        return false;
    switch (static_cast<uint32_t>(fs.f_type)) {
    case 0xEF53u:     // ext2, ext3, ext4
    case 0x01021994u: // tmpfs
    case 0x858458F6u: // ramfs
    case 0x58465342u: // xfs
    case 0x9123683Eu: // btrfs
    case 0xF2F52010u: // f2fs
    case 0x794C7630u: // overlay
    case 0x2FC12FC1u: // zfs
    case 0x9660u:     // iso9660
    case 0x15013346u: // udf
    case 0x4D44u:     // vfat
    case 0x2011BAB0u: // exfat
    case 0x7366746Eu: // ntfs3
        return true;
    default:
        return false;
    }
}

// One notice source: a folder on the way and the name below it that the path
// goes through, or the path itself (no name).
struct Link {
    int wd;
    std::string name;
};

struct Entry {
    std::vector<std::string> paths;
    std::vector<Link> links;
    bool built = false; // the links stand for the path as it now resolves
    bool trusted = false;
    uint64_t stamp = 0;
};

std::atomic<bool> g_forked{false};

class Watcher {
public:
    Watcher() {
        ::pthread_atfork(nullptr, nullptr, [] { g_forked = true; });
    }

    int Add(const std::vector<std::string>& paths) {
        std::lock_guard lock(m_mutex);
        const int id = m_nextId++;
        m_entries[id].paths = paths;
        return id;
    }

    void Remove(int id) {
        std::lock_guard lock(m_mutex);
        auto it = m_entries.find(id);
        if (it == m_entries.end())
            return;
        Release(it->second);
        m_entries.erase(it);
        Changed();
    }

    // A stamp told without the lock, from what the thread that is told of
    // notices through the ring last saw, while nothing has come in or changed
    // since. False when the caller must take the long way.
    bool Quick(const PathWatch::Seen& seen, uint64_t& stamp) const {
        // What was seen is the ring thread's own: others stop before reading it.
        if (g_forked.load(std::memory_order_relaxed) || !m_ring.OwnedHere() || !seen.valid ||
            !m_ring.Idle() || m_epoch.load(std::memory_order_acquire) != seen.epoch)
            return false;
        stamp = seen.stamp;
        return true;
    }

    uint64_t Stamp(int id, bool* trusted = nullptr, PathWatch::Seen* seen = nullptr) {
        std::lock_guard lock(m_mutex);
        auto it = m_entries.find(id);
        if (trusted)
            *trusted = false;
        if (it == m_entries.end() || !Open())
            return ++m_next;
        Catch();
        Entry& e = it->second;
        if (!e.built)
            Build(e);
        if (trusted)
            *trusted = e.trusted;
        // Only the ring's thread reads and writes what it saw.
        if (seen && m_ring.OwnedHere()) {
            seen->valid = e.trusted;
            seen->epoch = m_epoch.load(std::memory_order_relaxed);
            seen->stamp = e.stamp;
        }
        return e.trusted ? e.stamp : ++m_next;
    }

private:
    // The notice sources of this process (a child of a fork makes its own,
    // leaving its parent's queue alone).
    bool Open() {
        if (g_forked.load(std::memory_order_relaxed) && g_forked.exchange(false) && m_opened) {
            m_ring.Abandon();
            for (int fd : {m_notify, m_mounts, m_poller, m_ringMounts})
                if (fd >= 0)
                    ::close(fd);
            m_ringMounts = -1;
            m_opened = false;
            m_refs.clear();
            for (auto& [id, e] : m_entries) {
                e.links.clear();
                e.built = false;
            }
            Changed();
        }
        if (m_opened)
            return m_poller >= 0;
        m_opened = true;
        m_notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        m_mounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        m_poller = ::epoll_create1(EPOLL_CLOEXEC);
        epoll_event notify{}, mounts{};
        notify.events = EPOLLIN;
        notify.data.fd = m_notify;
        // The mount table reads as changed (a priority event) after a mount
        // or an unmount anywhere: a disc put in over a watched folder.
        mounts.events = EPOLLPRI;
        mounts.data.fd = m_mounts;
        if (m_notify < 0 || m_mounts < 0 || m_poller < 0 ||
            ::epoll_ctl(m_poller, EPOLL_CTL_ADD, m_notify, &notify) != 0 ||
            ::epoll_ctl(m_poller, EPOLL_CTL_ADD, m_mounts, &mounts) != 0) {
            for (int* fd : {&m_notify, &m_mounts, &m_poller}) {
                if (*fd >= 0)
                    ::close(*fd);
                *fd = -1;
            }
            return false;
        }
        // The thread that opens them is told of notices through shared
        // memory, without a call; the mount table is opened once more for
        // it, since each open file of it reports a mount only once.
        m_ringMounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        const int fds[] = {m_notify, m_ringMounts};
        const uint32_t events[] = {POLLIN, POLLPRI};
        if (m_ringMounts >= 0 && !m_ring.Start(fds, events, 2)) {
            ::close(m_ringMounts);
            m_ringMounts = -1;
        }
        return true;
    }

    // Takes in what has happened since the last look.
    void Catch() {
        if (!m_ring.OwnedHere()) {
            Drain();
            return;
        }
        const unsigned ready = m_ring.TakeReady();
        if (ready & 2u)
            ChangedAll();
        if (ready & 1u)
            ReadNotices();
        // Should the ring stop, the descriptors are polled from now on; a
        // notice in between is still pending there.
        if (!m_ring.AllArmed() && !m_ring.Rearm())
            Drain();
    }

    void ChangedAll() {
        for (auto& [id, e] : m_entries)
            e.built = false;
        Changed();
    }

    // Anything a stamp rests on may have changed (under the lock).
    void Changed() { m_epoch.fetch_add(1, std::memory_order_release); }

    void Drain() {
        epoll_event ready[2];
        const int n = ::epoll_wait(m_poller, ready, 2, 0);
        for (int k = 0; k < n; ++k) {
            if (ready[k].data.fd == m_mounts)
                ChangedAll();
            else
                ReadNotices();
        }
    }

    void ReadNotices() {
        alignas(inotify_event) char buf[4096];
        for (;;) {
            const ssize_t got = ::read(m_notify, buf, sizeof buf);
            if (got <= 0) {
                if (got < 0 && errno == EINTR)
                    continue;
                return;
            }
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
                Notice(*ev);
            }
        }
    }

    void Notice(const inotify_event& ev) {
        if (ev.mask & IN_Q_OVERFLOW) {
            ChangedAll();
            return;
        }
        const std::string_view name = ev.len ? std::string_view(ev.name) : std::string_view();
        const bool gone = (ev.mask & IN_IGNORED) != 0;
        if (gone)
            m_refs.erase(ev.wd);
        for (auto& [id, e] : m_entries) {
            for (size_t i = 0; i < e.links.size();) {
                Link& l = e.links[i];
                if (l.wd != ev.wd) {
                    ++i;
                    continue;
                }
                if (gone || l.name == name) {
                    e.built = false;
                    Changed();
                }
                // A watch the kernel ended is no longer ours to remove.
                if (gone)
                    e.links.erase(e.links.begin() + static_cast<long>(i));
                else
                    ++i;
            }
        }
    }

    // onTheWay: a folder the path goes through (only its name below matters).
    bool Watch(Entry& e, const std::string& folder, std::string name, bool onTheWay) {
        if (!Trusted(folder))
            return false;
        // Added to what other paths watch there: a folder on one path may be
        // the end of another.
        const int wd = ::inotify_add_watch(m_notify, folder.c_str(),
                                           (onTheWay ? kWayNotices | IN_ONLYDIR : kNotices) |
                                               IN_DONT_FOLLOW | IN_MASK_ADD);
        if (wd < 0)
            return false;
        ++m_refs[wd];
        e.links.push_back({wd, std::move(name)});
        return true;
    }

    void Release(Entry& e) {
        for (const Link& l : e.links) {
            auto it = m_refs.find(l.wd);
            if (it != m_refs.end() && --it->second == 0) {
                ::inotify_rm_watch(m_notify, l.wd);
                m_refs.erase(it);
            }
        }
        e.links.clear();
    }

    // Watches every folder on the way, each before what lies below it is
    // looked at, so that a change made meanwhile raises a notice. Where the
    // path cannot be trusted the links made so far stay: a change on the way
    // builds it again.
    void Build(Entry& e) {
        Changed();
        Release(e);
        e.built = true;
        e.stamp = ++m_next;
        e.trusted = true;
        for (const std::string& p : e.paths)
            if (!BuildPath(e, p)) {
                e.trusted = false;
                return;
            }
    }

    bool BuildPath(Entry& e, const std::string& p) {
        if (p.empty() || p[0] != '/')
            return false;
        std::vector<std::string> names;
        for (size_t at = 1; at <= p.size();) {
            size_t end = p.find('/', at);
            if (end == std::string::npos)
                end = p.size();
            if (end > at)
                names.push_back(p.substr(at, end - at));
            at = end + 1;
        }
        for (const std::string& n : names)
            if (n == "." || n == "..")
                return false;
        std::string folder = "/";
        for (size_t i = 0; i < names.size(); ++i) {
            if (!Watch(e, folder, names[i], true))
                return false;
            const std::string below =
                folder.size() == 1 ? folder + names[i] : folder + "/" + names[i];
            struct stat st {};
            if (::lstat(below.c_str(), &st) != 0) {
                // Missing: its making is a notice on the folder above.
                return errno == ENOENT || errno == ENOTDIR;
            }
            if (S_ISLNK(st.st_mode))
                return false;
            if (i + 1 == names.size()) {
                // Its own changes, through whichever name they are made.
                return Watch(e, below, "", false);
            }
            if (!S_ISDIR(st.st_mode))
                return true; // names nothing until it is replaced
            folder = below;
        }
        return Watch(e, "/", "", false);
    }

    std::mutex m_mutex;
    bool m_opened = false;
    int m_notify = -1, m_mounts = -1, m_poller = -1, m_ringMounts = -1;
    PollRing m_ring;
    std::atomic<uint64_t> m_epoch{0};
    std::map<int, Entry> m_entries;
    std::map<int, int> m_refs; // links on each watch
    int m_nextId = 1;
    uint64_t m_next = 0;
};

// Never destroyed: watches of objects with static lifetime end after it.
Watcher& TheWatcher() {
    static Watcher* watcher = new Watcher;
    return *watcher;
}

} // namespace

PathWatch::PathWatch(const std::string& hostPath)
    : m_id(TheWatcher().Add(std::vector<std::string>{hostPath})) {}

PathWatch::PathWatch(const std::vector<std::string>& hostPaths)
    : m_id(TheWatcher().Add(hostPaths)) {}

PathWatch::~PathWatch() {
    TheWatcher().Remove(m_id);
}

uint64_t PathWatch::Stamp() {
    Watcher& watcher = TheWatcher();
    uint64_t stamp = 0;
    if (watcher.Quick(m_seen, stamp))
        return stamp;
    return watcher.Stamp(m_id, nullptr, &m_seen);
}

bool PathWatch::Watching() {
    bool trusted = false;
    TheWatcher().Stamp(m_id, &trusted);
    return trusted;
}

} // namespace pl
