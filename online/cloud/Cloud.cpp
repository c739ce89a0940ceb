/*
 * Holds the link to the connection manager and turns its status codes into a connection state that
 * interested windows hear about by posted message. Initialize builds the link from the factory,
 * and without it the other operations find nothing to work on. ComputeState asks the link and
 * refreshes the connection flags, while SetState stores a state and announces a change. Connect,
 * Disconnect and Configure refresh those flags first and then choose by them what to do or what to
 * tell the reader. Inside Connect a refusal or a reported failure travels as a user exception that
 * ends there, so its caller learns the outcome from the BOOL.
 */
#include "online/cloud/Cloud.h"

#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"
#include "core/services/MessageBoxService.h"
#include "online/cloud/DownloadToken.h"
#include "online/cloud/OnlineMessages.h"
#include "online/cloud/StatusMessages.h"
#include "platform/cred/wincred.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CCloud, CObject)

namespace {

constexpr const char kM1[] =
    "The Internet Service Provider that you are configured for cannot be connected to from "
    "within Orvalen.  To connect you must use software provided by your Internet Service "
    "Provider.";
constexpr const char kM2[] =
    "Your Internet Service Provider is not connected. To connect, exit Orvalen and start your "
    "Internet Service Provider. Open Orvalen, and retry this operation.";
constexpr const char kM3[] =
    "The Internet Service Provider that you are configured for cannot be disconnected by "
    "Orvalen.  To disconnect you must use software provided by your Internet Service Provider.";
constexpr const char kM4[] =
    "A problem has occurred initializing your Internet service provider.  Online services will "
    "be disabled until Windows is restarted.";

// The online account's password lives in the user's secret store, never in
// the profile; the profile keeps only the account's name ("Online"/"User").
constexpr const char kCredentialTarget[] = "Orvalen 2001\\Online Service";

int Box(LPCTSTR pszText, UINT nType = MB_OK) {
    return OVMessageBox(pszText, nullptr, nType);
}

// The format must take a %d and then a %s, in that order: the code goes first and its text second.
CString WithCode(LPCTSTR pszFormat, long nCode) {
    CString text;
    text.Format(pszFormat, static_cast<int>(nCode),
                static_cast<LPCTSTR>(GetStatusCodeText(static_cast<int>(nCode))));
    return text;
}

// Without application services the caller's default is the answer, so the code can run with no
// profile behind it.
CString OnlineSetting(LPCTSTR pszKey, LPCTSTR pszDefault) {
    CString value = pszDefault;
    if (COVAppServices* app = OVGetAppServices())
        app->GetProfileString(&value, "Online", pszKey, pszDefault);
    return value;
}

// Code 16483 is treated like the unknown error. In Connect and Configure both end the
// initialization loop with kM4, without the offer to retry that other failures get.
bool IsUnknownError(long r) {
    return r == NETVORA_UNKNOWN_ERROR || r == 16483;
}

// The name is filled in even when no credential is found; the password then stays as the caller
// passed it, which is empty in Initialize.
void ReadCredentials(CString& user, CString& password) {
    user = OnlineSetting("User", "");
    PCREDENTIAL cred = nullptr;
    if (!::CredRead(kCredentialTarget, CRED_TYPE_GENERIC, 0, &cred) || !cred)
        return;
    // The blob is counted rather than zero-terminated, so its size has to be given, and the text
    // must be copied before CredFree releases the memory.
    password = CString(reinterpret_cast<const char*>(cred->CredentialBlob),
                       static_cast<int>(cred->CredentialBlobSize));
    ::CredFree(cred);
}

} // namespace

// No link is made here: IsAvailable answers FALSE until Initialize has run the factory.
CCloud::CCloud(NetvoraFactory factory, ICloudHost* pHost)
    : m_factory(std::move(factory)), m_pHost(pHost) {
    OVRegisterOnlineMessages();
}

