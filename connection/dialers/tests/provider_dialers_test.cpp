// The two providers' dialers: the one over dial-up networking with its
// browser launcher, and the one that drives the provider's software through
// the launcher library, against fakes of that library and the launcher.
#include "connection/dialers/common/SettingsDialog.h"
#include "connection/dialers/tests/dialer_fixture.h"
#include "platform/aol/launch32.h"
#include "platform/fs/path.h"
#include "platform/kernel/environment.h"
#include "platform/ras/ras.h"
#include "testing/input_script.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace ov::testing {
namespace {

// The scripted phone book holds two entries, so a test can tell the entry stored for the provider,
// "CS3 Connection", from one that merely exists, "Work". Tests that need another choice overwrite
// EntryName themselves.
class CompuServeTest : public DialerTest {
protected:
    void SetUp() override {
        DialerTest::SetUp();
        ras = UseScriptedRas({{"Work", "", "", ""}, {"CS3 Connection", "cs-user", "cs-pw", ""}});
        Load(QDLCIS_LIBRARY);
        ASSERT_EQ(SetType(kType), NETVORA_SUCCESS);
        dlrSaveISPStrData(kType, "EntryName", "CS3 Connection");
    }
    static constexpr const char* kType = "CompuServe 3.0.1";
    pl::ras::ScriptedBackend* ras = nullptr;
};

// The one misspelt-by-case name must fail although the same name with its capitals succeeds in
// SetUp. The array is given 100 slots before the call, and the two filled ones hold objects that
// the test has to delete.
TEST_F(CompuServeTest, TypesAndTheirNames) {
    EXPECT_EQ(SetType("CompuServe"), NETVORA_SUCCESS);
    EXPECT_EQ(SetType("compuserve 3.0.1"), NETVORA_NOT_CONFIGURED) << "names match exactly";
    CObArray list;
    list.SetSize(100);
    EXPECT_EQ(information(&list), NETVORA_SUCCESS);
    ASSERT_TRUE(list[0] && list[1]);
    EXPECT_EQ(list[2], nullptr) << "no phone-book listing";
    EXPECT_EQ(static_cast<CDialerInfo*>(list[1])->m_strDialerDll, "QDLCIS.DLL");
    delete list[0];
    delete list[1];
}

// A small program that writes down its arguments takes the launcher's place in the Windows
// directory, so the test sees the command line as a program receives it. A missing scheme is
// filled in, while one already there keeps its capitals.
TEST_F(CompuServeTest, TheLauncherGetsWholeAddresses) {
    char windows[MAX_PATH] = {};
    GetWindowsDirectory(windows, sizeof windows);
    // The library looks for a Windows path, but the test creates and removes the file through the
    // host's own file calls, so the path is translated once and used for both.
    const auto host = pl::ToHostPath(std::string(windows) + "\\gocserve.exe");
    ASSERT_TRUE(host);
    const std::string args = WriteArgsProgram(*host);
    dlrSetUseDefaultBrowser(kType, TRUE);
    EXPECT_EQ(Launch("www.example.org/page"), NETVORA_SUCCESS);
    EXPECT_EQ(ReadArgs(args), "[http://www.example.org/page]\n");
    EXPECT_EQ(Launch("HTTP://EXAMPLE.ORG/"), NETVORA_SUCCESS);
    EXPECT_EQ(ReadArgs(args), "[HTTP://EXAMPLE.ORG/]\n");
    EXPECT_EQ(Launch("www.example.org/a\"b"), NETVORA_UNKNOWN_ERROR) << "no quotes on a line";
    // Without the launcher the reader's own browser is needed.
    dlrSetUseDefaultBrowser(kType, FALSE);
    // With the stored browser emptied as well, there is nothing left to open the page with, which
    // counts as not configured rather than as a failed start.
    dlrSetBrowser(kType, "");
    EXPECT_EQ(Launch("http://example.org/"), NETVORA_NOT_CONFIGURED);
    // No launcher installed: the start fails.
    std::filesystem::remove(*host);
    dlrSetUseDefaultBrowser(kType, TRUE);
    EXPECT_EQ(Launch("http://example.org/"), NETVORA_UNKNOWN_ERROR);
}

TEST_F(CompuServeTest, DialsItsEntryAndHangsUp) {
    // Nothing stored: the prompt offers the phone book's saved credentials.
    std::string offered;
    // The steps are set up before connect() because that call stays inside the prompt until
    // somebody answers it.
    RunStepsWhileWaiting({[&] {
        HWND prompt = FindWindow(nullptr, "Dialup Connection");
        char user[64] = {};
        GetDlgItemText(prompt, 1002, user, sizeof user);
        offered = user;
        PostClick(prompt, IDOK);
    }});
    EXPECT_EQ(connect(), NETVORA_SUCCESS);
    EXPECT_EQ(offered, "cs-user");
    ASSERT_EQ(ras->dialled, std::vector<std::string>{"CS3 Connection"});
    EXPECT_STREQ(ras->dialParams[0].szPassword, "cs-pw");
    EXPECT_EQ(isConnected(), NETVORA_CONNECTED);
    // A refused hang-up must not make the dialer forget its connection: the second disconnect
    // still has to reach it and leave no line up.
    ras->hangUpAnswer = ERROR_INVALID_PORT_HANDLE;
    EXPECT_EQ(disconnect(), NETVORA_UNKNOWN_ERROR);
    ras->hangUpAnswer = 0;
    EXPECT_EQ(disconnect(), NETVORA_SUCCESS);
    EXPECT_EQ(ras->UpCount(), 0u);
}

TEST_F(CompuServeTest, SettingsNeedAProgramAndAutoConfigureFindsTheProvidersEntry) {
    // "Work" is stored first so that finding "CS3 Connection" in the dialog later proves that
    // auto-configure chose it, not that the old setting was shown again.
    dlrSaveISPStrData(kType, "EntryName", "Work");
    std::string session;
    HWND dialog = nullptr;
    // A box in front of the dialog is answered with its OK button.
    auto answerBox = [&] {
        // The first step sets the dialog handle that this compares with. If no box is open, the
        // dialog itself is in front and nothing is clicked, so the step can be listed where a box
        // is only possible.
        if (HWND box = GetForegroundWindow(); box && box != dialog)
            PostClick(box, IDOK);
    };
    RunStepsWhileWaiting({
        [&] {
            dialog = FindWindow(nullptr, "CompuServe Settings");
            CheckDlgButton(dialog, 1001, BST_CHECKED);
            SetDlgItemText(dialog, IDC_DLR_PROGRAM, "");
            PostClick(dialog, IDOK); // refused: no program, box or not
        },
        answerBox,
        [&] { PostClick(dialog, IDC_DLR_AUTOCONFIGURE); },
        answerBox, // when no browser is found
        [&] {
            char text[64] = {};
            GetDlgItemText(dialog, 1002, text, sizeof text);
            session = text;
            PostClick(dialog, IDCANCEL);
        },
    });
    EXPECT_EQ(configure(), NETVORA_CONFIG_UNCHANGED);
    // At least one box, not exactly one: auto-configure may add another when it finds no browser.
    // Only the first, from the refused OK, is checked for its text.
    ASSERT_GE(pl::user::MessageBoxLog().size(), 1u);
    EXPECT_EQ(pl::user::MessageBoxLog()[0].text, DLR_TEXT_NO_BROWSER);
    EXPECT_EQ(session, "CS3 Connection");
}

// The launcher library as a test scripts it.
class FakeLauncher : public pl::aol::Launcher {
public:
    bool online = false;
    bool running = false;
    bool signsOn = true; // a sign-on launch brings the software online
    // Any value but 0 is a failed start, which leaves the online and running flags as they were.
    int launchAnswer = 0;
    std::vector<std::string> names;
    int namesAnswer = 0;
    struct Call {
        int mode;
        std::string screen, password, first, second;
    };
    std::vector<Call> calls;

