// The user's session: the private runtime folder, this process's socket, and
// requests to and from the user's other processes.
#include "platform/kernel/src/session.h"

#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace pl::session {

namespace {

// Writer::U32 puts the lowest byte first, so 0x3158564F crosses the socket as 4F 56 58 31, the
// letters O V X 1 in reading order.
constexpr uint32_t kRequestMagic = 0x3158564F; // "OVX1"
constexpr uint32_t kReplyMagic = 0x3152564F;   // "OVR1"
constexpr uint16_t kWantsReply = 1;
// Receivers read into a buffer one byte larger than this: a longer packet then shows up as 65537
// bytes and is rejected, instead of being cut silently to a length that looks valid.
constexpr size_t kMaxPacket = 64 * 1024;
// Connections waiting for their request: a caller sends it at once, so one
// that stays silent this long is dropped, and beyond this many the oldest
// goes to make room; the process's descriptors are never used up by them.
constexpr uint64_t kIdleMs = 3000;
constexpr size_t kMaxWaiting = 64;

// Picks the parent folder, makes ours in it and then checks it. The runtime folder counts only if
// its path is absolute and it is a real directory of this user (lstat, so a link does not
// qualify); otherwise /tmp is used, with the uid in the name to keep users apart.
std::string ComputeFolder() {
    uid_t uid = ::geteuid();
    std::string base;
    if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && x[0] == '/') {
        struct stat st {};
        if (::lstat(x, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid)
            base = x;
    }
    std::string dir = base.empty() ? "/tmp/ov01k7ms-" + std::to_string(uid) : base + "/ov01k7ms";
    // EEXIST is accepted because earlier processes normally made the folder, but it says nothing
    // about what is there, so the check below runs in both cases.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "pl_kernel: cannot make the session folder %s: %s\n", dir.c_str(),
                     std::strerror(errno));
        return "";
    }
    std::string why;
    if (!IsPrivateFolder(dir, &why)) {
        std::fprintf(stderr, "pl_kernel: the session folder %s is refused: %s\n", dir.c_str(),
                     why.c_str());
        return "";
    }
    return dir;
}

// The terminating zero must fit as well, so a path exactly as long as sun_path is turned down
// rather than cut to a different name.
bool FillAddress(const std::string& path, sockaddr_un& a) {
    a = {};
    a.sun_family = AF_UNIX;
    if (path.size() >= sizeof a.sun_path)
        return false;
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The kernel supplies these credentials, not the peer. A failed query counts as a stranger.
bool PeerIsUs(int fd) {
    ucred c{};
    socklen_t n = sizeof c;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &c, &n) == 0 && c.uid == ::geteuid();
}

// Accepts names of the form Listen makes: "w-1234-00000000000000ab.sock" gives pid 1234. The
// return value of sscanf covers just the pid, since the suppressed field is not counted; it is %n
// that proves the rest matched. It stays 0 if ".sock" is missing and falls short of the length if
// anything follows.
bool ParseSocketName(const char* name, DWORD& pid) {
    unsigned long p = 0;
    int used = 0;
    if (std::sscanf(name, "w-%lu-%*16[0-9a-f].sock%n", &p, &used) < 1 ||
        static_cast<size_t>(used) != std::strlen(name) || p == 0)
        return false;
    pid = static_cast<DWORD>(p);
    return true;
}

struct Server {
    int listenFd = -1;
    int epollFd = -1;
    std::string path;
    std::thread::id thread;
    // The path is set only once Listen has succeeded, so a process that never listened removes
    // nothing.
    ~Server() {
        if (!path.empty())
            ::unlink(path.c_str());
    }
};

std::mutex g_mutex; // guards g_handlers and the server's set-up
std::map<uint16_t, Handler> g_handlers;
Server g_server;
std::map<int, uint64_t> g_waiting; // accepted connections and when, on the serving thread
int g_spareFd = -1;                // held so that a full descriptor table can still refuse a caller

