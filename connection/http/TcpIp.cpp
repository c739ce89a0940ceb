/*
 * Turns the asynchronous events of one stream socket into a queue of notifications that is emptied
 * through TakeFirst. The constructor starts the connection and returns without waiting for it;
 * from then on the event handlers drive everything, with failures put at the front as aborts.
 * Through a SOCKS server, the first send event carries the request, and INET_CONNECT is held back
 * until the whole reply has granted it. Received bytes travel in pool buffers: the pool owns them,
 * and a queued INET_RECEIVE merely lends one to whoever takes it.
 */
#include "connection/http/TcpIp.h"

#include "connection/http/InetMessages.h"
#include "connection/manager/NetvoraStatus.h"
#include "connection/settings/netvcmn.h"
#include "platform/afx/afx_exception.h"
#include "platform/user/winuser.h"

#include <cstdlib>

// Refuses a step beyond the free space and leaves the position alone: with a capacity of 8196 and
// 8000 bytes written, 196 is accepted and 197 is not.
bool CNetBuffer::AdvanceWrite(int n) {
    if (n < 0 || n > FreeSize())
        return false;
    m_write += n;
    return true;
}

bool CNetBuffer::AdvanceRead(int n) {
    if (n < 0 || n > UnreadSize())
        return false;
    m_read += n;
    return true;
}

// First fit, not best fit: a reused buffer may be larger than n, so callers go by FreeSize. Only a
// new buffer enters m_all, which keeps each one there once.
CNetBuffer* CBufferPool::Get(int n) {
    for (auto it = m_free.begin(); it != m_free.end(); ++it) {
        if ((*it)->Capacity() >= n) {
            CNetBuffer* b = *it;
            m_free.erase(it);
            return b;
        }
    }
    auto* b = new CNetBuffer(n);
    m_all.push_back(b);
    return b;
}

// Each loan is to be returned once; a second return would list the buffer twice and let Get lend
// it to two users.
void CBufferPool::GiveBack(CNetBuffer* buffer) {
    if (!buffer)
        return;
    buffer->Empty();
    m_free.push_back(buffer);
}

// Deletes through m_all, so buffers still on loan go too, and pointers to them in a queue dangle
// afterwards.
void CBufferPool::FreeAll() {
    for (CNetBuffer* b : m_all)
        delete b;
    m_all.clear();
    m_free.clear();
}

// A failure in here calls the owner's OnNotificationQueued before the constructor has returned,
// when the owner may not hold this object yet.
CTcpIp::CTcpIp(LPCSTR host, UINT port, CBufferPool* pool, CInet* owner)
    : m_pOwner(owner), m_pPool(pool) {
    if (!host)
        AfxThrowMemoryException();
    logNetvora("CTcpIp::CTcpIp(...) create socket...\n");
    if (!Create()) {
        const int err = GetLastError();
        logNetvora("Failed to create socket: code %d (0x%x)\n", err, err);
        InsertAbort(err);
        return;
    }
    logNetvora("...Set Send/Receive timeout values.\n");
    logNetvora("...Connect to '%s' on port '%d'.\n", host, static_cast<int>(port));
    int err = 0;
    if (dlrGetFirewallType() == 2) {
        m_socksMode = true;
        m_targetHost = host;
        m_targetPort = port;
        char socksHost[256] = {};
        char socksPort[256] = {};
        _dlrGetSocksHost(socksHost, 255);
        _dlrGetSocksHostPort(socksPort, 255);
        if (!Connect(socksHost, static_cast<UINT>(std::atoi(socksPort)))) {
            err = GetLastError();
            // The Part's message box is left out: the failure is the transfer's to report.
            if (!StillInProgress(err))
                logNetvora("CTcpIp::Connect() -- Could not connect to socks server (%d)", err);
        }
    } else if (!Connect(host, port)) {
        err = GetLastError();
        if (!StillInProgress(err))
            logNetvora("CAsyncSock::Connect returned %d", err);
    }
    // An asynchronous connect normally ends in WSAEWOULDBLOCK, which is no failure: the outcome
    // arrives later in OnConnect.
    if (err && !StillInProgress(err)) {
        logNetvora("Failed to connect to host %s on port %d:", host, static_cast<int>(port));
        logNetvora(".......Error code: %d (0x%x)\n", err, err);
        InsertAbort(err);
        return;
    }
    logNetvora("CTcpIp::CTcpIp() completed successfully.\n");
}

