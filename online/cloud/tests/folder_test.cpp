// The download folder: deleting downloads, moving the folder, and the
// configuration dialog driven by input on the headless desktop.
#include "OnlineFixture.h"
#include "online/cloud/DeleteFilesDlg.h"
#include "online/cloud/OnlineConfigDlg.h"
#include "online/cloud/OnlineMessages.h"
#include "platform/fs/fileapi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace ov::testing {
namespace {

namespace fs = std::filesystem;

// Checks how deleting downloads, changing the download folder and the two dialogs act on files on
// disk and on the stored folder setting. SetUp makes the download directory before it makes the
// cloud object, so each test starts with a folder that exists. The tests write files through
// HostPath and name the same places to the program by their C:\OV01K7MS paths. ConfigDialog builds
// on this fixture and works the modal dialogs one step at a time, with clicks and characters, and
// message boxes are read back through Texts().
class DownloadFolder : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        fs::create_directories(HostPath("download"));
        MakeCloud();
    }
    CString Folder() { return desk.app->GetDownloadFolder(); }
};

TEST_F(DownloadFolder, DeletingAllKeepsReadOnlyFilesAndOtherKinds) {
    // ro.rcv has the same extension as up1.rcv, so only its read-only attribute can account for
    // its being kept. online.upd and mb1.gif are writable and stay because of their kind.
    for (const char* name : {"up1.rcv", "kx1.grf", "md1.dll", "ro.rcv", "online.upd", "mb1.gif"})
        Write(HostPath(std::string("download/") + name), "x");
    ASSERT_TRUE(::SetFileAttributes("C:\\OV01K7MS\\download\\ro.rcv", FILE_ATTRIBUTE_READONLY));
    cloud->deleteChoice = 2;
    cloud->DeleteDownloadedFiles();
    for (const char* gone : {"up1.rcv", "kx1.grf", "md1.dll"})
        EXPECT_FALSE(Exists(HostPath(std::string("download/") + gone))) << gone;
    for (const char* kept : {"ro.rcv", "online.upd", "mb1.gif"})
        EXPECT_TRUE(Exists(HostPath(std::string("download/") + kept))) << kept;
    ::SetFileAttributes("C:\\OV01K7MS\\download\\ro.rcv", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(DownloadFolder, MovingCopiesEveryFileAndMakesTheNewFolder) {
    Write(HostPath("download/up1.rcv"), "one");
    Write(HostPath("download/online.upd"), "list");
    cloud->configFolder = "C:\\OV01K7MS\\saved";
    cloud->ChangeCacheDirectory();
    // The folder was given without a closing backslash and is read back with one, the form in
    // which a file name can be appended directly.
    EXPECT_STREQ(Folder(), "C:\\OV01K7MS\\saved\\");
    EXPECT_EQ(Slurp(HostPath("saved/up1.rcv")), "one");
    EXPECT_EQ(Slurp(HostPath("saved/online.upd")), "list");
    EXPECT_TRUE(Exists(HostPath("download/up1.rcv"))); // nothing deleted in the old one
    EXPECT_EQ(Texts(), std::vector<std::string>{"Please Wait while the new cache directory is "
                                                "prepared\nThank You for your patience"});

    // The same folder, with or without its backslash or in other letters: nothing happens.
    boxes.boxes.clear();
    for (const char* same :
         {"C:\\OV01K7MS\\saved", "C:\\OV01K7MS\\saved\\", "c:\\ov01k7ms\\SAVED"}) {
        cloud->configFolder = same;
        cloud->ChangeCacheDirectory();
    }
    // A real move shows the "Please Wait" text, as above, so no text at all means that each
    // spelling was recognised as the current folder before any work began.
    EXPECT_TRUE(Texts().empty());
    EXPECT_STREQ(Folder(), "C:\\OV01K7MS\\saved\\");

    // A file in the way of the new folder: the setting stays.
    Write(HostPath("blocked"), "file");
    // The path exists but is an ordinary file, so no directory can be made there.
    cloud->configFolder = "C:\\OV01K7MS\\blocked";
    cloud->ChangeCacheDirectory();
    // The setting must still name the last good folder: storing the new path before its directory
    // exists would leave later downloads with nowhere to go.
    EXPECT_STREQ(Folder(), "C:\\OV01K7MS\\saved\\");
    // Only the last text is compared, so other boxes shown earlier in the attempt do not matter
    // here.
    EXPECT_EQ(Texts().back(), "Unable to create the new cache directory\nPlease be sure the path "
                              "entered is a valid directory");
}

class ConfigDialog : public DownloadFolder {
protected:
    // Aims at the centre of the window's screen rectangle, not at its handle, so w must be a live
    // window and nothing may cover that point.
    void Click(CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
    }
    // Clicks first so that the edit is the one being worked on, then clears the old text directly
    // and queues the new characters. They are posted, not sent, so the edit does not hold the text
    // yet when this returns; the message loop has to run first.
    void Type(CWnd* edit, const std::string& text) {
        Click(edit);
        edit->SetWindowText("");
        // The cast through unsigned char keeps a character above 127 from being sign-extended:
        // where char is signed, 0xE9 would otherwise arrive as a huge WPARAM instead of 233.
        for (char c : text)
            ::PostMessage(edit->m_hWnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)),
                          0);
    }
    // Does nothing unless OV_SCREENSHOT_DIR is set, so ordinary runs write no pictures. The
    // picture is cut to the dialog's own rectangle.
    void Shot(const char* name, CWnd& dlg) {
        if (const char* dir = std::getenv("OV_SCREENSHOT_DIR")) {
            CRect r;
            dlg.GetWindowRect(&r);
            desk.Screen().SavePng(std::string(dir) + "/" + name, r);
        }
    }
};