// Leaves the epoll set while the number still means this connection; once closed, the number can
// be given to another descriptor.
void Drop(int fd) {
    ::epoll_ctl(g_server.epollFd, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    g_waiting.erase(fd);
}

void DropIdle() {
    const uint64_t now = HostMs();
    for (auto it = g_waiting.begin(); it != g_waiting.end();) {
        const int fd = it->first;
        const bool idle = now - it->second >= kIdleMs;
        // Moves on before Drop erases the entry: erasing from a map invalidates just the iterator
        // of the erased element.
        ++it;
        if (idle)
            Drop(fd);
    }
}

// The map is ordered by descriptor, not by age, hence the full scan. On equal times the lowest
// descriptor goes.
void DropOldest() {
    auto oldest = g_waiting.begin();
    for (auto it = g_waiting.begin(); it != g_waiting.end(); ++it)
        if (it->second < oldest->second)
            oldest = it;
    if (oldest != g_waiting.end())
        Drop(oldest->first);
}

// Takes every connection waiting on the listener. When no descriptor is
// left, the caller is refused by closing it at once: the listener must not
// stay readable, or the loop would wake for it again and again.
void AcceptAll(int listenFd) {
    // The listener is non-blocking, so the loop normally ends through EAGAIN once the queue is
    // empty.
    for (;;) {
        int c = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (c < 0) {
            // Giving up the oldest silent connection frees a descriptor for the newcomer. Each
            // retry shrinks g_waiting, so this cannot go on for ever; with none left, the spare
            // descriptor is used.
            if ((errno == EMFILE || errno == ENFILE) && !g_waiting.empty()) {
                DropOldest();
                continue;
            }
            if ((errno == EMFILE || errno == ENFILE) && g_spareFd >= 0) {
                ::close(g_spareFd);
                g_spareFd = -1;
                c = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
                if (c >= 0)
                    ::close(c);
                g_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                if (c >= 0)
                    continue;
            }
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        if (!PeerIsUs(c)) {
            ::close(c); // another user's process: nothing it sends is read
            continue;
        }
        // Room is made before the newcomer is added: with 64 held, one goes and the count is 64
        // again.
        if (g_waiting.size() >= kMaxWaiting)
            DropOldest();
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = c;
        ::epoll_ctl(g_server.epollFd, EPOLL_CTL_ADD, c, &ev);
        g_waiting[c] = HostMs();
    }
}

// Returns a copy, so the lock is released before the handler runs and a handler may itself call
// SetHandler. An unknown number gives an empty Handler, which AnswerPacket treats as a refusal.
Handler HandlerFor(uint16_t op) {
    std::lock_guard lock(g_mutex);
    auto it = g_handlers.find(op);
    return it == g_handlers.end() ? Handler() : it->second;
}

// Connects to a peer's socket, checking whose it is. A refused socket is a
// dead process's: it is removed.
Status Connect(const std::string& path, uint64_t deadline, int& out) {
    // On Ok the caller owns the descriptor in out; on any other result it is -1 and nothing stays
    // open.
    out = -1;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return Status::Gone;
    // lstat does not follow links, so a link under a socket's name is refused here along with
    // other file types and other owners.
    if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())
        return Status::Refused;
    sockaddr_un a;
    if (!FillAddress(path, a))
        return Status::Gone;
    // Non-blocking, so that a full backlog comes back as EAGAIN and the deadline decides how long
    // to keep trying.
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Status::Gone;
    for (;;) {
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
            break;
        if (errno == EINTR)
            continue;
        // Retries about once a millisecond. With a deadline of 0 the test fails at once and a busy
        // peer gives TimedOut without any wait, which SweepStale relies on.
        if (errno == EAGAIN && HostMs() < deadline) {
            ::poll(nullptr, 0, 1); // its backlog is full: it is busy
            continue;
        }
        // Saved first, because close may change errno.
        int e = errno;
        ::close(fd);
        if (e == ECONNREFUSED)
            ::unlink(path.c_str());
        return e == EAGAIN ? Status::TimedOut : Status::Gone;
    }
    // The file's owner was checked above; this checks the process that actually listens behind it.
    if (!PeerIsUs(fd)) {
        ::close(fd);
        return Status::Refused;
    }
    out = fd;
    return Status::Ok;
}

// Probing is enough to clean up, as Connect itself unlinks a socket that refuses. A live peer sees
// a connection that closes without a packet, and a busy one is left alone.
void SweepStale() {
    for (const Peer& p : Peers()) {
        int fd;
        if (Connect(p.path, 0, fd) == Status::Ok)
            ::close(fd);
    }
    // Sockets that a process died with before it had named them.
    const std::string& dir = Folder();
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            unsigned long pid = 0;
            // Signal 0 delivers nothing and only tests whether the process exists. ESRCH alone
            // allows removal: EPERM would mean it is alive. Pid 0 is excluded because kill would
            // take it as the caller's process group.
            if (std::sscanf(e->d_name, ".w-%lu-", &pid) == 1 && pid != 0 &&
                ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                ::unlinkat(::dirfd(d), e->d_name, 0);
        }
        ::closedir(d);
    }
}

