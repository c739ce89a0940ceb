#pragma once
// The connection manager: the one object through which the program uses the
// internet. It binds the configured provider's dialer plug-in and support
// library by the names the settings keep, queues URL requests, runs the
// configuration sheet and keeps the connection log open. Every operation
// answers a status code.
#include "connection/dialers/DialerContract.h"
#include "connection/http/netvhttp.h"
#include "connection/manager/AuthorizationInfo.h"
#include "connection/manager/ConnectionComponents.h"
#include "connection/manager/RequestUrl.h"

#include <list>

class CNetvora {
public:
    // The components installed beside the program.
    CNetvora();
    // Another set of components (not owned; it must outlive the manager).
    explicit CNetvora(IConnectionComponents* components);
    ~CNetvora();
    CNetvora(const CNetvora&) = delete;
    CNetvora& operator=(const CNetvora&) = delete;

    int Initialize();
    int IsInitialized() const { return m_bInitialized; }
    int Close();
    int Connect();
    int Disconnect();
    int IsConnected();
    int LaunchBrowser(CString& url);
    int RequestUrl(CRequestUrl* request);
    int Cancel(CRequestUrl* request);
    int Configure();
    int InitializeSupportDll();
    int UnloadSupportDll();
    int GetNetvoraVersion();
    void SetUseIniFileOnly(int iniOnly);

    static int SetAuthorizationInfo(CAuthorizationInfo& info);
    static CString GetConfiguredIsp();
    static void SetConfiguredIsp(CString& isp);
    static CString GetDialerDll();
    static CString GetSupportDll();
    static void DefaultCallbackFunction(long entry, long unused);

    // The program folder (the folder of the program's file) and the components.
    LPCSTR GetProgramFolder() const { return m_szProgramFolder; }
    IConnectionComponents& Components() const { return *m_pComponents; }
    // Entries the queue still holds (finished ones are let go, see below).
    size_t QueuedEntryCount() const { return m_queue.size(); }

protected:
    int ResolveDialerFunctions();
    void UnresolveDialerFunctions();
    // Dispatches messages for ms milliseconds, blocking between them.
    void mySleep(unsigned ms);

private:
    static void EntryFinished(CRequestUrlEntry* entry);

    char m_szProgramFolder[128] = {};
    NETVORA_REQUEST_CALLBACK m_pfnDefaultCallback;
    IConnectionComponents* m_pComponents;
    HMODULE m_hSupportDll = nullptr;
    ISP_REQUEST_URL m_pfnRequestUrl = nullptr;
    HMODULE m_hDialerDll = nullptr;
    DLR_CONNECT m_pfnConnect = nullptr;
    DLR_DISCONNECT m_pfnDisconnect = nullptr;
    DLR_IS_CONNECTED m_pfnIsConnected = nullptr;
    DLR_LAUNCH_BROWSER m_pfnLaunchBrowser = nullptr;
    DLR_SETUP_WINSOCK m_pfnSetupWinsock = nullptr;
    int m_bInitialized = FALSE;
    std::list<CRequestUrlEntry*> m_queue;
};
