#pragma once
// The framework's socket classes. CAsyncSocket: a stream socket whose events
// come to its virtual handlers through a hidden notification window of the
// thread; CSocket: the same with blocking calls that keep the messages going
// while they wait, and that CancelBlockingCall or a time-out ends.
#include "platform/afx/afx_string.h"
#include "platform/net/winsock.h"

class CAsyncSocket {
public:
    CAsyncSocket();
    virtual ~CAsyncSocket();
    CAsyncSocket(const CAsyncSocket&) = delete;
    CAsyncSocket& operator=(const CAsyncSocket&) = delete;

    BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM,
                long lEvent = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE,
                LPCSTR lpszSocketAddress = nullptr);
    // Resolves the host (a name or a dotted address) and starts connecting:
    // FALSE with WSAEWOULDBLOCK while it goes on, FD_CONNECT says how it ended.
    virtual BOOL Connect(LPCSTR lpszHostAddress, UINT nHostPort);
    virtual int Send(const void* lpBuf, int nBufLen, int nFlags = 0);
    virtual int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
    BOOL ShutDown(int nHow = SD_SEND);
    virtual void Close();
    BOOL AsyncSelect(long lEvent = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE);
    static int GetLastError() { return WSAGetLastError(); }

    SOCKET m_hSocket = INVALID_SOCKET;

protected:
    virtual void OnReceive(int nErrorCode);
    virtual void OnSend(int nErrorCode);
    virtual void OnOutOfBandData(int nErrorCode);
    virtual void OnAccept(int nErrorCode);
    virtual void OnConnect(int nErrorCode);
    virtual void OnClose(int nErrorCode);

public:
    // The notification window's dispatch (wParam the socket, lParam the reply).
    static void DispatchNotification(WPARAM wParam, LPARAM lParam);

private:
    long m_lEvent = 0;
};

class CSocket : public CAsyncSocket {
public:
    CSocket() = default;
    ~CSocket() override;

    // Waits for the connection, keeping the thread's messages going; at most
    // the time-out (0: no limit of its own). A time-out or a cancel ends it
    // with WSAETIMEDOUT or WSAEINTR.
    BOOL Connect(LPCSTR lpszHostAddress, UINT nHostPort) override;
    void SetTimeOut(UINT ms) { m_timeoutMs = ms; }
    BOOL IsBlocking() const { return m_blocking; }
    void CancelBlockingCall();

protected:
    void OnConnect(int nErrorCode) override;
    void OnClose(int nErrorCode) override;

private:
    UINT m_timeoutMs = 0;
    bool m_blocking = false;
    bool m_done = false;
    int m_result = 0;
};