// Takes over fd, which ServePending has already removed from the epoll set and from g_waiting. It
// is either closed at the end or, when nothing could be read yet, put back into both with its idle
// time starting anew.
void Answer(int fd) {
    // Local to each call, not shared: a handler that uses Call on this thread can get back here
    // through ServePending while the outer request is still being read from its own buffer.
    std::vector<uint8_t> buf(kMaxPacket + 1);
    ssize_t n = ::recv(fd, buf.data(), buf.size(), MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        ::epoll_ctl(g_server.epollFd, EPOLL_CTL_ADD, fd, &ev);
        g_waiting[fd] = HostMs();
        return;
    }
    if (n >= 0 && static_cast<size_t>(n) <= kMaxPacket) {
        Bytes reply;
        // A peer that closed without sending gives n == 0, which AnswerPacket turns down as too
        // short. MSG_NOSIGNAL turns a vanished caller into an error instead of a SIGPIPE.
        if (AnswerPacket(buf.data(), static_cast<size_t>(n), reply))
            ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    ::close(fd);
}

} // namespace

// A request is magic (4 bytes), op (2), flags (2), then the body; a reply is magic (4), status
// (2), then the body. A ping that wants its answer is 4F 56 58 31 01 00 01 00 and gets 4F 56 52 31
// 00 00.
bool AnswerPacket(const uint8_t* packet, size_t size, Bytes& reply) {
    reply.clear();
    if (size < 8)
        return false;
    Reader head(packet, 8);
    uint32_t magic = 0;
    uint16_t op = 0, flags = 0;
    head.U32(magic);
    head.U16(op);
    head.U16(flags);
    if (magic != kRequestMagic)
        return false;
    Handler h = HandlerFor(op);
    Reader request(packet + 8, size - 8);
    Writer w;
    // The status is written as 0 to hold its place and is patched once the handler's result is
    // known.
    w.U32(kReplyMagic).U16(0);
    // The empty case is tested first, since calling an empty std::function throws.
    bool ok = h && h(request, w);
    // A posted request has run its handler by now; only the answer is withheld, so its failure
    // goes unreported.
    if (!(flags & kWantsReply))
        return false;
    reply = w.Take();
    // Cuts off whatever the handler wrote before it refused, leaving the bare 6-byte header.
    if (!ok)
        reply.resize(6);
    // Offset 4 is the low byte of the little-endian status; the high byte at 5 stays 0.
    reply[4] = ok ? 0 : 1;
    return true;
}

// Whole milliseconds, rounded down: 2 s and 345678901 ns give 2345. Setting the wall clock does
// not move deadlines built on this.
uint64_t HostMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

bool IsPrivateFolder(const std::string& path, std::string* why) {
    struct stat st {};
    std::string reason;
    if (::lstat(path.c_str(), &st) != 0)
        reason = std::strerror(errno);
    else if (S_ISLNK(st.st_mode))
        reason = "it is a link";
    else if (!S_ISDIR(st.st_mode))
        reason = "it is not a folder";
    else if (st.st_uid != ::geteuid())
        reason = "it belongs to user " + std::to_string(st.st_uid);
    else if (st.st_mode & 077) {
        char mode[16];
        // 07777 keeps the permission bits and drops the file type. A folder of mode 0750 has 050
        // left under the 077 test and is reported as "0750".
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        reason = std::string("others may enter it (mode ") + mode + ")";
    }
    // Written on success too, as an empty string; callers may pass null.
    if (why)
        *why = reason;
    return reason.empty();
}

// Worked out once, on first use. A failure is kept as well: an empty result stays empty for the
// life of the process, and later changes to the environment have no effect.
const std::string& Folder() {
    // Kept to the very end: handles closed at exit still reach the folder.
    static const std::string* folder = new std::string(ComputeFolder());
    return *folder;
}

