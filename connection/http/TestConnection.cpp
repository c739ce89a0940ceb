/*
 * Tries a blocking connect while the object's own window runs a give-up timer. IsHostAvailable
 * starts the timer and connects; if WM_TIMER reaches WindowProc while the socket still waits, the
 * call is cancelled and Connect fails. The socket is made in the constructor, and IsHostAvailable
 * kills the timer before it returns either way.
 */
#include "connection/http/TestConnection.h"

#include "connection/settings/netvcmn.h"
#include "platform/user/winuser.h"

#include <cstdlib>

CTestConnection::CTestConnection() : m_pSocket(std::make_unique<CSocket>()) {
    m_pSocket->Create();
}

CTestConnection::~CTestConnection() {
    KillTimer(kGiveUpTimer);
    m_pSocket.reset();
}

// Timers with other ids are swallowed as well; CInet gets none of them.
LRESULT CTestConnection::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        logNetvora("CTestConnection::OnTimer ...\n");
        if (wParam == kGiveUpTimer) {
            logNetvora("......CTestConnection::OnTimer.\n");
            KillTimer(kGiveUpTimer);
            // Ends the blocking connect; the socket goes with this object,
            // never from under the call that is using it.
            if (m_pSocket)
                m_pSocket->CancelBlockingCall();
        }
        return 0;
    }
    return CInet::WindowProc(message, wParam, lParam);
}

BOOL CTestConnection::IsHostAvailable(LPCSTR host, UINT port, UINT timeoutMs) {
    CString connectHost = host ? host : "";
    UINT connectPort = port;
    const int firewall = dlrGetFirewallType();
    if (firewall == 1 || firewall == 2) {
        char name[256] = {};
        char number[256] = {};
        if (firewall == 1) {
            _dlrGetHttpProxy(name, 255);
            _dlrGetHttpProxyPort(number, 255);
        } else {
            _dlrGetSocksHost(name, 255);
            _dlrGetSocksHostPort(number, 255);
        }
        connectHost = name;
        connectPort = static_cast<UINT>(std::atoi(number));
    }
    // The log names the port asked for, even when the connection went to a proxy.
    const unsigned short shownPort = static_cast<unsigned short>(port);
    // With 5000 ms the timer cancels at 5000 and the socket's own limit follows at 6000; 0 sets no
    // timer.
    if (timeoutMs)
        SetTimer(kGiveUpTimer, timeoutMs, nullptr);
    // The socket's own limit too, should the timer not come through a busy queue.
    m_pSocket->SetTimeOut(timeoutMs ? timeoutMs + 1000 : 0);
    const BOOL ok =
        m_pSocket->m_hSocket != INVALID_SOCKET && m_pSocket->Connect(connectHost, connectPort);
    // Read before KillTimer and the log can replace it. Without a socket Connect was never called,
    // so the code is supplied here.
    const int err =
        ok ? 0
           : (m_pSocket->m_hSocket == INVALID_SOCKET ? WSAENOTSOCK : CAsyncSocket::GetLastError());
    KillTimer(kGiveUpTimer);
    if (ok) {
        logNetvora("...CTestConnection::IsHostAvailable, Connect('%s',%d) succeeded\n",
                   host ? host : "", shownPort);
        return TRUE;
    }
    logNetvora("...CTestConnection::IsHostAvailable, Connect('%s',%d) failed with code %d\n",
               host ? host : "", shownPort, err);
    SetLastError(static_cast<DWORD>(err));
    return FALSE;
}