CCloud::~CCloud() {
    if (m_pNetvora) {
        // Refreshes the flags tested next, as the line may have changed since the last operation.
        // A connection that is not ours is left alone without a question.
        UpdateState();
        if (m_bOnline && !m_bConnectionNotOurs &&
            Box("You are currently connected online.  Do you want to disconnect now?", MB_YESNO) ==
                IDYES) {
            const long r = m_pNetvora->Disconnect();
            if (r == NETVORA_SUCCESS)
                SetState(stateOffline);
            else if (r == NETVORA_NOT_SUPPORTED)
                Box(kM3);
        }
        m_pNetvora.reset();
    }
    m_stateWindows.clear();
    m_runList.RemoveAll();
}

// The entry is read as a number, so "1" disables online services while a word such as "yes" gives
// 0 and leaves them enabled. Without application services the answer is FALSE.
BOOL CCloud::IsDisabled() {
    COVAppServices* app = OVGetAppServices();
    if (!app)
        return FALSE;
    CString value;
    app->GetProfileString(&value, "Online", "Disable", "0");
    return atoi(value) != 0;
}

void CCloud::EnableOnline() {
    AfxThrowNotSupportedException();
}

void CCloud::DisableOnline() {
    AfxThrowNotSupportedException();
}

// Each failed step throws a CInitializeException whose code becomes the result, so the clean-up at
// the end is shared. Result 1 covers a link that still lacks a configuration; result 2 means that
// no link is kept.
int CCloud::Initialize() {
    int result = 0;
    m_bConfigured = FALSE;
    try {
        if (IsDisabled() || !m_factory)
            throw new CInitializeException(2);
        const CString realm = OnlineSetting("Realm", "Orvalen_Token");
        const CString host = OnlineSetting("Host", kOnlineServiceHost);
        if (realm.IsEmpty() || host.IsEmpty()) {
            Box("Online configuration has been corrupted.  Online services will not be "
                "available.");
            throw new CInitializeException(2);
        }
        m_pNetvora = m_factory();
        if (!m_pNetvora)
            throw new CInitializeException(2);
        CString user, password;
        ReadCredentials(user, password);
        CAuthorizationInfo info(user, password, realm, host);
        long r = m_pNetvora->SetAuthorizationInfo(info);
        if (r != NETVORA_SUCCESS) {
            Box(WithCode("Online initialization failure (%d): %s", r));
            throw new CInitializeException(2);
        }
        r = m_pNetvora->Initialize();
        if (IsUnknownError(r)) {
            Box(kM4);
            throw new CInitializeException(2);
        }
        // A missing configuration is no failure here. The link stays with m_bConfigured FALSE, and
        // Connect can later offer to configure it.
        if (r != NETVORA_SUCCESS && r != NETVORA_NOT_CONFIGURED) {
            Box(WithCode("Online initialization failure (%d): %s", r));
            throw new CInitializeException(2);
        }
        if (r != NETVORA_NOT_CONFIGURED)
            m_bConfigured = TRUE;
        result = 1;
    } catch (CInitializeException* e) {
        result = e->m_nCode;
        e->Delete();
    } catch (CMemoryException* e) {
        // Without memory the start-up cannot go on either.
        m_pNetvora.reset();
        Box("Online initialization failure: insufficient memory.");
        // Rethrows the same exception object, so it must not be deleted here; whoever catches it
        // last does that. UpdateState below is skipped on this path.
        throw;
    } catch (CException* e) {
        result = 2;
        e->Delete();
    }
    if (result != 1)
        m_pNetvora.reset();
    // Runs after the link may have been dropped: ComputeState then answers stateOffline, so the
    // state is known either way.
    UpdateState();
    return result;
}

// Answers from the stored state and asks the link only while that is still unknown. A caller that
// needs the present condition of the line has to call UpdateState first.
BOOL CCloud::IsOnline() {
    if (m_nState == stateUnknown)
        SetState(ComputeState());
    return m_nState == stateOnline || m_nState == stateTransfer;
}

int CCloud::UpdateState() {
    const int state = ComputeState();
    if (state != m_nState)
        SetState(state);
    return state;
}

