// The file dialogs over a drive table of C: and a disc in D:: a file chosen on
// the disc with the mouse, a save on C: typed in with the overwrite prompt,
// and the checks of the flags on answered choices.
#include "platform/afx/win/tests/afx_desktop.h"
#include "platform/fs/fileapi.h"
#include "platform/fs/path.h"
#include "platform/screen/headless_screen.h"
#include "testing/drive_fixture.h"
#include "testing/input_script.h"

#include <functional>

using namespace afxtest;

namespace {

// Drives the open and save dialogs over a made-up C: and D:, both through their windows and
// through answers queued ahead. Where the windows are used, a list of steps is handed over first,
// then DoModal blocks, and one step runs each time the dialog waits, injecting mouse or key input
// into the headless screen. The results are read once DoModal returns. The table of cases shows no
// dialog to click on: it queues answers and message box replies, calls the common dialog functions
// directly and compares the path, the error code and the logged boxes. The order of steps matters,
// since each relies on the state the one before it left.
class FileDialogTest : public DesktopTest {
protected:
    // The headless screen is installed before the base SetUp and fetched again after it. The cast
    // holds only as long as the current screen is a HeadlessScreen.
    void SetUp() override {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(800, 600));
        DesktopTest::SetUp();
        screen = static_cast<pl::HeadlessScreen*>(&pl::GetScreen());
        drives.File('D', "INFO_DAT/OV.DAT", "data");
        drives.File('D', "SETUP.EXE", "MZ");
        drives.File('D', "PROGRAMS/NOTEPAD.EXE", "MZ");
        drives.File('D', "PROGRAMS/README.TXT", "text");
        drives.File('C', "OV01K7MS/article.txt", "an old article");
        // Relative names and a dialog without a folder of its own start from here, so the expected
        // C: paths depend on this call.
        ASSERT_TRUE(SetCurrentDirectory("C:\\OV01K7MS"));
    }
    // Steps run one at a time whenever the dialog waits for input.
    void Script(std::vector<std::function<void()>> steps) {
        ov::testing::RunStepsWhileWaiting(std::move(steps));
    }
    // The active window is the file dialog only while no message box is up, so steps that expect a
    // box look for that first.
    HWND Dialog() { return ::GetActiveWindow(); }
    // The list answers in its own client coordinates, but input is injected at screen positions,
    // so both corners are mapped.
    RECT ItemOnScreen(HWND list, int i) {
        RECT r;
        ::SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        ::MapWindowPoints(list, nullptr, reinterpret_cast<LPPOINT>(&r), 2);
        return r;
    }
    // Clicks 24 pixels in from the left, at half the height. Two clicks with the clock standing
    // still make a double click; after a single one the clock moves on by 1000 ms, so that the
    // next click is not paired with it.
    void ClickAt(RECT r, bool twice = false) {
        int x = r.left + 24, y = (r.top + r.bottom) / 2;
        screen->InjectClick(x, y);
        if (twice)
            screen->InjectClick(x, y);
        else
            pl::clock::Advance(1000);
    }
    // The cast to BYTE keeps characters above 127 from being sign-extended into negative values.
    void Type(const std::string& text) {
        for (char c : text)
            screen->InjectChar(static_cast<BYTE>(c));
    }
    void Key(UINT vk) {
        screen->InjectKey(vk, true);
        screen->InjectKey(vk, false);
    }
    // Searches from the top for the whole text, not a prefix. It gives LB_ERR, which is -1, if
    // there is no such item.
    int Find(HWND list, const char* name) {
        return static_cast<int>(::SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(name)));
    }

    ov::testing::DriveFixture drives;
    pl::HeadlessScreen* screen = nullptr;
};

