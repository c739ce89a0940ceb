// Winsock over POSIX sockets: the socket table, WSAAsyncSelect through the
// message loop's poll sources, and errno as Winsock error numbers.
#include "platform/net/src/socket_table.h"
#include "platform/user/poll_sources.h"
#include "platform/user/winuser.h"

#include "platform/net/src/host_socket.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

namespace pl::net {

namespace {
// Keeps a table from socket handles to host descriptors and turns readiness in the message loop
// into Winsock event messages. WSAAsyncSelect registers a poll source for the socket; the loop
// then asks Wanted which events to wait for and hands what came to Ready, which posts messages
// through Say. The armed flags in Socket hold back repeats: Ready clears one as it speaks, and
// Send, Receive or a new WSAAsyncSelect sets it again. Functions that fail on a socket leave a
// Winsock number in the per-thread last error, translated from errno by WsaError.
std::map<SOCKET, std::unique_ptr<Socket>> g_sockets;
SOCKET g_nextSocket = 0x100; // handles are never used twice, so a late message finds nothing
thread_local int g_lastError = 0;
int g_startups = 0;

// Drops the event silently when no window is set or the event was not asked for. The event goes in
// the low word and the error in the high word: a refused connect (FD_CONNECT 0x10, error 10061 or
// 0x274D) gives 0x274D0010.
void Say(Socket& so, SOCKET s, long event, int error) {
    if (so.hwnd && (so.events & event))
        PostMessage(so.hwnd, so.msg, static_cast<WPARAM>(s),
                    static_cast<LPARAM>(WSAMAKESELECTREPLY(event, error)));
}

// Asked afresh for the current state, so changing a flag in Socket is enough to change what the
// loop waits for. Zero means nothing is wanted, which is also the answer for a handle already
// closed.
short Wanted(SOCKET s) {
    Socket* so = Find(s);
    if (!so || !so->hwnd || !so->events)
        return 0;
    short ev = 0;
    // A connect in progress shows its end, good or bad, by the socket becoming writable, so
    // nothing else is waited for until then.
    if (so->connecting)
        return os::PollOut();
    if (!so->closeSaid && ((so->readArmed && (so->events & (FD_READ | FD_CLOSE))) ||
                           (so->acceptArmed && (so->events & FD_ACCEPT))))
        ev |= os::PollIn();
    if (so->writeArmed && (so->events & FD_WRITE))
        ev |= os::PollOut();
    if (so->oobArmed && (so->events & FD_OOB))
        ev |= os::PollPri();
    return ev;
}

// Takes one poll result and posts at most one message per kind of event. The handle is looked up
// again because the socket may have been closed since the poll source was added.
void Ready(SOCKET s, short revents) {
    Socket* so = Find(s);
    if (!so)
        return;
    if (so->connecting) {
        so->connecting = false;
        // Writability alone does not tell success from failure; the pending error does, with 0
        // meaning connected.
        const int err = os::PendingError(so->fd);
        Say(*so, s, FD_CONNECT, err ? WsaError(err) : 0);
        if (!err) {
            so->connected = true;
            // The FD_WRITE below is the one that follows a connect; leaving the flag set would
            // make the next pass say it a second time.
            so->writeArmed = false;
            Say(*so, s, FD_WRITE, 0);
        } else {
            so->closeSaid = true; // nothing more comes of a connect that failed
        }
        // Other readiness waits for the next pass, so FD_CONNECT is posted ahead of any FD_READ or
        // FD_CLOSE.
        return;
    }
    if ((revents & os::PollOut()) && so->writeArmed) {
        so->writeArmed = false;
        Say(*so, s, FD_WRITE, 0);
    }
    if ((revents & os::PollPri()) && so->oobArmed) {
        so->oobArmed = false;
        Say(*so, s, FD_OOB, 0);
    }
    if ((revents & (os::PollIn() | os::PollHupErr())) && !so->closeSaid) {
        // Readable can mean data or the end of the stream, and a hang-up can arrive with data
        // still queued, so a peek decides: above 0 is data, 0 is the peer's close, and -EAGAIN was
        // a false alarm.
        const long n = os::Probe(so->fd);
        if (n > 0) {
            if (so->readArmed) {
                // Cleared even when FD_READ was not asked for; otherwise the same unread bytes
                // would wake the loop on every pass. The next Receive sets it again, and only then
                // can the end of the stream be noticed.
                so->readArmed = false;
                Say(*so, s, FD_READ, 0);
            }
        } else if (n != -EAGAIN) {
            // The peer is gone; said once, after the data it sent was read.
            const int err = n == 0 ? 0 : WsaError(static_cast<int>(-n));
            // Also stops Wanted from asking for input, since a closed stream stays readable for
            // good.
            so->closeSaid = true;
            Say(*so, s, FD_CLOSE, err);
        }
    }
}
} // namespace

Socket* Find(SOCKET s) {
    auto it = g_sockets.find(s);
    return it == g_sockets.end() ? nullptr : it->second.get();
}

// Takes a positive errno, so callers negate the results of the os functions first. Anything
// without a case of its own becomes WSAEINVAL.
int WsaError(int err) {
    switch (err) {
    case 0:
        return 0;
    case EINTR:
        return WSAEINTR;
    case EBADF:
        return WSAENOTSOCK;
    case EACCES:
    case EPERM:
        return WSAEACCES;
    case EFAULT:
        return WSAEFAULT;
    case EINVAL:
        return WSAEINVAL;
    case EMFILE:
    case ENFILE:
        return WSAEMFILE;
    // EWOULDBLOCK has the same value on Linux, where a second label would not compile.
    case EAGAIN:
        return WSAEWOULDBLOCK;
    case EINPROGRESS:
        return WSAEINPROGRESS;
    case EALREADY:
        return WSAEALREADY;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case ENETRESET:
        return WSAENETRESET;
    case ECONNABORTED:
        return WSAECONNABORTED;
    case ECONNRESET:
        return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:
        return WSAENOBUFS;
    case EISCONN:
        return WSAEISCONN;
    case ENOTCONN:
        return WSAENOTCONN;
    case EPIPE:
    case ESHUTDOWN:
        return WSAESHUTDOWN;
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case EHOSTDOWN:
        return WSAEHOSTDOWN;
    case EHOSTUNREACH:
        return WSAEHOSTUNREACH;
    default:
        return WSAEINVAL;
    }
}

void SetError(int wsaError) {
    g_lastError = wsaError;
}

SOCKET Open() {
    const int fd = os::OpenStream();
    if (fd < 0) {
        SetError(WsaError(-fd));
        return INVALID_SOCKET;
    }
    const SOCKET s = g_nextSocket++;
    auto so = std::make_unique<Socket>();
    so->fd = fd;
    g_sockets[s] = std::move(so);
    return s;
}

bool CloseSocket(SOCKET s) {
    auto it = g_sockets.find(s);
    if (it == g_sockets.end()) {
        SetError(WSAENOTSOCK);
        return false;
    }
    // The source goes before the descriptor is closed, because the host may give the same number
    // to the next descriptor opened and the loop would then poll a stranger.
    if (it->second->pollSource)
        pl::user::RemovePollSource(it->second->pollSource);
    os::Close(it->second->fd);
    g_sockets.erase(it);
    return true;
}

bool Bind(SOCKET s, ULONG addr, UINT port) {
    Socket* so = Find(s);
    if (!so) {
        SetError(WSAENOTSOCK);
        return false;
    }
    if (const int r = os::Bind(so->fd, addr, static_cast<uint16_t>(port)); r != 0) {
        SetError(WsaError(-r));
        return false;
    }
    return true;
}

// True means connected at once, false with WSAEWOULDBLOCK means under way; in both cases the
// result is still reported by Ready as FD_CONNECT. Any other error is final and brings no event.
bool Connect(SOCKET s, ULONG addr, UINT port) {
    Socket* so = Find(s);
    if (!so) {
        SetError(WSAENOTSOCK);
        return false;
    }
    const int r = os::Connect(so->fd, addr, static_cast<uint16_t>(port));
    if (r == 0) {
        // At once (loopback may do that): still said as an event, as Winsock does.
        so->connecting = true;
        return true;
    }
    const int err = -r;
    if (err == EINPROGRESS) {
        so->connecting = true;
        // Winsock callers expect WSAEWOULDBLOCK from a non-blocking connect; WsaError would turn
        // this errno into WSAEINPROGRESS.
        SetError(WSAEWOULDBLOCK);
        return false;
    }
    SetError(WsaError(err));
    return false;
}

int Send(SOCKET s, const void* buf, int len, int flags) {
    Socket* so = Find(s);
    if (!so || len < 0 || (!buf && len > 0)) {
        SetError(so ? WSAEFAULT : WSAENOTSOCK);
        return SOCKET_ERROR;
    }
    const long n = os::Send(so->fd, buf, static_cast<size_t>(len), (flags & 1) != 0);
    if (n < 0) {
        const int err = static_cast<int>(-n);
        // A full send buffer arms FD_WRITE, so Wanted asks for writability and Ready says once
        // that there is room again. A short count does not arm it: the caller goes on sending
        // until a call would block.
        if (err == EAGAIN || err == EWOULDBLOCK)
            so->writeArmed = true;
        SetError(WsaError(err));
        return SOCKET_ERROR;
    }
    return static_cast<int>(n);
}

int Receive(SOCKET s, void* buf, int len, int flags) {
    Socket* so = Find(s);
    if (!so || len < 0 || (!buf && len > 0)) {
        SetError(so ? WSAEFAULT : WSAENOTSOCK);
        return SOCKET_ERROR;
    }
    // A receive lets FD_READ be said again.
    so->readArmed = true;
    // Bit 1 of flags asks for urgent data and bit 2 for a peek. A result of 0 for a non-empty
    // buffer means the peer has finished sending.
    const long n =
        os::Receive(so->fd, buf, static_cast<size_t>(len), (flags & 1) != 0, (flags & 2) != 0);
    if (n < 0) {
        SetError(WsaError(static_cast<int>(-n)));
        return SOCKET_ERROR;
    }
    if (flags & 1)
        so->oobArmed = true;
    return static_cast<int>(n);
}

bool Shutdown(SOCKET s, int how) {
    Socket* so = Find(s);
    if (!so) {
        SetError(WSAENOTSOCK);
        return false;
    }
    if (const int r = os::Shutdown(so->fd, how); r != 0) {
        SetError(WsaError(-r));
        return false;
    }
    return true;
}

} // namespace pl::net

