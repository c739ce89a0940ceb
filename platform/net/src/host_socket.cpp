// The host side of the layer's sockets.
#include "platform/net/src/host_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pl::net::os {

namespace {
// Wraps the host's stream-socket and name-lookup calls so that callers need none of the host's
// socket headers. No state is kept between calls: the caller owns the descriptor from OpenStream
// and must hand it to Close. Address builds what Bind and Connect pass on, and swaps only the
// port, because addr is already in network order: port 80 (0x0050) is stored as the bytes 00 50.
sockaddr_in Address(uint32_t addr, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = addr;
    return a;
}
} // namespace

int OpenStream() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -errno;
    // Sends small writes at once instead of holding them back to be joined; the result is ignored
    // because the socket works without it.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

void Close(int fd) {
    ::close(fd);
}

int Bind(int fd, uint32_t addr, uint16_t port) {
    const sockaddr_in a = Address(addr, port);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 0 : -errno;
}

int Connect(int fd, uint32_t addr, uint16_t port) {
    const sockaddr_in a = Address(addr, port);
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 ? 0 : -errno;
}

long Send(int fd, const void* buf, size_t len, bool oob) {
    // Without MSG_NOSIGNAL, a send to a peer that has gone would raise SIGPIPE and by default end
    // the program; with it the call fails with EPIPE.
    const ssize_t n = ::send(fd, buf, len, MSG_NOSIGNAL | (oob ? MSG_OOB : 0));
    return n < 0 ? -errno : static_cast<long>(n);
}

long Receive(int fd, void* buf, size_t len, bool oob, bool peek) {
    const ssize_t n = ::recv(fd, buf, len, (oob ? MSG_OOB : 0) | (peek ? MSG_PEEK : 0));
    return n < 0 ? -errno : static_cast<long>(n);
}

int Shutdown(int fd, int how) {
    const int h = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
    return ::shutdown(fd, h) == 0 ? 0 : -errno;
}

int PendingError(int fd) {
    int err = 0;
    socklen_t len = sizeof err;
    // Reading SO_ERROR also clears it, so the outcome of a connect can be fetched only once.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
        return errno;
    return err;
}

long Probe(int fd) {
    char probe;
    // The peek leaves the byte queued, so the next Receive still gets it.
    const ssize_t n = ::recv(fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n >= 0)
        return static_cast<long>(n);
    const int err = errno;
    // An interrupted call counts as nothing yet, so the caller polls again instead of taking it
    // for a lost connection.
    return err == EWOULDBLOCK || err == EINTR ? -EAGAIN : -err;
}

bool ParseDotted(const char* text, uint32_t* addr) {
    in_addr a{};
    if (!text || ::inet_pton(AF_INET, text, &a) != 1)
        return false;
    *addr = a.s_addr;
    return true;
}

int Resolve(const char* name, uint32_t* addr) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int r = ::getaddrinfo(name, nullptr, &hints, &found);
    if (r != 0 || !found)
        return r == EAI_AGAIN ? 2 : r == EAI_FAIL ? 3 : 1;
    *addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return 0;
}

short PollIn() {
    return POLLIN;
}
short PollOut() {
    return POLLOUT;
}
short PollPri() {
    return POLLPRI;
}
// poll reports these two without being asked, so they serve to test what came back.
short PollHupErr() {
    return POLLHUP | POLLERR;
}

} // namespace pl::net::os