    bool Online() override { return online; }
    bool Running() override { return running; }
    int Launch(const std::string&, int mode, const std::string& screen, const std::string& password,
               const std::string& first, const std::string& second) override {
        // The call is noted before its outcome is decided, so failed starts are counted too: with
        // an answer of 5 the sign-on test still expects one launch.
        calls.push_back({mode, screen, password, first, second});
        if (launchAnswer == 0 && mode == 1) {
            running = true;
            online = signsOn;
        }
        return launchAnswer;
    }
    int ScreenNames(const std::string&, std::vector<std::string>* out) override {
        *out = names;
        return namesAnswer;
    }
};

// Installs the fake launcher around each test and stores a screen name with its password, so that
// connect() has something to sign on with.
class AolTest : public DialerTest {
protected:
    void SetUp() override {
        DialerTest::SetUp();
        auto fake = std::make_unique<FakeLauncher>();
        // Ownership passes to SetLauncher on the next line, so the plain pointer is taken first.
        // It is good only while the fake stays installed.
        launcher = fake.get();
        previous = pl::aol::SetLauncher(std::move(fake));
        Load(QDLAOL_LIBRARY);
        ASSERT_EQ(SetType(kType), NETVORA_SUCCESS);
        dlrSaveISPStrData(kType, "EntryName", "Reader");
        dlrSetPassword(kType, "pw", "Reader");
    }
    // The window goes first, while the fixture is still up, and the earlier launcher returns only
    // after the base class has finished its own teardown.
    void TearDown() override {
        if (main)
            DestroyWindow(main);
        DialerTest::TearDown();
        pl::aol::SetLauncher(std::move(previous));
    }
    // The software's main window, as the real one is found.
    void OpenMainWindow() {
        WNDCLASS wc{};
        wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            // The close is counted and swallowed. Passed on to DefWindowProc, it would destroy the
            // window and leave the main handle stale for TearDown.
            if (m == WM_CLOSE) {
                ++closes;
                return 0;
            }
            return DefWindowProc(h, m, w, l);
        };
        wc.lpszClassName = "AOL Frame25";
        RegisterClass(&wc);
        main = CreateWindow("AOL Frame25", "America Online", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                            200, 100, nullptr, nullptr, nullptr, nullptr);
    }
    static constexpr const char* kType = "America Online 3.0";
    FakeLauncher* launcher = nullptr;
    std::unique_ptr<pl::aol::Launcher> previous;
    HWND main = nullptr;
    // Static because a window procedure without captures cannot reach the fixture. The count
    // therefore outlives a test, and whoever reads it sets it to 0 first.
    static int closes;
};
int AolTest::closes = 0;

