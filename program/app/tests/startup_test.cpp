// Start-up on the headless desktop: the steps in their order, what the reader
// is told when one fails, the refusal of a second copy, the frame, idle time,
// F1 and the shutdown's "NormalExit".
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "core/mainwin/Messages.h"
#include "platform/kernel/clock.h"
#include "platform/mm/wave_out.h"
#include "platform/profile/profile.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "program/app/OVApp.h"
#include "program/automation/OrvalenApplication.h"
#include "program/mainmenu/MainMenu.h"
#include "search/engine/SearchEngine.h"
#include "search/testing/SearchDisc.h"
#include "testing/drive_fixture.h"
#include "testing/ui_desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Whether the program's automation object is registered as running.
bool RunningObject() {
    IUnknown* unknown = nullptr;
    // A failed call and a success that yields no object both count as not running, so the pointer
    // is used only when it is set.
    if (FAILED(::GetActiveObject(CLSID_OrvalenApplication, nullptr, &unknown)) || !unknown)
        return false;
    // GetActiveObject hands back a counted reference. Without this release the check itself would
    // keep the object alive and spoil the later test that it is gone.
    unknown->Release();
    return true;
}

// A minimal feature window for the frame to open. It counts its idle calls and returns FALSE,
// which asks for no further idle time, so the idle test can read the rhythm from the count.
class AtlasWin : public COVMainWin {
public:
    void Print() override {}
    BOOL OnIdle(LONG) override {
        ++idles;
        return FALSE;
    }
    int idles = 0;
};

// The application with its points of contact with the reader and the machine overridden: message
// boxes, free space, the start screen and the Options dialog answer from the fields below. A test
// sets those fields before Start and reads the recorded ones afterwards.
class TestApp : public COVApp {
public:
    int DoMessageBox(LPCSTR prompt, UINT, UINT) override {
        messages.push_back(prompt ? prompt : "");
        // The text is stored before the answer runs, so a callback that changes the drives still
        // leaves its question on record. With no callback every box is answered OK.
        return answer ? answer(messages.back()) : IDOK;
    }
    std::vector<std::string> messages;
    std::function<int(const std::string&)> answer;
    // 4 GiB, far above the 8,000,000 bytes at which start-up still goes ahead, so tests that don't
    // touch it pass the space check.
    ULONGLONG freeBytes = 1ull << 32;
    bool freeFails = false;
    // With this default even a faultless start-up ends with InitInstance returning FALSE. A test
    // that needs the frame must choose a feature such as 8003.
    int choice = cmdExit;
    int choiceArgument = 0;
    bool waited = false;
    // Null until the frame calls the maker for 8003, so it also shows whether the feature window
    // was ever built.
    AtlasWin* atlas = nullptr;
    // What the reader does in the Options dialog: Cancel unless told.
    std::function<void(HWND)> inOptions;
    std::vector<std::string> optionsShown; // the caption each time it opened

protected:
    BOOL RunOptionsDialog() override {
        // The real dialog runs, and the step acts once it is up. Whatever the step does must end
        // in a command that closes the dialog, or the modal loop would go on waiting; hence the
        // posted Cancel when inOptions is empty.
        return ov::testing::RunModalSteps([this] { return COVApp::RunOptionsDialog(); }, {[this] {
                                              HWND dlg = ::GetActiveWindow();
                                              char caption[64] = {};
                                              ::GetWindowText(dlg, caption, sizeof caption);
                                              optionsShown.push_back(caption);
                                              if (inOptions)
                                                  inOptions(dlg);
                                              else
                                                  ::PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
                                          }});
    }
    // The drive asked about is ignored, so each query gets the same figure. The figure is filled
    // in even when the call reports failure, which means only the return value tells the two
    // apart.
    BOOL QueryFreeSpace(LPCTSTR, ULONGLONG* pFree) override {
        *pFree = freeBytes;
        return !freeFails;
    }
    // Called when the start screen is up and waiting. Setting the command here plays the part of
    // the reader's click, and the flag proves that start-up came this far.
    void OnStartScreenWaiting() override {
        waited = true;
        SetMainMenuCommand(choice);
        SetMainMenuArgument(choiceArgument);
    }
    CBaseWindow* MakeFrame() override {
        CBaseWindow* frame = COVApp::MakeFrame();
        CBaseWindow::FeatureMaker maker;
        // The maker keeps this pointer to the application, so it must not be called after the
        // application is destroyed. Construction and window creation are separate steps, and atlas
        // is already set before the window exists.
        maker.construct = [this] { return atlas = new AtlasWin; };
        maker.create = [](COVMainWin* w, const RECT& r, CWnd* parent) {
            return w->Create(nullptr, "atlas", r, parent, 8003);
        };
        // Registered on the finished frame before it is returned, so choosing 8003 opens AtlasWin.
        frame->SetFeatureMaker(8003, maker);
        return frame;
    }
};

