// The keyed getters and setters over the generic access.
#include "connection/settings/SettingsStore.h"
#include "connection/settings/netvcmn.h"

#include "platform/profile/profile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace netvcmn;

namespace {

// The buffer is zeroed and one byte longer than the limit, so a call that writes nothing yields an
// empty text. The call's own result is dropped: a failed read looks like an unset value.
CString IspText(LPCSTR isp, const char* key, size_t limit = 127) {
    std::vector<char> buf(limit + 1, 0);
    dlrGetISPStrData(isp, key, buf.data(), static_cast<unsigned>(buf.size()));
    return CString(buf.data());
}

// The same for settings that belong to no provider.
CString CommonText(const char* key, size_t limit = 127) {
    std::vector<char> buf(limit + 1, 0);
    dlrGetNetvoraStrData(key, buf.data(), static_cast<unsigned>(buf.size()));
    return CString(buf.data());
}

// An unset value and one saved as empty are treated alike: after saving an empty proxy port the
// getter answers "80" again.
CString OrDefault(CString value, const char* fallback) {
    return value.IsEmpty() ? CString(fallback) : value;
}

// The fallback stands in only for empty text. Text without a leading number becomes 0 through
// atoi, even where the fallback is 1.
int Number(const CString& text, int fallback) {
    return text.IsEmpty() ? fallback : std::atoi(text);
}

// The longest 32-bit value, "-2147483648", takes 12 bytes with its terminator.
CString Decimal(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    return buf;
}

// Answers 0 once the value is copied and 1 otherwise. A value that is too long is refused, not
// cut.
int BufferForm(const CString& value, LPSTR buffer, int size) {
    if (!buffer)
        return 1;
    // Emptied before the size is checked, so a caller that ignores a refusal reads an empty string
    // and not old contents.
    buffer[0] = 0;
    if (size < 0 || value.GetLength() > size)
        return 1;
    std::memcpy(buffer, static_cast<LPCSTR>(value), value.GetLength() + 1);
    return 0;
}

} // namespace

// Getter and setter come from one key, so they cannot drift apart. A value read this way has room
// for 127 characters.
#define OV_ISP_TEXT(Get, Set, key)                                                                 \
    CString Get(LPCSTR isp) {                                                                      \
        return IspText(isp, key);                                                                  \
    }                                                                                              \
    int Set(LPCSTR isp, LPCSTR value) {                                                            \
        return dlrSaveISPStrData(isp, key, value);                                                 \
    }

// The fallback is applied on reading and never stored, so changing it here also changes what users
// without a saved value get.
#define OV_COMMON_TEXT(Get, Set, key, fallback)                                                    \
    CString Get() {                                                                                \
        return OrDefault(CommonText(key), fallback);                                               \
    }                                                                                              \
    int Set(LPCSTR value) {                                                                        \
        return dlrSaveNetvoraStrData(key, value);                                                  \
    }

