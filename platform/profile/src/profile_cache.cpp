#include "platform/profile/src/profile_cache.h"

#include "platform/base/cp1252.h"
#include "platform/fs/drive_table.h"
#include "platform/fs/path.h"
#include "platform/fs/path_watch.h"
#include "platform/fs/src/host_file.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace pl::profile {

namespace {

// Timestamps move in ticks of the kernel's coarse clock (a few ms); a file
// written this close before it was read may change again unseen.
constexpr long long kRacyNs = 100'000'000;
constexpr size_t kMaxEntries = 32;

long long Ns(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

long long NowNs() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return Ns(t);
}

struct Entry {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime = 0;
    long long taken = 0; // when the copy was made
    unsigned long long generation = 0;
    std::shared_ptr<const IniText> text;
    // The watch stamp taken before the file was seen as it is copied here;
    // while the watch gives it, the copy stands without a stat().
    bool watched = false;
    uint64_t stamp = 0;

    bool Matches(const struct stat& st) const {
        return st.st_dev == dev && st.st_ino == ino && st.st_size == size &&
               Ns(st.st_mtim) == mtime && mtime + kRacyNs < taken;
    }
};

std::mutex g_mutex;
std::map<std::string, Entry> g_entries; // by host path
std::atomic<unsigned long long> g_generation{0};

unsigned long long NewGeneration() {
    return ++g_generation;
}

// The watches of the files read, kept across their copies.
std::map<std::string, std::shared_ptr<PathWatch>> g_watches; // by host path

std::shared_ptr<PathWatch> WatchOf(const std::string& hostPath) {
    std::lock_guard lock(g_mutex);
    std::shared_ptr<PathWatch>& w = g_watches[hostPath];
    if (!w) {
        if (g_watches.size() > kMaxEntries) {
            g_watches.clear();
            return WatchOf(hostPath);
        }
        w = std::make_shared<PathWatch>(hostPath);
    }
    return w;
}

// A Windows name resolved to the host path that holds it in the same case;
// or, when there was no such file, the folder it would be in, which cannot
// gain a file without a change of its times.
struct Resolved {
    std::shared_ptr<const DriveTable> table;
    std::string host;
    bool missing = false;
    std::string folder;
    dev_t dev = 0;
    ino_t ino = 0;
    long long mtime = 0, ctime = 0, taken = 0;
    unsigned long long generation = 0;

    bool StillMissing() const {
        struct stat st {};
        return ::stat(folder.c_str(), &st) == 0 && st.st_dev == dev && st.st_ino == ino &&
               Ns(st.st_mtim) == mtime && Ns(st.st_ctim) == ctime && mtime + kRacyNs < taken &&
               ctime + kRacyNs < taken;
    }
};
std::map<std::string, Resolved> g_resolved; // by Windows name as asked

// Whether host names the file in exactly the case the Windows path gives, so
// that it stays the answer of a lookup as long as it exists.
bool SameCase(const std::string& windowsPath, const std::string& host) {
    // A relative name follows the current folder, which may move.
    if (windowsPath.size() < 3 || windowsPath[1] != ':' ||
        (windowsPath[2] != '\\' && windowsPath[2] != '/'))
        return false;
    auto parts = SplitWindowsPath(windowsPath);
    if (!parts)
        return false;
    std::string tail;
    for (const std::string& name : parts->names)
        tail += "/" + Cp1252ToUtf8(name);
    return host.size() >= tail.size() &&
           host.compare(host.size() - tail.size(), tail.size(), tail) == 0;
}

const std::shared_ptr<const IniText>& Empty() {
    static const auto empty = std::make_shared<const IniText>();
    return empty;
}

unsigned long long Keep(const std::string& hostPath, const struct stat& st,
                        std::shared_ptr<const IniText> text, long long taken,
                        const uint64_t* stamp = nullptr) {
    std::lock_guard lock(g_mutex);
    if (g_entries.size() >= kMaxEntries && !g_entries.count(hostPath))
        g_entries.erase(g_entries.begin());
    Entry& e = g_entries[hostPath];
    e.dev = st.st_dev;
    e.ino = st.st_ino;
    e.size = st.st_size;
    e.mtime = Ns(st.st_mtim);
    e.taken = taken;
    e.generation = NewGeneration();
    e.text = std::move(text);
    e.watched = stamp != nullptr;
    e.stamp = stamp ? *stamp : 0;
    return e.generation;
}

void Drop(const std::string& hostPath) {
    std::lock_guard lock(g_mutex);
    g_entries.erase(hostPath);
}

} // namespace

