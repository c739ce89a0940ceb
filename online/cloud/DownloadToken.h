#pragma once
// One request to the online service with the state of its transfer: the
// update check (the identify script, a POST) or one named object (the
// get-object script, a GET). The connection manager reports the transfer
// through the callback, which moves the token's flags; the online manager
// waits while the token is pending and reads the outcome from it.
#include "connection/manager/RequestUrl.h"
#include "platform/afx/afx_coll.h"
#include "platform/afx/afx_string.h"

#include <cstdint>

class CDownloadToken;

// The request record with the token it belongs to, so the callback finds it.
struct CTokenRequest : CRequestUrl {
    CDownloadToken* m_pToken = nullptr;
};

class CDownloadToken {
public:
    CDownloadToken(const CDownloadToken&) = delete;
    CDownloadToken& operator=(const CDownloadToken&) = delete;
    virtual ~CDownloadToken();

    virtual CString GetUrl() = 0;
    virtual CString GetLocalFile() = 0;
    // The fields to post, or NULL for a plain request; the token owns them.
    virtual CMapStringToString* GetPostData() { return nullptr; }

    CRequestUrl* GetRequest() { return &m_request; }
    BOOL IsPending() const { return m_bPending; }
    void SetPending() { m_bPending = TRUE; }
    BOOL HasBegun() const { return m_bBegun; }
    BOOL HasSucceeded() const { return m_bSucceeded; }
    BOOL WasCancelled() const { return m_bCancelled; }
    BOOL HasFailed() const { return m_bFailed; }
    long GetMajorCode() const { return m_nMajor; }
    long GetMinorCode() const { return m_nMinor; }
    const CString& GetMajorText() const { return m_strMajor; }
    const CString& GetMinorText() const { return m_strMinor; }
    long GetTotalBytes() const { return m_nTotal; }
    long GetBytesReceived() const { return m_nReceived; }
    CString GetDestination() const;
    // 0 to 100; 100 only once every announced byte is there, and never 0 or
    // 100 while a transfer with bytes is under way. An unknown size shows 0
    // until the transfer ended.
    UINT GetPercent() const;

    // What the connection manager calls with the request's entry.
    static void TransferCallback(intptr_t entry, intptr_t unused);
    // One status report as the callback takes it (also what tests feed).
    void OnStatus(long nMajor, long nMinor, long nTotal, const CString& strMajor,
                  const CString& strMinor);

    // The prefix of every request: "Online"/"Site", ending in "/".
    static CString GetSiteUrl();

protected:
    CDownloadToken();
    // Fills the request from the token's operations.
    void Prepare();

private:
    CTokenRequest m_request;
    BOOL m_bPending = FALSE;
    BOOL m_bBegun = FALSE;
    BOOL m_bSucceeded = FALSE;
    BOOL m_bCancelled = FALSE;
    BOOL m_bFailed = FALSE;
    long m_nMajor = -1;
    long m_nMinor = -1;
    CString m_strMajor;
    CString m_strMinor;
    long m_nTotal = -1;
    long m_nReceived = 0;
};

// The update list, through the identify script, into "online.tmp".
class CUpdateCheckToken : public CDownloadToken {
public:
    CUpdateCheckToken();
    CString GetUrl() override;
    CString GetLocalFile() override;
    CMapStringToString* GetPostData() override;
};

// One object of the service into the download folder under its own name.
// A name that is not a plain file name is refused (the user exception).
class CGetObjectToken : public CDownloadToken {
public:
    explicit CGetObjectToken(CString strObject);
    CString GetUrl() override;
    CString GetLocalFile() override;

private:
    CString m_strObject;
};

// The service's defaults, where the profile has no value.
inline constexpr const char* kOnlineServiceHost = "online.orvalen.example";
inline constexpr const char* kOnlineServiceSite = "http://online.orvalen.example/ov98-tokens/";
