// Automation requests from other programs are outside input: any bytes,
// answered or refused, never a crash.
#include "platform/kernel/src/session.h"
#include "platform/ole/tests/automation_object.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DWORD cookie = 0;
    if (!cookie) {
        auto* object = new CTestAutomation;
        RegisterActiveObject(object->GetIDispatch(FALSE), CLSID_TestAutomation, ACTIVEOBJECT_STRONG,
                             &cookie);
        object->GetIDispatch(FALSE)->Release();                   // the table keeps it
        std::atexit([] { RevokeActiveObject(cookie, nullptr); }); // and lets it go at the end
    }
    pl::session::Bytes reply;
    pl::session::AnswerPacket(data, size, reply);
    return 0;
}
