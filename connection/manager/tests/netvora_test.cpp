// The connection manager against a fake dialer and a fake support library
// that the test scripts, and against the real generic dialer and transfer
// library on loopback.
#include "connection/manager/UrlTransferProgressDlg.h"
#include "connection/manager/tests/netvora_fixture.h"
#include "platform/user/desktop.h"
#include "testing/loopback_server.h"

#include <algorithm>

// Both scripts live at global scope because they are shared state: a test sets a field here, and
// the next call into the fake sees it without a new bind.
FakeDialerScript ov_fake_dialer_script;
FakeSupportScript ov_fake_support_script;

namespace ov::testing {
namespace {

bool Called(const std::vector<std::string>& calls, const std::string& name) {
    return std::find(calls.begin(), calls.end(), name) != calls.end();
}

// Every row tries to bind on a manager that the loop itself does not replace, so the test also
// shows that one failed bind does not change the answer of the next.
TEST_F(NetvoraTest, BindingFailuresAreAnsweredByCode) {
    struct Case {
        const char* what;
        const char* dialer; // null: no provider configured
        int answer;
    };
    const Case cases[] = {
        {"no provider", nullptr, NETVORA_NOT_CONFIGURED},
        {"no dialer named", "", NETVORA_NOT_CONFIGURED},
        {"a name that is not a component", "QDLEVIL.DLL", NETVORA_DLL_NOT_LOADED},
        {"without dlrConnect", "fake_dialer_no_dlrConnect.dll", NETVORA_NO_DLRCONNECT},
        {"without dlrDisconnect", "fake_dialer_no_dlrDisconnect.dll", NETVORA_NO_DLRDISCONNECT},
        {"without dlrIsConnected", "fake_dialer_no_dlrIsConnected.dll", NETVORA_NO_DLRISCONNECTED},
        {"without dlrLaunchBrowser", "fake_dialer_no_dlrLaunchBrowser.dll",
         NETVORA_NO_DLRLAUNCHBROWSER},
        {"without dlrSetupWinsock", "fake_dialer_no_dlrSetupWinsock.dll",
         NETVORA_NO_DLRSETUPWINSOCK},
        {"without dlrSetConnectionType", "fake_dialer_no_dlrSetConnectionType.dll",
         NETVORA_NO_DLRSETCONNECTIONTYPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the null row skips Configure and clears the provider's name instead. The "no dialer
        // named" row still has a provider, yet both must give the same code.
        if (c.dialer)
            Configure(c.dialer);
        else
            dlrSetConfiguredIsp("");
        EXPECT_EQ(Manager().Initialize(), c.answer);
        EXPECT_FALSE(Manager().IsInitialized());
        // After a failed bind the calls must be refused by the manager itself, not passed on to a
        // partly bound dialer.
        if (c.dialer) {
            EXPECT_EQ(Manager().Connect(), NETVORA_NOT_INITIALIZED);
        }
    }
}

// Takes one manager through its whole life, and each step builds on the state the one before left:
// two refused binds, a good one, calls passed to the dialer, Disconnect, then Close.
TEST_F(NetvoraTest, BindsTheDialerForTheProviderAndPreparesSockets) {
    Configure("fake_dialer.dll");
    // The provider configured here is of type "Fake ISP", as the call list below shows, so the
    // dialer turns it down and Initialize stops before dlrSetupWinsock.
    ov_fake_dialer_script.knownType = "Another ISP";
    EXPECT_EQ(Manager().Initialize(), NETVORA_NOT_CONFIGURED); // the dialer does not know it
    EXPECT_FALSE(Called(DialerCalls(), "dlrSetupWinsock"));
    ov_fake_dialer_script.knownType = "Fake ISP";
    // Now the type is accepted but the socket setup fails. Its code comes back unchanged, and the
    // manager still does not count as initialized.
    ov_fake_dialer_script.setupWinsock = NETVORA_UNKNOWN_ERROR;
    EXPECT_EQ(Manager().Initialize(), NETVORA_UNKNOWN_ERROR);
    EXPECT_FALSE(Manager().IsInitialized());
    ov_fake_dialer_script.setupWinsock = NETVORA_SUCCESS;
    // The two refused attempts left their calls in the list. Without this the exact comparison
    // below, which also fixes the order of type before sockets, would fail.
    DialerCalls().clear();
    EXPECT_EQ(Manager().Initialize(), NETVORA_SUCCESS);
    EXPECT_TRUE(Manager().IsInitialized());
    EXPECT_EQ(DialerCalls(),
              (std::vector<std::string>{"dlrSetConnectionType Fake ISP", "dlrSetupWinsock"}));

    // Connect hands on the dialer's own answer, so a refusal to connect is not turned into a
    // general error.
    ov_fake_dialer_script.connect = NETVORA_NOT_CONNECTED;
    EXPECT_EQ(Manager().Connect(), NETVORA_NOT_CONNECTED);
    CString url = "http://example.org/";
    EXPECT_EQ(Manager().LaunchBrowser(url), NETVORA_SUCCESS);
    EXPECT_TRUE(Called(DialerCalls(), "dlrLaunchBrowser http://example.org/"));

    // Disconnect lets the support library go.
    EXPECT_EQ(Manager().RequestUrl(nullptr), 1);
    // Even a null request, answered with 1, leaves the support library loaded. That gives the
    // Disconnect below something to release.
    EXPECT_EQ(Support().loads, 1);
    // The dialer's failure must reach the caller and yet not stop the release of the support
    // library: the count of loads falls from 1 to 0.
    ov_fake_dialer_script.disconnect = NETVORA_UNKNOWN_ERROR;
    EXPECT_EQ(Manager().Disconnect(), NETVORA_UNKNOWN_ERROR);
    EXPECT_EQ(Support().loads, 0);

    // Close drops the binding, so a later Connect gets the same answer as on a manager that was
    // never initialized.
    EXPECT_EQ(Manager().Close(), NETVORA_SUCCESS);
    EXPECT_FALSE(Manager().IsInitialized());
    EXPECT_EQ(Manager().Connect(), NETVORA_NOT_INITIALIZED);
}

// A definite answer from the dialer is passed on as it is, without loading the support library.
// Only "manual" and "not supported" lead to the host test, and they translate its result
// differently: a host that answers gives NETVORA_ISP_CONNECTED for manual, but NETVORA_CONNECTED
// for not supported.
TEST_F(NetvoraTest, ConnectionStateFallsBackOnTheHostTest) {
    struct Case {
        const char* what;
        int dialer;
        int host; // 0: the host is not asked
        int answer;
        // The library is kept after a host test that succeeded and let go after one that failed.
        // Rows that never ask the host never load it.
        bool supportStays;
    };
    const Case cases[] = {
        {"always connected", NETVORA_ALWAYS_CONNECTED, 0, NETVORA_ALWAYS_CONNECTED, false},
        {"manual, host answers", NETVORA_MANUAL_CONNECTION, NETVORA_CONNECTED,
         NETVORA_ISP_CONNECTED, true},
        {"manual, host silent", NETVORA_MANUAL_CONNECTION, NETVORA_NOT_CONNECTED,
         NETVORA_ISP_NOT_CONNECTED, false},
        {"unsupported, host answers", NETVORA_NOT_SUPPORTED, NETVORA_CONNECTED, NETVORA_CONNECTED,
         true},
        {"unsupported, host silent", NETVORA_NOT_SUPPORTED, NETVORA_NOT_CONNECTED,
         NETVORA_NOT_CONNECTED, false},
        {"dialer connected", NETVORA_CONNECTED, 0, NETVORA_CONNECTED, false},
        {"dialer not connected", NETVORA_NOT_CONNECTED, 0, NETVORA_NOT_CONNECTED, false},
        {"provider software down", NETVORA_ISP_NOT_CONNECTED, 0, NETVORA_ISP_NOT_CONNECTED, false},
    };
    // The fourth argument is the host that the fallback asks for. The setter is static, so the
    // information is given without going through a particular manager.
    CAuthorizationInfo auth("reader", "secret", "realm", "service.example");
    CNetvora::SetAuthorizationInfo(auth);
    Configure("fake_dialer.dll");
    ASSERT_EQ(Manager().Initialize(), NETVORA_SUCCESS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ov_fake_dialer_script.isConnected = c.dialer;
        Support().hostAvailable = c.host;
        Support().calls.clear();
        EXPECT_EQ(Manager().IsConnected(), c.answer);
        // Checks both directions: rows with a host value must ask, and rows with 0 must not.
        EXPECT_EQ(Called(Support().calls, "ispIsHostAvailable"), c.host != 0);
        if (c.host) {
            EXPECT_EQ(Support().hostAsked, "service.example");
            EXPECT_EQ(Support().portAsked, 80);
        }
        EXPECT_EQ(Support().loads, c.supportStays ? 1 : 0);
        // Each row has to start with nothing loaded. Otherwise "manual, host silent" would begin
        // with the library that "manual, host answers" left behind.
        Manager().UnloadSupportDll();
    }
}

// Initialize succeeds in every row, whatever is wrong with the support library, because that
// library is loaded only when a request first needs it. The failure therefore shows up in
// RequestUrl.
TEST_F(NetvoraTest, SupportLibraryFailuresAreAnsweredByCode) {
    struct Case {
        const char* what;
        const char* support;
        // What ispInitialize answers. The manager does not pass this code on:
        // NETVORA_WINSOCK_FAILED from the library becomes NETVORA_SUPPORT_INIT_FAILED for the
        // caller.
        int initialize;
        int answer;
    };
    const Case cases[] = {
        {"none named", "", NETVORA_SUCCESS, NETVORA_DLL_NOT_DEFINED},
        {"not a component", "ISPNONE.DLL", NETVORA_SUCCESS, NETVORA_DLL_NOT_LOADED},
        {"without ispInitialize", "fake_support_no_ispInitialize.dll", NETVORA_SUCCESS,
         NETVORA_NO_ISPINITIALIZE},
        {"initialisation fails", "fake_support.dll", NETVORA_WINSOCK_FAILED,
         NETVORA_SUPPORT_INIT_FAILED},
        {"without ispRequestUrl", "fake_support_no_ispRequestUrl.dll", NETVORA_SUCCESS,
         NETVORA_NO_REQUESTURL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager for each row, since a library loaded in one row could stay loaded and hide
        // the failure that the next row expects.
        manager.reset();
        Configure("fake_dialer.dll", c.support);
        Support().initialize = c.initialize;
        ASSERT_EQ(Manager().Initialize(), NETVORA_SUCCESS);
        CRequestUrl request{};
        EXPECT_EQ(Manager().RequestUrl(&request), c.answer);
    }
    // The library stays loaded without its entry point: the next request is refused.
    CRequestUrl request{};
    EXPECT_EQ(Manager().RequestUrl(&request), NETVORA_NOT_INITIALIZED);
    // None of the refused requests may leave an entry in the queue.
    EXPECT_EQ(Manager().QueuedEntryCount(), 0u);

    // Each entry point is looked up for the call that needs it, so a library without ispCancel or
    // ispIsHostAvailable still lets Initialize succeed and fails only in Cancel or IsConnected.
    manager.reset();
    Configure("fake_dialer.dll", "fake_support_no_ispCancel.dll");
    Support().initialize = NETVORA_SUCCESS;
    ASSERT_EQ(Manager().Initialize(), NETVORA_SUCCESS);
    EXPECT_EQ(Manager().Cancel(&request), NETVORA_NO_ISPCANCEL);
    manager.reset();
    Configure("fake_dialer.dll", "fake_support_no_ispIsHostAvailable.dll");
    ASSERT_EQ(Manager().Initialize(), NETVORA_SUCCESS);
    // A manual connection forces the host test. With a definite answer from the dialer the missing
    // entry point would not be noticed.
    ov_fake_dialer_script.isConnected = NETVORA_MANUAL_CONNECTION;
    EXPECT_EQ(Manager().IsConnected(), NETVORA_NO_ISPISHOSTAVAILABLE);
}

// A request that the library refuses is told twice over, by the return value and by a single
// callback carrying the same code, and its entry leaves the queue at once.
TEST_F(NetvoraTest, RefusedRequestIsReportedOnceAndLetGo) {
    Configure("fake_dialer.dll");
    ASSERT_EQ(Manager().Initialize(), NETVORA_SUCCESS);
    Support().requestUrl = NETVORA_DESTINATION_ERROR;
    auto t = Request("http://127.0.0.1:9/x", Dest("x.bin"));
    EXPECT_EQ(Manager().RequestUrl(&t->request), NETVORA_DESTINATION_ERROR);
    EXPECT_EQ(t->reports,
              (std::vector<Report>{{NETVORA_DESTINATION_ERROR, NETVORA_DESTINATION_ERROR}}));
    EXPECT_EQ(Manager().QueuedEntryCount(), 0u);

    // Accepted: the entry is queued and waits for the transfer library.
    Support().requestUrl = NETVORA_SUCCESS;
    CString url = "http://127.0.0.1:9/y";
    CString destination = Dest("y.bin").c_str();
    // The request holds pointers to the two strings, so they are locals that live as long as it
    // does. It names no callback.
    CRequestUrl bare{&url, &destination, nullptr, 0, nullptr};
    EXPECT_EQ(Manager().RequestUrl(&bare), NETVORA_SUCCESS);
    // The manager writes its default callback into the caller's own structure, so the request is
    // changed by the call.
    EXPECT_EQ(bare.m_pCallback,
              reinterpret_cast<NETVORA_REQUEST_CALLBACK>(&CNetvora::DefaultCallbackFunction));
    EXPECT_EQ(Manager().QueuedEntryCount(), 1u);
}

// The version is a number of major times 100 plus minor, taken from the last argument of Add:
// "3.0.1" gives 300, its third part dropped, and "3.01" gives 301. With no components the answer
// is 0.
TEST_F(NetvoraTest, VersionIsTheHighestProductVersionOfTheFamily) {
    components.Clear();
    EXPECT_EQ(Manager().GetNetvoraVersion(), 0);
    components.Add("QDLW95.DLL", "/nowhere", "32", "2.12", "3.0.1");
    EXPECT_EQ(Manager().GetNetvoraVersion(), 300);
    components.Add("NETVHTTP.DLL", "/nowhere", "", "2.15", "3.01");
    components.Add("OTHER.DLL", "/nowhere", "", "9.0", "9.0"); // not of the family's patterns
    EXPECT_EQ(Manager().GetNetvoraVersion(), 301);
    // A product version without a number must not disturb the maximum found so far.
    components.Add("ISPX.DLL", "/nowhere", "", "1", "beta");
    EXPECT_EQ(Manager().GetNetvoraVersion(), 301);
    // This manager reads the real component list instead of the test's table. The expected 301 is
    // thus tied to the versions of the program's own components and has to move with them.
    CInstalledComponents installed;
    CNetvora real(&installed);
    const int v = real.GetNetvoraVersion();
    EXPECT_EQ(v, 301) << "the manager and the settings library are always there";
}

// The real generic dialer and the transfer library, fetching from loopback.
TEST_F(NetvoraTest, FetchesThroughTheConfiguredProviderAndLetsEntriesGo) {
    Configure("QDLGENRC.DLL", "NETVHTTP.DLL", "Generic Dialer");
    ASSERT_EQ(Manager().Initialize(), NETVORA_SUCCESS);
    // The generic dialer does not connect by itself, and the test goes on regardless: a fetch
    // needs Initialize, not a successful Connect.
    EXPECT_EQ(Manager().Connect(), NETVORA_NOT_SUPPORTED);
    LoopbackServer server([](LoopbackConnection& c) {
        c.ReadRequest();
        c.Write("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello");
    });
    // Must come before IsConnected, which asks the host named here. The answer expected is the one
    // the fallback gives for a manual connection whose host responds.
    CAuthorizationInfo auth("reader", "pw", "realm", "127.0.0.1");
    CNetvora::SetAuthorizationInfo(auth);
    EXPECT_EQ(Manager().IsConnected(), NETVORA_ISP_CONNECTED);

    auto t = Request("http://127.0.0.1:" + std::to_string(server.port()) + "/f", Dest("f.bin"));
    ASSERT_EQ(Manager().RequestUrl(&t->request), NETVORA_SUCCESS);
    EXPECT_EQ(Manager().QueuedEntryCount(), 1u);
    // Fatal on a timeout, because the final report and the file mean nothing until the transfer
    // has ended.
    ASSERT_TRUE(RunUntil([&] { return t->Ended(); }));
    EXPECT_EQ(t->Final(), (Report{NETVORA_XFER_END, 0}));
    EXPECT_EQ(ReadFile(HostDest("f.bin")), "hello");
    // Once the transfer has had its last callback its entry is let go.
    EXPECT_TRUE(RunUntil([&] { return Manager().QueuedEntryCount() == 0; }, 3000));
}

} // namespace
} // namespace ov::testing

namespace ov::testing {
namespace {

// Requests without a callback of their own: the progress window.
class ProgressTest : public NetvoraTest {
protected:
    // The base fixture has to be set up before Configure is used. A failed ASSERT here keeps the
    // test body from running with an unbound manager.
    void SetUp() override {
        NetvoraTest::SetUp();
        Configure("QDLGENRC.DLL", "NETVHTTP.DLL", "Generic Dialer");
        ASSERT_EQ(Manager().Initialize(), NETVORA_SUCCESS);
    }
    // The log of message boxes outlives a single test. One test below expects it empty and the
    // other waits for its first entry, so leftovers would mislead both.
    void TearDown() override {
        pl::user::ClearMessageBoxLog();
        NetvoraTest::TearDown();
    }
    // Keeps the strings together with the request that points at them. It is held through a
    // unique_ptr so that these addresses stay the same when Start returns; the caller must keep it
    // until the transfer is over.
    struct Bare {
        CString url;
        CString destination;
        CRequestUrl request{};
    };
    // Leaves the callback null, so RequestUrl puts in the default one, and that is what brings up
    // the progress window.
    std::unique_ptr<Bare> Start(int port, const char* name) {
        auto b = std::make_unique<Bare>();
        b->url = ("http://127.0.0.1:" + std::to_string(port) + "/" + name).c_str();
        b->destination = Dest(name).c_str();
        b->request.m_pURL = &b->url;
        b->request.m_pDestination = &b->destination;
        EXPECT_EQ(Manager().RequestUrl(&b->request), NETVORA_SUCCESS);
        return b;
    }
    // Null while no window is up, that is before the first row and after the last. Cell
    // dereferences it, so callers check first.
    static CUrlTransferProgressDlg* Window() { return CUrlTransferProgressDlg::s_pWindow; }
    static std::string Cell(int row, int column) {
        return static_cast<LPCSTR>(Window()->List().GetItemText(row, column));
    }
    // Does nothing unless OV_SCREENSHOT names a folder. The cast to a reference throws if the
    // screen is not the headless one.
    static void Screenshot(const char* name) {
        if (const char* dir = getenv("OV_SCREENSHOT"))
            dynamic_cast<pl::HeadlessScreen&>(pl::GetScreen())
                .SavePng(std::string(dir) + "/" + name + ".png");
    }
};

// Sends a head and part of the body, then holds the connection.
LoopbackServer::Script Stalling(const char* head) {
    // Only the pointer is captured, so head must outlive the script, as a literal does. It brings
    // its own line end; the "\r\n" added after it closes the header block.
    return [head](LoopbackConnection& c) {
        c.ReadRequest();
        c.Write(std::string("HTTP/1.0 200 OK\r\n") + head + "\r\n" + std::string(1234, 'x'));
        c.WaitForClose(8000);
    };
}

TEST_F(ProgressTest, ShowsEveryRunningTransferAndCancelsTheSelected) {
    LoopbackServer sized(Stalling("Content-Length: 1234567\r\n"));
    LoopbackServer unsized(Stalling(""));
    auto a = Start(sized.port(), "a.bin");
    auto b = Start(unsized.port(), "b.bin");
    ASSERT_TRUE(RunUntil([&] {
        // The order matters: the window and both rows must exist before Cell may read them. Each
        // server sent 1234 bytes, shown as "1,234".
        return Window() && Window()->Count() == 2 && Cell(0, 1) == "1,234" && Cell(1, 1) == "1,234";
    })) << "two rows with their bytes";
    // The rows come in the order the transfers began.
    const int rowA = Cell(0, 0) == static_cast<LPCSTR>(a->url) ? 0 : 1;
    // Either transfer may have begun first. If row 0 is not a's, row 1 is assumed, and this line
    // proves it; 1 - rowA is then b's row.
    EXPECT_EQ(Cell(rowA, 0), static_cast<LPCSTR>(a->url));
    EXPECT_EQ(Cell(1 - rowA, 0), static_cast<LPCSTR>(b->url));
    EXPECT_EQ(Cell(rowA, 2), "1,234,567");
    // The second server sent no Content-Length, so there is no total to show.
    EXPECT_EQ(Cell(1 - rowA, 2), "Unknown size");
    char caption[128] = {};
    GetWindowText(Window()->m_hWnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "URL Transfer Progress - Default Callback Function");
    char count[16] = {};
    GetDlgItemText(Window()->m_hWnd, IDC_TRANSFER_COUNT, count, sizeof count);
    EXPECT_STREQ(count, "2");
    pl::user::RunUntilIdle();
    Screenshot("transfer_progress");

    // Both rows selected and the dialog's cancel (Escape): both transfers end
    // and the window goes with its last row.
    Window()->List().SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    // Posted rather than sent, so the dialog handles it from the message loop while RunUntil
    // waits.
    PostMessage(Window()->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(RunUntil([&] { return Window() == nullptr; }));
    // Part of each body had already arrived, yet a cancelled transfer must leave no file behind.
    EXPECT_FALSE(std::filesystem::exists(HostDest("a.bin")));
    EXPECT_FALSE(std::filesystem::exists(HostDest("b.bin")));
    EXPECT_TRUE(RunUntil([&] { return Manager().QueuedEntryCount() == 0; }, 3000));
    // Cancelling is the user's own choice and not a failure, so no box may appear.
    EXPECT_TRUE(pl::user::MessageBoxLog().empty());
}

TEST_F(ProgressTest, FailuresAreToldInABoxWithoutARow) {
    LoopbackServer missing([](LoopbackConnection& c) {
        c.ReadRequest();
        c.Write("HTTP/1.0 404 Not Found\r\n\r\n");
    });
    // The answer is lined up before the transfer starts, because the box opens while RunUntil is
    // waiting and the test cannot press a button then.
    pl::user::AnswerNextMessageBox(IDOK);
    auto a = Start(missing.port(), "gone.bin");
    ASSERT_TRUE(RunUntil([&] { return !pl::user::MessageBoxLog().empty(); }));
    // The same text that CStatus builds for a server error, line end included.
    EXPECT_EQ(pl::user::MessageBoxLog()[0].text, "Server Error: (404) Not Found\n");
    EXPECT_EQ(Window(), nullptr);
}

} // namespace
} // namespace ov::testing