using namespace pl::net;

// Errors are returned directly, not through WSAGetLastError. The low byte holds the major version,
// so a request for 1.1 (0x0101) passes and 0.9 is refused; whatever higher version is asked for,
// 1.1 is the answer.
int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData) {
    if (!lpWSAData)
        return WSAEFAULT;
    if (LOBYTE(wVersionRequested) < 1)
        return WSAVERNOTSUPPORTED;
    std::memset(lpWSAData, 0, sizeof *lpWSAData);
    lpWSAData->wVersion = MAKEWORD(1, 1);
    lpWSAData->wHighVersion = MAKEWORD(1, 1);
    std::strcpy(lpWSAData->szDescription, "Sockets over the host's TCP/IP");
    std::strcpy(lpWSAData->szSystemStatus, "Running");
    lpWSAData->iMaxSockets = 1024;
    ++g_startups;
    return 0;
}

int WSACleanup() {
    if (g_startups == 0) {
        SetError(WSANOTINITIALISED);
        return SOCKET_ERROR;
    }
    --g_startups;
    return 0;
}

int WSAGetLastError() {
    return g_lastError;
}

void WSASetLastError(int iError) {
    g_lastError = iError;
}

int WSAAsyncSelect(SOCKET s, HWND hWnd, UINT wMsg, long lEvent) {
    Socket* so = Find(s);
    if (!so) {
        SetError(WSAENOTSOCK);
        return SOCKET_ERROR;
    }
    // The window matters only when events are asked for, so a call that stops them may pass a null
    // one.
    if (lEvent && !IsWindow(hWnd)) {
        SetError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    so->hwnd = lEvent ? hWnd : nullptr;
    so->msg = wMsg;
    so->events = lEvent;
    // Asking again says the current state again, as Winsock does.
    so->readArmed = true;
    so->acceptArmed = true;
    so->oobArmed = true;
    // On a connected socket this makes FD_WRITE come again as soon as poll finds room, without a
    // send having to block first.
    if (so->connected && (lEvent & FD_WRITE) && !so->closeSaid)
        so->writeArmed = true;
    // One source serves the socket until CloseSocket. Later calls only change the window, message
    // and events, and with no events Wanted answers 0, so the source stays but is idle.
    if (!so->pollSource && lEvent) {
        pl::user::PollSource src;
        src.fd = so->fd;
        // Both callbacks hold the handle, not the Socket pointer, so a call after CloseSocket
        // finds nothing instead of touching freed memory.
        src.wanted = [s] { return Wanted(s); };
        src.ready = [s](short rev) { Ready(s, rev); };
        so->pollSource = pl::user::AddPollSource(std::move(src));
    }
    return 0;
}

ULONG inet_addr(LPCSTR cp) {
    uint32_t a = 0;
    return os::ParseDotted(cp, &a) ? a : INADDR_NONE;
}

ULONG WSAGetHostAddress(LPCSTR name) {
    if (!name || !*name) {
        SetError(WSAHOST_NOT_FOUND);
        return INADDR_NONE;
    }
    // Dotted text is answered here without a lookup, which could hold up the caller.
    const ULONG dotted = inet_addr(name);
    if (dotted != INADDR_NONE)
        return dotted;
    uint32_t addr = 0;
    const int r = os::Resolve(name, &addr);
    if (r != 0) {
        SetError(r == 2 ? WSATRY_AGAIN : r == 3 ? WSANO_RECOVERY : WSAHOST_NOT_FOUND);
        return INADDR_NONE;
    }
    return addr;
}