CTcpIp::~CTcpIp() {
    CloseConnection();
    m_queue.clear(); // the buffers are the pool's
}

void CTcpIp::Append(const CNotification& n) {
    m_queue.push_back(n);
    if (m_pOwner)
        m_pOwner->OnNotificationQueued();
}

void CTcpIp::InsertAbort(int error) {
    m_queue.push_front(CNotification{INET_ABORT, error, nullptr});
    if (m_pOwner)
        m_pOwner->OnNotificationQueued();
}

// On an empty queue, out keeps its old contents. Otherwise the entry leaves the queue, and a
// buffer in it is from then on the caller's to return.
bool CTcpIp::TakeFirst(CNotification& out) {
    if (m_queue.empty())
        return false;
    out = m_queue.front();
    m_queue.pop_front();
    return true;
}

void CTcpIp::CloseConnection() {
    if (m_closing)
        return;
    // Set before the socket is touched, so a repeated call returns at once and OnReceive drops
    // what it has just read.
    m_closing = true;
    if (m_hSocket == INVALID_SOCKET)
        return;
    // Events are switched off first, so the shutdown and the close below raise no notification.
    AsyncSelect(0);
    if (!ShutDown(SD_BOTH)) {
        const int err = GetLastError();
        if (err != WSAENOTCONN)
            logNetvora("Shutdown() returned %d\n", err);
    }
    // No linger pump: nothing of this connection is wanted any more.
    Close();
}

bool CTcpIp::ReportEventError(int nErrorCode, LPCSTR text) {
    if (nErrorCode == 0 || StillInProgress(nErrorCode))
        return false;
    logNetvora(text, nErrorCode, nErrorCode);
    InsertAbort(nErrorCode);
    return true;
}

// With a SOCKS server this event means only that the server was reached; ReadSocksReply queues
// INET_CONNECT once the tunnel stands.
void CTcpIp::OnConnect(int nErrorCode) {
    logNetvora("OnConnect notification\n");
    if (ReportEventError(nErrorCode, "Reporting Connection error: code %d (0x%x)\n"))
        return;
    if (!m_socksMode)
        Append(CNotification{INET_CONNECT, 0, nullptr});
}

void CTcpIp::OnSend(int nErrorCode) {
    logNetvora("OnSend notification\n");
    if (ReportEventError(nErrorCode, "Reporting error during send completion: code %d (0x%x)\n"))
        return;
    // The first writable event is where the request goes out; the flag keeps later send events
    // from repeating it.
    if (m_socksMode && !m_socksRequestSent) {
        if (!SendSocksRequest()) {
            InsertAbort(NETVORA_REMOTE_NO_ACCESS);
            return;
        }
    }
    Append(CNotification{INET_SEND, 0, nullptr});
}

void CTcpIp::OnReceive(int nErrorCode) {
    logNetvora("OnReceive notification\n");
    if (ReportEventError(nErrorCode,
                         "Reporting error during receive notification: code %d (0x%x)\n"))
        return;
    if (m_socksMode && !m_socksEstablished) {
        ReadSocksReply();
        return;
    }
    CNetBuffer* b = m_pPool->Get(kReceiveBuffer);
    // At most two reads per event; the second picks up bytes that came in meanwhile or ends in
    // WSAEWOULDBLOCK.
    for (int i = 0; i < 2 && b->FreeSize() > 0; ++i) {
        const int n = Receive(b->FreeSpace(), b->FreeSize());
        if (n == SOCKET_ERROR) {
            const int err = GetLastError();
            if (!StillInProgress(err)) {
                logNetvora("Reporting error during receive operation: code %d (0x%x)\n", err, err);
                m_pPool->GiveBack(b);
                InsertAbort(err);
                return;
            }
            break;
        }
        if (n == 0)
            break; // the close comes as its own event
        b->AdvanceWrite(n);
    }
    if (m_closing || b->UnreadSize() == 0) {
        m_pPool->GiveBack(b);
        return;
    }
    Append(CNotification{INET_RECEIVE, 0, b});
}