TEST_F(ConfigDialog, TheReaderTypesANewFolderAndTheFilesMoveThere) {
    Write(HostPath("download/up1.rcv"), "one");
    // The real dialog this time.
    class RealDialogCloud : public TestCloud {
    public:
        using TestCloud::TestCloud;
        // Goes past TestCloud to the base class, so that ChangeCacheDirectory opens a window that
        // the steps below can work.
        INT_PTR RunConfigDialog(CString& f) override { return CCloud::RunConfigDialog(f); }
    };
    auto fake = std::make_unique<FakeNetvora>();
    // The raw pointer is taken before ownership moves on. Moving the unique_ptr does not move the
    // object, so net stays good for as long as the link lives.
    net = fake.get();
    // A lambda that held the unique_ptr itself could not be copied; sharing a holder makes it
    // copyable. The link can be handed out once, and a second call would return null.
    auto holder = std::make_shared<std::unique_ptr<FakeNetvora>>(std::move(fake));
    RealDialogCloud real([holder]() -> std::unique_ptr<INetvoraLink> { return std::move(*holder); },
                         &host);
    real.Initialize();
    // Declared outside the steps because the first one finds the dialog and the second one still
    // needs it.
    CWnd* dlg = nullptr;
    RunModalSteps(
        [&] {
            real.ChangeCacheDirectory();
            return 0;
        },
        {[&] {
             // The dialog is created inside ChangeCacheDirectory, so the test has no object for it
             // and takes the window that is active while it is open.
             dlg = CWnd::GetActiveWindow();
             ASSERT_NE(dlg, nullptr);
             CString shown;
             dlg->GetDlgItemText(COnlineConfigDlg::IDC_FOLDER, shown);
             EXPECT_STREQ(shown, "C:\\OV01K7MS\\download\\");
             EXPECT_TRUE(dlg->GetDlgItem(COnlineConfigDlg::IDC_CONFIGURE)->IsWindowEnabled());
             Type(dlg->GetDlgItem(COnlineConfigDlg::IDC_FOLDER), "C:\\OV01K7MS\\moved\\");
         },
         [&] {
             // This is a step of its own because Type only posts its characters; they must be
             // handled before OK reads the field.
             Shot("online_configure.png", *dlg);
             Click(dlg->GetDlgItem(IDOK));
         }});
    desk.Run();
    EXPECT_STREQ(Folder(), "C:\\OV01K7MS\\moved\\");
    EXPECT_EQ(Slurp(HostPath("moved/up1.rcv")), "one");
}

