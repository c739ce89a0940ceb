// CAsyncSocket and CSocket: the sockets' events reach their objects through
// one hidden notification window.
#include "platform/net/afxsock.h"
#include "platform/afx/afx_string.h"
#include "platform/kernel/clock.h"
#include "platform/net/src/socket_table.h"
#include "platform/user/winuser.h"

#include <cstring>
#include <map>

namespace {

// Ties socket events to C++ objects and builds a blocking connect on top of them. Create enters
// the socket in g_objects and AsyncSelect asks for its events as window messages;
// DispatchNotification looks the socket up and calls the matching virtual handler, until Close
// removes the entry. CSocket::Connect starts the ordinary connect, then pumps the thread's
// messages until OnConnect, OnClose or CancelBlockingCall sets m_done, or the time-out passes.
// Other handlers can therefore run while Connect is still waiting.
constexpr UINT kSocketNotify = 0x0373;
constexpr char kNotifyClass[] = "PlSocketNotifications";

// Holds plain pointers and owns nothing: Close erases the entry and the base destructor calls
// Close, so an entry does not outlive its object.
std::map<SOCKET, CAsyncSocket*> g_objects;
HWND g_notifyWindow = nullptr;
// A count, not a flag: a handler run by one waiting Connect may start another on a different
// CSocket, and WSAIsBlocking must stay true until the outer one ends too.
int g_blockingCalls = 0;

LRESULT CALLBACK NotifyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kSocketNotify) {
        CAsyncSocket::DispatchNotification(wp, lp);
        return 0;
    }
    if (msg == WM_DESTROY && hwnd == g_notifyWindow)
        g_notifyWindow = nullptr;
    return DefWindowProc(hwnd, msg, wp, lp);
}

HWND NotifyWindow() {
    char name[64] = {};
    // The window manager may have been reset under it (tests do): then a new one.
    if (g_notifyWindow && IsWindow(g_notifyWindow) &&
        GetClassName(g_notifyWindow, name, sizeof name) > 0 && std::strcmp(name, kNotifyClass) == 0)
        return g_notifyWindow;
    WNDCLASS wc{};
    if (!GetClassInfo(nullptr, kNotifyClass, &wc)) {
        wc = WNDCLASS{};
        wc.lpfnWndProc = NotifyProc;
        wc.lpszClassName = kNotifyClass;
        RegisterClass(&wc);
    }
    g_notifyWindow = CreateWindow(kNotifyClass, "Socket notifications", 0, 0, 0, 0, 0, nullptr,
                                  nullptr, nullptr, nullptr);
    return g_notifyWindow;
}

} // namespace

BOOL WSAIsBlocking() {
    return g_blockingCalls > 0;
}

CAsyncSocket::CAsyncSocket() = default;

// Within a destructor the virtual call resolves to this class's Close; an override in a derived
// class does not run.
CAsyncSocket::~CAsyncSocket() {
    Close();
}

BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, long lEvent,
                          LPCSTR lpszSocketAddress) {
    // An object holds one socket at a time, so a second Create needs a Close first.
    if (nSocketType != SOCK_STREAM || m_hSocket != INVALID_SOCKET) {
        pl::net::SetError(WSAEINVAL);
        return FALSE;
    }
    const SOCKET s = pl::net::Open();
    if (s == INVALID_SOCKET)
        return FALSE;
    m_hSocket = s;
    g_objects[s] = this;
    if (nSocketPort || lpszSocketAddress) {
        const ULONG addr = lpszSocketAddress ? inet_addr(lpszSocketAddress) : INADDR_ANY;
        if (addr == INADDR_NONE || !pl::net::Bind(s, addr, nSocketPort)) {
            // The error is saved first because closing the socket may replace the last error.
            const int err = addr == INADDR_NONE ? WSAEINVAL : WSAGetLastError();
            Close();
            pl::net::SetError(err);
            return FALSE;
        }
    }
    if (!AsyncSelect(lEvent)) {
        const int err = WSAGetLastError();
        Close();
        pl::net::SetError(err);
        return FALSE;
    }
    return TRUE;
}

BOOL CAsyncSocket::AsyncSelect(long lEvent) {
    HWND w = NotifyWindow();
    if (!w) {
        pl::net::SetError(WSAENOBUFS);
        return FALSE;
    }
    m_lEvent = lEvent;
    return WSAAsyncSelect(m_hSocket, w, kSocketNotify, lEvent) == 0;
}

BOOL CAsyncSocket::Connect(LPCSTR lpszHostAddress, UINT nHostPort) {
    if (m_hSocket == INVALID_SOCKET) {
        pl::net::SetError(WSAENOTSOCK);
        return FALSE;
    }
    const ULONG addr = WSAGetHostAddress(lpszHostAddress);
    if (addr == INADDR_NONE)
        return FALSE;
    return pl::net::Connect(m_hSocket, addr, nHostPort) ? TRUE : FALSE;
}

