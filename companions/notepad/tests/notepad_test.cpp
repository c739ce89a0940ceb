// The notepad: a new or opened document in its window, editing with wrapped
// lines, saving and opening again byte for byte, and the question before
// unsaved changes are lost. The program itself is driven by input at the end.
#include "companions/notepad/PadApp.h"
#include "companions/notepad/PadCommands.h"
#include "platform/fs/drive_table.h"
#include "platform/fs/fileapi.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/png.h"
#include "platform/user/combobox.h"
#include "platform/user/other_processes.h"
#include "testing/child_process.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using ov::testing::ReadHostFile;

// Stands in for the user: each call takes the next scripted reply from the front of its queue and
// keeps a record of what was asked. A test fills the queues just before the command that will ask,
// because leftovers would answer a later question.
class ScriptedPrompts : public IPadPrompts {
public:
    // The text is recorded before a reply is looked for, so asked also shows questions that had no
    // scripted answer. With an empty queue the reply is IDOK, which suits plain messages; a
    // question that offers Yes, No and Cancel needs its answer queued.
    int Ask(LPCTSTR lpszText, UINT) override {
        asked.emplace_back(lpszText);
        if (answers.empty())
            return IDOK;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    // An empty queue plays a cancelled dialog: FALSE comes back and fileName is left untouched.
    // The dialog is recorded either way, so a test can tell a cancelled dialog from one that never
    // opened.
    BOOL PromptFileName(CString& fileName, BOOL bOpen) override {
        dialogs.push_back(bOpen ? "open" : "save");
        if (names.empty())
            return FALSE;
        fileName = names.front().c_str();
        names.pop_front();
        return TRUE;
    }
    std::deque<int> answers;
    std::deque<std::string> names;
    std::vector<std::string> asked, dialogs;
};

// A paragraph much wider than the window.
std::string LongLine() {
    std::string s;
    // Pieces 0 to 9 have 7 bytes and 10 to 59 have 8, so the line is 70 + 400 = 470 bytes without
    // a line break. The \xE9 makes the text more than plain ASCII, so a changed encoding would
    // show up in the byte comparisons.
    for (int i = 0; i < 60; ++i)
        s += "caf\xE9 " + std::to_string(i) + " ";
    return s;
}

// Runs the application object inside the test process on a headless screen, with prompts answered
// from the script. Commands are sent straight to the frame, so no message loop runs and results
// can be checked as soon as a call returns.
class Notepad : public ::testing::Test {
protected:
    void SetUp() override {
        screen = new pl::HeadlessScreen(640, 480);
        // The screen is owned by SetScreen from here on; the member is just a plain pointer to it
        // and must not be deleted. This has to come before Start, which creates the windows.
        pl::SetScreen(std::unique_ptr<pl::Screen>(screen));
    }
    void TearDown() override {
        // The frame may be missing or already closed by the test itself, so both are checked. A
        // window still open is destroyed while its application object exists.
        if (app && app->Frame() && ::IsWindow(app->Frame()->GetSafeHwnd()))
            app->Frame()->DestroyWindow();
        app.reset();
    }
    BOOL Start(const std::string& commandLine = "") {
        // m_lpCmdLine points into the member's buffer and not into the argument, which may be a
        // temporary that ends with the call. The member must not be changed while the application
        // still reads it.
        line = commandLine;
        app = std::make_unique<CPadApp>(&prompts);
        app->m_lpCmdLine = line.data();
        return app->InitInstance();
    }
    CMainFrame& Frame() { return *app->Frame(); }
    CPadView& View() { return Frame().View(); }
    std::string Title() {
        CString t;
        Frame().GetWindowText(t);
        return LPCTSTR(t);
    }
    void Type(const std::string& s) {
        // Going through unsigned char keeps \xE9 at 233; a signed char would be sign-extended into
        // a different WPARAM. A \r is sent as the Enter character and becomes a line break in the
        // edit control.
        for (unsigned char c : s)
            View().SendMessage(WM_CHAR, c, 1);
    }
    // SendMessage returns after the command has been handled, prompts included, so their replies
    // must be queued beforehand.
    void Command(UINT id) { Frame().SendMessage(WM_COMMAND, id, 0); }
    std::string File(const std::string& relative, const std::string& bytes) {
        return fx.File('C', relative, bytes);
    }

