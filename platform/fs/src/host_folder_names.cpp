#include "platform/fs/src/host_folder_names.h"

#include "platform/base/cp1252.h"
#include "platform/fs/ini_text.h"
#include "platform/fs/path.h"

#include <cerrno>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace pl {

namespace {

struct Listing {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{};
    timespec ctime{};
    std::unordered_set<std::string> names; // host names as they stand
    std::unordered_map<std::string, std::string>
        byFolded; // folded name: first host name in byte order
};

std::mutex g_mutex;
std::unordered_map<std::string, std::shared_ptr<const Listing>> g_listings;
// The times a folder had right after the layer's own last change of it: a
// folder read while its times are still those changed nothing since, so its
// names can be kept although the change was a moment ago.
std::unordered_map<std::string, std::pair<timespec, timespec>> g_ownChanges;
constexpr size_t kMaxFolders = 512;

std::string Folded(std::string_view cp1252) {
    std::string out(cp1252);
    for (char& c : out)
        c = UpperCp1252(c);
    return out;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool SameFolder(const Listing& l, const struct stat& st) {
    return l.dev == st.st_dev && l.ino == st.st_ino && SameTime(l.mtime, st.st_mtim) &&
           SameTime(l.ctime, st.st_ctim);
}

int64_t Nanos(const timespec& t) {
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

// A folder changed shortly before it was read may change again within the
// same tick of the file system's clock and keep its times; its names are then
// read again next time. File systems that keep whole seconds (or two, as FAT
// does) get a wider window.
bool SafeToKeep(const struct stat& st, const timespec& readAt) {
    timespec res{};
    ::clock_getres(CLOCK_REALTIME_COARSE, &res);
    int64_t window = 2 * Nanos(res);
    if (window < 20000000)
        window = 20000000;
    if (st.st_mtim.tv_nsec % 1000000 == 0 && st.st_ctim.tv_nsec % 1000000 == 0)
        window = 3000000000LL;
    const int64_t limit = Nanos(readAt) - window;
    return Nanos(st.st_mtim) < limit && Nanos(st.st_ctim) < limit;
}

std::shared_ptr<Listing> ReadFolder(const std::string& dir, const struct stat& st) {
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return nullptr;
    auto l = std::make_shared<Listing>();
    l->dev = st.st_dev;
    l->ino = st.st_ino;
    l->mtime = st.st_mtim;
    l->ctime = st.st_ctim;
    while (dirent* e = ::readdir(d)) {
        std::string host = e->d_name;
        if (host == "." || host == "..")
            continue;
        std::string key = Folded(Utf8ToCp1252(host));
        auto [it, added] = l->byFolded.emplace(std::move(key), host);
        if (!added && host < it->second)
            it->second = host; // of two that differ only in case, the first in byte order
        l->names.insert(std::move(host));
    }
    ::closedir(d);
    return l;
}

std::optional<std::string> Lookup(const Listing& l, const std::string& name) {
    std::string exact = Cp1252ToUtf8(name);
    if (l.names.count(exact))
        return exact;
    auto it = l.byFolded.find(Folded(name));
    if (it == l.byFolded.end())
        return std::nullopt;
    return it->second;
}

std::shared_ptr<const Listing> Kept(const std::string& dir) {
    std::lock_guard lock(g_mutex);
    auto it = g_listings.find(dir);
    return it == g_listings.end() ? nullptr : it->second;
}

std::string Join(const std::string& dir, const std::string& name) {
    return (dir == "/" ? "" : dir) + "/" + name;
}

} // namespace

std::optional<std::string> MatchKeptHostPath(const std::string& root,
                                             const std::vector<std::string>& names) {
    // Walk the kept names without touching the disc. A name found as given
    // needs only to exist still, which looking at any path through it shows;
    // a name found in another case, or not found, needs its folder unchanged.
    std::vector<std::pair<std::string, std::shared_ptr<const Listing>>> toCheck;
    std::string host = root;
    bool unconfirmed = false;
    bool matching = true;
    for (const std::string& name : names) {
        std::string exact = Cp1252ToUtf8(name);
        if (matching) {
            auto l = Kept(host);
            if (!l)
                return std::nullopt;
            if (l->names.count(exact)) {
                host = Join(host, exact);
                unconfirmed = true;
                continue;
            }
            toCheck.emplace_back(host, l);
            unconfirmed = false;
            auto it = l->byFolded.find(Folded(name));
            if (it != l->byFolded.end()) {
                host = Join(host, it->second);
                continue;
            }
            matching = false;
        }
        host = Join(host, exact);
    }
    for (const auto& [dir, l] : toCheck) {
        struct stat st {};
        if (::stat(dir.c_str(), &st) != 0 || !SameFolder(*l, st))
            return std::nullopt;
    }
    struct stat st {};
    if (unconfirmed && ::lstat(host.c_str(), &st) != 0)
        return std::nullopt;
    return host;
}

std::optional<std::string> MatchHostFolderEntry(const std::string& dir, const std::string& name) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    {
        std::lock_guard lock(g_mutex);
        auto it = g_listings.find(dir);
        if (it != g_listings.end()) {
            if (SameFolder(*it->second, st))
                return Lookup(*it->second, name);
            g_listings.erase(it);
        }
    }
    timespec readAt{};
    ::clock_gettime(CLOCK_REALTIME, &readAt);
    std::shared_ptr<Listing> l = ReadFolder(dir, st);
    if (!l) {
        // A folder that may be entered but not listed still has the exact name.
        std::string exact = Cp1252ToUtf8(name);
        struct stat est {};
        if (::lstat((dir + "/" + exact).c_str(), &est) == 0)
            return exact;
        return std::nullopt;
    }
    std::optional<std::string> found = Lookup(*l, name);
    bool ours = false;
    {
        std::lock_guard lock(g_mutex);
        auto own = g_ownChanges.find(dir);
        ours = own != g_ownChanges.end() && SameTime(own->second.first, st.st_mtim) &&
               SameTime(own->second.second, st.st_ctim);
    }
    if (ours || SafeToKeep(st, readAt)) {
        std::lock_guard lock(g_mutex);
        if (g_listings.size() >= kMaxFolders)
            g_listings.clear();
        g_listings[dir] = std::move(l);
    }
    return found;
}

FolderEntryChange::FolderEntryChange(const std::string& entryHostPath, bool adds) : m_adds(adds) {
    size_t slash = entryHostPath.rfind('/');
    if (slash == std::string::npos)
        return;
    m_dir = slash == 0 ? "/" : entryHostPath.substr(0, slash);
    m_name = entryHostPath.substr(slash + 1);
    struct stat st {};
    if (::stat(m_dir.c_str(), &st) != 0)
        return;
    std::lock_guard lock(g_mutex);
    auto it = g_listings.find(m_dir);
    if (it != g_listings.end() && SameFolder(*it->second, st))
        m_listing = it->second;
}

int FolderEntryChange::End(int result) {
    const int saved = errno;
    struct stat st {};
    bool statted = result >= 0 && !m_dir.empty() && ::stat(m_dir.c_str(), &st) == 0;
    {
        std::lock_guard lock(g_mutex);
        if (result < 0) {
            errno = saved;
            return result; // nothing changed
        }
        if (statted) {
            if (g_ownChanges.size() >= kMaxFolders)
                g_ownChanges.clear();
            g_ownChanges[m_dir] = {st.st_mtim, st.st_ctim};
        }
        auto it = g_listings.find(m_dir);
        if (!m_adds) {
            // What was kept below a removed entry (a folder, or one renamed away) is gone with it.
            std::string below = Join(m_dir, m_name);
            for (auto k = g_listings.begin(); k != g_listings.end();)
                if (k->first == below || k->first.compare(0, below.size() + 1, below + "/") == 0)
                    k = g_listings.erase(k);
                else
                    ++k;
            it = g_listings.find(m_dir);
        }
        if (it != g_listings.end()) {
            if (!statted || it->second.get() != m_listing.get()) {
                g_listings.erase(it);
            } else {
                // Changed in place when nobody else holds the listing (readers
                // take their reference under the lock), else on a copy.
                m_listing.reset();
                std::shared_ptr<Listing> l = it->second.use_count() == 1
                                                 ? std::const_pointer_cast<Listing>(it->second)
                                                 : std::make_shared<Listing>(*it->second);
                l->dev = st.st_dev;
                l->ino = st.st_ino;
                l->mtime = st.st_mtim;
                l->ctime = st.st_ctim;
                std::string key = Folded(Utf8ToCp1252(m_name));
                if (m_adds) {
                    auto [f, added] = l->byFolded.emplace(key, m_name);
                    if (!added && m_name < f->second)
                        f->second = m_name;
                    l->names.insert(m_name);
                } else if (l->names.erase(m_name)) {
                    auto f = l->byFolded.find(key);
                    if (f != l->byFolded.end() && f->second == m_name) {
                        // The first in byte order of those left with the same folded name.
                        l->byFolded.erase(f);
                        for (const std::string& n : l->names)
                            if (Folded(Utf8ToCp1252(n)) == key) {
                                auto [g, added] = l->byFolded.emplace(key, n);
                                if (!added && n < g->second)
                                    g->second = n;
                            }
                    }
                }
                it->second = std::move(l);
            }
        }
    }
    errno = saved;
    return result;
}

void ForgetHostFolderNames() {
    const int saved = errno;
    {
        std::lock_guard lock(g_mutex);
        g_listings.clear();
        g_ownChanges.clear();
    }
    errno = saved;
}

} // namespace pl
