// A dialer plug-in that answers what the test's script says. Built once per
// left-out export (FAKE_OMIT_<name> leaves that one out).
#include "connection/dialers/DialerContract.h"
#include "connection/manager/tests/fake_plugins.h"

// C linkage keeps the plain name, by which a loaded library's function is looked up, and default
// visibility keeps it exported.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// The script lives in the test program, so a test can change answers and read calls while the
// library is loaded.
FakeDialerScript& Script() {
    return ov_fake_dialer_script;
}
int Call(const char* name, int answer) {
    Script().calls.push_back(name);
    return answer;
}
} // namespace

// The answer is an expression evaluated at each call, so a script changed between two calls takes
// effect at the second.
#define FAKE_FUNCTION(name, args, answer)                                                          \
    FAKE_EXPORT int name args {                                                                    \
        return Call(#name, answer);                                                                \
    }

#if !defined(FAKE_OMIT_dlrConnect)
FAKE_FUNCTION(dlrConnect, (), Script().connect)
#endif
#if !defined(FAKE_OMIT_dlrDisconnect)
FAKE_FUNCTION(dlrDisconnect, (), Script().disconnect)
#endif
#if !defined(FAKE_OMIT_dlrIsConnected)
FAKE_FUNCTION(dlrIsConnected, (), Script().isConnected)
#endif
#if !defined(FAKE_OMIT_dlrLaunchBrowser)
FAKE_EXPORT int dlrLaunchBrowser(CString& url) {
    // Recorded with its argument after a space, as in "dlrSetConnectionType Fake ISP" below, so a
    // test can check both in one string.
    Script().calls.push_back(std::string("dlrLaunchBrowser ") + static_cast<LPCSTR>(url));
    return Script().launchBrowser;
}
#endif
#if !defined(FAKE_OMIT_dlrSetupWinsock)
FAKE_FUNCTION(dlrSetupWinsock, (), Script().setupWinsock)
#endif
#if !defined(FAKE_OMIT_dlrSetConnectionType)
FAKE_EXPORT int dlrSetConnectionType(CString& name) {
    Script().calls.push_back(std::string("dlrSetConnectionType ") + static_cast<LPCSTR>(name));
    return Script().knownType == static_cast<LPCSTR>(name) ? 16401 : 16385;
}
#endif
