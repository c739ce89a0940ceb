#pragma once
// A plug-in library loaded as the manager loads it, on a headless desktop
// with its own program folder and settings, on the virtual clock.
#include "connection/dialers/DialerContract.h"
#include "connection/settings/netvcmn.h"
#include "platform/dll/dll.h"
#include "platform/kernel/clock.h"
#include "platform/ras/ras.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "testing/drive_fixture.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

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
        if (m_previousRas)
            pl::ras::SetBackend(std::move(m_previousRas));
    }
    // A scripted phone book and modem in place of the machine's, until the test ends.
    pl::ras::ScriptedBackend* UseScriptedRas(std::vector<pl::ras::Entry> entries) {
        auto scripted = std::make_unique<pl::ras::ScriptedBackend>();
        pl::ras::ScriptedBackend* ras = scripted.get();
        ras->entries = std::move(entries);
        std::unique_ptr<pl::ras::Backend> previous = pl::ras::SetBackend(std::move(scripted));
        if (!m_previousRas)
            m_previousRas = std::move(previous);
        return ras;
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
    std::unique_ptr<pl::ras::Backend> m_previousRas;
};

// Clicks are posted, so that a modal loop they end wakes up.
inline void PostClick(HWND dialog, int id) {
    PostMessage(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// One connection type as a dialer's information call lists it.
struct Listed {
    std::string name, support, dialer;
    int kind;
    bool operator==(const Listed& o) const {
        return name == o.name && support == o.support && dialer == o.dialer && kind == o.kind;
    }
};
inline std::ostream& operator<<(std::ostream& os, const Listed& l) {
    return os << l.name << "/" << l.support << "/" << l.dialer << "/" << l.kind;
}

// The types a dialer lists into a list of the given number of slots.
inline std::vector<Listed> ListTypes(DLR_INFORMATION information, int slots) {
    CObArray list;
    list.SetSize(slots);
    EXPECT_EQ(information(&list), NETVORA_SUCCESS);
    std::vector<Listed> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        auto* info = static_cast<CDialerInfo*>(list[i]);
        if (!info)
            continue;
        out.push_back({static_cast<LPCSTR>(info->m_strName),
                       static_cast<LPCSTR>(info->m_strSupportDll),
                       static_cast<LPCSTR>(info->m_strDialerDll), info->m_nKind});
        delete info;
    }
    return out;
}

// A program that writes its arguments, one per line in brackets, into
// args.txt beside itself; returns the path of that file.
inline std::string WriteArgsProgram(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        std::ofstream out(path);
        out << "#!/bin/sh\nd=$(dirname \"$0\")\nfor a in \"$@\"; do echo \"[$a]\"; done > "
               "\"$d/args.$$\"\nmv \"$d/args.$$\" \"$d/args.txt\"\n";
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return (std::filesystem::path(path).parent_path() / "args.txt").string();
}

// What the program last wrote, once it has (up to five seconds); the file is removed.
inline std::string ReadArgs(const std::string& file) {
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(file);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return all;
}

} // namespace ov::testing