int CAsyncSocket::Send(const void* lpBuf, int nBufLen, int nFlags) {
    return pl::net::Send(m_hSocket, lpBuf, nBufLen, nFlags);
}

int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags) {
    return pl::net::Receive(m_hSocket, lpBuf, nBufLen, nFlags);
}

BOOL CAsyncSocket::ShutDown(int nHow) {
    return pl::net::Shutdown(m_hSocket, nHow) ? TRUE : FALSE;
}

void CAsyncSocket::Close() {
    if (m_hSocket == INVALID_SOCKET)
        return;
    // The entry goes before the handle is released, since the same handle value may later be given
    // to a new socket.
    g_objects.erase(m_hSocket);
    pl::net::CloseSocket(m_hSocket);
    m_hSocket = INVALID_SOCKET;
}

void CAsyncSocket::OnReceive(int) {}
void CAsyncSocket::OnSend(int) {}
void CAsyncSocket::OnOutOfBandData(int) {}
void CAsyncSocket::OnAccept(int) {}
void CAsyncSocket::OnConnect(int) {}
void CAsyncSocket::OnClose(int) {}

void CAsyncSocket::DispatchNotification(WPARAM wParam, LPARAM lParam) {
    auto it = g_objects.find(static_cast<SOCKET>(wParam));
    if (it == g_objects.end())
        return; // closed while the message was on its way
    CAsyncSocket* so = it->second;
    const int error = WSAGETSELECTERROR(lParam);
    switch (WSAGETSELECTEVENT(lParam)) {
    case FD_READ:
        so->OnReceive(error);
        break;
    case FD_WRITE:
        so->OnSend(error);
        break;
    case FD_OOB:
        so->OnOutOfBandData(error);
        break;
    case FD_ACCEPT:
        so->OnAccept(error);
        break;
    case FD_CONNECT:
        so->OnConnect(error);
        break;
    case FD_CLOSE:
        so->OnClose(error);
        break;
    default:
        break;
    }
}

CSocket::~CSocket() {
    CancelBlockingCall();
}

BOOL CSocket::Connect(LPCSTR lpszHostAddress, UINT nHostPort) {
    // Reached when a handler run by the loop below calls Connect on the same object again.
    if (m_blocking) {
        pl::net::SetError(WSAEINPROGRESS);
        return FALSE;
    }
    m_done = false;
    m_result = 0;
    if (CAsyncSocket::Connect(lpszHostAddress, nHostPort)) {
        // Connected at once; its FD_CONNECT still comes and is taken below.
    } else if (WSAGetLastError() != WSAEWOULDBLOCK) {
        return FALSE;
    }
    m_blocking = true;
    ++g_blockingCalls;
    const uint64_t start = pl::clock::NowMs();
    MSG msg;
    while (!m_done) {
        const uint64_t spent = pl::clock::NowMs() - start;
        if (m_timeoutMs && spent >= m_timeoutMs) {
            m_result = WSAETIMEDOUT;
            break;
        }
        // The check above keeps spent below the limit, so this cannot wrap. With a limit of 5000
        // and 1200 ms spent, 3800 remain; messages that wake the wait do not restart the time-out.
        const DWORD left = m_timeoutMs ? static_cast<DWORD>(m_timeoutMs - spent) : INFINITE;
        // Blocks until a message or the time-out, then serves what came.
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_ALLINPUT) == WAIT_OBJECT_0) {
            // Testing m_done before each PeekMessage leaves later messages queued for the caller's
            // own loop.
            while (!m_done && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    // The quit message was removed from the queue, so it is posted again for the
                    // outer message loop; the break keeps this loop from taking it back.
                    PostQuitMessage(static_cast<int>(msg.wParam));
                    m_result = WSAEINTR;
                    m_done = true;
                    break;
                }
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }
    --g_blockingCalls;
    // From here a late notification no longer changes m_result. After a time-out or cancel the
    // socket is still open, and closing it is left to the caller.
    m_blocking = false;
    if (m_result) {
        pl::net::SetError(m_result);
        return FALSE;
    }
    return TRUE;
}

void CSocket::CancelBlockingCall() {
    // The first outcome stands: once m_done is set, a cancel cannot turn a finished connect into
    // WSAEINTR.
    if (m_blocking && !m_done) {
        m_result = WSAEINTR;
        m_done = true;
    }
}

// An override in a derived class must call this one, or a successful connect never ends the wait.
void CSocket::OnConnect(int nErrorCode) {
    if (m_blocking && !m_done) {
        m_result = nErrorCode;
        m_done = true;
    }
}

void CSocket::OnClose(int nErrorCode) {
    if (m_blocking && !m_done) {
        // A close without an error code would leave m_result at 0, which Connect reports as
        // success.
        m_result = nErrorCode ? nErrorCode : WSAECONNRESET;
        m_done = true;
    }
}