int OpenPrivateFile(const std::string& name) {
    const std::string& dir = Folder();
    // A slash could lead out of the folder, so just a plain name is taken.
    if (dir.empty() || name.find('/') != std::string::npos)
        return -1;
    int fd = ::open((dir + "/" + name).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat st {};
    // Examines the file that was opened, through its descriptor, so what is checked is what the
    // caller gets. The caller closes it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void SetHandler(uint16_t op, Handler handler) {
    std::lock_guard lock(g_mutex);
    g_handlers[op] = std::move(handler);
}

// Holds g_mutex throughout, so of two racing calls one sets up and the other finds it done. A
// repeated call succeeds but leaves the first caller as the serving thread.
bool Listen() {
    std::lock_guard lock(g_mutex);
    if (g_server.listenFd >= 0)
        return true;
    const std::string& dir = Folder();
    if (dir.empty())
        return false;
    // Inserted directly because SetHandler would lock g_mutex a second time. emplace keeps a ping
    // handler that was registered earlier.
    g_handlers.emplace(kPing, [](Reader&, Writer&) { return true; });
    uint64_t nonce = 0;
    if (::getrandom(&nonce, sizeof nonce, 0) != sizeof nonce)
        nonce = HostMs() ^ (static_cast<uint64_t>(::getpid()) << 32);
    char tail[64];
    // Sixteen hex digits, zero-filled, the width that ParseSocketName reads.
    std::snprintf(tail, sizeof tail, "w-%d-%016" PRIx64 ".sock", static_cast<int>(::getpid()),
                  nonce);
    std::string path = dir + "/" + tail;
    std::string temp = dir + "/." + tail + ".tmp";
    sockaddr_un a;
    // The order matters: both calls fill a, and bind below needs the temporary path, so that one
    // must come last.
    if (!FillAddress(path, a) || !FillAddress(temp, a)) {
        std::fprintf(stderr, "pl_kernel: the session folder's path is too long: %s\n", dir.c_str());
        return false;
    }
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Bound and listening under a temporary name, then named: a socket under
    // its final name that refuses a connection is a dead process's.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0 ||
        ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    int ep = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    if (ep < 0 || ::epoll_ctl(ep, EPOLL_CTL_ADD, fd, &ev) != 0) {
        ::unlink(path.c_str());
        ::close(fd);
        if (ep >= 0)
            ::close(ep);
        return false;
    }
    // Published only now that each step has succeeded; the failure paths above leave g_server
    // untouched, so Listen can be tried again.
    g_server.listenFd = fd;
    g_server.epollFd = ep;
    g_server.path = path;
    g_server.thread = std::this_thread::get_id();
    g_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Comes after g_server.path is set, so that Peers leaves out our own socket and we do not
    // probe ourselves.
    SweepStale();
    return true;
}

bool Listening() {
    return g_server.listenFd >= 0;
}

// An epoll descriptor is itself pollable: it turns readable when the listener or an accepted
// connection has something waiting.
int ServeFd() {
    return g_server.epollFd;
}

bool OnServingThread() {
    return g_server.listenFd >= 0 && std::this_thread::get_id() == g_server.thread;
}

std::string OwnSocket() {
    return g_server.path;
}

void ServePending() {
    if (!OnServingThread())
        return;
    DropIdle();
    // At most 64 rounds of 16 events, so a steady stream of callers cannot hold the message loop.
    // What is left keeps the epoll descriptor readable for the next call.
    for (int round = 0; round < 64; ++round) {
        epoll_event evs[16];
        int n = ::epoll_wait(g_server.epollFd, evs, 16, 0);
        if (n <= 0)
            return;
        for (int i = 0; i < n; ++i) {
            int fd = evs[i].data.fd;
            if (fd == g_server.listenFd) {
                // The new connections join the epoll set and are picked up by a later round.
                AcceptAll(fd);
                continue;
            }
            // Out of the set while it is answered, so a nested loop does not
            // read it again (nor drop it as idle).
            ::epoll_ctl(g_server.epollFd, EPOLL_CTL_DEL, fd, nullptr);
            g_waiting.erase(fd);
            Answer(fd);
        }
    }
}

std::vector<Peer> Peers() {
    std::vector<Peer> out;
    const std::string& dir = Folder();
    if (dir.empty())
        return out;
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return out;
    while (dirent* e = ::readdir(d)) {
        Peer p;
        if (!ParseSocketName(e->d_name, p.pid))
            continue;
        p.path = dir + "/" + e->d_name;
        // Before Listen the own path is empty and nothing is left out.
        if (p.path != g_server.path)
            out.push_back(std::move(p));
    }
    ::closedir(d);
    return out;
}

// The first match in directory order. This process's own pid finds nothing once it listens, as
// Peers skips its socket.
std::optional<Peer> PeerOf(DWORD pid) {
    for (Peer& p : Peers())
        if (p.pid == pid)
            return p;
    return std::nullopt;
}

// On Ok the open connection passes to the caller, who must close it; on failure it is already
// closed.
static Status Send(const Peer& peer, uint16_t op, const Bytes& request, bool wantReply,
                   uint64_t deadline, int& fd) {
    Status s = Connect(peer.path, deadline, fd);
    if (s != Status::Ok)
        return s;
    Writer w;
    w.U32(kRequestMagic)
        .U16(op)
        .U16(wantReply ? kWantsReply : 0)
        .Raw(request.data(), request.size());
    // The 8-byte header counts too, so a request body may have at most 65528 bytes.
    if (w.bytes().size() > kMaxPacket) {
        ::close(fd);
        return Status::Failed;
    }
    for (;;) {
        // A SOCK_SEQPACKET send takes the packet whole or not at all, so there is no remainder to
        // send.
        if (::send(fd, w.bytes().data(), w.bytes().size(), MSG_NOSIGNAL) >= 0)
            return Status::Ok;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN && HostMs() < deadline) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, static_cast<int>(deadline - HostMs()));
            continue;
        }
        int e = errno;
        ::close(fd);
        return e == EAGAIN ? Status::TimedOut : Status::Gone;
    }
}

