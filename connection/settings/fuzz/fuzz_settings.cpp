// netvora.ini and the registry's file as another program (or a hand) may have
// left them: the input up to its first NUL is netvora.ini, the rest
// registry.ini. Every getter in both modes, the secrets (which may move old
// values into the store), the authorisation record and the migration must
// read what they can and refuse the rest, never read past a buffer.
#include "connection/manager/AuthorizationInfo.h"
#include "connection/settings/netvcmn.h"
#include "platform/profile/profile.h"
#include "testing/fuzz_drive.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reading a secret kept the old way moves it (each move replaces two files),
// so the passwords are read for the first ISPs only.
void ReadIsp(const char* isp, bool secrets) {
    dlrGetWinSockDLL(isp);
    dlrGetWinSock16DLL(isp);
    dlrGetBrowser(isp);
    dlrGetBrowserParams(isp);
    dlrGetScreenName(isp);
    if (secrets)
        dlrGetPassword(isp, "Office");
    dlrGetUsername(isp, "Office");
    dlrGetPath2AOL(isp);
    dlrGetUseDefaultBrowser(isp);
    dlrGetSupportDll(isp);
    dlrGetDialerDll(isp);
    dlrGetDialer(isp);
    dlrGetDialerParams(isp);
    dlrGetBrowserInstanceFlag(isp);
    dlrIsISPConfigured(isp);
    char small[4];
    dlrGetISPStrData(isp, "Dialer DLL", small, sizeof small);
}

void ReadCommon() {
    dlrGetConfiguredIsp();
    dlrGetAuthorization();
    dlrGetHttpProxy();
    dlrGetHttpProxyPort();
    dlrGetSocksHost();
    dlrGetSocksHostPort();
    dlrGetFirewallType();
    dlrGetNoProxyList();
    dlrGetLoggingType();
    char buf[256];
    _dlrGetHttpProxy(buf, 255);
    _dlrGetHttpProxyPort(buf, 3);
    _dlrGetSocksHost(buf, 0);
    _dlrGetSocksHostPort(buf, 255);
    CAuthorizationInfo record;
    record.GetHost(buf, 255);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string root = FuzzDriveC();
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const size_t nul = bytes.find('\0');
    PutFuzzFile("netvora.ini", bytes.substr(0, nul));
    PutFuzzFile("registry.ini", nul == std::string::npos ? "" : bytes.substr(nul + 1));
    std::remove((root + "/credentials.dat").c_str());

    std::vector<char> names(4096);
    GetPrivateProfileString(nullptr, nullptr, "", names.data(), static_cast<DWORD>(names.size()),
                            "C:\\netvora.ini");
    std::vector<std::string> isps = {"My ISP", "Dial-Up Networking"}; // then those the file names
    for (const char* p = names.data(); *p && isps.size() < 5; p += std::strlen(p) + 1)
        isps.emplace_back(p);

    for (BOOL iniOnly : {TRUE, FALSE}) {
        dlrSetUseIniFileOnly(iniOnly);
        ReadCommon();
        for (size_t i = 0; i < isps.size(); ++i)
            ReadIsp(isps[i].c_str(), i >= 2 && i < 4);
    }
    dlrMigrateINItoRegistry();
    for (size_t i = 2; i < isps.size(); ++i)
        ReadIsp(isps[i].c_str(), i == 2);
    return 0;
}