// Besides answering, this sets the four connection flags that other methods test. It does not
// store the state itself; that is left to SetState.
int CCloud::ComputeState() {
    // The link is not asked before it is configured. m_bIspManaged stays FALSE here although
    // m_bIspNotConnected is TRUE, so RequireIspReachable lets the caller go on to Connect, which
    // can offer the configuration.
    if (!m_pNetvora || !m_bConfigured) {
        m_bConnectionNotOurs = FALSE;
        m_bIspNotConnected = TRUE;
        m_bIspManaged = FALSE;
        m_bOnline = FALSE;
        return stateOffline;
    }
    const long r = m_pNetvora->IsConnected();
    // One code can set several flags. NETVORA_ISP_CONNECTED makes the connection online, managed
    // and not ours; NETVORA_ALWAYS_CONNECTED makes it online and not ours but not managed;
    // NETVORA_CONNECTED sets m_bOnline alone.
    m_bConnectionNotOurs = r == NETVORA_ALWAYS_CONNECTED || r == NETVORA_ISP_CONNECTED;
    m_bIspNotConnected = r == NETVORA_ISP_NOT_CONNECTED;
    m_bIspManaged = r == NETVORA_ISP_CONNECTED || r == NETVORA_ISP_NOT_CONNECTED;
    m_bOnline =
        r == NETVORA_CONNECTED || r == NETVORA_ALWAYS_CONNECTED || r == NETVORA_ISP_CONNECTED;
    if (!m_bOnline)
        return stateOffline;
    return m_nTransfersRunning > 0 ? stateTransfer : stateOnline;
}

void CCloud::SetState(int nState) {
    if (nState == m_nState)
        return;
    // The message is posted, not sent, so a window of this thread handles it after m_nState below
    // has its new value. Handles of destroyed windows are passed over but stay in the list.
    for (HWND h : m_stateWindows)
        if (::IsWindow(h))
            ::PostMessage(h, g_nCloudStateChangeMsg, static_cast<WPARAM>(nState), 0);
    m_nState = nState;
}

// The state is worked out before the window joins the list, so the window learns its starting
// state from the return value and gets messages for later changes. Handles are kept instead of
// CWnd pointers, which lets SetState test them with IsWindow.
int CCloud::RegisterStateWindow(CWnd* pWnd) {
    if (m_nState == stateUnknown)
        SetState(ComputeState());
    if (pWnd && pWnd->m_hWnd)
        m_stateWindows.push_back(pWnd->m_hWnd);
    return m_nState;
}

void CCloud::IspMessage() {
    Box(COVAppServices::IsWin32s() ? kM1 : kM2);
}