    ov::testing::DriveFixture fx;
    pl::HeadlessScreen* screen = nullptr;
    // Declared before app, which is handed its address, so it is destroyed after app.
    ScriptedPrompts prompts;
    std::unique_ptr<CPadApp> app;
    std::string line;
};

TEST_F(Notepad, StartsWithAnEmptyUntitledDocument) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Title(), "Untitled - Orvalen Notepad");
    EXPECT_EQ(View().GetText(), "");
    const DWORD style = static_cast<DWORD>(View().GetStyle());
    EXPECT_TRUE(style & ES_MULTILINE);
    // A multi-line edit control wraps its lines when it has neither of these styles; adding one of
    // them would turn wrapping off.
    EXPECT_FALSE(style & (ES_AUTOHSCROLL | WS_HSCROLL)) << "long lines wrap";
    EXPECT_TRUE(Frame().ToolbarShown() && Frame().StatusBarShown());
    Command(ID_VIEW_TOOLBAR);
    EXPECT_FALSE(Frame().ToolbarShown());
}

TEST_F(Notepad, AFileOnTheCommandLineOpensWithItsLongLinesWrapped) {
    const std::string text = LongLine() + "\r\nsecond\r\n";
    File("NOTES/long.txt", text);
    ASSERT_TRUE(Start("C:\\NOTES\\long.txt"));
    EXPECT_EQ(Title(), "long.txt - Orvalen Notepad");
    EXPECT_EQ(View().GetText(), text);
    // GetLineCount counts the lines as displayed, so the 470 bytes of the first line add several
    // to the count. The third line of the text is the empty one after the last \r\n.
    EXPECT_GT(View().GetLineCount(), 5) << "three lines of text, the first wrapped";
    EXPECT_FALSE(app->Document().IsModified());
    // A file that is not there fails the start.
    app->Frame()->DestroyWindow();
    EXPECT_FALSE(Start("C:\\NOTES\\missing.txt"));
    // Comparing the whole list also proves that the first, successful start asked nothing.
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"Failed to open document."});
}

TEST_F(Notepad, EditSaveAndOpenAgainGiveTheSameBytes) {
    File("NOTES/long.txt", LongLine());
    ASSERT_TRUE(Start("C:\\NOTES\\long.txt"));
    // The caret goes to the very start, so the typed lines land before the old text.
    View().SetSel(0, 0);
    Type("R\xE9sum\xE9\rnew line\r");
    EXPECT_TRUE(app->Document().IsModified());
    // Save As to a new name; the old file stays as it was.
    prompts.names = {"C:\\NOTES\\copy.txt"};
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(prompts.dialogs, std::vector<std::string>{"save"});
    // Each typed \r is expected as \r\n in the file, while the long line must come back without
    // breaks where the window wrapped it.
    const std::string want = "R\xE9sum\xE9\r\nnew line\r\n" + LongLine();
    EXPECT_EQ(ReadHostFile(fx.cRoot() + "/NOTES/copy.txt"), want);
    EXPECT_EQ(ReadHostFile(fx.cRoot() + "/NOTES/long.txt"), LongLine());
    EXPECT_EQ(Title(), "copy.txt - Orvalen Notepad");
    EXPECT_FALSE(app->Document().IsModified());
    // Save writes to the document's own file without asking.
    Type("x");
    Command(ID_FILE_SAVE);
    // Still the one dialog of Save As: the document has taken over the new name, so Save has no
    // need to ask.
    EXPECT_EQ(prompts.dialogs.size(), 1u);
    EXPECT_EQ(ReadHostFile(fx.cRoot() + "/NOTES/copy.txt"),
              "R\xE9sum\xE9\r\nnew line\r\nx" + LongLine());
    // Opened again through the Open dialog, the text is the file's.
    Command(ID_FILE_NEW);
    // The changes were saved just before, so New empties the view without a question; the check of
    // asked at the end covers this.
    EXPECT_EQ(View().GetText(), "");
    prompts.names = {"C:\\NOTES\\copy.txt"};
    Command(ID_FILE_OPEN);
    EXPECT_EQ(View().GetText(), "R\xE9sum\xE9\r\nnew line\r\nx" + LongLine());
    // Both files are on the recent list, newest first.
    ASSERT_GE(app->RecentFiles().size(), 2u);
    EXPECT_EQ(std::string(LPCTSTR(app->RecentFiles()[0])), "C:\\NOTES\\copy.txt");
    // The copy was saved and later opened, yet the long file comes directly behind it, so using a
    // file again does not list it twice.
    EXPECT_EQ(std::string(LPCTSTR(app->RecentFiles()[1])), "C:\\NOTES\\long.txt");
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(Notepad, UnsavedChangesAreAskedAbout) {
    ASSERT_TRUE(Start());
    Type("keep me");
    // The three answers are tried in turn on the same unsaved text: Cancel, then Yes, then No.
    prompts.answers = {IDCANCEL};
    Frame().SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(Frame().GetSafeHwnd())) << "Cancel keeps the window";
    EXPECT_EQ(View().GetText(), "keep me");
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"Save changes to Untitled?"});
    // Yes saves first; cancelling its dialog keeps the document too.
    prompts.answers = {IDYES};
    Command(ID_FILE_NEW);
    // No file name is queued here, so the save dialog counts as cancelled. The failed save must
    // stop New as well, or the text would be lost after the user chose to keep it.
    EXPECT_EQ(View().GetText(), "keep me");
    prompts.answers = {IDYES};
    prompts.names = {"C:\\kept.txt"};
    Command(ID_FILE_NEW);
    EXPECT_EQ(ReadHostFile(fx.cRoot() + "/kept.txt"), "keep me");
    EXPECT_EQ(View().GetText(), "");
    // No throws the changes away.
    Type("lose me");
    prompts.answers = {IDNO};
    // The handle is taken before closing, so the check afterwards does not go through a frame that
    // may be gone.
    HWND frame = Frame().GetSafeHwnd();
    Frame().SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(frame));
}

