#pragma once
// The connection family's settings library: the settings of every connection
// library (in the registry or in netvora.ini, per calling program), the
// connection log, and the file and system utilities the dialers share.
// Plain functions under their own names, as the other libraries import them.
#include "platform/afx/afx_string.h"
#include "platform/base/windef.h"

#define NETVORA_NO_INTERNET_ACCESS "No Internet Access"

// Success and failure as the family's status codes answer them.
#define NETVCMN_STATUS_SUCCESS 16401
#define NETVCMN_STATUS_UNKNOWN_ERROR 16391

#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

extern "C" {

// Generic access. Setters answer 0 or the system's error code; a value longer
// than its key's read limit is refused with ERROR_INVALID_PARAMETER.
// Getters answer the length read; 0 with an empty buffer when there is none,
// or (ERROR_MORE_DATA) when the stored text does not fit the buffer.
int dlrSaveISPStrData(LPCSTR isp, LPCSTR key, LPCSTR value);
unsigned dlrGetISPStrData(LPCSTR isp, LPCSTR key, LPSTR buffer, unsigned size);
int dlrSaveNetvoraStrData(LPCSTR key, LPCSTR value);
unsigned dlrGetNetvoraStrData(LPCSTR key, LPSTR buffer, unsigned size);
CString dlrGetNetvoraIniPath();
CString dlrRegGetRootPath();
CString dlrRegGetISPPath(LPCSTR isp);
int dlrRegCreateBasePath(CString path);
BOOL dlrIsISPConfigured(LPCSTR isp);
void dlrMigrateINItoRegistry();
void dlrSetUseIniFileOnly(BOOL iniOnly);

// Keyed accessors (per ISP unless marked common).
CString dlrGetWinSockDLL(LPCSTR isp);
int dlrSetWinSockDLL(LPCSTR isp, LPCSTR value);
CString dlrGetWinSock16DLL(LPCSTR isp);
int dlrSetWinSock16DLL(LPCSTR isp, LPCSTR value);
CString dlrGetBrowser(LPCSTR isp);
int dlrSetBrowser(LPCSTR isp, LPCSTR value);
CString dlrGetBrowserParams(LPCSTR isp);
int dlrSetBrowserParams(LPCSTR isp, LPCSTR value);
CString dlrGetScreenName(LPCSTR isp);
int dlrSetScreenName(LPCSTR isp, LPCSTR value);
// Passwords go to the user's secret store; the settings keep only a reference.
CString dlrGetPassword(LPCSTR isp, LPCSTR entry);
int dlrSetPassword(LPCSTR isp, LPCSTR value, LPCSTR entry);
CString dlrGetUsername(LPCSTR isp, LPCSTR entry);
int dlrSetUsername(LPCSTR isp, LPCSTR value, LPCSTR entry);
CString dlrGetPath2AOL(LPCSTR isp);
int dlrSetPath2AOL(LPCSTR isp, LPCSTR path);
int dlrGetUseDefaultBrowser(LPCSTR isp);
int dlrSetUseDefaultBrowser(LPCSTR isp, BOOL useDefault);
CString dlrGetSupportDll(LPCSTR isp);
int dlrSetSupportDll(LPCSTR isp, LPCSTR value);
CString dlrGetDialerDll(LPCSTR isp);
int dlrSetDialerDll(LPCSTR isp, LPCSTR value);
CString dlrGetDialer(LPCSTR isp);
int dlrSetDialer(LPCSTR isp, LPCSTR value);
CString dlrGetDialerParams(LPCSTR isp);
int dlrSetDialerParams(LPCSTR isp, LPCSTR value);
int dlrGetBrowserInstanceFlag(LPCSTR isp);
int dlrSetBrowserInstanceFlag(LPCSTR isp, int flag);
// Common.
CString dlrGetConfiguredIsp();
int dlrSetConfiguredIsp(LPCSTR isp);
// The authorisation record's stored form; kept in the secret store like passwords.
CString dlrGetAuthorization();
int dlrSetAuthorization(LPCSTR value);
CString dlrGetHttpProxy();
int dlrSetHttpProxy(LPCSTR value);
CString dlrGetHttpProxyPort();
int dlrSetHttpProxyPort(LPCSTR value);
CString dlrGetSocksHost();
int dlrSetSocksHost(LPCSTR value);
CString dlrGetSocksHostPort();
int dlrSetSocksHostPort(LPCSTR value);
int dlrGetFirewallType();
int dlrSetFirewallType(int type);
CString dlrGetNoProxyList();
int dlrSetNoProxyList(LPCSTR value);
CString dlrGetLoggingType();
int dlrSetLoggingType(LPCSTR value);

// Buffer forms: 0 and the value (size + 1 bytes at most), or 1 and an empty
// buffer when the value has more than size characters.
int _dlrGetHttpProxy(LPSTR buffer, int size);
int _dlrGetHttpProxyPort(LPSTR buffer, int size);
int _dlrGetSocksHost(LPSTR buffer, int size);
int _dlrGetSocksHostPort(LPSTR buffer, int size);

// Utilities.
// 0 Win32s, 1 the Windows 95 family, 2 Windows NT; 16391 when it cannot be read.
int dlrGetOS();
void dlrSetDefaultConnection();
BOOL dlrIsThisAConnection(LPCSTR isp);
BOOL dlrFileExist(CString path);
// A newly allocated full path (free it with free), or null.
char* dlrSearchForFile(CString& name, CString& folder, LPCSTR companion);
CString dlrFindDefaultBrowser();
int _dlrSetupWinsock(LPCSTR isp, int install, int thunksOnly);
short dlrGetDialogHeight(unsigned short id);
CString dlrFileAndPath(CString commandLine);

// The connection log.
void logInitializeLogging();
void logNetvora(LPCSTR format, ...) __attribute__((format(printf, 1, 2)));
void logTerminateLogging();

} // extern "C"

#ifdef __clang__
#pragma clang diagnostic pop
#endif