// Binary mode keeps the bytes of the library and the bitmap unchanged on Windows, where text mode
// would translate line ends. A file that can't be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Builds a complete, working installation for each test: program folder, disc, database and search
// files. Each test then breaks or changes one thing, so its result can be put down to that change.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size matters to the results: the frame test expects size class 2 for 1024 by
        // 768.
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
        pl::user::Reset();
        // With virtual time, waits and timers in start-up don't depend on the speed of the
        // machine.
        pl::clock::UseVirtual(true);
        pl::mm::SetAudioSink(pl::mm::MakeRecordingSink());
        ResetMainMenuState();
        const std::string art = OV_RESOURCE_DIR;
        drives.File('C', "OV01K7MS/ov_res2.dll", ReadFile(art + "/ov_res2.dll"));
        drives.File('D', "INFO_DAT/SPLASH.BMP", ReadFile(art + "/splash.bmp"));
        ov::authoring::WriteMainDatabase(drives.programFolder() + "/ov01k7.mdb",
                                         ov::authoring::GenerateCorpus(20));
        std::string error;
        // A fatal failure here makes the test framework skip the test body but still run TearDown,
        // so the global settings made above are undone.
        ASSERT_TRUE(ov::testing::WriteSearchFiles(drives.discRoot(), drives.programFolder(),
                                                  ov::testing::SmallSearchContent(), &error))
            << error;
        iniPath = drives.programFolder() + "/ov01k7ms.ini";
    }
    void TearDown() override {
        ResetMainMenuState();
        // The application goes while the desktop, the audio sink and the virtual clock are still
        // in place, since its destructor may need them. They are reset only afterwards.
        app.reset();
        // Frees the temporary window wrappers that CWnd::FromHandle made, which a running message
        // loop would otherwise clear in its idle time.
        CWnd::DeleteTempMap();
        pl::user::Reset();
        pl::mm::SetAudioSink(nullptr);
        pl::clock::UseVirtual(false);
    }
    // Created on first use, after SetUp has prepared the surroundings, and then the same object
    // until TearDown. Tests can therefore set it up before Start and inspect it after the
    // shutdown.
    TestApp& App() {
        if (!app)
            app = std::make_unique<TestApp>();
        return *app;
    }
    // InitInstance, then (as the framework does) the shutdown when it fails.
    BOOL Start() {
        // The handles have to be set before InitInstance, because no framework start-up code does
        // it here.
        App().SetCurrentHandles();
        const BOOL ok = App().InitInstance();
        if (!ok) {
            // A failed start may or may not have made a main window. If it did, the window is
            // destroyed before ExitInstance. After a successful start none of this runs, and the
            // test must close the frame and call ExitInstance itself.
            if (App().m_pMainWnd)
                App().m_pMainWnd->DestroyWindow();
            App().ExitInstance();
        }
        return ok;
    }
    // Reads through the program's own C: path, so it sees what the program wrote. A missing file,
    // section or key gives an empty string, the same as an empty value.
    std::string Ini(const char* section, const char* key) {
        char buf[256] = {};
        ::GetPrivateProfileString(section, key, "", buf, sizeof buf, "C:\\OV01K7MS\\ov01k7ms.ini");
        return buf;
    }

    // Declared before app, so it is destroyed after it and the drives outlast the application.
    ov::testing::DriveFixture drives;
    std::unique_ptr<TestApp> app;
    std::string iniPath;
};

