#pragma once
// One stream socket of a transfer, straight to its host or through a SOCKS
// version 4 server: its events become notifications in a queue of its own,
// receive buffers come from the pool its owner keeps.
#include "connection/http/Inet.h"
#include "platform/afx/afx_string.h"
#include "platform/net/afxsock.h"

#include <deque>
#include <list>
#include <vector>

// Unread bytes lie between the read and the write position; both only move forward.
class CNetBuffer {
public:
    explicit CNetBuffer(int capacity) : m_data(static_cast<size_t>(capacity), 0) {}
    int Capacity() const { return static_cast<int>(m_data.size()); }
    char* FreeSpace() { return m_data.data() + m_write; }
    int FreeSize() const { return Capacity() - m_write; }
    const char* Unread() const { return m_data.data() + m_read; }
    int UnreadSize() const { return m_write - m_read; }
    bool AdvanceWrite(int n);
    bool AdvanceRead(int n);
    void Empty() { m_read = m_write = 0; }

private:
    std::vector<char> m_data;
    int m_write = 0;
    int m_read = 0;
};

class CBufferPool {
public:
    CBufferPool() = default;
    ~CBufferPool() { FreeAll(); }
    CBufferPool(const CBufferPool&) = delete;
    CBufferPool& operator=(const CBufferPool&) = delete;

    // The first free buffer of at least n bytes, or a new one of exactly n.
    CNetBuffer* Get(int n);
    void GiveBack(CNetBuffer* buffer);
    void FreeAll();
    size_t Made() const { return m_all.size(); }

private:
    std::list<CNetBuffer*> m_free;
    std::list<CNetBuffer*> m_all;
};

struct CNotification {
    UINT id = 0;
    int error = 0;
    CNetBuffer* buffer = nullptr;
};

class CTcpIp : public CAsyncSocket {
public:
    static constexpr int kReceiveBuffer = 8196;

    // Starts connecting (through the SOCKS server when the settings say so);
    // a failure is queued as an abort.
    CTcpIp(LPCSTR host, UINT port, CBufferPool* pool, CInet* owner);
    ~CTcpIp() override;

    void Append(const CNotification& n);
    // Aborts overtake everything queued.
    void InsertAbort(int error);
    bool TakeFirst(CNotification& out);
    bool IsEmpty() const { return m_queue.empty(); }
    size_t QueuedCount() const { return m_queue.size(); }

    // Once: no more events, the connection shut down both ways, the socket closed.
    void CloseConnection();
    bool IsClosing() const { return m_closing; }
    bool IsSocksMode() const { return m_socksMode; }

protected:
    void OnReceive(int nErrorCode) override;
    void OnSend(int nErrorCode) override;
    void OnOutOfBandData(int nErrorCode) override;
    void OnAccept(int nErrorCode) override;
    void OnConnect(int nErrorCode) override;
    void OnClose(int nErrorCode) override;

private:
    static bool StillInProgress(int error) { return error >= 10035 && error <= 10037; }
    // An error of an event; true when it was one (then it is queued as an abort).
    bool ReportEventError(int nErrorCode, LPCSTR text);
    bool SendSocksRequest();
    void ReadSocksReply();

    CInet* m_pOwner;
    CBufferPool* m_pPool;
    bool m_closing = false;
    std::deque<CNotification> m_queue;
    bool m_socksEstablished = false;
    bool m_socksMode = false;
    CString m_targetHost;
    UINT m_targetPort = 0;
    bool m_socksRequestSent = false;
    unsigned char m_socksReply[8] = {};
    int m_socksReplyBytes = 0;
};
