#pragma once
// A transfer library on loopback for one test: a headless desktop on the
// real clock, a program folder with its own connection settings, and
// requests whose every callback is recorded.
#include "connection/http/IspWinsockApp.h"
#include "connection/http/netvhttp.h"
#include "connection/settings/netvcmn.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "platform/user/winuser.h"
#include "testing/drive_fixture.h"
#include "testing/message_pump.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ov::testing {

struct Report {
    long major;
    long minor;
    bool operator==(const Report& o) const { return major == o.major && minor == o.minor; }
};
inline std::ostream& operator<<(std::ostream& os, const Report& r) {
    return os << "{" << r.major << ", " << r.minor << "}";
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One request with its entry, and what its callback saw.
struct Transfer {
    CString url;
    CString destination;
    CMapStringToString fields;
    CRequestUrl request;
    std::unique_ptr<CRequestUrlEntry> entry;
    std::vector<Report> reports;
    std::vector<long> totals; // the entry's total bytes at each call
    // Runs inside the callback after it was recorded.
    std::function<void(Transfer&)> onCallback;

    bool Ended() const {
        if (reports.empty())
            return false;
        const long m = reports.back().major;
        return m != NETVORA_XFER_BEGIN && m != NETVORA_XFER_PROGRESS;
    }
    Report Final() const { return reports.empty() ? Report{0, 0} : reports.back(); }
    int FinalCount() const {
        int n = 0;
        for (const Report& r : reports)
            n += r.major != NETVORA_XFER_BEGIN && r.major != NETVORA_XFER_PROGRESS;
        return n;
    }
};

// The desktop, the settings and the requests, whichever library serves them.
class LoopbackDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(640, 480));
        pl::user::Reset();
        pl::clock::UseVirtual(false);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_STATE_HOME", m_state.path().c_str(), 1);
        dlrSetUseIniFileOnly(TRUE);
        dlrSetFirewallType(0);
    }
    void TearDown() override {
        dlrSetUseIniFileOnly(FALSE);
        pl::user::Reset();
    }

    static void Callback(intptr_t entry, intptr_t) {
        auto* e = reinterpret_cast<CRequestUrlEntry*>(entry);
        auto* t = Owner(e);
        ASSERT_NE(t, nullptr);
        t->reports.push_back({e->m_pStatus->GetMajorCode(), e->m_pStatus->GetMinorCode()});
        t->totals.push_back(e->m_lTotalBytes);
        if (t->onCallback)
            t->onCallback(*t);
    }
    static Transfer*& OwnerSlot(CRequestUrlEntry* e) {
        static std::map<CRequestUrlEntry*, Transfer*> owners;
        return owners[e];
    }
    static Transfer* Owner(CRequestUrlEntry* e) { return OwnerSlot(e); }

    // A destination under the program folder (a Windows path).
    std::string Dest(const std::string& name) const { return "C:\\OV01K7MS\\" + name; }
    std::string HostDest(const std::string& name) const { return fx.programFolder() + "/" + name; }

    std::unique_ptr<Transfer> Make(const std::string& url, const std::string& destination) {
        auto t = std::make_unique<Transfer>();
        t->url = url.c_str();
        t->destination = destination.c_str();
        t->request.m_pURL = &t->url;
        t->request.m_pDestination = &t->destination;
        t->request.m_pCallback = &LoopbackDesktopTest::Callback;
        t->entry = std::make_unique<CRequestUrlEntry>(&t->request, nullptr);
        OwnerSlot(t->entry.get()) = t.get();
        return t;
    }

    // Starts the transfer and runs the loop until its final report (at most limitMs).
    int Start(Transfer& t) { return requestUrl(t.entry.get(), 0); }
    static bool RunUntil(const std::function<bool()>& done, int limitMs = 10000) {
        return PumpMessagesUntil(done, limitMs);
    }
    // Lets what is posted run out (the release of ended jobs, late events).
    static void Settle(int ms = 100) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        RunUntil([&] { return std::chrono::steady_clock::now() > end; }, ms + 1000);
    }
    Report Fetch(Transfer& t, int limitMs = 10000) {
        EXPECT_EQ(Start(t), NETVORA_SUCCESS);
        EXPECT_TRUE(RunUntil([&] { return t.Ended(); }, limitMs)) << "no final report";
        Settle(50);
        return t.Final();
    }
    // Files of the program folder whose name begins as the temporary files' do.
    int TempFiles() const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(fx.programFolder()))
            n += e.path().filename().string().rfind("NET", 0) == 0;
        return n;
    }

    // Requests go through the HTTP proxy at the port from now on.
    static void UseProxy(int port) {
        dlrSetFirewallType(1);
        dlrSetHttpProxy("127.0.0.1");
        dlrSetHttpProxyPort(std::to_string(port).c_str());
    }
    std::string LogFile() const { return m_state / "ov01k7ms/netvora.log"; }

    DriveFixture fx;
    ISP_REQUEST_URL requestUrl = nullptr;

private:
    TempDir m_state;
};

// The library linked into the test.
class TransferTest : public LoopbackDesktopTest {
protected:
    void SetUp() override {
        LoopbackDesktopTest::SetUp();
        requestUrl = &ispRequestUrl;
        ASSERT_EQ(ispInitialize(), NETVORA_SUCCESS);
    }
    void TearDown() override {
        CIspWinsockApp::Destroy();
        LoopbackDesktopTest::TearDown();
    }
};

} // namespace ov::testing
