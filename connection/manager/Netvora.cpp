/*
 * Binds the configured provider's dialer plug-in and transfer library at run time and passes the
 * program's connection calls on to them. Initialize loads the dialer and must succeed before
 * connecting, disconnecting, testing the state, launching a browser or requesting a URL. The
 * transfer library is loaded on demand by InitializeSupportDll and let go again on disconnecting
 * or when a test finds no connection. A requested URL becomes an entry in m_queue, which the
 * manager owns until EntryFinished or the destructor deletes it. Function pointers are valid only
 * while their library's handle is held, so both are cleared together.
 */
#include "connection/manager/Netvora.h"

#include "connection/manager/MessagePump.h"
#include "connection/settings/netvcmn.h"
#include "platform/dll/dll.h"
#include "platform/fs/fileapi.h"
#include "platform/kernel/clock.h"
#include "platform/user/winuser.h"

#include <algorithm>
#include <cstring>

namespace {

// F must be the exact type of the export, since nothing checks the cast. A name the library does
// not export gives null, which callers turn into a status code of their own.
template <class F> F Bind(HMODULE module, LPCSTR name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Stores the provider's name in isp in either case; an empty name means that none has been
// configured.
bool HasIsp(CString* isp) {
    *isp = dlrGetConfiguredIsp();
    return !isp->IsEmpty();
}

} // namespace

CNetvora::CNetvora() : CNetvora(&CInstalledComponents::Get()) {}

// A null components pointer falls back to the installed set, so m_pComponents is never null
// afterwards.
CNetvora::CNetvora(IConnectionComponents* components)
    : m_pfnDefaultCallback(reinterpret_cast<NETVORA_REQUEST_CALLBACK>(&DefaultCallbackFunction)),
      m_pComponents(components ? components : &CInstalledComponents::Get()) {
    // Zero-filled, so the folder stays empty if the module's name cannot be read.
    char path[MAX_PATH] = {};
    GetModuleFileName(nullptr, path, sizeof path);
    // Cutting at the last backslash leaves the folder without a trailing one: "C:\APP\PROG.EXE"
    // gives "C:\APP".
    char* cut = std::strrchr(path, '\\');
    if (cut)
        *cut = 0;
    // A folder longer than the field is cut, and the field still ends.
    const size_t n = std::min(std::strlen(path), sizeof m_szProgramFolder - 1);
    std::memcpy(m_szProgramFolder, path, n);
    m_szProgramFolder[n] = 0;
    logInitializeLogging();
}

CNetvora::~CNetvora() {
    // The transfer library goes first, so that no job still holds an entry.
    UnloadSupportDll();
    for (CRequestUrlEntry* entry : m_queue) {
        logNetvora("Removing a CRequestUrlEntry object\n");
        // With the hook cleared, the entry no longer leads to EntryFinished, which would erase it
        // from the list this loop is walking.
        entry->m_pfnFinished = nullptr;
        delete entry;
    }
    m_queue.clear();
    UnresolveDialerFunctions();
    logTerminateLogging();
}

// Starts from a closed state, so it may be called again after the provider has changed.
// m_bInitialized is set only once the dialer is loaded, bound, told its connection type and has
// set up Winsock; a failure at an earlier step is answered with that step's code.
int CNetvora::Initialize() {
    Close();
    CString isp;
    if (!HasIsp(&isp))
        return NETVORA_NOT_CONFIGURED;
    const CString dialer = dlrGetDialerDll(isp);
    if (dialer.IsEmpty())
        return NETVORA_NOT_CONFIGURED;
    // Only a listed component loads; the name comes from the settings.
    m_hDialerDll = m_pComponents->Load(dialer);
    if (!m_hDialerDll)
        return NETVORA_DLL_NOT_LOADED;
    int answer = ResolveDialerFunctions();
    if (answer != NETVORA_SUCCESS)
        return answer;
    // Not tested for null here because ResolveDialerFunctions has already found this export. It is
    // used only once, so the pointer is not kept in a member.
    auto setType = Bind<DLR_SET_CONNECTION_TYPE>(m_hDialerDll, "dlrSetConnectionType");
    answer = setType(isp);
    if (answer == NETVORA_SUCCESS) {
        answer = m_pfnSetupWinsock();
        if (answer == NETVORA_SUCCESS)
            m_bInitialized = TRUE;
    }
    return answer;
}

// Stops at the first missing export and answers the code that names it. Pointers bound before that
// stay set, but m_bInitialized is still FALSE, so the public operations do not reach them.
int CNetvora::ResolveDialerFunctions() {
    if (!(m_pfnConnect = Bind<DLR_CONNECT>(m_hDialerDll, "dlrConnect")))
        return NETVORA_NO_DLRCONNECT;
    if (!(m_pfnDisconnect = Bind<DLR_DISCONNECT>(m_hDialerDll, "dlrDisconnect")))
        return NETVORA_NO_DLRDISCONNECT;
    if (!(m_pfnIsConnected = Bind<DLR_IS_CONNECTED>(m_hDialerDll, "dlrIsConnected")))
        return NETVORA_NO_DLRISCONNECTED;
    if (!(m_pfnLaunchBrowser = Bind<DLR_LAUNCH_BROWSER>(m_hDialerDll, "dlrLaunchBrowser")))
        return NETVORA_NO_DLRLAUNCHBROWSER;
    if (!(m_pfnSetupWinsock = Bind<DLR_SETUP_WINSOCK>(m_hDialerDll, "dlrSetupWinsock")))
        return NETVORA_NO_DLRSETUPWINSOCK;
    if (!Bind<DLR_SET_CONNECTION_TYPE>(m_hDialerDll, "dlrSetConnectionType"))
        return NETVORA_NO_DLRSETCONNECTIONTYPE;
    return NETVORA_SUCCESS;
}

// The pointers are cleared before the library is freed, because they would otherwise point into
// unloaded code. The handle is kept if freeing fails.
void CNetvora::UnresolveDialerFunctions() {
    m_pfnConnect = nullptr;
    m_pfnDisconnect = nullptr;
    m_pfnIsConnected = nullptr;
    m_pfnLaunchBrowser = nullptr;
    m_pfnSetupWinsock = nullptr;
    if (m_hDialerDll) {
        if (FreeLibrary(m_hDialerDll))
            m_hDialerDll = nullptr;
        else
            logNetvora("CNetvora::UnresolveDialerFunctions - Dialer DLL did not unload (%d)\n",
                       static_cast<int>(GetLastError()));
    }
}

int CNetvora::Close() {
    if (m_bInitialized) {
        UnresolveDialerFunctions();
        UnloadSupportDll();
        m_bInitialized = FALSE;
    } else if (m_hDialerDll) {
        // A binding that failed part-way keeps its library until now.
        UnresolveDialerFunctions();
    }
    return NETVORA_SUCCESS;
}

// A missing provider is reported ahead of a missing Initialize, and the dialer's own answer is
// passed on unchanged.
int CNetvora::Connect() {
    CString isp;
    if (!HasIsp(&isp))
        return NETVORA_NOT_CONFIGURED;
    if (!m_bInitialized)
        return NETVORA_NOT_INITIALIZED;
    return m_pfnConnect();
}

int CNetvora::Disconnect() {
    CString isp;
    if (!HasIsp(&isp))
        return NETVORA_NOT_CONFIGURED;
    if (!m_bInitialized)
        return NETVORA_NOT_INITIALIZED;
    // Half a second passes before the line is dropped, with window messages still dispatched
    // meanwhile; a quit message ends the wait early.
    mySleep(500);
    const int answer = m_pfnDisconnect();
    // The transfer library is let go whatever the dialer answered, and the next request loads it
    // again.
    UnloadSupportDll();
    return answer;
}

// Asks the dialer first and tests the authorization host on port 80 only when the dialer cannot
// tell. With a manual connection the result is put in terms of the user's own provider: a dialer
// answer of 16421 and a host test of 16424 give 16422, and 16425 gives 16423. For a dialer that
// does not support the question, the host test's answer stands as it is.
int CNetvora::IsConnected() {
    CString isp;
    if (!HasIsp(&isp))
        return NETVORA_NOT_CONFIGURED;
    if (!m_bInitialized)
        return NETVORA_NOT_INITIALIZED;
    const int dialer = m_pfnIsConnected();
    logNetvora("dlrIsConnected returned %d", dialer);
    // A permanent connection needs no host test and leaves the transfer library as it is.
    if (dialer == NETVORA_ALWAYS_CONNECTED)
        return dialer;
    int answer = dialer;
    if (dialer == NETVORA_NOT_SUPPORTED || dialer == NETVORA_MANUAL_CONNECTION) {
        logNetvora("CNetvora::IsConnected() -- Dialer state unknown\n");
        // Loading the library and testing the host can take a while, so the wait cursor is shown
        // and the previous one restored on each outcome below.
        HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        const CAuthorizationInfo auth;
        answer = InitializeSupportDll();
        if (answer == NETVORA_SUCCESS) {
            auto hostTest = Bind<ISP_IS_HOST_AVAILABLE>(m_hSupportDll, "ispIsHostAvailable");
            if (!hostTest) {
                answer = NETVORA_NO_ISPISHOSTAVAILABLE;
            } else {
                answer = hostTest(auth.GetHost(), 80);
                if (dialer == NETVORA_MANUAL_CONNECTION && answer == NETVORA_CONNECTED)
                    answer = NETVORA_ISP_CONNECTED;
                else if (dialer == NETVORA_MANUAL_CONNECTION && answer == NETVORA_NOT_CONNECTED)
                    answer = NETVORA_ISP_NOT_CONNECTED;
            }
        }
        SetCursor(previous);
    }
    // Without a connection the transfer library is of no use for now; InitializeSupportDll loads
    // it again when needed.
    if (answer == NETVORA_NOT_CONNECTED || answer == NETVORA_ISP_NOT_CONNECTED)
        UnloadSupportDll();
    return answer;
}

int CNetvora::LaunchBrowser(CString& url) {
    CString isp;
    if (!HasIsp(&isp))
        return NETVORA_NOT_CONFIGURED;
    if (!m_bInitialized)
        return NETVORA_NOT_INITIALIZED;
    return m_pfnLaunchBrowser(url);
}

// Does nothing if the library is already loaded, so callers may call it before each use. Otherwise
// ispInitialize must succeed before ispRequestUrl is bound, and its own failure code is replaced
// by NETVORA_SUPPORT_INIT_FAILED.
int CNetvora::InitializeSupportDll() {
    if (m_hSupportDll)
        return NETVORA_SUCCESS;
    CString isp;
    if (!HasIsp(&isp))
        return NETVORA_NOT_CONFIGURED;
    const CString support = dlrGetSupportDll(isp);
    if (support.IsEmpty())
        return NETVORA_DLL_NOT_DEFINED;
    m_hSupportDll = m_pComponents->Load(support);
    if (!m_hSupportDll)
        return NETVORA_DLL_NOT_LOADED;
    auto initialize = Bind<ISP_INITIALIZE>(m_hSupportDll, "ispInitialize");
    if (!initialize)
        return NETVORA_NO_ISPINITIALIZE;
    if (initialize() != NETVORA_SUCCESS)
        return NETVORA_SUPPORT_INIT_FAILED;
    m_pfnRequestUrl = Bind<ISP_REQUEST_URL>(m_hSupportDll, "ispRequestUrl");
    if (!m_pfnRequestUrl)
        return NETVORA_NO_REQUESTURL;
    return NETVORA_SUCCESS;
}

int CNetvora::UnloadSupportDll() {
    logNetvora("CNetvora::UnloadSupportDll -- Entering Function\n");
    if (m_hSupportDll) {
        if (!FreeLibrary(m_hSupportDll)) {
            logNetvora("CNetvora::UnloadSupportDll - Support DLL did not load (%d)\n",
                       static_cast<int>(GetLastError()));
            return NETVORA_UNKNOWN_ERROR;
        }
        m_hSupportDll = nullptr;
        m_pfnRequestUrl = nullptr;
    }
    logNetvora("CNetvora::UnloadSupportDll -- Exiting Function\n");
    return NETVORA_SUCCESS;
}

// Queues an entry for the request and hands it to the transfer library. The entry may be deleted
// before this returns, so callers must not count on it still being queued.
int CNetvora::RequestUrl(CRequestUrl* request) {
    CString isp;
    if (!HasIsp(&isp))
        return NETVORA_NOT_CONFIGURED;
    if (!m_bInitialized)
        return NETVORA_NOT_INITIALIZED;
    const int loaded = InitializeSupportDll();
    if (loaded != NETVORA_SUCCESS)
        return loaded;
    logNetvora("CNetvora::RequestUrl() -- Initialized Support DLL\n");
    // A null request is answered with 1, which lies outside the status code range.
    if (!request)
        return 1;
    auto* entry = new CRequestUrlEntry(request, this);
    // The default is written into the caller's own record, so it is still there if the record is
    // used again.
    if (!request->m_pCallback)
        request->m_pCallback = m_pfnDefaultCallback;
    if (!m_pfnRequestUrl) {
        delete entry;
        return NETVORA_NOT_INITIALIZED;
    }
    // The hook and the place in the queue must both be set before the library is called, since the
    // transfer may end inside that call.
    entry->m_pfnFinished = &CNetvora::EntryFinished;
    m_queue.push_back(entry);
    const int answer = m_pfnRequestUrl(entry, 0);
    // A library may end the transfer within the call and let the entry go.
    const bool held = std::find(m_queue.begin(), m_queue.end(), entry) != m_queue.end();
    if (answer == NETVORA_SUCCESS) {
        // A major code of 0 means the library has not reported a state yet; one it has already
        // set, such as 16464, is not overwritten.
        if (held && entry->m_pStatus->GetMajorCode() == 0)
            entry->m_pStatus->SetRequestAttach();
    } else if (held) {
        // With the code in both places, GetErrorDescription finds it whether it goes by the major
        // or the minor one.
        entry->m_pStatus->SetMajorCode(answer);
        entry->m_pStatus->SetMinorCode(answer);
        request->m_pCallback(reinterpret_cast<intptr_t>(entry), 0);
        // A refused request has had its only callback.
        EntryFinished(entry);
    }
    return answer;
}

// Static, so that the transfer library can call it through a plain pointer; the manager is found
// through the entry, which must still be alive. An entry that is not in the queue is left alone.
// It is taken off the list before it is deleted, so the queue never holds a dead pointer.
void CNetvora::EntryFinished(CRequestUrlEntry* entry) {
    CNetvora* owner = entry->m_pNetvora;
    if (!owner)
        return;
    auto it = std::find(owner->m_queue.begin(), owner->m_queue.end(), entry);
    if (it == owner->m_queue.end())
        return;
    owner->m_queue.erase(it);
    delete entry;
}

// Only passes the cancellation on; the queue is not touched here, and the entry leaves it through
// EntryFinished.
int CNetvora::Cancel(CRequestUrl* request) {
    const int loaded = InitializeSupportDll();
    if (loaded != NETVORA_SUCCESS)
        return loaded;
    logNetvora("CNetvora::Cancel() -- Initialized Support DLL\n");
    auto cancel = Bind<ISP_CANCEL>(m_hSupportDll, "ispCancel");
    if (!cancel)
        return NETVORA_NO_ISPCANCEL;
    return cancel(request);
}

// Takes the highest product version among the matching components as hundredths: "3.01" gives 301.
// With no component found the answer is 0.
int CNetvora::GetNetvoraVersion() {
    double best = 0;
    for (LPCSTR pattern : {"QDL*.DLL", "ISP*.DLL", "NETV*.DLL", "NVT*.DLL"})
        for (const CConnectionComponent& c : m_pComponents->Find(pattern))
            best = std::max(best, LeadingVersionNumber(c.m_strProductVersion));
    // The small addition keeps a product that falls just under a whole number from losing one when
    // it is cut to an int.
    return static_cast<int>(best * 100 + 1e-9);
}

void CNetvora::SetUseIniFileOnly(int iniOnly) {
    dlrSetUseIniFileOnly(iniOnly);
}

int CNetvora::SetAuthorizationInfo(CAuthorizationInfo& info) {
    logNetvora("CNetvora::SetAuthorizationInfo() -- Entering Function");
    info.Save();
    return NETVORA_SUCCESS;
}

CString CNetvora::GetConfiguredIsp() {
    return dlrGetConfiguredIsp();
}

void CNetvora::SetConfiguredIsp(CString& isp) {
    dlrSetConfiguredIsp(isp);
}

// Empty when no provider is configured, which Initialize treats in the same way as a provider
// without a dialer.
CString CNetvora::GetDialerDll() {
    CString isp;
    return HasIsp(&isp) ? dlrGetDialerDll(isp) : CString();
}

CString CNetvora::GetSupportDll() {
    CString isp;
    return HasIsp(&isp) ? dlrGetSupportDll(isp) : CString();
}

void CNetvora::mySleep(unsigned ms) {
    PumpMessagesFor(ms);
}