// One way for start-up to end early. The three flags place the stop among the steps: the profile
// is set first, then "Last Update" is written, then the start screen waits.
struct FailCase {
    const char* name;
    std::function<void(StartUp&, TestApp&, ov::testing::DriveFixture&)> arrange;
    // The full list in order. An extra, missing or reordered message fails the case.
    std::vector<std::string> messages;
    bool profileSet;    // the step that sets the profile was reached
    bool lastUpdateSet; // "Last Update" was written (step 12)
    bool reachedWait;
};

class Fails : public StartUp, public ::testing::WithParamInterface<FailCase> {};

TEST_P(Fails, StopsAtItsStepWithItsMessage) {
    const FailCase& c = GetParam();
    // App() creates the application before the case alters it or the drives, and start-up begins
    // only after that.
    c.arrange(*this, App(), drives);
    // Also holds for ExitAtTheStartScreen, which goes through all the steps: the choice to exit
    // makes InitInstance return FALSE too.
    EXPECT_FALSE(Start());
    EXPECT_EQ(App().messages, c.messages);
    EXPECT_EQ(App().waited, c.reachedWait);
    EXPECT_FALSE(IsMainMenuOpen()); // closed whatever happened
    EXPECT_EQ(App().m_pMainWnd, nullptr);
    EXPECT_EQ(!Ini("Orvalen 2001", "Last Update").empty(), c.lastUpdateSet);
    // The shutdown writes "NormalExit" into the program's profile only when
    // start-up got as far as setting it.
    EXPECT_EQ(Ini("CLEAN UP", "NormalExit"), c.profileSet ? "Y" : "");
}

const char kNoSpace[] = "Your system cannot run Orvalen. Please delete some \nfiles to free hard "
                        "disk space and re-start Orvalen.";
const char kNoLibrary[] = "Cannot find appropriate resource .dll for this screen resolution.";
const char kNoDisc[] = "The Orvalen CD #1 could not be located.";

