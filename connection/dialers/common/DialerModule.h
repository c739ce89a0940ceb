#pragma once
// What the plug-ins share: their connection-type table and the current type,
// the records dlrInformation hands out, and the browser start.
#include "connection/dialers/DialerContract.h"
#include "platform/base/windef.h"
#include "platform/dll/dll.h"

class CDialerModule {
public:
    CDialerModule(const DIALER_TYPE_ENTRY* table, int count);
    ~CDialerModule();
    CDialerModule(const CDialerModule&) = delete;
    CDialerModule& operator=(const CDialerModule&) = delete;

    // One record per table entry, into consecutive slots from the first; the
    // array is not grown. skipFlags: entries with any of these flags are left out.
    int Information(CObArray* list, DWORD skipFlags = 0) const;
    // The first entry of that name (exact) becomes current: 16401; none: the
    // first entry, 16385.
    int SetConnectionType(const CString& name);

    const DIALER_TYPE_ENTRY& Current() const { return m_pTable[m_nCurrent]; }
    CString CurrentName() const { return CString(Current().szName); }
    int Count() const { return m_nCount; }
    const DIALER_TYPE_ENTRY& Entry(int i) const { return m_pTable[i]; }

    // Starts the browser on url. Settings are read under settingsIsp, the
    // one-window flag under flagIsp. Only http and https addresses are
    // passed on (an empty one starts the program alone); a program is given
    // its arguments one by one, never through a shell.
    // 16401 started; 16385 no browser program set; 16391 the start failed.
    int LaunchBrowser(const CString& url, LPCSTR settingsIsp, LPCSTR flagIsp);
    // Starts a given program (url and parameters as LaunchBrowser passes them).
    int StartBrowserProgram(const CString& program, const CString& url, const CString& params,
                            LPCSTR flagIsp);

    // Whether url may be handed to a browser: http or https, no blanks or controls.
    static BOOL IsBrowsableUrl(const CString& url);
    // The folder part of a Windows path (up to its last backslash), or "".
    static CString FolderOf(const CString& path);

private:
    void RecordBrowser(HANDLE process, HANDLE thread);
    void ForgetBrowser();

    const DIALER_TYPE_ENTRY* m_pTable;
    int m_nCount;
    int m_nCurrent = 0;
    // The browser started last, while the one-window flag is set.
    HANDLE m_hBrowserProcess = nullptr;
    HANDLE m_hBrowserThread = nullptr;
};

// The status accessors every plug-in offers by number, beside the eight.
DIALER_EXPORT void dlrStatusAssign(CStatus* to, const CStatus* from);
DIALER_EXPORT long dlrStatusGetMajorCode(const CStatus* status);
DIALER_EXPORT void dlrStatusGetMajorDesc(const CStatus* status, CString* out);
DIALER_EXPORT long dlrStatusGetMinorCode(const CStatus* status);
DIALER_EXPORT void dlrStatusGetMinorDesc(const CStatus* status, CString* out);
DIALER_EXPORT long dlrStatusGetRawStatusCode(const CStatus* status);
DIALER_EXPORT void dlrStatusSetRawStatusCode(CStatus* status, long code);

// Every plug-in's ordinal table: the eight dlr names, then the accessors.
#define DIALER_ORDINAL_TABLE                                                                       \
    PL_LIBRARY_TABLE const PL_ORDINAL_ENTRY pl_ordinal_table[] = {                                 \
        {DLR_ORD_INFORMATION, "dlrInformation"},                                                   \
        {DLR_ORD_CONNECT, "dlrConnect"},                                                           \
        {DLR_ORD_DISCONNECT, "dlrDisconnect"},                                                     \
        {DLR_ORD_IS_CONNECTED, "dlrIsConnected"},                                                  \
        {DLR_ORD_CONFIGURE, "dlrConfigure"},                                                       \
        {DLR_ORD_LAUNCH_BROWSER, "dlrLaunchBrowser"},                                              \
        {DLR_ORD_SETUP_WINSOCK, "dlrSetupWinsock"},                                                \
        {DLR_ORD_SET_CONNECTION_TYPE, "dlrSetConnectionType"},                                     \
        {DLR_ORD_STATUS_ASSIGN, "dlrStatusAssign"},                                                \
        {DLR_ORD_STATUS_GET_MAJOR_CODE, "dlrStatusGetMajorCode"},                                  \
        {DLR_ORD_STATUS_GET_MAJOR_DESC, "dlrStatusGetMajorDesc"},                                  \
        {DLR_ORD_STATUS_GET_MINOR_CODE, "dlrStatusGetMinorCode"},                                  \
        {DLR_ORD_STATUS_GET_MINOR_DESC, "dlrStatusGetMinorDesc"},                                  \
        {DLR_ORD_STATUS_GET_RAW_STATUS_CODE, "dlrStatusGetRawStatusCode"},                         \
        {DLR_ORD_STATUS_SET_RAW_STATUS_CODE, "dlrStatusSetRawStatusCode"},                         \
        {0, nullptr}}
