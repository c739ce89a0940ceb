// The existing-connection dialer: its connection types, the connection
// state from the machine's network, the browser start and its settings.
#include "connection/dialers/common/SettingsDialog.h"
#include "connection/dialers/tests/dialer_fixture.h"
#include "connection/manager/AuthorizationInfo.h"
#include "testing/input_script.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace ov::testing {
namespace {

// The plug-in builds its authorization info afresh for every state query, so a host saved here
// counts from the next isConnected() on, without loading the library again.
void ServiceHost(const char* host) {
    CAuthorizationInfo auth("reader", "pw", "realm", host);
    auth.Save();
}

TEST_F(DialerTest, GenericAndProviderBuildsOfferTheirTypes) {
    struct Build {
        const char* path;
        std::vector<Listed> types;
        const char* other; // a name of the other build
    };
    const Build builds[] = {
        {QDLGENRC_LIBRARY,
         {{"Generic Dialer", "NETVHTTP.DLL", "QDLGENRC.DLL", DIALER_KIND_CONNECTION}},
         "America Online 4.0 for Windows 95"},
        {QDLAOL40_LIBRARY,
         {{"America Online", "", "", DIALER_KIND_GROUP},
          {"America Online 4.0 for Windows 95", "NETVHTTP.DLL", "QDLAOL40.DLL", DIALER_KIND_CHILD}},
         "Generic Dialer"},
    };
    for (const Build& b : builds) {
        SCOPED_TRACE(b.path);
        Load(b.path);
        EXPECT_EQ(information(nullptr), NETVORA_SUCCESS);
        // Far more slots than types: ListTypes skips the empty ones, so only the filled slots are
        // compared.
        EXPECT_EQ(ListTypes(information, 100), b.types);
        // The slots given are filled; the list is not grown.
        EXPECT_EQ(ListTypes(information, 1).size(), 1u);
        // The last row is taken because the provider build's first row is a group heading without
        // libraries.
        EXPECT_EQ(SetType(b.types.back().name.c_str()), NETVORA_SUCCESS);
        // Each build accepts only names from its own table, so the other build's type is refused.
        EXPECT_EQ(SetType(b.other), NETVORA_NOT_CONFIGURED);
        EXPECT_EQ(connect(), NETVORA_NOT_SUPPORTED);
        EXPECT_EQ(disconnect(), NETVORA_NOT_SUPPORTED);
        EXPECT_EQ(setupWinsock(), NETVORA_SUCCESS);
        FreeLibrary(module);
        // Cleared so that TearDown does not free the library a second time if the loop ends here.
        module = nullptr;
    }
}

TEST_F(DialerTest, ConnectionStateComesFromTheRouteToTheServiceHost) {
    Load(QDLGENRC_LIBRARY);
    // The loopback address has a route on a normal machine, so the state is 1, reported as
    // connected.
    ServiceHost("127.0.0.1");
    EXPECT_EQ(isConnected(), NETVORA_ISP_CONNECTED);
    // The .invalid domain is reserved and never resolves. The route is then neither present nor
    // absent, which gives state 2 and the manual answer.
    ServiceHost("host.invalid");
    EXPECT_EQ(isConnected(), NETVORA_MANUAL_CONNECTION) << "a name that does not resolve";
    ServiceHost("");
    EXPECT_EQ(isConnected(), NETVORA_MANUAL_CONNECTION);

    // A network of the test's own, without any route: the connection is down.
    ServiceHost("127.0.0.1");
    // Carries the child's whole int back, since an exit status keeps only eight bits.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The namespace is changed in a child, because unshare would otherwise cut this process off
    // from the network for the tests that follow. The child inherits the loaded library and its
    // bound functions.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        int answer = -1;
        if (unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0)
            answer = isConnected();
        (void)!write(pipeFds[1], &answer, sizeof answer);
        // Leaves at once, without the exit handlers and buffered output copied from the parent,
        // which would otherwise run and appear twice.
        _exit(0);
    }
    // With its own write end closed, the parent's read ends instead of waiting forever if the
    // child dies before it writes.
    close(pipeFds[1]);
    int answer = 0;
    ASSERT_EQ(read(pipeFds[0], &answer, sizeof answer), static_cast<ssize_t>(sizeof answer));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (answer == -1)
        GTEST_SKIP() << "this machine does not let a test make a network namespace";
    EXPECT_EQ(answer, NETVORA_ISP_NOT_CONNECTED);
}

