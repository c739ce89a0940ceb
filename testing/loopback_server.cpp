/*
 * Runs a scripted TCP server on a thread of its own, and tells whether a loopback port has a
 * listener and whose it is. The constructor binds and starts the thread; Serve polls the listening
 * socket together with a pipe and wraps each accepted descriptor in a LoopbackConnection, which
 * lasts for one pass of the loop. The destructor writes to the pipe and joins. The accepted count
 * changes on that thread while others read it, hence the lock. ListenerBelongsTo works through
 * /proc: from port to socket inodes, to the processes holding them, then up through their parents.
 */
#include "testing/loopback_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ov::testing {

namespace {
using Clock = std::chrono::steady_clock;

// Clamped at zero because poll takes a negative timeout as no limit; a deadline already past gives
// one immediate check instead.
int Left(Clock::time_point end) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return ms.count() > 0 ? static_cast<int>(ms.count()) : 0;
}

int Listen(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The port stays zero, so bind lets the kernel choose a free one and getsockname reads it
    // back.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 16);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *port = ntohs(a.sin_port);
    return fd;
}
} // namespace

// Defined here so that the header does without <thread>.
struct LoopbackServer::Thread {
    std::thread t;
};

LoopbackConnection::~LoopbackConnection() {
    Close();
}

std::string LoopbackConnection::ReadBytes(size_t n, int timeoutMs) {
    std::string got;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < n) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, Left(end)) <= 0)
            break;
        char buf[65536];
        // Bytes after the n-th stay in the socket for the next read: with n = 100000 and 65536 in,
        // this asks for 34464.
        const size_t want = std::min(sizeof buf, n - got.size());
        const ssize_t r = ::recv(m_fd, buf, want, 0);
        if (r <= 0)
            break;
        got.append(buf, static_cast<size_t>(r));
    }
    return got;
}

std::string LoopbackConnection::ReadRequest(int timeoutMs) {
    std::string got;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t headEnd = std::string::npos;
    size_t want = 0;
    for (;;) {
        if (headEnd == std::string::npos) {
            headEnd = got.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                headEnd += 4;
                // Without a Content-length the request ends with its head.
                want = headEnd;
                std::string lower = got.substr(0, headEnd);
                for (char& c : lower)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                // Header names may come in any case, hence the lowered copy. The leading line
                // break keeps the match at the start of a line, and 17 is the length of the text
                // searched for. A head of 60 bytes announcing 5 makes want 65.
                const size_t at = lower.find("\r\ncontent-length:");
                if (at != std::string::npos)
                    want += static_cast<size_t>(std::atol(lower.c_str() + at + 17));
            }
        }
        if (headEnd != std::string::npos && got.size() >= want)
            return got;
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, Left(end)) <= 0)
            return got;
        char buf[4096];
        const ssize_t r = ::recv(m_fd, buf, sizeof buf, 0);
        if (r <= 0)
            return got;
        got.append(buf, static_cast<size_t>(r));
    }
}

bool LoopbackConnection::Write(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only a part, so the loop goes on from there. Without MSG_NOSIGNAL a peer
        // that has closed would end the test program with SIGPIPE; with it the call fails and
        // Write answers false.
        const ssize_t r = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (r <= 0)
            return false;
        sent += static_cast<size_t>(r);
    }
    return true;
}

void LoopbackConnection::Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool LoopbackConnection::WaitForClose(int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, Left(end)) <= 0)
            return false;
        char buf[4096];
        // What the peer still sends is read and dropped, since a close only shows once the data
        // before it is gone. A reset makes recv fail and counts as closed too.
        const ssize_t r = ::recv(m_fd, buf, sizeof buf, 0);
        if (r <= 0)
            return true;
    }
}

