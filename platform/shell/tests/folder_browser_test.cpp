// The folder browser over a drive table: a folder chosen by hand through the
// tree, answered choices, Cancel, and the item lists it hands out.
#include "platform/shell/folder_browser.h"
#include "platform/shell/shlobj.h"

#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "testing/drive_fixture.h"
#include "testing/input_script.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Gives each test a fresh 640 by 480 headless screen, a virtual clock and a C: drive with two
// folders to browse.
class FolderBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(640, 480));
        pl::user::Reset();
        pl::clock::UseVirtual(true);
        // A borrowed pointer to the screen just installed, kept for injecting input.
        screen = static_cast<pl::HeadlessScreen*>(&pl::GetScreen());
        drives.File('C', "OV01K7MS/NOTES/a.txt", "a");
        drives.File('C', "OV01K7MS/Highlights/b.txt", "b");
    }
    // Answers, hook and log are global, so they are cleared here, and the clock goes back to real
    // time for later tests.
    void TearDown() override {
        pl::shell::ClearFolderBrowserLog();
        pl::user::Reset();
        pl::clock::UseVirtual(false);
    }
    // SHBrowseForFolder does not return until the dialog ends, so the steps have to be queued
    // before it is called and run while it waits.
    void Script(std::vector<std::function<void()>> steps) {
        ov::testing::RunStepsWhileWaiting(std::move(steps));
    }
    // Double-clicks (or clicks) the line of the tree that shows the text.
    void ClickLine(const char* text, bool twice) {
        // Steps run with the browser as the active window; 0x3741 is the tree's id in the dialog.
        HWND tree = ::GetDlgItem(::GetActiveWindow(), 0x3741);
        int i = static_cast<int>(::SendMessage(tree, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(text)));
        // Ends only this helper when the line is missing; the test itself goes on.
        ASSERT_GE(i, 0) << text;
        RECT r;
        ::SendMessage(tree, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        ::MapWindowPoints(tree, nullptr, reinterpret_cast<LPPOINT>(&r), 2);
        // The rectangle has been mapped to screen coordinates, which injected clicks use; the
        // click lands at mid-height of the line.
        screen->InjectClick(r.left + 60, (r.top + r.bottom) / 2);
        // Two clicks with no virtual time between them make a double click. After a single one the
        // clock moves on a second, so that the next click cannot pair with it.
        if (twice)
            screen->InjectClick(r.left + 60, (r.top + r.bottom) / 2);
        else
            pl::clock::Advance(1000);
    }
    // Runs one browser and checks the life of its list: the path can be read before ILFree and is
    // refused after it. Cancel comes back as "(cancel)".
    std::string Browse(BROWSEINFO& bi, char* display) {
        bi.pszDisplayName = display;
        LPITEMIDLIST l = SHBrowseForFolder(&bi);
        if (!l)
            return "(cancel)";
        char path[MAX_PATH];
        EXPECT_TRUE(SHGetPathFromIDList(l, path));
        std::string chosen = path;
        ILFree(l);
        EXPECT_FALSE(SHGetPathFromIDList(l, path)); // freed lists are no lists
        return chosen;
    }

    ov::testing::DriveFixture drives;
    pl::HeadlessScreen* screen = nullptr;
};

TEST_F(FolderBrowserTest, AFolderIsChosenByHandThroughTheTree) {
    BROWSEINFO bi{};
    bi.lpszTitle = "Choose a Sticky Note directory.";
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    // Each double click opens a folder and so brings up the line the next step looks for: the
    // drive, then OV01K7MS, then NOTES. NOTES is only selected, and Return presses the default
    // button, OK.
    Script({[&] { ClickLine("(C:)", true); }, [&] { ClickLine("OV01K7MS", true); },
            [&] { ClickLine("NOTES", false); },
            [&] {
                screen->SavePng(std::string(SHELL_TEST_OUT_DIR) + "/folder_browser.png");
                screen->InjectKey(VK_RETURN, true);
                screen->InjectKey(VK_RETURN, false);
            }});
    char display[MAX_PATH] = "";
    EXPECT_EQ(Browse(bi, display), "C:\\OV01K7MS\\NOTES");
    EXPECT_STREQ(display, "NOTES");
    ASSERT_EQ(pl::shell::FolderBrowserLog().size(), 1u);
    EXPECT_EQ(pl::shell::FolderBrowserLog()[0].title, "Choose a Sticky Note directory.");
}

// The first answer shows the drive letter raised, the rest kept as typed and the closing backslash
// dropped. A drive's root keeps its backslash and is its own display name. The last two cancel and
// leave display empty.
TEST_F(FolderBrowserTest, AnswersChooseAFolderOrCancel) {
    struct Case {
        const char* answer;
        const char* result;
        const char* display;
    } const cases[] = {{"c:\\ov01k7ms\\highlights\\", "C:\\ov01k7ms\\highlights", "highlights"},
                       {"D:\\", "D:\\", "D:\\"},
                       {"C:\\NOWHERE", "(cancel)", ""},
                       {"", "(cancel)", ""}};
    for (const Case& c : cases) {
        // Queued before the call, since the dialog looks for an answer while it is being set up.
        pl::shell::AnswerNextFolderBrowser(c.answer);
        BROWSEINFO bi{};
        bi.lpszTitle = "Choose a Sticky Note directory.";
        bi.ulFlags = BIF_RETURNONLYFSDIRS;
        char display[MAX_PATH] = "";
        EXPECT_EQ(Browse(bi, display), c.result) << c.answer;
        EXPECT_STREQ(display, c.display) << c.answer;
    }
    // Refused before a dialog is made, so no answer is needed to get past it.
    BROWSEINFO printers{};
    printers.ulFlags = BIF_BROWSEFORPRINTER;
    EXPECT_EQ(SHBrowseForFolder(&printers), nullptr);
    // Starts as "x", so the empty string checked below proves that a refused list clears the
    // buffer.
    char path[MAX_PATH] = "x";
    // The address of a plain int stands for a pointer the browser never made; it must be turned
    // down without being read as a list.
    int notAList = 0;
    EXPECT_FALSE(SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(&notAList), path));
    EXPECT_STREQ(path, "");
}

} // namespace
