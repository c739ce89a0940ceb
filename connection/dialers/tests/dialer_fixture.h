#pragma once
// A plug-in library loaded as the manager loads it, on a headless desktop
// with its own program folder and settings, on the virtual clock.
#include "connection/dialers/DialerContract.h"
#include "connection/settings/netvcmn.h"
#include "platform/dll/dll.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "testing/drive_fixture.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace ov::testing {

class DialerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto screen = std::make_unique<pl::HeadlessScreen>(640, 480);
        m_screen = screen.get();
        pl::SetScreen(std::move(screen));
        pl::user::Reset();
        pl::clock::UseVirtual(true);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_STATE_HOME", m_state.path().c_str(), 1);
        dlrSetUseIniFileOnly(TRUE);
    }
    void TearDown() override {
        if (module)
            FreeLibrary(module);
        dlrSetUseIniFileOnly(FALSE);
        pl::user::ClearMessageBoxLog();
        pl::user::SetBlockHandler(nullptr);
        pl::user::Reset();
        pl::clock::UseVirtual(false);
    }
    void Load(const char* path) {
        module = pl::dll::LoadLibraryFromHostPath(path);
        ASSERT_NE(module, nullptr);
        information = Bind<DLR_INFORMATION>("dlrInformation");
        connect = Bind<DLR_CONNECT>("dlrConnect");
        disconnect = Bind<DLR_DISCONNECT>("dlrDisconnect");
        isConnected = Bind<DLR_IS_CONNECTED>("dlrIsConnected");
        configure = Bind<DLR_CONFIGURE>("dlrConfigure");
        launchBrowser = Bind<DLR_LAUNCH_BROWSER>("dlrLaunchBrowser");
        setupWinsock = Bind<DLR_SETUP_WINSOCK>("dlrSetupWinsock");
        setConnectionType = Bind<DLR_SET_CONNECTION_TYPE>("dlrSetConnectionType");
        ASSERT_TRUE(information && connect && disconnect && isConnected && configure &&
                    launchBrowser && setupWinsock && setConnectionType);
    }
    template <class F> F Bind(const char* name) {
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
    int SetType(const char* name) {
        CString n = name;
        return setConnectionType(n);
    }
    int Launch(const char* url) {
        CString u = url;
        return launchBrowser(u);
    }

    DriveFixture fx;
    pl::HeadlessScreen* m_screen = nullptr;
    HMODULE module = nullptr;
    DLR_INFORMATION information = nullptr;
    DLR_CONNECT connect = nullptr;
    DLR_DISCONNECT disconnect = nullptr;
    DLR_IS_CONNECTED isConnected = nullptr;
    DLR_CONFIGURE configure = nullptr;
    DLR_LAUNCH_BROWSER launchBrowser = nullptr;
    DLR_SETUP_WINSOCK setupWinsock = nullptr;
    DLR_SET_CONNECTION_TYPE setConnectionType = nullptr;

private:
    TempDir m_state;
};

} // namespace ov::testing
