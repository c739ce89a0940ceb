// The copy window and the disc prompts on the headless desktop, answered as a
// reader would answer the message boxes.
#include "core/app/AppWindowsUI.h"
#include "core/app/tests/AppFixture.h"
#include "core/app/tests/FailingCopyWriter.h"
#include "core/mainwin/Messages.h"

#include "platform/afx/win/afxwin.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/screen.h"
#include "platform/user/desktop.h"
#include "resources/pe/PeResourceWriter.h"
#include "testing/temp_dir.h"

namespace {

// Each entry is one notice's (wParam, lParam) in order of arrival. SetUp empties the list, and the
// disc prompt test empties it again between its two prompts.
std::vector<std::pair<WPARAM, LPARAM>> g_discNotices;

LRESULT CALLBACK FeatureProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_OV_DISC_CHANGE)
        g_discNotices.emplace_back(w, l);
    return DefWindowProc(h, msg, w, l);
}

// Gives each test an 800 by 600 headless screen and an empty message box log, and makes the real
// CAppWindowsUI the application's user interface. That interface is a fixture member, so it
// outlives TearDown.
class Windows : public AppFixture {
protected:
    void SetUp() override {
        auto screen = std::make_unique<pl::HeadlessScreen>(800, 600);
        // The raw pointer is taken before ownership moves to SetScreen; tests use it to read
        // pixels.
        headless = screen.get();
        pl::SetScreen(std::move(screen));
        pl::user::Reset();
        pl::user::ClearMessageBoxLog();
        AppFixture::SetUp();
        app->SetUserInterface(&windows);
        g_discNotices.clear();
    }
    void TearDown() override {
        AppFixture::TearDown();
        // What the application's idle time would free.
        CWnd::DeleteTempMap();
        CDC::DeleteTempMap();
        CGdiObject::DeleteTempMap();
        pl::user::Reset();
    }
    // Puts a resource library on the fake drive D. Its 4000-byte resource is larger than the 1000
    // that the failing copy test gives its writer.
    void LibraryOnDisc(const std::string& name) {
        ovres::PeResourceWriter w;
        w.Add(2, 8048, std::vector<uint8_t>(4000, 1));
        const auto bytes = w.Build();
        // The iterator pair keeps the zero bytes of the binary image, which a C string would cut
        // short.
        drives->File('D', "INFO_DAT/RESOURCE/" + name, std::string(bytes.begin(), bytes.end()));
    }
    CAppWindowsUI windows;
    pl::HeadlessScreen* headless = nullptr;
};

// Success shows in three ways: no message box, a copy in the program folder and a loaded library.
TEST_F(Windows, TheCopyWindowCopiesAndClosesItself) {
    LibraryOnDisc("OV_RES1.DLL");
    app->SetScreenSize(800, 600);
    ASSERT_TRUE(app->LoadResolutionLibrary());
    EXPECT_TRUE(pl::user::MessageBoxLog().empty());
    EXPECT_TRUE(ov::testing::HostFileExists(drives->programFolder() + "/ov_res1.dll"));
    EXPECT_NE(app->GetResolutionLibrary(), nullptr);
}