TEST_F(Notepad, AFileThatCannotBeKeptWholeIsRefusedAndAFailedSaveKeepsTheOld) {
    // The length is given because the text holds a zero byte; without it the string would end
    // after "ab" and the file would be plain text.
    File("bin.dat", std::string("ab\0cd", 5));
    ASSERT_TRUE(Start());
    Type("draft");
    // IDNO answers the question about the draft, and IDOK then dismisses the message that refuses
    // the file.
    prompts.answers = {IDNO, IDOK};
    prompts.names = {"C:\\bin.dat"};
    Command(ID_FILE_OPEN);
    EXPECT_EQ(prompts.asked.back(),
              "C:\\bin.dat holds characters that are not text; it cannot be edited here.");
    // The refused file must not become the document's name, or a later Save would write over it.
    EXPECT_EQ(Title(), "Untitled - Orvalen Notepad");
    // Saving into a folder that is not there fails and loses nothing.
    File("old.txt", "old");
    prompts.names = {"C:\\NOWHERE\\x.txt"};
    Type("more");
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(prompts.asked.back(), "Failed to save document.");
    // The document must still count as modified after the failed save, so that closing it asks
    // again.
    EXPECT_TRUE(app->Document().IsModified());
    // A read-only file is not written over.
    ASSERT_TRUE(SetFileAttributes("C:\\old.txt", FILE_ATTRIBUTE_READONLY));
    prompts.names = {"C:\\old.txt"};
    Command(ID_FILE_SAVE_AS);
    // A read-only target has its own message, different from the general failure above, and the
    // old bytes are compared below.
    EXPECT_EQ(prompts.asked.back(), "Access to C:\\old.txt was denied.");
    SetFileAttributes("C:\\old.txt", FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadHostFile(fx.cRoot() + "/old.txt"), "old");
}

// The words start at 0, 4, 8 and 12. Ignoring case, the first search stops at "Two" at 4; matching
// case, the second goes on behind that selection to "two" at 12.
TEST_F(Notepad, FindAndReplaceWorkOnTheText) {
    File("t.txt", "one Two one two");
    ASSERT_TRUE(Start("C:\\t.txt"));
    View().SetSel(0, 0);
    EXPECT_TRUE(View().FindText("two", FALSE));
    int lo = 0, hi = 0;
    View().GetSel(lo, hi);
    EXPECT_EQ(lo, 4);
    EXPECT_TRUE(View().FindText("two", TRUE));
    View().GetSel(lo, hi);
    EXPECT_EQ(lo, 12);
    // The search does not wrap round: starting over from the top would find the word at 12 again.
    EXPECT_FALSE(View().FindText("two", TRUE));
    // Both matches lie before the current selection, so ReplaceAll covers the whole text and not
    // just what follows the caret.
    EXPECT_EQ(View().ReplaceAll("ONE", "1", FALSE), 2);
    EXPECT_EQ(View().GetText(), "1 Two 1 two");
}