BOOL CCloud::Connect() {
    if (!m_pNetvora)
        return IsOnline();
    UpdateState();
    try {
        if (m_bIspManaged) {
            IspMessage();
        } else if (!m_bOnline) {
            long r = m_pNetvora->Connect();
            // Each pass either repairs the set-up and connects again or throws to give up, so
            // leaving the loop means success.
            while (r != NETVORA_SUCCESS) {
                if (r == NETVORA_NOT_CONFIGURED || r == NETVORA_NOT_INITIALIZED) {
                    // Ends by a successful Initialize or by an exception. For example,
                    // NETVORA_NOT_CONFIGURED from Connect leads to Configure, then Initialize,
                    // then the break and a new Connect. NETVORA_NOT_INITIALIZED skips the
                    // configuration, and so does a retry after another failure, since r then holds
                    // that failure's code.
                    for (;;) {
                        if (r == NETVORA_NOT_CONFIGURED) {
                            m_bConfigured = FALSE;
                            if (Box("Your Internet Service Provider is not configured.  Do you "
                                    "want to configure it now?",
                                    MB_OKCANCEL) != IDOK)
                                AfxThrowUserException();
                            r = m_pNetvora->Configure();
                            if (r == NETVORA_CONFIG_UNCHANGED) {
                                Box("Online system configuration cancelled.  Online services "
                                    "will not be available.");
                                AfxThrowUserException();
                            }
                            if (r != NETVORA_NOT_CONFIGURED)
                                m_bConfigured = TRUE;
                            // After a configuration the earlier update check no longer counts, so
                            // DownloadFile checks again when asked to check first.
                            m_bUpdateCheckDone = FALSE;
                        }
                        r = m_pNetvora->Initialize();
                        if (IsUnknownError(r)) {
                            Box(kM4);
                            AfxThrowUserException();
                        }
                        if (r == NETVORA_SUCCESS || r == NETVORA_NOT_CONFIGURED) {
                            if (r == NETVORA_SUCCESS)
                                break;
                            continue;
                        }
                        if (Box(WithCode("Online initialization failure (%d): %s", r),
                                MB_RETRYCANCEL) != IDRETRY)
                            AfxThrowUserException();
                    }
                    r = m_pNetvora->Connect();
                } else if (r == NETVORA_NOT_SUPPORTED) {
                    IspMessage();
                    AfxThrowUserException();
                } else {
                    if (r == NETVORA_MEMORY_ERROR || r == NETVORA_NOT_CONNECTED || r == 16429 ||
                        r == 16430 || r == 16431) {
                        Box(WithCode("Online connection failure (%d): %s", r));
                    } else {
                        CString text;
                        text.Format("A problem occurred connecting to you Internet service "
                                    "provider (ISP).  Please verify that your ISP is connected "
                                    "and try your selection again. (Error code %d)",
                                    static_cast<int>(r));
                        Box(text);
                    }
                    AfxThrowUserException();
                }
            }
            // Success is taken as online without asking the link again, so m_bOnline, normally set
            // by ComputeState, is set by hand below.
            SetState(stateOnline);
            m_bOnline = TRUE;
        }
    } catch (CUserException* e) {
        // The reader has declined or has already seen a message, so nothing more is shown.
        e->Delete();
    }
    return IsOnline();
}

void CCloud::Disconnect() {
    if (!m_pNetvora)
        return;
    UpdateState();
    // Must come before the next test: a connected provider also sets m_bConnectionNotOurs, and the
    // reader would get no explanation.
    if (m_bIspManaged) {
        Box(kM3);
        return;
    }
    if (!m_bOnline || m_bConnectionNotOurs)
        return;
    const long r = m_pNetvora->Disconnect();
    if (r == NETVORA_SUCCESS) {
        UpdateState();
    } else if (r == NETVORA_NOT_SUPPORTED) {
        Box(kM3);
    } else if (IsUnknownError(r)) {
        CString text;
        text.Format("A problem occurred disconnecting from your Internet service provider "
                    "(ISP).  Please verify that your ISP is disconnected. (Error code %d)",
                    static_cast<int>(r));
        Box(text);
    } else {
        Box(WithCode("Unable to disconnect (%d): %s", r));
    }
}

void CCloud::Configure() {
    UpdateState();
    // The configuration may change while online if the connection is not ours, because the reader
    // could not end that one from here.
    if (m_bOnline && !m_bConnectionNotOurs) {
        if (m_nState != stateOnline)
            SetState(stateOnline);
        Box("You must disconnect before changing the online configuration.");
        return;
    }
    if (!m_pNetvora)
        return;
    m_bConfigured = FALSE;
    long r;
    for (;;) {
        r = m_pNetvora->Configure();
        if (r == NETVORA_CONFIG_CHANGED)
            m_bUpdateCheckDone = FALSE;
        r = m_pNetvora->Initialize();
        if (IsUnknownError(r)) {
            Box(kM4);
            break;
        }
        if (r == NETVORA_SUCCESS || r == NETVORA_NOT_CONFIGURED)
            break;
        // A retry opens the configuration again, unlike the one in Connect, which only initializes
        // again.
        if (Box(WithCode("Online initialization failure (%d): %s", r), MB_RETRYCANCEL) != IDRETRY)
            break;
    }
    // Only NETVORA_NOT_CONFIGURED leaves the flag cleared, and ComputeState then reports offline
    // without asking the link.
    if (r != NETVORA_NOT_CONFIGURED)
        m_bConfigured = TRUE;
    UpdateState();
}
