// A support library that answers what the test's script says, and finishes
// an accepted request at once when told to. FAKE_OMIT_<name> leaves one out.
#include "connection/http/netvhttp.h"
#include "connection/manager/tests/fake_plugins.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
FakeSupportScript& Script() {
    return ov_fake_support_script;
}
struct Loaded {
    Loaded() { ++Script().loads; }
    ~Loaded() { --Script().loads; }
} g_loaded;
} // namespace

#if !defined(FAKE_OMIT_ispInitialize)
FAKE_EXPORT int ispInitialize() {
    Script().calls.push_back("ispInitialize");
    return Script().initialize;
}
#endif
#if !defined(FAKE_OMIT_ispRequestUrl)
FAKE_EXPORT int ispRequestUrl(CRequestUrlEntry*, int) {
    Script().calls.push_back("ispRequestUrl");
    return Script().requestUrl;
}
#endif
#if !defined(FAKE_OMIT_ispCancel)
FAKE_EXPORT int ispCancel(CRequestUrl*) {
    Script().calls.push_back("ispCancel");
    return Script().cancel;
}
#endif
#if !defined(FAKE_OMIT_ispIsHostAvailable)
FAKE_EXPORT int ispIsHostAvailable(LPCSTR host, int port) {
    Script().calls.push_back("ispIsHostAvailable");
    Script().hostAsked = host ? host : "";
    Script().portAsked = port;
    return Script().hostAvailable;
}
#endif