// ---- the program itself, on a headless desktop of its own

class NotepadProgram : public ::testing::Test {
protected:
    void SetUp() override {
        config = fx.dir() / "config";
        // The child process reads its drives from this settings file, found through
        // XDG_CONFIG_HOME, so its C: is the fixture's folder and the test can compare files from
        // outside.
        ASSERT_TRUE(pl::WriteDriveSettings(config + "/ov01k7ms/drives.ini", fx.table().ToIni()));
        fifo = fx.dir() / "input";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    }
    // Starts the real program with its own headless screen, whose input comes from the fifo. The
    // prefix keeps the screenshots of two runs apart: "first" gives first-notepad.png.
    std::unique_ptr<ov::testing::ChildProcess> Run(const std::string& prefix,
                                                   std::vector<std::string> args) {
        return std::make_unique<ov::testing::ChildProcess>(
            NOTEPAD, std::move(args),
            std::vector<std::string>{"OV_SCREEN=headless", "OV_SCREEN_SIZE=640x480",
                                     "OV_SCREEN_INPUT=" + fifo, "XDG_CONFIG_HOME=" + config,
                                     "OV_SCREENSHOTS=" + fx.dir() / prefix});
    }
    void Input(const std::string& lines) {
        // Opening a fifo for writing blocks until someone has it open for reading, so the program
        // must already be running when this is called.
        const int w = ::open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(w, 0);
        ASSERT_EQ(::write(w, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
        ::close(w);
    }
    static HWND WaitForWindow(const char* title) {
        // Polls 400 times at 50 ms, about 20 seconds at the longest, since the window appears in
        // another process at a time the test cannot know.
        for (int i = 0; i < 400; ++i) {
            if (HWND w = ::FindWindow(nullptr, title))
                return w;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return nullptr;
    }
    static bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 400; ++i) {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    ov::testing::DriveFixture fx;
    std::string config, fifo;
};

TEST_F(NotepadProgram, TypedTextIsSavedByItsKeysAndComesBackOnTheNextStart) {
    const std::string path = fx.File('C', "NOTES/long.txt", LongLine());
    {
        // The block ends the first program before the second starts, so the window title waited
        // for below can only belong to the second.
        auto pad = Run("first", {"C:\\NOTES\\long.txt"});
        ASSERT_NE(WaitForWindow("long.txt - Orvalen Notepad"), nullptr);
        // The picture is saved when the program is first idle, so its presence means start-up is
        // over and keys can be sent.
        ASSERT_TRUE(
            WaitFor([&] { return ov::testing::HostFileExists(fx.dir() / "first-notepad.png"); }));
        // Ctrl+Home, two lines typed, Ctrl+S, then Alt+F4.
        Input("keydown 17\nkey 36\nkeyup 17\ntext Typed here\nchar 13\ntext and saved\nchar 13\n"
              "keydown 17\nkey 83\nkeyup 17\n");
        const std::string want = "Typed here\r\nand saved\r\n" + LongLine();
        // The save happens in the other process, so the file is read repeatedly until it is
        // complete; a partly written file merely fails one round.
        EXPECT_TRUE(WaitFor([&] { return ReadHostFile(path) == want; })) << ReadHostFile(path);
        Input("keydown 18\nkey 115\nkeyup 18\n");
        const int status = pad->Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    auto again = Run("again", {"C:\\NOTES\\long.txt"});
    ASSERT_NE(WaitForWindow("long.txt - Orvalen Notepad"), nullptr);
    ASSERT_TRUE(
        WaitFor([&] { return ov::testing::HostFileExists(fx.dir() / "again-notepad.png"); }));
    auto shot = pl::LoadPng(fx.dir() / "again-notepad.png");
    ASSERT_TRUE(shot);
    const std::string keep = std::string(OV_TEST_SHOTS_DIR) + "/notepad-again.png";
    pl::SavePng(*shot, shot->Bounds(), keep);
    Input("keydown 18\nkey 115\nkeyup 18\n");
    const int status = again->Wait();
    // Nothing was typed in this run, so closing asks no question and the program ends by itself
    // with 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace

namespace {

// The program's own boxes and dialogs, answered from timers that fire in
// their modal loops.
struct Answering {
    pl::HeadlessScreen* screen = nullptr;
    HWND frame = nullptr;
    std::string boxTitle, dialogTitle;
    std::vector<std::string> filters;
};
// Global because timer procedures get no pointer to data of the test; it is reset at the start of
// the test that uses it.
Answering g_answering;

// The box or dialog in front: the first shown top-level window but the frame.
HWND ActiveTop() {
    struct Look {
        HWND frame, found = nullptr;
    } look{g_answering.frame};
    // EnumWindows goes from the top of the Z order down, and returning FALSE stops it at the first
    // match. The result is null when just the frame is showing.
    EnumWindows(
        [](HWND h, LPARAM l) -> BOOL {
            auto* k = reinterpret_cast<Look*>(l);
            if (h == k->frame || !IsWindowVisible(h))
                return TRUE;
            k->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&look));
    return look.found;
}

void CALLBACK AnswerOpenDialog(HWND, UINT, UINT_PTR id, DWORD) {
    // A timer repeats until killed, so this comes first; otherwise it could fire again and answer
    // a second window.
    KillTimer(nullptr, id);
    HWND dialog = ActiveTop();
    char title[64] = "";
    GetWindowText(dialog, title, sizeof title);
    g_answering.dialogTitle = title;
    g_answering.screen->SavePng(std::string(OV_TEST_SHOTS_DIR) + "/notepad-open.png");
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM) -> BOOL {
            char cls[32] = "";
            GetClassName(child, cls, sizeof cls);
            // Each combo box clears the list and fills it again, so the entries left at the end
            // are those of the last one.
            if (CString(cls).CompareNoCase("ComboBox") != 0)
                return TRUE;
            // The file types come after the folder list.
            g_answering.filters.clear();
            const LRESULT n = SendMessage(child, CB_GETCOUNT, 0, 0);
            for (LRESULT k = 0; k < n; ++k) {
                char item[128] = "";
                SendMessage(child, CB_GETLBTEXT, static_cast<WPARAM>(k),
                            reinterpret_cast<LPARAM>(item));
                g_answering.filters.emplace_back(item);
            }
            return TRUE;
        },
        0);
    // Posted, not sent, so this procedure returns before the dialog starts to close.
    PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
}

void CALLBACK AnswerBox(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND box = ActiveTop();
    char title[64] = "";
    GetWindowText(box, title, sizeof title);
    g_answering.boxTitle = title;
    g_answering.screen->SavePng(std::string(OV_TEST_SHOTS_DIR) + "/notepad-ask.png");
    // Set before No is posted: that answer leads on to the Open dialog, whose modal loop then runs
    // this next timer.
    SetTimer(nullptr, 0, 200, &AnswerOpenDialog);
    PostMessage(box, WM_COMMAND, IDNO, 0);
}

TEST(NotepadBoxes, TheQuestionComesFirstAndTheOpenDialogOffersAllFilesOnly) {
    // The frames of the tests before ended their "program" with a quit.
    MSG quit;
    // A WM_QUIT left in the thread's queue would end the modal loops of the boxes at once, before
    // their timers fire.
    while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    ov::testing::DriveFixture fx;
    g_answering = Answering();
    g_answering.screen = new pl::HeadlessScreen(640, 480);
    pl::SetScreen(std::unique_ptr<pl::Screen>(g_answering.screen));
    CPadApp app; // the program's own document manager
    std::string line;
    app.m_lpCmdLine = line.data();
    ASSERT_TRUE(app.InitInstance());
    g_answering.frame = app.Frame()->GetSafeHwnd();
    // One typed character makes the document modified; without it Open would go straight to its
    // dialog and AnswerBox would meet the wrong window.
    app.Frame()->View().SendMessage(WM_CHAR, 'a', 1);
    // The timer must be running before the command is sent, because SendMessage does not return
    // until the box and the dialog have both been answered.
    SetTimer(nullptr, 0, 200, &AnswerBox);
    app.Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_EQ(g_answering.boxTitle, "Orvalen Notepad");
    EXPECT_EQ(g_answering.dialogTitle, "Open");
    EXPECT_EQ(g_answering.filters, std::vector<std::string>{"All Files (*.*)"});
    EXPECT_EQ(app.Frame()->View().GetText(), "a") << "No, then Cancel: the text stays";
    app.OnIdle(1); // the framework's objects of the boxes' messages go
    app.Frame()->DestroyWindow();
}

} // namespace