// The failure must reach the reader as two boxes, first the copy's own and then the loader's, and
// must leave no partial file in the program folder.
TEST_F(Windows, AFailedCopyIsReportedAsFailed) {
    LibraryOnDisc("OV_RES1.DLL");
    FailingCopyWriter fullDisk(1000);
    app->SetCopyWriter(&fullDisk);
    // While the first box is up, the copy window stands painted behind it.
    uint32_t background = 0;
    bool looked = false;
    pl::user::OnMessageBoxShown([&](HWND) {
        // The hook runs for both boxes, but only the first one is sampled.
        if (looked)
            return;
        looked = true;
        // Setting this variable saves a picture of the screen; the checks don't depend on it.
        if (const char* out = std::getenv("OV_COPY_WINDOW_PNG"))
            headless->SavePng(out);
        background = headless->Pixel(400, 350) & 0xFFFFFF; // below the two lines of text
    });
    // The answers are queued beforehand because both boxes come up inside LoadResolutionLibrary.
    pl::user::AnswerNextMessageBox(IDOK);
    pl::user::AnswerNextMessageBox(IDOK);
    app->SetScreenSize(800, 600);
    EXPECT_FALSE(app->LoadResolutionLibrary());
    const auto& log = pl::user::MessageBoxLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, "Copy file failed:  D:\\info_dat\\Resource\\ov_res1.dll");
    EXPECT_EQ(log[1].text, "Copying resource .DLL: D:\\info_dat\\Resource\\ov_res1.dll failed.\n");
    EXPECT_FALSE(ov::testing::HostFileExists(drives->programFolder() + "/ov_res1.dll"));
    EXPECT_TRUE(looked);
    // 198 is 0xC6 and 222 is 0xDE, so this value has blue in its low byte, whereas a COLORREF has
    // red there.
    EXPECT_EQ(background, 0xC6C6DEu); // PALETTERGB(198, 198, 222)
    // The hook refers to this test's locals, so it is removed before they go out of scope.
    pl::user::OnMessageBoxShown(nullptr);
}

TEST_F(Windows, TheDiscPromptAnsweredCancelAndOk) {
    Label('D', "");
    WNDCLASS wc{};
    wc.lpfnWndProc = FeatureProc;
    wc.lpszClassName = "FeatureWindow";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND feature = CreateWindow("FeatureWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(feature, nullptr);
    // The disc notices checked below arrive at this window, whose procedure records them.
    windows.currentFeatureWindow = [feature] { return feature; };

    pl::user::AnswerNextMessageBox(IDCANCEL);
    CString path;
    EXPECT_FALSE(app->LocateDataFile(path, kindDataFolder, 1, TRUE));
    ASSERT_EQ(pl::user::MessageBoxLog().size(), 1u);
    EXPECT_EQ(pl::user::MessageBoxLog()[0].text, "Please insert Disc 1.");
    // The low four bits hold the button set; the mask leaves the icon and modality flags out of
    // the comparison.
    EXPECT_EQ(pl::user::MessageBoxLog()[0].type & 0xF, static_cast<UINT>(MB_OKCANCEL));
    // Both notices carry wParam 1, the number of the disc asked for. The last lParam stays 0 after
    // Cancel and is 1 after the successful OK below.
    EXPECT_EQ(g_discNotices, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 0}, {1, 0}}));

    // The reader puts the disc in while the box is up, then presses OK.
    g_discNotices.clear();
    // The label changes while the box is up, so the search finds the disc once OK is pressed.
    pl::user::OnMessageBoxShown([this](HWND) { Label('D', "OV01K7MS"); });
    pl::user::AnswerNextMessageBox(IDOK);
    EXPECT_TRUE(app->LocateDataFile(path, kindDataFolder, 1, TRUE));
    EXPECT_EQ(path, "D:\\info_dat\\");
    EXPECT_EQ(g_discNotices, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 0}, {1, 1}}));
    pl::user::OnMessageBoxShown(nullptr);
    DestroyWindow(feature);
}

} // namespace

TEST_F(Windows, TheProgramsMessageBoxKeepsTheCallersCaption) {
    // The article store's stop box keeps its "ERROR"; a box without a
    // caption of its own carries the application's title.
    IMessageBoxService* before = SetMessageBoxService(&windows);
    pl::user::AnswerNextMessageBox(IDOK);
    pl::user::AnswerNextMessageBox(IDOK);
    EXPECT_EQ(OVMessageBox("Unable to access article data", "ERROR", MB_ICONSTOP | MB_SYSTEMMODAL),
              IDOK);
    EXPECT_EQ(OVMessageBox(">>> Error opening stop word file.", nullptr, MB_OK), IDOK);
    SetMessageBoxService(before);
    const auto& log = pl::user::MessageBoxLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, "Unable to access article data");
    EXPECT_EQ(log[0].caption, "ERROR");
    EXPECT_EQ(log[0].type, static_cast<UINT>(MB_ICONSTOP | MB_SYSTEMMODAL));
    EXPECT_EQ(log[1].type, static_cast<UINT>(MB_OK));
    EXPECT_NE(log[1].caption, "ERROR");
}