// An existing folder closes the dialog with IDOK and no question. A path that is not a directory
// raises a question, and No keeps it, still with IDOK. An empty field also raises a question, but
// there No ends in IDCANCEL, so a caller never gets IDOK with an empty folder.
TEST_F(ConfigDialog, OkTestsTheFolderAndAnEmptyOneIsNeverTaken) {
    struct Case {
        const char* typed;
        // Replies for the message boxes that the OK click is expected to raise, in order.
        std::vector<int> answers;
        int result;
        const char* question; // nullptr: none
    } cases[] = {
        {"C:\\OV01K7MS\\download\\", {}, IDOK, nullptr},
        {"C:\\OV01K7MS\\afile",
         {IDNO},
         IDOK,
         "The \"C:\\OV01K7MS\\afile\" directory does not exist or is not a directory.  Do you "
         "want to enter another one?"},
        {"", {IDNO}, IDCANCEL, "No download directory is specified.  Do you want to enter one?"},
    };
    // Makes the second case a path that exists without being a directory, so a test for mere
    // existence would not be enough.
    Write(HostPath("afile"), "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.boxes.clear();
        // Replaced for each case, so a reply left unused by one cannot answer a question in the
        // next.
        answers.assign(c.answers.begin(), c.answers.end());
        COnlineConfigDlg dlg(&desk.frame, cloud.get(), nullptr);
        dlg.m_strFolder = c.typed;
        const int result = RunModalSteps([&] { return static_cast<int>(dlg.DoModal()); },
                                         {[&] { Click(dlg.GetDlgItem(IDOK)); }});
        EXPECT_EQ(result, c.result);
        EXPECT_STREQ(dlg.m_strFolder, c.typed); // the text is left as typed
        EXPECT_EQ(Texts(),
                  c.question ? std::vector<std::string>{c.question} : std::vector<std::string>{});
    }
}

TEST_F(ConfigDialog, ConfigureIsForAvailableServicesAndTellsTheHub) {
    class Hub : public CWnd {
    public:
        int updates = 0;

    protected:
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
            // The message is counted and then still passed to CWnd, so the window otherwise
            // behaves as usual.
            if (m == g_nUpdateLastUpdateMsg)
                ++updates;
            return CWnd::WindowProc(m, w, l);
        }
    } hub;
    ASSERT_TRUE(hub.Create(nullptr, "hub", WS_CHILD, CRect(0, 0, 5, 5), &desk.frame, 9));
    COnlineConfigDlg dlg(&desk.frame, cloud.get(), &hub);
    dlg.m_strFolder = "C:\\OV01K7MS\\download\\";
    RunModalSteps([&] { return static_cast<int>(dlg.DoModal()); },
                  {[&] { Click(dlg.GetDlgItem(COnlineConfigDlg::IDC_CONFIGURE)); },
                   [&] { Click(dlg.GetDlgItem(IDCANCEL)); }});
    // Runs the message loop before the counts are read, so that a notice that was posted rather
    // than sent is counted too.
    desk.Run();
    EXPECT_EQ(net->Count("Configure"), 1);
    EXPECT_EQ(hub.updates, 1);

    // Unavailable: the button is off, and the command alone says why.
    CCloud none(nullptr, &host);
    // This cloud was given no connection factory, which is what makes its service unavailable.
    none.Initialize();
    COnlineConfigDlg off(&desk.frame, &none, &hub);
    // Starts as TRUE so that the check for FALSE fails if the step never ran.
    BOOL enabled = TRUE;
    RunModalSteps([&] { return static_cast<int>(off.DoModal()); }, {[&] {
                      // Read inside the step because the button exists only while DoModal is
                      // running.
                      enabled = off.GetDlgItem(COnlineConfigDlg::IDC_CONFIGURE)->IsWindowEnabled();
                      // A disabled button takes no click, so the command is sent to the dialog
                      // directly to reach its handler.
                      off.SendMessage(WM_COMMAND, COnlineConfigDlg::IDC_CONFIGURE, 0);
                      Click(off.GetDlgItem(IDCANCEL));
                  }});
    EXPECT_FALSE(enabled);
    // The list is compared whole, so this also shows that the successful Configure above raised no
    // box.
    EXPECT_EQ(Texts(), std::vector<std::string>{"Online service is not available."});
}

TEST_F(ConfigDialog, TheDeleteDialogOffersThisRunFirst) {
    CDeleteFilesDlg dlg(&desk.frame);
    RunModalSteps([&] { return static_cast<int>(dlg.DoModal()); },
                  {[&] {
                       Shot("online_delete.png", dlg);
                       // Chosen explicitly before OK, so the result checked below comes from this
                       // click and not from the dialog's initial choice.
                       Click(dlg.GetDlgItem(CDeleteFilesDlg::IDC_ALL));
                   },
                   [&] { Click(dlg.GetDlgItem(IDOK)); }});
    // Read after the window is gone, so the dialog must have copied the choice into its member by
    // the time OK closed it.
    EXPECT_EQ(dlg.m_nChoice, CDeleteFilesDlg::choiceAll);
}

} // namespace
} // namespace ov::testing