// Ok means the packet was queued, not that it was handled. A busy peer is given up after about a
// second.
Status Post(const Peer& peer, uint16_t op, const Bytes& request) {
    int fd;
    Status s = Send(peer, op, request, false, HostMs() + 1000, fd);
    if (s == Status::Ok)
        ::close(fd);
    return s;
}

Status Call(const Peer& peer, uint16_t op, const Bytes& request, Bytes* reply, DWORD timeoutMs) {
    // One deadline covers connecting, sending and waiting together.
    uint64_t deadline = HostMs() + timeoutMs;
    int fd;
    Status s = Send(peer, op, request, true, deadline, fd);
    if (s != Status::Ok)
        return s;
    std::vector<uint8_t> buf(kMaxPacket + 1);
    for (;;) {
        uint64_t now = HostMs();
        if (now >= deadline) {
            s = Status::TimedOut;
            break;
        }
        // The second slot watches our own requests. If our request makes the peer call us back,
        // this poll wakes, ServePending answers, and the peer can finish ours.
        pollfd fds[2] = {{fd, POLLIN, 0}, {-1, POLLIN, 0}};
        bool serve = OnServingThread();
        if (serve)
            fds[1].fd = g_server.epollFd;
        int r = ::poll(fds, serve ? 2 : 1, static_cast<int>(deadline - now));
        if (r < 0 && errno != EINTR) {
            s = Status::Gone;
            break;
        }
        if (serve && (fds[1].revents & POLLIN))
            ServePending();
        // Tests for any event, not just POLLIN, so a hang-up also reaches recv and ends the wait.
        if (!fds[0].revents)
            continue;
        ssize_t n = ::recv(fd, buf.data(), buf.size(), MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n < 6 || static_cast<size_t>(n) > kMaxPacket) {
            s = Status::Gone; // it died (or closed without answering)
            break;
        }
        Reader head(buf.data(), 6);
        uint32_t magic = 0;
        uint16_t status = 0;
        head.U32(magic);
        head.U16(status);
        if (magic != kReplyMagic || status != 0) {
            s = Status::Failed;
            break;
        }
        // The body starts after the 6-byte header. The caller's buffer is changed only on success.
        if (reply)
            reply->assign(buf.begin() + 6, buf.begin() + n);
        s = Status::Ok;
        break;
    }
    ::close(fd);
    return s;
}

} // namespace pl::session