void CTcpIp::OnClose(int nErrorCode) {
    if (m_socksMode && !m_socksEstablished) {
        // The server went before its whole reply: the tunnel failed.
        logNetvora("CTcpIp::OnReceive() failed with %d",
                   nErrorCode ? nErrorCode : static_cast<int>(WSAECONNRESET));
        m_socksEstablished = true;
        InsertAbort(NETVORA_REMOTE_NO_ACCESS);
        return;
    }
    logNetvora("OnClose notification\n");
    if (ReportEventError(nErrorCode, "Reporting error during connection close: code %d (0x%x)\n"))
        return;
    Append(CNotification{INET_CLOSE, 0, nullptr});
}

void CTcpIp::OnOutOfBandData(int nErrorCode) {
    logNetvora("OnOutOfBandData notification\n");
    if (ReportEventError(nErrorCode,
                         "Reporting error during Out-Of-Band-Data receipt: code %d (0x%x)\n"))
        return;
    Append(CNotification{INET_OUT_OF_BAND, 0, nullptr});
}

void CTcpIp::OnAccept(int nErrorCode) {
    logNetvora("Handling OnAccept event.\n");
    if (ReportEventError(nErrorCode, "Reporting error during Accept: code %d (0x%x)\n"))
        return;
    Append(CNotification{INET_ACCEPT, 0, nullptr});
}

bool CTcpIp::SendSocksRequest() {
    // Set before the lookup, so a failed attempt is not made again at the next send event.
    m_socksRequestSent = true;
    const ULONG addr = WSAGetHostAddress(m_targetHost);
    if (addr == INADDR_NONE) {
        // Logged, not shown: a box would stop every transfer behind it.
        logNetvora("CTcpIp::EstablishSocksConnection() -- Could not get host %s by name! (%d)",
                   static_cast<LPCSTR>(m_targetHost), WSAGetLastError());
        return false;
    }
    unsigned char request[9];
    // Version 4, command 1 (connect), the port with its high byte first, the four address bytes
    // and an empty user id ended by a zero. Port 8080 (0x1F90) gives the bytes 0x1F and 0x90.
    request[0] = 4;
    request[1] = 1;
    request[2] = static_cast<unsigned char>(m_targetPort >> 8);
    request[3] = static_cast<unsigned char>(m_targetPort & 0xff);
    const auto* a = reinterpret_cast<const unsigned char*>(&addr);
    for (int i = 0; i < 4; ++i)
        request[4 + i] = a[i];
    request[8] = 0;
    int sent = 0;
    while (sent < 9) {
        const int n = Send(request + sent, 9 - sent);
        if (n == SOCKET_ERROR) {
            logNetvora("CTcpIp::SendSocksRequest() failed with %d", GetLastError());
            return false;
        }
        sent += n;
    }
    return true;
}

// Asks only for what is missing of the eight bytes: after 3 have come it reads at most 5. Data
// behind the reply thus stays in the socket for OnReceive.
void CTcpIp::ReadSocksReply() {
    // The reply may come in pieces; each read event takes what is there.
    const int n = Receive(m_socksReply + m_socksReplyBytes, 8 - m_socksReplyBytes);
    if (n == SOCKET_ERROR) {
        const int err = GetLastError();
        if (StillInProgress(err))
            return;
        logNetvora("CTcpIp::OnReceive() failed with %d", err);
        m_socksEstablished = true;
        InsertAbort(err);
        return;
    }
    if (n == 0)
        return; // the close event follows
    m_socksReplyBytes += n;
    if (m_socksReplyBytes < 8)
        return;
    m_socksEstablished = true;
    // The second byte is the verdict: 90 means granted in SOCKS version 4, and any other value
    // aborts the transfer.
    if (m_socksReply[1] == 90) {
        Append(CNotification{INET_CONNECT, 0, nullptr});
        return;
    }
    logNetvora("CTcpIp::OnReceive() failed to connect with socks server (%d)", m_socksReply[1]);
    InsertAbort(NETVORA_REMOTE_NO_ACCESS);
}