TEST_F(AolTest, SignOnWaitsItsPeriodsByTheClock) {
    struct Case {
        const char* what;
        bool online, signsOn, window;
        int launchAnswer;
        int answer;
        size_t launches;
        // Bounds on the tick count spent inside connect(). Where both are 0, the clock may not
        // move at all: those cases must answer without waiting.
        DWORD minMs, maxMs;
    };
    const Case cases[] = {
        {"already online", true, true, true, 0, NETVORA_SUCCESS, 0, 0, 0},
        {"signs on", false, true, true, 0, NETVORA_SUCCESS, 1, 15000, 16500},
        {"signs on without its window", false, true, false, 0, NETVORA_UNKNOWN_ERROR, 1, 15000,
         16500},
        {"never online, no message comes", false, false, true, 0, NETVORA_UNKNOWN_ERROR, 1, 67500,
         69000},
        {"the software cannot start", false, true, true, 5, NETVORA_UNKNOWN_ERROR, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fake keeps its state between cases: a successful sign-on leaves it online, which
        // would turn the next case into "already online".
        launcher->online = c.online;
        launcher->running = c.online;
        launcher->signsOn = c.signsOn;
        launcher->launchAnswer = c.launchAnswer;
        launcher->calls.clear();
        if (c.window && !main)
            OpenMainWindow();
        if (!c.window && main) {
            DestroyWindow(main);
            // Cleared so that a later case opens a new window and TearDown does not destroy this
            // one twice.
            main = nullptr;
        }
        const DWORD start = GetTickCount();
        EXPECT_EQ(connect(), c.answer);
        const DWORD spent = GetTickCount() - start;
        EXPECT_GE(spent, c.minMs);
        EXPECT_LE(spent, c.maxMs);
        // An assertion that stops the test, since the checks below read the first call and would
        // run past an empty list.
        ASSERT_EQ(launcher->calls.size(), c.launches);
        if (c.launches) {
            EXPECT_EQ(launcher->calls[0].mode, 1);
            EXPECT_EQ(launcher->calls[0].screen, "Reader");
            EXPECT_EQ(launcher->calls[0].password, "pw");
        }
    }
}

TEST_F(AolTest, StateDisconnectAndPagesInTheSoftwaresBrowser) {
    launcher->online = true;
    launcher->running = true;
    EXPECT_EQ(isConnected(), NETVORA_CONNECTED);
    EXPECT_EQ(disconnect(), NETVORA_UNKNOWN_ERROR) << "no window to close";
    OpenMainWindow();
    closes = 0;
    EXPECT_EQ(disconnect(), NETVORA_SUCCESS);
    EXPECT_EQ(closes, 1);
    // The window swallowed the close, so the fake did not go offline by itself and the test has to
    // say so.
    launcher->online = false;
    EXPECT_EQ(isConnected(), NETVORA_NOT_CONNECTED);

    launcher->online = true;
    dlrSetUseDefaultBrowser(kType, TRUE);
    launcher->calls.clear();
    EXPECT_EQ(Launch("www.example.org/x"), NETVORA_SUCCESS);
    EXPECT_EQ(Launch("http://shop.example.org/"), NETVORA_SUCCESS);
    EXPECT_EQ(Launch("file://etc/passwd"), NETVORA_UNKNOWN_ERROR);
    // Three launches but two calls: the file address is refused before it reaches the launcher. Of
    // the other two, the www address arrives completed in the second argument with the first left
    // empty, and the shop address arrives in the first.
    ASSERT_EQ(launcher->calls.size(), 2u);
    EXPECT_EQ(launcher->calls[0].second, "http://www.example.org/x");
    EXPECT_EQ(launcher->calls[0].first, "");
    EXPECT_EQ(launcher->calls[1].first, "http://shop.example.org/");
}

TEST_F(AolTest, WithoutTheSoftwareTheScreenNamesCannotBeRead) {
    pl::aol::SetLauncher(pl::aol::NoSoftware());
    // Replacing the launcher gives up the fake, so the pointer to it must not be used any more.
    launcher = nullptr;
    EXPECT_EQ(connect(), NETVORA_UNKNOWN_ERROR);
    std::string shown;
    RunStepsWhileWaiting({
        // The box about the screen names comes while the dialog opens.
        [&] { PostClick(GetForegroundWindow(), IDOK); },
        [&] {
            HWND dialog = GetForegroundWindow();
            char text[64] = {};
            GetDlgItemText(dialog, 1002, text, sizeof text);
            shown = text;
            PostClick(dialog, IDCANCEL);
        },
    });
    EXPECT_EQ(configure(), NETVORA_CONFIG_UNCHANGED);
    ASSERT_EQ(pl::user::MessageBoxLog().size(), 1u);
    // A search that may only match at position 0 is a test for the beginning of the text, so the
    // rest of the message is left open.
    EXPECT_EQ(pl::user::MessageBoxLog()[0].text.rfind("An error occured while attempting", 0), 0u);
    EXPECT_EQ(shown, "[ERROR: No Screen Names]");
}

} // namespace
} // namespace ov::testing