std::optional<ProfileRead> ReadProfileFile(const std::string& windowsPath) {
    auto table = CurrentDrives();
    std::optional<Resolved> known;
    {
        std::lock_guard lock(g_mutex);
        auto it = g_resolved.find(windowsPath);
        if (it != g_resolved.end() && it->second.table == table)
            known = it->second;
    }
    if (known && known->missing && known->StillMissing())
        return ProfileRead{ProfileRead::Missing, ENOENT, Empty(), known->host, known->generation};
    std::string host;
    struct stat st {};
    bool statted = false;
    int err = 0;
    unsigned long long missingGeneration = 0;
    std::shared_ptr<PathWatch> watch;
    uint64_t stamp = 0;
    if (known && !known->missing) {
        host = known->host;
        watch = WatchOf(host);
        stamp = watch->Stamp();
        {
            std::lock_guard lock(g_mutex);
            auto it = g_entries.find(host);
            if (it != g_entries.end() && it->second.watched && it->second.stamp == stamp)
                return ProfileRead{ProfileRead::Ok, 0, it->second.text, host,
                                   it->second.generation};
        }
        statted = ::stat(host.c_str(), &st) == 0;
    }
    if (!statted) {
        // Not resolved yet, or changed: a file of another case may answer now.
        auto resolved = ToHostPath(windowsPath);
        if (!resolved)
            return std::nullopt;
        // The stamp was of the name resolved before.
        if (host != *resolved)
            watch.reset();
        host = *resolved;
        Resolved r;
        r.table = table;
        r.host = host;
        r.taken = NowNs();
        r.generation = missingGeneration = NewGeneration();
        statted = ::stat(host.c_str(), &st) == 0;
        err = statted ? 0 : errno;
        bool keep = SameCase(windowsPath, host) && (statted || err == ENOENT);
        if (keep && !statted) {
            r.missing = true;
            r.folder = host.substr(0, host.rfind('/'));
            struct stat fs {};
            keep = !r.folder.empty() && ::stat(r.folder.c_str(), &fs) == 0;
            r.dev = fs.st_dev;
            r.ino = fs.st_ino;
            r.mtime = Ns(fs.st_mtim);
            r.ctime = Ns(fs.st_ctim);
        }
        std::lock_guard lock(g_mutex);
        if (keep) {
            if (g_resolved.size() >= kMaxEntries)
                g_resolved.clear();
            g_resolved[windowsPath] = std::move(r);
        } else {
            g_resolved.erase(windowsPath);
        }
    }
    if (!statted && err == ENOENT)
        return ProfileRead{ProfileRead::Missing, ENOENT, Empty(), host, missingGeneration};
    if (statted && !S_ISDIR(st.st_mode)) {
        std::lock_guard lock(g_mutex);
        auto it = g_entries.find(host);
        if (it != g_entries.end() && it->second.Matches(st)) {
            // Seen as copied after the stamp: any later change moves it.
            if (watch) {
                it->second.watched = true;
                it->second.stamp = stamp;
            }
            return ProfileRead{ProfileRead::Ok, 0, it->second.text, host, it->second.generation};
        }
    }
    const long long taken = NowNs();
    std::string bytes;
    struct stat opened {};
    if (!pl::host::ReadWholeFile(host, bytes, &opened)) {
        const int readErr = errno;
        Drop(host);
        return ProfileRead{readErr == ENOENT ? ProfileRead::Missing : ProfileRead::Failed, readErr,
                           Empty(), host, NewGeneration()};
    }
    auto text = std::make_shared<const IniText>(IniText::Parse(bytes));
    const unsigned long long generation = Keep(host, opened, text, taken, watch ? &stamp : nullptr);
    return ProfileRead{ProfileRead::Ok, 0, std::move(text), host, generation};
}

std::optional<std::string> StableProfileHostPath(const std::string& windowsPath) {
    auto read = ReadProfileFile(windowsPath);
    if (!read || read->state != ProfileRead::Ok || !SameCase(windowsPath, read->host))
        return std::nullopt;
    return read->host;
}

bool WriteProfileFile(const std::string& hostPath, const IniText& ini, mode_t mode) {
    // Whatever happens next, the copy no longer stands for the file.
    Drop(hostPath);
    const long long taken = NowNs();
    if (!pl::host::ReplaceFile(hostPath, ini.Serialize(), mode))
        return false;
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) == 0)
        Keep(hostPath, st, std::make_shared<const IniText>(ini), taken);
    return true;
}

} // namespace pl::profile