TEST_F(FileDialogTest, AFileOnTheDiscIsChosenWithTheMouse) {
    CFileDialog dlg(TRUE, nullptr, "C:\\OV01K7MS\\wp.exe",
                    OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                    "Executable Files (*.exe)|*.exe||");
    // Filled by a step while the dialog is open and compared after it has closed.
    std::vector<std::string> seen;
    Script({[&] {
                // "Look in" drops its list: the drive of the disc, by its label.
                HWND look = ::GetDlgItem(Dialog(), 0x0471);
                RECT r;
                ::GetWindowRect(look, &r);
                // Five pixels in from the right edge is on the arrow button of the combo box, at
                // half its height.
                screen->InjectClick(r.right - 5, (r.top + r.bottom) / 2);
            },
            [&] {
                HWND look = ::GetDlgItem(Dialog(), 0x0471);
                int d = static_cast<int>(::SendMessage(look, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                       reinterpret_cast<LPARAM>("Ov01k7ms (D:)")));
                ASSERT_GE(d, 0);
                // A dropped list is not a child of the dialog, so it is looked for among the
                // top-level windows by its class.
                HWND dropped = ::FindWindowEx(nullptr, nullptr, "LISTBOX", nullptr);
                ASSERT_TRUE(dropped && ::IsWindowVisible(dropped));
                // The index found in the combo box serves for the dropped list as well, since both
                // hold the same items in the same order.
                RECT item = ItemOnScreen(dropped, d);
                screen->InjectMouseMove(item.left + 10, item.top + 3);
                screen->InjectClick(item.left + 10, item.top + 3);
                // Moves past the double-click time, so this click does not pair with the next one.
                pl::clock::Advance(1000);
            },
            [&] {
                HWND list = ::GetDlgItem(Dialog(), 0x0460);
                for (int i = 0; i < ::SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
                    char t[64];
                    ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i),
                                  reinterpret_cast<LPARAM>(t));
                    seen.push_back(t);
                }
                // A double click opens the folder, so the next step finds the same list filled
                // with the contents of PROGRAMS.
                ClickAt(ItemOnScreen(list, Find(list, "PROGRAMS")), true);
            },
            [&] {
                HWND list = ::GetDlgItem(Dialog(), 0x0460);
                // A single click only selects. The name should then appear in the edit field,
                // which the next step reads before it presses OK.
                ClickAt(ItemOnScreen(list, Find(list, "NOTEPAD.EXE")));
            },
            [&] {
                screen->SavePng(std::string(AFX_TEST_OUT_DIR) + "/file_open.png");
                char name[64];
                ::GetDlgItemText(Dialog(), 0x0480, name, sizeof name);
                EXPECT_STREQ(name, "NOTEPAD.EXE");
                RECT ok;
                ::GetWindowRect(::GetDlgItem(Dialog(), IDOK), &ok);
                screen->InjectClick((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
            }});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Folders first, then the files the filter lets through.
    EXPECT_EQ(seen, (std::vector<std::string>{"INFO_DAT", "PROGRAMS", "SETUP.EXE"}));
    EXPECT_EQ(dlg.GetPathName(), "D:\\PROGRAMS\\NOTEPAD.EXE");
    EXPECT_EQ(dlg.GetFileName(), "NOTEPAD.EXE");
    EXPECT_EQ(dlg.GetFileExt(), "EXE");
    EXPECT_EQ(dlg.GetFileTitle(), "NOTEPAD");
    ASSERT_EQ(pl::user::FileDialogLog().size(), 1u);
    EXPECT_EQ(pl::user::FileDialogLog()[0].title, "Open");
    // The log holds the folder the dialog started in, not the one it ended in.
    EXPECT_EQ(pl::user::FileDialogLog()[0].folder, "C:\\OV01K7MS\\");
    EXPECT_EQ(pl::CurrentFolder(), "D:\\PROGRAMS\\"); // it moves to where the file was chosen
}

TEST_F(FileDialogTest, ASaveOnCIsTypedAndAnExistingFileIsOnlyReplacedWhenTheUserSaysSo) {
    CFileDialog dlg(FALSE, "txt", "article.txt",
                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR,
                    "Text file (*.txt)|*.txt||");
    // Tells the overwrite prompt from the file dialog by its Yes button.
    auto boxShown = [] { return ::GetDlgItem(::GetActiveWindow(), IDYES) != nullptr; };
    Script({[&] {
                // The name as given is an existing file: the prompt comes up.
                Key(VK_RETURN);
            },
            [&] {
                ASSERT_TRUE(boxShown());
                screen->SavePng(std::string(AFX_TEST_OUT_DIR) + "/file_save_prompt.png");
                Key(VK_TAB); // to No
                Key(VK_RETURN);
            },
            [&] {
                // Answering No closes only the prompt, so the file dialog is the active window
                // again.
                ASSERT_FALSE(boxShown());
                char name[64];
                ::GetDlgItemText(Dialog(), 0x0480, name, sizeof name);
                EXPECT_STREQ(name, "article.txt"); // still open, nothing lost
                // Typed again without its extension: the default one comes back.
                HWND edit = ::GetDlgItem(Dialog(), 0x0480);
                ::SendMessage(edit, EM_SETSEL, 0, -1);
                // The whole text is selected, so typing replaces it. "ARTICLE" becomes
                // "ARTICLE.txt", which matches the existing article.txt without regard to case and
                // so brings the prompt up a second time.
                Type("ARTICLE");
                Key(VK_RETURN);
            },
            [&] {
                ASSERT_TRUE(boxShown());
                Key(VK_RETURN); // Yes
            }});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The path keeps the case as typed, with the default extension added.
    EXPECT_EQ(dlg.GetPathName(), "C:\\OV01K7MS\\ARTICLE.txt");
    auto& boxes = pl::user::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              "C:\\OV01K7MS\\article.txt already exists.\nDo you want to replace it?");
    EXPECT_EQ(boxes[0].caption, "Save As");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
    EXPECT_EQ(pl::CurrentFolder(), "C:\\OV01K7MS\\"); // OFN_NOCHANGEDIR
}

