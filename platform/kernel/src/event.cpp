// Events: this process's own, and named ones shared by the user's processes.
//
// A named event is a small state file in the session folder. Every process
// that holds a handle keeps the file open with a shared lock on it, so a file
// that can be locked exclusively is held by nobody (its holders ended or died)
// and stands for no event. Every change is made under the folder's
// "events.lock" and written to the file, which wakes the waiters of every
// process through inotify.
#include "platform/kernel/event.h"

#include "platform/base/errors.h"
#include "platform/kernel/src/session.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace pl {

namespace {

// The state and its rules, the same for both kinds.
struct EventState {
    uint8_t manual = 0;
    uint8_t signalled = 0;
    uint8_t pulseOpen = 0; // an automatic event's last pulse has not released anyone yet
    uint64_t pulses = 0;

    void Pulse() {
        ++pulses;
        signalled = 0;
        pulseOpen = manual ? 0 : 1;
    }
    // Whether a wait begun when `since` pulses had been made is released now;
    // an automatic event's signal or pulse goes to this waiter alone.
    bool Take(uint64_t since) {
        if (signalled) {
            if (!manual)
                signalled = 0;
            return true;
        }
        if (since < pulses) {
            if (manual)
                return true;
            if (pulseOpen) {
                pulseOpen = 0;
                return true;
            }
        }
        return false;
    }
};

enum class Change { Set, Reset, Pulse };

void Apply(EventState& s, Change c) {
    if (c == Change::Set)
        s.signalled = 1;
    else if (c == Change::Reset)
        s.signalled = 0;
    else
        s.Pulse();
}

class LocalEvent : public KernelObject {
public:
    LocalEvent(bool manual, bool initial) {
        m_state.manual = manual;
        m_state.signalled = initial;
    }
    DWORD Wait(DWORD ms) override { return WaitThroughFd(*this, ms); }
    int OpenWaitFd() override {
        int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        std::lock_guard lock(m_mutex);
        if (fd >= 0)
            m_waiters.push_back(fd);
        return fd;
    }
    void CloseWaitFd(int fd) override {
        {
            std::lock_guard lock(m_mutex);
            std::erase(m_waiters, fd);
        }
        KernelObject::CloseWaitFd(fd);
    }
    uint64_t BeginWait() override {
        std::lock_guard lock(m_mutex);
        return m_state.pulses;
    }
    bool TakeSignal(uint64_t since) override {
        std::lock_guard lock(m_mutex);
        return m_state.Take(since);
    }
    void Update(Change c) {
        std::lock_guard lock(m_mutex);
        Apply(m_state, c);
        uint64_t one = 1;
        for (int fd : m_waiters)
            [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
    }

private:
    std::mutex m_mutex;
    EventState m_state;
    std::vector<int> m_waiters;
};

// The lock over every named event's state, held for one short step.
class FolderLock {
public:
    FolderLock() : m_fd(session::OpenPrivateFile("events.lock")) {
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        if (m_fd >= 0)
            ::close(m_fd); // drops the lock
    }
    bool ok() const { return m_fd >= 0; }

private:
    int m_fd;
};

constexpr size_t kStateSize = 16;

bool ReadState(int fd, EventState& s) {
    uint8_t b[kStateSize] = {};
    if (::pread(fd, b, sizeof b, 0) != static_cast<ssize_t>(sizeof b) || b[0] != 'E')
        return false;
    s.manual = b[1];
    s.signalled = b[2];
    s.pulseOpen = b[3];
    s.pulses = 0;
    for (int i = 15; i >= 8; --i)
        s.pulses = (s.pulses << 8) | b[i];
    return true;
}

void WriteState(int fd, const EventState& s) {
    uint8_t b[kStateSize] = {'E', s.manual, s.signalled, s.pulseOpen};
    for (int i = 0; i < 8; ++i)
        b[8 + i] = static_cast<uint8_t>(s.pulses >> (8 * i));
    [[maybe_unused]] ssize_t n = ::pwrite(fd, b, sizeof b, 0);
}

// One open state file per name and process, shared by the process's handles.
struct SharedFile {
    std::string name; // the file's
    int fd = -1;
    ~SharedFile() {
        FolderLock lock;
        ::flock(fd, LOCK_UN);
        // The last holder anywhere takes the name away.
        if (lock.ok() && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(AT_FDCWD, (session::Folder() + "/" + name).c_str(), 0);
        ::close(fd);
    }
};

std::mutex g_filesMutex;
std::map<std::string, std::weak_ptr<SharedFile>> g_files;

class NamedEvent : public KernelObject {
public:
    explicit NamedEvent(std::shared_ptr<SharedFile> f) : m_file(std::move(f)) {}
    DWORD Wait(DWORD ms) override { return WaitThroughFd(*this, ms); }
    int OpenWaitFd() override {
        int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd >= 0 && ::inotify_add_watch(fd, Path().c_str(), IN_MODIFY) < 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    uint64_t BeginWait() override {
        FolderLock lock;
        EventState s;
        return ReadState(m_file->fd, s) ? s.pulses : 0;
    }
    bool TakeSignal(uint64_t since) override {
        FolderLock lock;
        EventState s;
        if (!ReadState(m_file->fd, s))
            return false;
        uint8_t before = s.signalled, open = s.pulseOpen;
        bool taken = s.Take(since);
        if (s.signalled != before || s.pulseOpen != open)
            WriteState(m_file->fd, s);
        return taken;
    }
    bool Update(Change c) {
        FolderLock lock;
        EventState s;
        if (!lock.ok() || !ReadState(m_file->fd, s))
            return false;
        Apply(s, c);
        WriteState(m_file->fd, s);
        return true;
    }

private:
    std::string Path() const { return session::Folder() + "/" + m_file->name; }
    std::shared_ptr<SharedFile> m_file;
};

std::string FileName(const char* name) {
    static const char hex[] = "0123456789abcdef";
    std::string f = "ev-";
    for (const char* p = name; *p; ++p) {
        auto c = static_cast<unsigned char>(*p);
        f += hex[c >> 4];
        f += hex[c & 15];
    }
    return f;
}

// The process's open file for a name; made is whether the event is new.
// Called under the folder lock.
std::shared_ptr<SharedFile> Attach(const std::string& file, bool create, bool manual, bool initial,
                                   bool& made) {
    made = false;
    std::lock_guard lock(g_filesMutex);
    if (auto it = g_files.find(file); it != g_files.end())
        if (auto f = it->second.lock())
            return f;
    int fd = session::OpenPrivateFile(file);
    if (fd < 0)
        return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Nobody holds it: a new event, or a dead one's leftover.
        if (!create) {
            ::unlinkat(AT_FDCWD, (session::Folder() + "/" + file).c_str(), 0);
            ::close(fd);
            return nullptr;
        }
        EventState s;
        s.manual = manual;
        s.signalled = initial;
        if (::ftruncate(fd, 0) != 0) {
        }
        WriteState(fd, s);
        made = true;
    }
    ::flock(fd, LOCK_SH);
    auto f = std::make_shared<SharedFile>();
    f->name = file;
    f->fd = fd;
    g_files[file] = f;
    return f;
}

HANDLE OpenNamed(LPCSTR name, bool create, bool manual, bool initial) {
    if (std::strlen(name) > 120) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    std::shared_ptr<SharedFile> f;
    bool made = false;
    {
        FolderLock lock;
        if (lock.ok())
            f = Attach(FileName(name), create, manual, initial, made);
    }
    if (!f) {
        SetLastError(create ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    HANDLE h = NewHandle(std::make_shared<NamedEvent>(std::move(f)));
    SetLastError(made || !create ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
    return h;
}

BOOL ChangeEvent(HANDLE h, Change c) {
    auto object = ObjectOf(h);
    if (auto* local = dynamic_cast<LocalEvent*>(object.get())) {
        local->Update(c);
        return TRUE;
    }
    if (auto* named = dynamic_cast<NamedEvent*>(object.get()))
        return named->Update(c) ? TRUE : FALSE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

} // namespace

} // namespace pl

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manual, BOOL initial, LPCSTR name) {
    if (name && *name)
        return pl::OpenNamed(name, true, manual, initial);
    HANDLE h = pl::NewHandle(std::make_shared<pl::LocalEvent>(manual, initial));
    SetLastError(ERROR_SUCCESS);
    return h;
}

HANDLE OpenEvent(DWORD, BOOL, LPCSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return pl::OpenNamed(name, false, false, false);
}

BOOL SetEvent(HANDLE h) {
    return pl::ChangeEvent(h, pl::Change::Set);
}

BOOL ResetEvent(HANDLE h) {
    return pl::ChangeEvent(h, pl::Change::Reset);
}

BOOL PulseEvent(HANDLE h) {
    return pl::ChangeEvent(h, pl::Change::Pulse);
}
