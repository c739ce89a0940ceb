// The server program of the automation tests: registers a CTestAutomation as
// the running object of its class and answers calls from its message loop.
#include "platform/ole/tests/automation_object.h"
#include "platform/screen/headless_screen.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    pl::SetScreen(std::make_unique<pl::HeadlessScreen>(640, 480));
    if (!AfxOleInit())
        return 1;
    auto* object = new CTestAutomation;
    DWORD cookie = 0;
    if (FAILED(RegisterActiveObject(object->GetIDispatch(FALSE), CLSID_TestAutomation,
                                    ACTIVEOBJECT_STRONG, &cookie)))
        return 1;
    // "stall": takes no messages after saying it is ready.
    bool stall = argc > 1 && std::strcmp(argv[1], "stall") == 0;
    std::printf("ready\n");
    std::fflush(stdout);
    if (stall)
        for (;;)
            ::pause();
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) > 0)
        DispatchMessage(&m);
    RevokeActiveObject(cookie, nullptr);
    object->GetIDispatch(FALSE)->Release(); // the last reference
    std::printf("quit %s\n", CTestAutomation::s_alive == 0 ? "deleted" : "alive");
    std::fflush(stdout);
    return 0;
}