// Runs each case through the answer queue. A refused answer puts up a box and leaves the dialog
// open for the next one: "missing.exe" gives one box, then "" cancels, so the call returns FALSE
// with an empty path.
TEST_F(FileDialogTest, AnsweredChoicesMeetTheChecksOfTheFlags) {
    struct Case {
        const char* name;
        bool save;
        DWORD flags;
        const char* defExt;
        std::vector<std::string> typed; // answers in turn; "" is Cancel
        BOOL result;
        // Compared only if the call succeeds.
        const char* path;
        // The texts expected, in order. Their number also sets how many box replies are queued.
        std::vector<std::string> boxes;
    } const cases[] = {
        {"missing file",
         false,
         OFN_FILEMUSTEXIST,
         nullptr,
         {"missing.exe", ""},
         FALSE,
         "",
         {"missing.exe\nFile not found.\nPlease verify the correct file name was given."}},
        {"missing folder",
         false,
         OFN_PATHMUSTEXIST,
         nullptr,
         {"D:\\NOWHERE\\x.exe", ""},
         FALSE,
         "",
         {"x.exe\nPath does not exist.\nPlease verify the correct path was given."}},
        {"a folder, then a file in it",
         false,
         OFN_FILEMUSTEXIST,
         nullptr,
         {"d:\\programs", "readme.txt"},
         TRUE,
         "D:\\programs\\readme.txt",
         {}},
        {"relative path and default extension on open",
         false,
         OFN_FILEMUSTEXIST,
         "txt",
         {"D:programs\\readme"},
         TRUE,
         "D:\\programs\\readme.txt",
         {}},
        {"save gets the default extension",
         true,
         OFN_OVERWRITEPROMPT,
         "txt",
         {"notes"},
         TRUE,
         "C:\\OV01K7MS\\notes.txt",
         {}},
        {"a wildcard filters, then a name",
         false,
         0,
         nullptr,
         {"*.txt", "article.txt"},
         TRUE,
         "C:\\OV01K7MS\\article.txt",
         {}},
        {"an invalid name",
         true,
         0,
         nullptr,
         {"a|b", ""},
         FALSE,
         "",
         {"a|b\nThe file name is not valid."}},
        {"cancel", false, 0, nullptr, {""}, FALSE, "", {}},
    };
    for (const Case& c : cases) {
        // The log is compared as a whole, so boxes from the case before must not be in it.
        pl::user::ClearMessageBoxLog();
        for (size_t i = 0; i < c.boxes.size(); ++i)
            pl::user::AnswerNextMessageBox(IDOK);
        for (const std::string& t : c.typed)
            pl::user::AnswerNextFileDialog(t);
        char file[MAX_PATH] = "";
        char title[MAX_PATH] = "";
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        // The current folder has to stay on C: between cases. Without this flag, the cases that
        // choose a file on D: would move it, and "notes" would no longer become
        // C:\OV01K7MS\notes.txt.
        ofn.Flags = c.flags | OFN_NOCHANGEDIR;
        ofn.lpstrDefExt = c.defExt;
        BOOL r = c.save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
        EXPECT_EQ(r, c.result) << c.name;
        // Zero is expected after a cancel too: FALSE with no error code means that the user gave
        // up.
        EXPECT_EQ(CommDlgExtendedError(), 0u) << c.name;
        if (r) {
            EXPECT_STREQ(file, c.path) << c.name;
            // The offset is where the name starts in the path, 12 for D:\programs\readme.txt, so
            // the title has to equal the rest of the path from there.
            EXPECT_STREQ(title, file + ofn.nFileOffset) << c.name;
        }
        std::vector<std::string> boxes;
        for (auto& b : pl::user::MessageBoxLog())
            boxes.push_back(b.text);
        EXPECT_EQ(boxes, c.boxes) << c.name;
    }
    // What the dialog cannot do, it says so instead of showing.
    char small[8] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = small;
    ofn.nMaxFile = sizeof small;
    // No answer is queued for this call, because it is expected to fail before it would need one.
    ofn.Flags = OFN_ALLOWMULTISELECT;
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
    ofn.Flags = OFN_NOCHANGEDIR;
    // The full path C:\OV01K7MS\article.txt takes 23 characters and a terminating null, against a
    // buffer of 8.
    pl::user::AnswerNextFileDialog("article.txt");
    EXPECT_FALSE(GetOpenFileName(&ofn)); // the path does not fit
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    EXPECT_STREQ(small, "");
}

} // namespace
