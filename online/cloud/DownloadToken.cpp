/*
 * Builds a request to the online service and tracks its transfer as flags and byte counts. Each
 * concrete constructor calls Prepare, which asks the token's virtual operations for the URL, the
 * local file and the post fields and stores them in m_request. Status reports then enter through
 * TransferCallback, which finds the token from the request and hands the codes to OnStatus;
 * GetPercent reads what OnStatus left. An empty setting or a refused name during construction
 * shows a message and throws, so no token results.
 */
#include "online/cloud/DownloadToken.h"

#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"
#include "core/services/MessageBoxService.h"
#include "online/cloud/ObjectName.h"
#include "platform/afx/afx_exception.h"

#include <memory>

namespace {

CString OnlineSetting(LPCTSTR pszKey, LPCTSTR pszDefault) {
    CString value = pszDefault;
    if (COVAppServices* app = OVGetAppServices())
        app->GetProfileString(&value, "Online", pszKey, pszDefault);
    return value;
}

CString DownloadFolder() {
    COVAppServices* app = OVGetAppServices();
    return app ? app->GetDownloadFolder() : CString();
}

[[noreturn]] void Misconfigured(LPCTSTR pszText) {
    OVMessageBox(pszText, nullptr, MB_OK);
    AfxThrowUserException();
}

} // namespace

CDownloadToken::CDownloadToken() {
    m_request.m_pToken = this;
}

CDownloadToken::~CDownloadToken() {
    delete m_request.m_pURL;
    delete m_request.m_pDestination;
    if (m_request.m_pPostFields)
        m_request.m_pPostFields->RemoveAll();
    delete m_request.m_pPostFields;
    m_request = CTokenRequest();
}

// Must run from a concrete constructor, since calls made in the base constructor would not reach
// the derived overrides. Run it once per token: a second call would overwrite the allocated
// strings without deleting them.
void CDownloadToken::Prepare() {
    m_request.m_pURL = new CString(GetUrl());
    m_request.m_pDestination = new CString(GetLocalFile());
    m_request.m_pPostFields = GetPostData();
    m_request.m_pCallback = &CDownloadToken::TransferCallback;
}

CString CDownloadToken::GetDestination() const {
    return m_request.m_pDestination ? *m_request.m_pDestination : CString();
}

CString CDownloadToken::GetSiteUrl() {
    const CString site = OnlineSetting("Site", kOnlineServiceSite);
    if (site.IsEmpty())
        Misconfigured("Online features not properly configured: [Online] Site entry missing.");
    return site;
}

void CDownloadToken::TransferCallback(intptr_t entry, intptr_t) {
    auto* e = reinterpret_cast<CRequestUrlEntry*>(entry);
    if (!e || !e->m_pRequest || !e->m_pStatus)
        return;
    // The cast holds only for a request that is a token's own m_request, which is what GetRequest
    // hands out.
    CDownloadToken* token = static_cast<CTokenRequest*>(e->m_pRequest)->m_pToken;
    if (!token)
        return;
    const CStatus& s = *e->m_pStatus;
    token->OnStatus(s.GetMajorCode(), s.GetMinorCode(), e->m_lTotalBytes, s.GetMajorDesc(),
                    s.GetMinorDesc());
}

// END, CANCEL and any code not listed clear m_bPending, which ends a wait on the token. The
// outcome flags are not reset, so one token serves one transfer.
void CDownloadToken::OnStatus(long nMajor, long nMinor, long nTotal, const CString& strMajor,
                              const CString& strMinor) {
    m_nMajor = nMajor;
    m_nMinor = nMinor;
    switch (nMajor) {
    case NETVORA_XFER_PENDING:
        m_bPending = TRUE;
        break;
    case NETVORA_XFER_BEGIN:
        m_bBegun = TRUE;
        m_bPending = TRUE;
        m_nTotal = nTotal;
        m_nReceived = 0;
        break;
    case NETVORA_XFER_PROGRESS:
        // During progress the minor code carries the bytes received so far.
        m_nReceived = nMinor;
        break;
    case NETVORA_XFER_END:
        m_bSucceeded = TRUE;
        m_bPending = FALSE;
        break;
    case NETVORA_XFER_CANCEL:
        m_bCancelled = TRUE;
        m_bPending = FALSE;
        break;
    default:
        m_bFailed = TRUE;
        m_bPending = FALSE;
        m_strMajor = strMajor;
        m_strMinor = strMinor;
        break;
    }
}

UINT CDownloadToken::GetPercent() const {
    if (!m_bBegun)
        return 0;
    if (m_bSucceeded)
        return 100;
    if (m_nTotal <= 0 || m_nReceived <= 0)
        return 0;
    // Widened first because a 32-bit long would overflow on the product beyond 21,474,836 bytes.
    // For 1 byte of 1,000 the division gives 0, which is then raised to 1.
    long long p = static_cast<long long>(m_nReceived) * 100 / m_nTotal;
    if (p < 1)
        p = 1;
    if (m_nReceived < m_nTotal && p > 99)
        p = 99;
    return static_cast<UINT>(p > 100 ? 100 : p);
}

CUpdateCheckToken::CUpdateCheckToken() {
    Prepare();
}

CString CUpdateCheckToken::GetUrl() {
    const CString site = GetSiteUrl();
    const CString script = OnlineSetting("Identify", "nph-identify");
    if (script.IsEmpty())
        Misconfigured("Online features not properly configured: [Online] Identify entry missing.");
    return site + script;
}

CString CUpdateCheckToken::GetLocalFile() {
    return DownloadFolder() + "online.tmp";
}

CMapStringToString* CUpdateCheckToken::GetPostData() {
    auto fields = std::make_unique<CMapStringToString>();
    CString lastUpdate;
    if (COVAppServices* app = OVGetAppServices())
        app->GetProfileString(&lastUpdate, "Orvalen 2001", "Last Update", "0");
    fields->SetAt("Product", "Orvalen 2001");
    fields->SetAt("Client", "OV01K7MS");
    fields->SetAt("Last_Update", lastUpdate.IsEmpty() ? CString("0") : lastUpdate);
    return fields.release();
}

CGetObjectToken::CGetObjectToken(CString strObject) : m_strObject(std::move(strObject)) {
    // The name is checked before Prepare puts it into the URL and the local path; a refusal
    // throws, so the request is never filled.
    if (!IsPlainObjectName(m_strObject)) {
        CString text;
        text.Format("The online service named a file that cannot be downloaded: \"%s\".",
                    static_cast<LPCTSTR>(m_strObject));
        Misconfigured(text);
    }
    Prepare();
}

CString CGetObjectToken::GetUrl() {
    const CString site = GetSiteUrl();
    const CString script = OnlineSetting("Get_Object", "nph-get_object/");
    if (script.IsEmpty())
        Misconfigured("Online features not properly configured: [Online] Get_Object entry missing");
    // Joined without separators: the default script ends in "/", so object "a.dat" gives a URL
    // ending in "nph-get_object/a.dat".
    return site + script + m_strObject;
}

CString CGetObjectToken::GetLocalFile() {
    return DownloadFolder() + m_strObject;
}