void LoopbackConnection::Reset() {
    if (m_fd < 0)
        return;
    // Lingering switched on with a time of zero makes close drop unsent data and send a reset.
    linger l{1, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    Close();
}

void LoopbackConnection::Close() {
    if (m_fd >= 0)
        ::close(m_fd);
    // Keeps the destructor, or a second Close, from closing a descriptor number that has since
    // gone to something else.
    m_fd = -1;
}

LoopbackServer::LoopbackServer(Script script) : m_script(std::move(script)) {
    m_listen = Listen(&m_port);
    if (::pipe2(m_stop, O_CLOEXEC) != 0)
        m_stop[0] = m_stop[1] = -1;
    m_thread = std::make_unique<Thread>();
    // Started last, as Serve uses the script, the listener and the pipe at once.
    m_thread->t = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
    if (m_stop[1] >= 0) {
        [[maybe_unused]] ssize_t n = ::write(m_stop[1], "x", 1);
    }
    // The byte just written wakes a poll that has no time limit. The descriptors are closed only
    // after the join because Serve uses them until it returns.
    m_thread->t.join();
    ::close(m_listen);
    ::close(m_stop[0]);
    ::close(m_stop[1]);
}

int LoopbackServer::accepted() const {
    std::lock_guard lock(m_lock);
    return m_accepted;
}

void LoopbackServer::Serve() {
    for (;;) {
        pollfd p[2] = {{m_listen, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 && errno != EINTR)
            return;
        // Looked at before the listener, so connections still queued are not taken once the stop
        // is asked for.
        if (p[1].revents)
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        {
            // Counted before the script runs, so accepted() includes the connection in hand. The
            // lock ends with this block; held during the script, it would make accepted() wait for
            // it.
            std::lock_guard lock(m_lock);
            ++m_accepted;
        }
        LoopbackConnection c(fd);
        if (m_script)
            m_script(c);
    }
}

StalledListener::StalledListener() {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_listen, 0);
    socklen_t len = sizeof a;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    // Fill the queue: the kernel then drops further handshakes.
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because a connect that finds the queue full would otherwise hang here. The
        // sockets stay open until the destructor.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        m_fillers.push_back(fd);
    }
    // The connects above were only begun; this gives them time to fill the queue before a test's
    // client tries.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

StalledListener::~StalledListener() {
    for (int fd : m_fillers)
        ::close(fd);
    ::close(m_listen);
}

bool WaitForListener(int port, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        // Each try is a real connection: a LoopbackServer on the port counts it and runs its
        // script for it.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (up)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int UnusedLoopbackPort() {
    int port = 0;
    // Nothing holds the port after the close, which is why PeerServer::Start checks the listener's
    // owner and tries again with another port.
    const int fd = Listen(&port);
    ::close(fd);
    return port;
}

namespace {
// Inodes of the sockets listening on 127.0.0.1:port.
std::set<unsigned long> ListeningInodes(int port) {
    std::set<unsigned long> inodes;
    FILE* f = std::fopen("/proc/net/tcp", "r");
    if (!f)
        return inodes;
    char line[512];
    // Drops the heading line.
    std::fgets(line, sizeof line, f);
    while (std::fgets(line, sizeof line, f)) {
        unsigned addr = 0, lport = 0, state = 0;
        unsigned long inode = 0;
        // Address, port and state are hexadecimal: port 8080 reads 1F90, and 0A is the listening
        // state. The address is the network-order word printed as a plain number, so it is
        // compared with htonl's result as it stands. Skipped fields do not count towards the 4.
        if (std::sscanf(line, " %*d: %x:%x %*x:%*x %x %*x:%*x %*x:%*x %*x %*u %*u %lu", &addr,
                        &lport, &state, &inode) == 4 &&
            static_cast<int>(lport) == port && state == 0x0A && addr == htonl(INADDR_LOOPBACK))
            inodes.insert(inode);
    }
    std::fclose(f);
    return inodes;
}

int ParentOf(int pid) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f)
        return 0;
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // The name in parentheses may hold spaces; the parent follows the last ')'.
    const char* close = std::strrchr(buf, ')');
    // Stays zero when the line cannot be parsed, which ends the walk in ListenerBelongsTo. "42 (a
    // b) S 7" gives 7.
    int ppid = 0;
    return close && std::sscanf(close + 1, " %*c %d", &ppid) == 1 ? ppid : 0;
}

bool HoldsSocket(int pid, const std::set<unsigned long>& inodes) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* d = ::opendir(fds.c_str());
    if (!d)
        return false;
    bool held = false;
    while (dirent* e = ::readdir(d)) {
        char target[64];
        // readlink writes no terminator; the byte kept back leaves room for the one set below. A
        // socket's link reads like "socket:[12345]", the number being its inode.
        const ssize_t n = ::readlink((fds + "/" + e->d_name).c_str(), target, sizeof target - 1);
        unsigned long inode = 0;
        if (n > 0 && (target[n] = 0, std::sscanf(target, "socket:[%lu]", &inode) == 1) &&
            inodes.count(inode)) {
            held = true;
            break;
        }
    }
    ::closedir(d);
    return held;
}
} // namespace

bool ListenerBelongsTo(int pid, int port) {
    const std::set<unsigned long> inodes = ListeningInodes(port);
    if (inodes.empty())
        return false;
    DIR* d = ::opendir("/proc");
    if (!d)
        return false;
    bool ours = false;
    while (dirent* e = ::readdir(d)) {
        // Names that are not numbers give 0 and are passed over.
        const int owner = std::atoi(e->d_name);
        if (owner <= 0 || !HoldsSocket(owner, inodes))
            continue;
        // Starts at the holder itself and climbs at most eight processes, stopping before process
        // 1. If 120 holds the socket and its parent is 100, a pid of 100 matches on the second
        // step. A socket can have several holders, so a failed climb goes on to the next one.
        for (int p = owner, depth = 0; p > 1 && depth < 8; p = ParentOf(p), ++depth)
            if (p == pid)
                ours = true;
        if (ours)
            break;
    }
    ::closedir(d);
    return ours;
}

} // namespace ov::testing
