#pragma once
// One URL transfer: an HTTP/1.0 GET, or a POST when the request carries form
// fields, straight to the host, through an HTTP proxy or through a SOCKS
// server. The body goes to a temporary file beside the destination, which
// takes the destination's place in one step when the transfer is complete.
// Every step is reported through the entry's status and the request's
// callback, and exactly one final report ends the job.
#include "connection/http/HttpProtocol.h"
#include "connection/http/Inet.h"
#include "connection/http/TcpIp.h"
#include "connection/manager/RequestUrl.h"
#include "platform/afx/afx_file.h"

#include <memory>

class CHttp;

// What a job tells the library that runs it.
class IHttpJobHost {
public:
    virtual ~IHttpJobHost() = default;
    // The job has ended (completed, failed or cancelled); said once.
    virtual void JobEnded(CHttp* job) = 0;
    // None of the job's own handlers is running any more and it has ended:
    // it may be deleted, but not from inside this call.
    virtual void JobIdle(CHttp* job) = 0;
};

class CHttp : public CInet {
public:
    static constexpr UINT kDefaultConnectTimeoutMs = 30000;
    static constexpr UINT kDefaultReceiveTimeoutMs = 60000;
    // A time-out in ms from the connection settings, the fallback when unset.
    static UINT TimeoutSetting(LPCSTR key, UINT fallback);

    // Starts the transfer of the entry; a caller error (no URL or
    // destination) raises an out-of-memory exception.
    CHttp(CRequestUrlEntry* entry, IHttpJobHost* host);
    ~CHttp() override;

    // Ends the transfer as cancelled: the partial file goes, one 16470 report.
    void Cancel();

    BOOL IsDone() const { return m_bDone; }
    // One of the job's own handlers or callbacks is running further down the stack.
    BOOL IsBusy() const { return m_nBusy > 0; }
    CRequestUrl* GetRequest() const { return m_pRequest; }
    CRequestUrlEntry* GetEntry() const { return m_pEntry; }
    const CUrlParts& GetUrl() const { return m_url; }
    BOOL IsProxyMode() const { return m_bProxyMode; }

    int OnCommAbort(int nErrorCode, CNetBuffer* pBuffer) override;
    int OnCommAccept(int nErrorCode, CNetBuffer* pBuffer) override;
    int OnCommClose(int nErrorCode, CNetBuffer* pBuffer) override;
    int OnCommConnect(int nErrorCode, CNetBuffer* pBuffer) override;
    int OnCommOutOfBand(int nErrorCode, CNetBuffer* pBuffer) override;
    int OnCommReceive(int nErrorCode, CNetBuffer* pBuffer) override;
    int OnCommSend(int nErrorCode, CNetBuffer* pBuffer) override;
    int OnCommTimeout(int nErrorCode, CNetBuffer* pBuffer) override;
    void OnNotificationQueued() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDispatch() override;

private:
    static constexpr UINT_PTR kTimeoutTimer = 1;

    void ErrorReport(long errorClass, long error, LPCSTR text);
    // Closes the temporary file; with remove, deletes it (FALSE), else puts it
    // in the destination's place and dates it.
    BOOL CleanupOutputFile(BOOL remove);
    void SetFileDates();
    BOOL CreateOutputFile();
    void CallCallback();
    void End();
    void ArmTimeout(UINT ms);
    void PostDispatch();
    void CloseSocket();
    void LeaveHandler();

    BOOL m_bProxyMode = FALSE;
    CRequestUrlEntry* m_pEntry = nullptr;
    CRequestUrl* m_pRequest = nullptr;
    CStatus* m_pStatus = nullptr;
    IHttpJobHost* m_pHost = nullptr;
    CUrlParts m_url;
    char m_szDestination[512] = {};
    CString m_strDestination;
    CString m_strTempFile;
    CString m_PostData;
    NETVORA_REQUEST_CALLBACK m_pCallback = nullptr;
    BOOL m_bDone = FALSE;
    std::unique_ptr<CTcpIp> m_pTcpIpConnection;

    CBufferPool m_pool;
    CHttpResponseHead m_head;
    std::unique_ptr<CFile> m_pOutput;
    long m_lBytesWritten = 0;
    long m_lContentLength = -1;
    BOOL m_bTransferring = FALSE;
    BOOL m_bReceiving = FALSE;
    BOOL m_bDispatchPosted = FALSE;
    BOOL m_bDispatching = FALSE;
    BOOL m_bEndedSaid = FALSE;
    int m_nBusy = 0;

    CString m_strRequest; // what is still to be sent
    BOOL m_bRequestComposed = FALSE;
    UINT m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    UINT m_receiveTimeoutMs = kDefaultReceiveTimeoutMs;
};