extern "C" {

OV_ISP_TEXT(dlrGetWinSockDLL, dlrSetWinSockDLL, "32-Bit WinSock DLL")
OV_ISP_TEXT(dlrGetWinSock16DLL, dlrSetWinSock16DLL, "16-Bit WinSock DLL")
OV_ISP_TEXT(dlrGetBrowser, dlrSetBrowser, "Browser")
OV_ISP_TEXT(dlrGetBrowserParams, dlrSetBrowserParams, "BrowserParams")
OV_ISP_TEXT(dlrGetScreenName, dlrSetScreenName, "EntryName")
OV_ISP_TEXT(dlrGetSupportDll, dlrSetSupportDll, "Support DLL")
OV_ISP_TEXT(dlrGetDialerDll, dlrSetDialerDll, "Dialer DLL")
OV_ISP_TEXT(dlrGetDialer, dlrSetDialer, "Dialer")
OV_ISP_TEXT(dlrGetDialerParams, dlrSetDialerParams, "DialerParams")

OV_COMMON_TEXT(dlrGetHttpProxy, dlrSetHttpProxy, "HttpProxy", "")
OV_COMMON_TEXT(dlrGetHttpProxyPort, dlrSetHttpProxyPort, "HttpProxyPort", "80")
OV_COMMON_TEXT(dlrGetSocksHost, dlrSetSocksHost, "SOCKSHost", "")
OV_COMMON_TEXT(dlrGetSocksHostPort, dlrSetSocksHostPort, "SOCKSHostPort", "1080")

CString dlrGetUsername(LPCSTR isp, LPCSTR entry) {
    // Each entry has its own key: "Home" is kept under "UserName-Home", and a null entry under
    // "UserName-". The setter must build the key in the same way.
    return IspText(isp, (std::string("UserName-") + (entry ? entry : "")).c_str());
}

int dlrSetUsername(LPCSTR isp, LPCSTR value, LPCSTR entry) {
    return dlrSaveISPStrData(isp, (std::string("UserName-") + (entry ? entry : "")).c_str(), value);
}

CString dlrGetPath2AOL(LPCSTR isp) {
    return IspText(isp, "PathToAOL");
}

// A null or empty path leaves the Windows profile as it was but still goes to the settings. The
// return value speaks for the settings only.
int dlrSetPath2AOL(LPCSTR isp, LPCSTR path) {
    // The outside software looks for itself in the Windows profile.
    if (path && *path)
        WriteProfileString("WAOL", "AppPath", path);
    return dlrSaveISPStrData(isp, "PathToAOL", path);
}

// Counts as switched on until something is saved.
int dlrGetUseDefaultBrowser(LPCSTR isp) {
    return Number(IspText(isp, "UseDefaultBrowser"), 1);
}

int dlrSetUseDefaultBrowser(LPCSTR isp, BOOL useDefault) {
    return dlrSaveISPStrData(isp, "UseDefaultBrowser", useDefault ? "1" : "0");
}

int dlrGetBrowserInstanceFlag(LPCSTR isp) {
    // The smaller limit leaves room for three characters; an unset flag reads as 0.
    return Number(IspText(isp, "OnlyOneBrowserFlag", 3), 0);
}

int dlrSetBrowserInstanceFlag(LPCSTR isp, int flag) {
    return dlrSaveISPStrData(isp, "OnlyOneBrowserFlag", Decimal(flag));
}

// Callers get a name even when no provider is set, so they compare with NETVORA_NO_INTERNET_ACCESS
// instead of testing for empty.
CString dlrGetConfiguredIsp() {
    return OrDefault(CommonText("Current Isp"), NETVORA_NO_INTERNET_ACCESS);
}

int dlrSetConfiguredIsp(LPCSTR isp) {
    return dlrSaveNetvoraStrData("Current Isp", isp);
}

int dlrGetFirewallType() {
    return Number(CommonText("FirewallType"), 0);
}

int dlrSetFirewallType(int type) {
    return dlrSaveNetvoraStrData("FirewallType", Decimal(type));
}

CString dlrGetNoProxyList() {
    // A list can outgrow the usual 127 characters, hence the larger limit.
    return CommonText("NoProxyList", 511);
}

int dlrSetNoProxyList(LPCSTR value) {
    return dlrSaveNetvoraStrData("NoProxyList", value);
}

// Kept as text, but logInitializeLogging runs it through atoi: unset or not starting with a
// nonzero number means no logging.
CString dlrGetLoggingType() {
    return CommonText("LoggingType", 511);
}

int dlrSetLoggingType(LPCSTR value) {
    return dlrSaveNetvoraStrData("LoggingType", value);
}

// The underscore forms hand the text over in a char buffer, for callers that cannot take a
// CString. They go through the getters, so fallbacks such as port "80" apply here too.
int _dlrGetHttpProxy(LPSTR buffer, int size) {
    return BufferForm(dlrGetHttpProxy(), buffer, size);
}

int _dlrGetHttpProxyPort(LPSTR buffer, int size) {
    return BufferForm(dlrGetHttpProxyPort(), buffer, size);
}

int _dlrGetSocksHost(LPSTR buffer, int size) {
    return BufferForm(dlrGetSocksHost(), buffer, size);
}

int _dlrGetSocksHostPort(LPSTR buffer, int size) {
    return BufferForm(dlrGetSocksHostPort(), buffer, size);
}

} // extern "C"
