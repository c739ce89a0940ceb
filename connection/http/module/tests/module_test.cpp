// The support library as the connection manager meets it: a library file
// loaded through the layer, bound by its four names, sharing the loading
// program's message loop and settings.
#include "connection/http/tests/transfer_fixture.h"
#include "platform/dll/dll.h"
#include "testing/loopback_server.h"

#include <filesystem>

namespace ov::testing {
namespace {

// F cannot be deduced and must be named by the caller. A name the library does not export yields
// null, which SetUp checks for.
template <class F> F Bind(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

class ModuleTest : public LoopbackDesktopTest {
protected:
    void SetUp() override {
        LoopbackDesktopTest::SetUp();
        // The copy has to be in place before LoadLibrary, whose path is expected to lead to this
        // program folder.
        std::filesystem::copy_file(NETVHTTP_LIBRARY, fx.programFolder() + "/netvhttp.dll");
        module = LoadLibrary("C:\\OV01K7MS\\netvhttp.dll");
        ASSERT_NE(module, nullptr);
        initialize = Bind<ISP_INITIALIZE>(module, "ispInitialize");
        requestUrl = Bind<ISP_REQUEST_URL>(module, "ispRequestUrl");
        cancel = Bind<ISP_CANCEL>(module, "ispCancel");
        hostTest = Bind<ISP_IS_HOST_AVAILABLE>(module, "ispIsHostAvailable");
        ASSERT_TRUE(initialize && requestUrl && cancel && hostTest);
        ASSERT_EQ(initialize(), NETVORA_SUCCESS);
    }
    // A failed assertion in SetUp skips the test body but still runs TearDown, so module may be
    // null here.
    void TearDown() override {
        if (module)
            FreeLibrary(module);
        LoopbackDesktopTest::TearDown();
    }

    HMODULE module = nullptr;
    ISP_INITIALIZE initialize = nullptr;
    ISP_CANCEL cancel = nullptr;
    ISP_IS_HOST_AVAILABLE hostTest = nullptr;
};

TEST_F(ModuleTest, TransfersThroughTheLoadedLibrary) {
    LoopbackServer server([](LoopbackConnection& c) {
        c.ReadRequest();
        c.Write("HTTP/1.0 200 OK\r\nContent-Length: 7\r\n\r\nloaded!");
    });
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/m";
    auto t = Make(url, Dest("m.bin"));
    EXPECT_EQ(Fetch(*t), (Report{NETVORA_XFER_END, 0}));
    EXPECT_EQ(t->reports.front(), (Report{NETVORA_XFER_BEGIN, 200}));
    EXPECT_EQ(hostTest("127.0.0.1", server.port()), NETVORA_CONNECTED);
    EXPECT_EQ(hostTest("", 80), NETVORA_HOSTNAME_REQUIRED);
    // The transfer has already ended, so this pins that cancelling with nothing left to cancel is
    // a success too.
    EXPECT_EQ(cancel(&t->request), NETVORA_SUCCESS);
    // Unloading ends a transfer still running: its job and window go with it.
    LoopbackServer stalled([](LoopbackConnection& c) {
        // Reads the request but sends no reply, which keeps the transfer running when the library
        // goes.
        c.ReadRequest();
        c.WaitForClose(3000);
    });
    auto running = Make("http://127.0.0.1:" + std::to_string(stalled.port()) + "/s", Dest("s.bin"));
    EXPECT_EQ(Start(*running), NETVORA_SUCCESS);
    Settle(50);
    FreeLibrary(module);
    // Cleared so that TearDown does not free the library a second time.
    module = nullptr;
    Settle(50);
    // Neither the destination nor a temporary file may remain of the interrupted transfer.
    EXPECT_FALSE(std::filesystem::exists(HostDest("s.bin")));
    EXPECT_EQ(TempFiles(), 0);
}

} // namespace
} // namespace ov::testing