TEST_F(DialerTest, BrowserStartsOnlyOnWebAddressesWithItsArgumentsApart) {
    Load(QDLGENRC_LIBRARY);
    const char* isp = "Generic Dialer";
    // The desktop's own browser.
    dlrSetUseDefaultBrowser(isp, TRUE);
    // Three refusals: a space inside the address, a scheme other than the web's, and a local path.
    // Spaces around an address are trimmed instead, as the fourth call shows.
    EXPECT_EQ(Launch("http://example.org/a b"), NETVORA_UNKNOWN_ERROR);
    EXPECT_EQ(Launch("file:///etc/passwd"), NETVORA_UNKNOWN_ERROR);
    EXPECT_EQ(Launch("C:\\OV01K7MS\\tool.exe"), NETVORA_UNKNOWN_ERROR);
    EXPECT_EQ(Launch(" https://example.org/page?q=1 "), NETVORA_SUCCESS);
    // A single opened document proves that the refused addresses never reached the desktop.
    EXPECT_EQ(m_screen->OpenedDocuments(),
              std::vector<std::string>{"https://example.org/page?q=1"});

    // A browser program of the reader's choice.
    dlrSetUseDefaultBrowser(isp, FALSE);
    dlrSetBrowser(isp, "");
    EXPECT_EQ(Launch("http://example.org/"), NETVORA_NOT_CONFIGURED);
    // Written to the host folder that the dialer sees as C:\OV01K7MS, hence the two spellings of
    // one program.
    const std::string args = WriteArgsProgram(fx.programFolder() + "/browser");
    dlrSetBrowser(isp, "C:\\OV01K7MS\\browser");
    dlrSetBrowserParams(isp, "-new-window");
    const auto readArgs = [&] { return ReadArgs(args); };
    // A shell would split this address at ; and &. It must arrive as one bracketed argument, ahead
    // of the configured parameters.
    EXPECT_EQ(Launch("http://example.org/x;y&z"), NETVORA_SUCCESS);
    EXPECT_EQ(readArgs(), "[http://example.org/x;y&z]\n[-new-window]\n");
    // Without an address the browser still starts, with its parameters alone and no empty
    // argument.
    EXPECT_EQ(Launch(""), NETVORA_SUCCESS);
    EXPECT_EQ(readArgs(), "[-new-window]\n");
    // A program that is set but absent gives a different error from no program at all.
    dlrSetBrowser(isp, "C:\\OV01K7MS\\missing");
    EXPECT_EQ(Launch("http://example.org/"), NETVORA_UNKNOWN_ERROR);
}

TEST_F(DialerTest, SettingsDialogSavesTheBrowserChoice) {
    Load(QDLGENRC_LIBRARY);
    const char* isp = "Generic Dialer";
    ASSERT_EQ(SetType(isp), NETVORA_SUCCESS);
    HWND dialog = nullptr;
    std::vector<BOOL> enabledAtStart;
    // Captures dialog by reference, so it may be made now and used once the first step has found
    // the window.
    auto item = [&](int id) { return GetDlgItem(dialog, id); };
    // Posted, as a click would come, so that a modal loop ended by one wakes up.
    auto click = [&](int id) { PostMessage(item(id), BM_CLICK, 0, 0); };
    // A refused OK leaves the dialog open, so the three steps work on the same window within one
    // configure() call.
    RunStepsWhileWaiting({
        [&] {
            dialog = GetForegroundWindow();
            // A first configuration: the desktop's browser, the program fields off.
            enabledAtStart = {IsDlgButtonChecked(dialog, 1010) == BST_CHECKED,
                              IsWindowEnabled(item(IDC_DLR_PROGRAM)), IsWindowEnabled(item(1004))};
            click(1010); // the reader's own program now
            // The answer is queued before the click, because the message box that click brings up
            // waits in a loop of its own.
            pl::user::AnswerNextMessageBox(IDOK);
            click(IDOK); // without a program: refused
        },
        [&] {
            SetWindowText(item(IDC_DLR_PROGRAM), "C:\\OV01K7MS\\nothing.exe");
            pl::user::AnswerNextMessageBox(IDOK);
            click(IDOK); // a program that is not there: refused
        },
        [&] {
            click(IDC_DLR_AUTOCONFIGURE); // back to the desktop's browser
            click(IDC_DLR_ONE_WINDOW);
            click(IDOK);
        },
    });
    EXPECT_EQ(configure(), NETVORA_CONFIG_CHANGED);
    EXPECT_EQ(enabledAtStart, (std::vector<BOOL>{TRUE, FALSE, FALSE}));
    const auto& boxes = pl::user::MessageBoxLog();
    // One box for each refused OK, in order. The third OK shows none.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, DLR_TEXT_NO_BROWSER);
    EXPECT_EQ(boxes[1].text, DLR_TEXT_BAD_BROWSER);
    EXPECT_EQ(dlrGetSupportDll(isp), "NETVHTTP.DLL");
    EXPECT_EQ(dlrGetDialerDll(isp), "QDLGENRC.DLL");
    EXPECT_TRUE(dlrGetUseDefaultBrowser(isp));
    // The program's text is saved even though the default browser is used, and with that box
    // checked its missing file no longer matters.
    EXPECT_EQ(dlrGetBrowser(isp), "C:\\OV01K7MS\\nothing.exe");

    // Cancel changes nothing.
    RunStepsWhileWaiting({[&] {
        dialog = GetForegroundWindow();
        click(IDCANCEL);
    }});
    EXPECT_EQ(configure(), NETVORA_CONFIG_UNCHANGED);
}

} // namespace
} // namespace ov::testing
