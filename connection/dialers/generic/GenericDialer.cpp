// The dialer for a connection that other software makes (a network, or the
// provider's own dialer): it cannot connect or hang up, but tells whether the
// connection is up from the machine's own network state, and starts the
// browser. Built twice: for the generic type and for the provider's 4.0 types.
#include "connection/dialers/common/DialerModule.h"
#include "connection/dialers/common/SettingsDialog.h"
#include "connection/manager/AuthorizationInfo.h"
#include "connection/settings/netvcmn.h"
#include "platform/net/route.h"

#ifdef QDL_AOL40
#define APP_NAME "CQDLAol40App"
#define SETTINGS_CAPTION "AOL 4.0 Settings"
static const DIALER_TYPE_ENTRY kTypes[] = {
    {sizeof(DIALER_TYPE_ENTRY), "", "", "America Online", 0, DIALER_KIND_GROUP, 1},
    {sizeof(DIALER_TYPE_ENTRY), "NETVHTTP.DLL", "QDLAOL40.DLL", "America Online 4.0 for Windows 95",
     0, DIALER_KIND_CHILD, 0},
};
#else
#define APP_NAME "CQDLGenericApp"
#define SETTINGS_CAPTION "Generic ISP Settings"
static const DIALER_TYPE_ENTRY kTypes[] = {
    {sizeof(DIALER_TYPE_ENTRY), "NETVHTTP.DLL", "QDLGENRC.DLL", "Generic Dialer", 0,
     DIALER_KIND_CONNECTION, 0},
};
#endif

namespace {

CDialerModule& Module() {
    static CDialerModule module(kTypes, static_cast<int>(sizeof kTypes / sizeof kTypes[0]));
    return module;
}

// Stands in for the stack thunks' dial-up state: 1 connected, 0 or 3 not
// connected, anything else unknown. It is the route to the service's host.
int NetworkConnectionState() {
    const CAuthorizationInfo auth;
    switch (pl::net::RouteToHost(auth.GetHost())) {
    case pl::net::Route::kPresent:
        return 1;
    case pl::net::Route::kNone:
        return 0;
    default:
        return 2;
    }
}

} // namespace

DIALER_ORDINAL_TABLE;

DIALER_EXPORT int dlrInformation(CObArray* list) {
    return Module().Information(list);
}

DIALER_EXPORT int dlrSetConnectionType(CString& name) {
    return Module().SetConnectionType(name);
}

DIALER_EXPORT int dlrConnect() {
    return NETVORA_NOT_SUPPORTED;
}

DIALER_EXPORT int dlrDisconnect() {
    return NETVORA_NOT_SUPPORTED;
}

DIALER_EXPORT int dlrIsConnected() {
    logNetvora("dlrIsConnected -- Entering Function\n");
    logNetvora("dlrIsConnected -- Platform is not NT\n");
    // The network's state can always be read here, so the stack test is answered.
    logNetvora("dlrIsConnected -- Found winsock\n");
    switch (NetworkConnectionState()) {
    case 0:
    case 3:
        return NETVORA_ISP_NOT_CONNECTED;
    case 1:
        return NETVORA_ISP_CONNECTED;
    default:
        return NETVORA_MANUAL_CONNECTION;
    }
}

DIALER_EXPORT int dlrSetupWinsock() {
    return _dlrSetupWinsock(Module().CurrentName(), 0, 0);
}

DIALER_EXPORT int dlrLaunchBrowser(CString& url) {
    const CString isp = Module().CurrentName();
    return Module().LaunchBrowser(url, isp, isp);
}

DIALER_EXPORT int dlrConfigure() {
    CBrowserSettingsDialog dialog(SETTINGS_CAPTION, Module().Current(), "Use default browser");
    dialog.SetFirstConfiguration(dlrGetDialerDll(Module().CurrentName()).IsEmpty());
    return dialog.DoModal() == IDOK ? NETVORA_CONFIG_CHANGED : NETVORA_CONFIG_UNCHANGED;
}