// The flags in each row are profileSet, lastUpdateSet and reachedWait. A missing library, for
// example, gives true, false, false: the profile was set, but start-up stopped before "Last
// Update" was written.
INSTANTIATE_TEST_SUITE_P(
    StartUp, Fails,
    ::testing::Values(
        FailCase{"ExitAtTheStartScreen", [](auto&, auto&, auto&) {}, {}, true, true, true},
        FailCase{"DiskAccessFails",
                 [](auto&, TestApp& a, auto&) { a.freeFails = true; },
                 {"Disk access failure."},
                 false,
                 false,
                 false},
        FailCase{"TheDriveTableGivesNoProgramDrive",
                 [](auto&, TestApp& a, ov::testing::DriveFixture& d) {
                     // The space query fails here as in DiskAccessFails, yet the expected message
                     // names the drive table. The missing program drive is thus reported in place
                     // of the general disk failure.
                     a.freeFails = true;
                     auto& all = d.table().drives;
                     all.erase(std::remove_if(all.begin(), all.end(),
                                              [](const auto& e) { return e.letter == 'C'; }),
                               all.end());
                     d.Apply();
                 },
                 {"The drive table " + pl::DriveSettingsPath() +
                  " is damaged: it gives no drive C: for the program.\nRemove the file (the "
                  "default drives are then made again) or mend it, and start Orvalen again."},
                 false,
                 false,
                 false},
        FailCase{"TooLittleFreeSpace",
                 [](auto&, TestApp& a, auto&) { a.freeBytes = 7999999; },
                 {kNoSpace},
                 false,
                 false,
                 false},
        FailCase{"NoDisc",
                 [](auto&, TestApp& a, ov::testing::DriveFixture& d) {
                     d.AddDrive('D', pl::DriveKind::CdRom, "SOMEDISC");
                     d.Apply();
                     // Refuses the request for the disc. The Options dialog that follows is
                     // cancelled by default, so the search gives up and the second message
                     // appears.
                     a.answer = [](const std::string&) { return IDCANCEL; };
                 },
                 {"Please insert Disc 1.", kNoDisc},
                 true,
                 true,
                 false},
        FailCase{"MissingLibraryNotOnTheDiscEither",
                 [](auto&, auto&, ov::testing::DriveFixture& d) {
                     // SetUp puts the library in the program folder only, so the copy from the
                     // disc fails as well. That yields three messages: the failed copy, the failed
                     // library step and the final refusal.
                     fs::remove(d.programFolder() + "/ov_res2.dll");
                 },
                 {"Copy file failed:  D:\\info_dat\\Resource\\ov_res2.dll",
                  "Copying resource .DLL: D:\\info_dat\\Resource\\ov_res2.dll failed.\n",
                  kNoLibrary},
                 true,
                 false,
                 false},
        FailCase{"NoSubjectIndex",
                 [](auto&, auto&, ov::testing::DriveFixture& d) {
                     // Two messages result, the first about the index file itself and the second
                     // about the engine that could not start without it.
                     fs::remove(d.discRoot() + "/INFO_DAT/MASTER.NDX");
                 },
                 {">>> Error opening master index file", "Search Engine Initialization Failure."},
                 true,
                 true,
                 false},
        FailCase{"NoDatabase",
                 [](auto&, auto&, ov::testing::DriveFixture& d) {
                     fs::remove(d.programFolder() + "/ov01k7.mdb");
                 },
                 {"The Orvalen database file \"C:\\OV01K7MS\\ov01k7.mdb\" could not be found."},
                 true,
                 true,
                 false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(StartUp, ExactlyTheMinimumFreeSpaceStarts) {
    // The lowest accepted amount. One byte less, 7999999, is refused in the TooLittleFreeSpace
    // case, so the two tests together fix the limit.
    App().freeBytes = 8000000;
    EXPECT_FALSE(Start()); // the reader chose Exit
    EXPECT_TRUE(App().waited);
    EXPECT_TRUE(App().messages.empty());
}

TEST_F(StartUp, WrongDiscThenTheRightOne) {
    drives.AddDrive('D', pl::DriveKind::CdRom, "SOMEDISC");
    drives.Apply();
    App().answer = [this](const std::string& text) {
        // The disc is changed while the question is open, so OK makes the search look again and
        // find it. The question is therefore recorded only once.
        if (text == "Please insert Disc 1.") {
            drives.AddDrive('D', pl::DriveKind::CdRom, "OV01K7MS");
            drives.Apply();
        }
        return IDOK;
    };
    EXPECT_FALSE(Start());
    EXPECT_EQ(App().messages, std::vector<std::string>{"Please insert Disc 1."});
    EXPECT_TRUE(App().waited);
}

TEST_F(StartUp, WithoutTheDiscTheOptionsDialogOpensAndOkSearchesAgain) {
    drives.AddDrive('D', pl::DriveKind::CdRom, "SOMEDISC");
    drives.Apply();
    // Refusing the question is what leads to the Options dialog; OK would only repeat the search.
    App().answer = [](const std::string&) { return IDCANCEL; };
    App().inOptions = [this](HWND dlg) {
        // The reader puts the disc in while the dialog is open and presses OK.
        drives.AddDrive('D', pl::DriveKind::CdRom, "OV01K7MS");
        drives.Apply();
        ::PostMessage(dlg, WM_COMMAND, IDOK, 0);
    };
    EXPECT_FALSE(Start()); // the reader chose Exit at the start screen
    EXPECT_EQ(App().optionsShown, std::vector<std::string>{"Options"});
    // A single question shows that the search after OK found the new disc without asking again.
    EXPECT_EQ(App().messages, std::vector<std::string>{"Please insert Disc 1."});
    EXPECT_TRUE(App().waited);
    // The dialog wrote its settings.
    EXPECT_EQ(Ini("Orvalen 2001", "PAA"), "y");
    EXPECT_EQ(Ini("Orvalen 2001", "SNL"), "C:\\OV01K7MS\\");
}

TEST_F(StartUp, TheFramesOptionsCommandRunsTheDialogOverItAndUndoesADiscPlaceThatLeadsNowhere) {
    // Any run that needs the frame must get past the start screen with a feature choice, here the
    // one MakeFrame has a maker for.
    App().choice = 8003;
    ASSERT_TRUE(Start());
    CBaseWindow* frame = App().GetMainWindow();
    ASSERT_NE(frame, nullptr);
    App().answer = [](const std::string&) { return IDCANCEL; };
    HWND owner = nullptr;
    CString caption;
    ov::testing::RunModalSteps(
        [&] {
            // SendMessage returns only when the dialog has closed, so the step below runs inside
            // this call.
            frame->SendMessage(WM_COMMAND, 40038, 0);
            return 0;
        },
        {[&] {
            // The reader names a drive without the disc and presses OK.
            HWND dlg = ::GetActiveWindow();
            CWnd::FromHandle(dlg)->GetWindowText(caption);
            // The owner and the caption must be read while the dialog exists; the checks come
            // after it is gone.
            owner = ::GetWindow(dlg, GW_OWNER);
            ::SendDlgItemMessage(dlg, 1053, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>("F:"));
            ::PostMessage(dlg, WM_COMMAND, IDOK, 0);
        }});
    EXPECT_EQ(caption, "Options");
    EXPECT_EQ(owner, frame->m_hWnd);
    // The search for the data folder asked for the disc and offered the
    // dialog again; once refused, the place before the change came back.
    EXPECT_EQ(App().messages, std::vector<std::string>{"Please insert disc 1 into drive F:"});
    // This entry is the dialog offered again by the search. inOptions is not set in this test, so
    // it is cancelled at once, which is the refusal that restores the old place.
    EXPECT_EQ(App().optionsShown, std::vector<std::string>{"Options"});
    EXPECT_EQ(Ini("File Locations", "CD1"), "");
    EXPECT_EQ(Ini("Orvalen 2001", "PAA"), "y"); // the rest of what OK wrote stays
    EXPECT_EQ(frame->GetCurrentMainWin(), App().atlas);

    // Start succeeded, so it did no shutdown. The frame is closed and the application ended here,
    // before TearDown destroys it.
    frame->SendMessage(WM_CLOSE);
    App().ExitInstance();
}

TEST_F(StartUp, AMissingLibraryIsCopiedFromTheDisc) {
    fs::remove(drives.programFolder() + "/ov_res2.dll");
    // The same library now lies where the copy step looks on the disc. The start then goes through
    // without a message and leaves the file in the program folder.
    drives.File('D', "INFO_DAT/RESOURCE/ov_res2.dll",
                ReadFile(std::string(OV_RESOURCE_DIR) + "/ov_res2.dll"));
    EXPECT_FALSE(Start());
    EXPECT_TRUE(App().waited);
    EXPECT_TRUE(App().messages.empty());
    EXPECT_TRUE(fs::exists(drives.programFolder() + "/ov_res2.dll"));
}

TEST_F(StartUp, ASecondCopyBringsTheFirstToTheFrontAndEndsSilently) {
    // The first copy's frame, minimised, behind another window.
    HWND first = ::CreateWindowEx(0, "STATIC", "Orvalen 2001", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                  0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ::ShowWindow(first, SW_MINIMIZE);
    // Takes the foreground from the first window, so the later check can pass only if start-up
    // brings that window forward.
    HWND other = ::CreateWindowEx(0, "STATIC", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100,
                                  100, nullptr, nullptr, nullptr, nullptr);
    ::SetForegroundWindow(other);
    EXPECT_FALSE(Start());
    EXPECT_TRUE(App().messages.empty());
    EXPECT_FALSE(App().waited);
    EXPECT_FALSE(::IsIconic(first));
    EXPECT_EQ(::GetForegroundWindow(), first);
    // Nothing was written anywhere: not the program's profile (mended: not
    // the framework's default file either).
    EXPECT_EQ(Ini("CLEAN UP", "NormalExit"), "");
    ::DestroyWindow(other);
    ::DestroyWindow(first);
}

TEST_F(StartUp, AChoiceOpensTheFrameThenIdleF1AndShutdown) {
    App().choice = 8003; // Search Maps
    ASSERT_TRUE(Start());
    CBaseWindow* frame = App().GetMainWindow();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(IsMainMenuOpen());
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(frame->IsZoomed()); // "Screen"/"max" defaults to 1
    ASSERT_NE(App().atlas, nullptr);
    EXPECT_EQ(frame->GetCurrentMainWin(), App().atlas);
    EXPECT_TRUE(App().atlas->IsWindowVisible());
    // What exists of the services; the rest is not present.
    EXPECT_NE(App().GetReferenceFactory(), nullptr);
    EXPECT_NE(App().GetDatabase(), nullptr);
    EXPECT_NE(App().GetWavePlayer(), nullptr);
    EXPECT_NE(App().GetPalette(), nullptr);
    EXPECT_EQ(App().GetScreenSizeClass(), 2);
    ASSERT_NE(App().GetSearchEngine(), nullptr);
    EXPECT_TRUE(App().GetSearchEngine()->IsInitialized());
    RomLinkRecord rec;
    // An assertion that stops the test, because rec holds nothing useful to compare if the lookup
    // fails.
    ASSERT_TRUE(GetDataServices()->GetRomLinkRecord(100002, &rec));
    EXPECT_EQ(rec.nRin, 100002);
    EXPECT_EQ(GetDataServices()->GetDatabase(), App().GetDatabase());

    // Idle: a first call asks for more; then the feature windows are asked
    // in every second idle period.
    EXPECT_TRUE(App().OnIdle(0));
    // The count over four calls shows the rhythm: it is 1 after the second, still 1 after the
    // third and 2 after the fourth.
    EXPECT_FALSE(App().OnIdle(0));
    EXPECT_EQ(App().atlas->idles, 1);
    EXPECT_FALSE(App().OnIdle(0));
    EXPECT_EQ(App().atlas->idles, 1);
    EXPECT_FALSE(App().OnIdle(0));
    EXPECT_EQ(App().atlas->idles, 2);

    // F1: help posted to the frame; with help off only the key is swallowed.
    MSG f1{frame->m_hWnd, WM_KEYDOWN, VK_F1, 0, 0, {}};
    EXPECT_FALSE(App().PreTranslateMessage(&f1));
    MSG msg;
    // Taking the help message off the queue matters: left there, it would make the later check
    // that no help was posted fail.
    EXPECT_TRUE(::PeekMessage(&msg, frame->m_hWnd, WM_COMMANDHELP, WM_COMMANDHELP, PM_REMOVE));
    App().DisableHelp();
    // An unrelated message queued before F1. It must survive when the key is swallowed, which the
    // look without removal checks before the loop below delivers it to the status line.
    frame->PostMessage(WM_OV_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(new CString("kept")));
    EXPECT_TRUE(App().PreTranslateMessage(&f1));
    EXPECT_TRUE(
        ::PeekMessage(&msg, frame->m_hWnd, WM_OV_STATUS_TEXT, WM_OV_STATUS_TEXT, PM_NOREMOVE));
    EXPECT_FALSE(::PeekMessage(&msg, frame->m_hWnd, WM_COMMANDHELP, WM_COMMANDHELP, PM_NOREMOVE));
    App().EnableHelp();
    // A null window takes the messages of all windows of this thread, so nothing is left over to
    // disturb the shutdown checks.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessage(&msg);
    EXPECT_STREQ(frame->GetStatusWnd()->GetStatusText(), "kept");

    // Closing the frame ends the run; the shutdown writes "NormalExit". The
    // automation object is still there while the queue drains, and gone after.
    EXPECT_TRUE(RunningObject());
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(App().m_pMainWnd, nullptr);
    // The frame is already gone, so a window of its own is needed to watch the queue during the
    // shutdown.
    HWND probe =
        ::CreateWindowEx(0, "STATIC", "probe", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // Static because the window procedure below must convert to a plain function pointer and so
    // can't capture a local variable. The value would survive a repeated run in the same process,
    // hence the reset on the next line.
    static bool s_runningWhileDraining;
    s_runningWhileDraining = false;
    ::SetWindowLongPtr(probe, GWLP_WNDPROC,
                       reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) {
                           if (m == WM_APP)
                               s_runningWhileDraining = RunningObject();
                           return ::DefWindowProc(h, m, w, l);
                       }));
    ::PostMessage(probe, WM_APP, 0, 0);
    // Nothing has dispatched the posted message yet, so the flag can become true only if
    // ExitInstance empties the queue while the automation object is still registered.
    App().ExitInstance();
    EXPECT_TRUE(s_runningWhileDraining);
    EXPECT_FALSE(RunningObject());
    ::DestroyWindow(probe);
    EXPECT_EQ(Ini("CLEAN UP", "NormalExit"), "Y");
    EXPECT_EQ(Ini("Screen", "max"), "1");
    // The application object still exists here, so this shows that the shutdown itself let go of
    // the database, not the destructor.
    EXPECT_EQ(App().GetDatabase(), nullptr);
}

} // namespace
