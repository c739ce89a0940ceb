// The programs the frame starts: found on the disc (or beside the program),
// started once, brought forward on the next request, and the reader told when
// one is not on the disc. A small program stands in for them.
#include "program/frame/EraglassDispatch.h"
#include "program/frame/tests/FrameFixture.h"
#include "testing/drive_fixture.h"

#include <csignal>
#include <filesystem>
#include <fstream>

namespace frametest {
namespace {

class ProgramStarts : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        MakeFrame();
    }
    // Covers a test that stops at a failed assertion before its CloseAndWait. The records are
    // reached through the frame, so this comes before the base class's TearDown.
    void TearDown() override {
        for (int i = 0; i < CBaseWindow::kProgramCount; ++i) {
            const CProcessRecord& r = frame->GetProcessRecord(static_cast<CBaseWindow::Program>(i));
            if (r.IsRunning())
                ::kill(static_cast<pid_t>(r.Info().dwProcessId), SIGKILL); // not past the test
        }
        FrameTest::TearDown();
    }
    // The stand-in under a drive's folder, e.g. Install('D', "INFO_DAT/Scrivane.exe").
    void Install(char drive, const std::string& relative) {
        const std::string to = fx.File(drive, relative, "");
        // The path was just created as an empty file, so without overwrite_existing the copy would
        // fail.
        std::filesystem::copy_file(STANDIN_PROGRAM, to,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // A reference to the frame's own record, not a copy: after a restart the same variable shows
    // the new process.
    const CProcessRecord& Record(CBaseWindow::Program p) { return frame->GetProcessRecord(p); }
    void CloseAndWait(const CProcessRecord& r) {
        for (HWND w : r.ProcessWindows())
            ::PostMessage(w, WM_CLOSE, 0, 0);
        EXPECT_EQ(::WaitForSingleObject(r.Info().hProcess, 20000),
                  static_cast<DWORD>(WAIT_OBJECT_0));
    }
    ov::testing::DriveFixture fx;
};

TEST_F(ProgramStarts, AWizardStartsOnceAndTheNextRequestFindsItRunning) {
    Install('D', "INFO_DAT/Scrivane.exe");
    EXPECT_EQ(frame->SendMessage(WM_OV_START_REPORT_WIZARD, 0, 0), 1);
    const CProcessRecord& wizard = Record(CBaseWindow::kReport);
    ASSERT_TRUE(wizard.IsRunning());
    // A started process has no window at first; the window count below means something only once
    // it is idle.
    ASSERT_EQ(::WaitForInputIdle(wizard.Info().hProcess, 20000), 0u);
    // Kept by value, since the record changes when the program is started again.
    const DWORD pid = wizard.Info().dwProcessId;
    ASSERT_EQ(wizard.ThreadWindows().size(), 1u) << "its window, found by its thread";
    frame->SendMessage(WM_OV_START_REPORT_WIZARD, 0, 0);
    EXPECT_EQ(wizard.Info().dwProcessId, pid) << "brought forward, not started again";
    EXPECT_TRUE(desk.app->messages.empty());
    CloseAndWait(wizard);
    // Once it has ended the next request starts it again.
    frame->SendMessage(WM_OV_START_REPORT_WIZARD, 0, 0);
    EXPECT_NE(wizard.Info().dwProcessId, pid);
    EXPECT_TRUE(wizard.IsRunning());
}

// Nothing is installed here, so both starts fail, each with the text of its own kind.
TEST_F(ProgramStarts, AProgramThatIsNotOnTheDiscGetsTheMessageOfItsKind) {
    frame->SendMessage(WM_OV_START_CHART_WIZARD, 0, 0);
    frame->SendMessage(WM_OV_MILLENNIUM, 0, 0);
    EXPECT_EQ(desk.app->messages,
              (std::vector<std::string>{"Unable to start Wizard application.",
                                        "Unable to start Sail the Centuries application."}));
    EXPECT_FALSE(Record(CBaseWindow::kChart).WasStarted());
    // A folder that cannot be found ends the request quietly: the locator has asked.
    desk.app->messages.clear();
    // Refusing disc 1 makes the folder itself unavailable, unlike the missing program above, which
    // is reported.
    locator->refused.insert(1);
    frame->SendMessage(WM_OV_START_QUIZ_WIZARD, 0, 0);
    EXPECT_TRUE(desk.app->messages.empty());
}

// The empty WPL entry is filled with the path found, and the program is started from it.
TEST_F(ProgramStarts, AnEmptyWordProcessorLineBecomesTheNotepadBesideTheProgram) {
    Install('C', "OV01K7MS/notepad.exe");
    CWinApp* app = desk.app.get();
    app->WriteProfileString("Orvalen 2001", "WPL", "");
    frame->SendMessage(WM_COMMAND, ID_OV_TOOLS_WORD_PROCESSOR, 0);
    EXPECT_STREQ(app->GetProfileString("Orvalen 2001", "WPL", ""), "C:\\OV01K7MS\\notepad.exe");
    const CProcessRecord& wp = Record(CBaseWindow::kWordProcessor);
    ASSERT_TRUE(wp.IsRunning());
    ASSERT_EQ(::WaitForInputIdle(wp.Info().hProcess, 20000), 0u);
    const DWORD pid = wp.Info().dwProcessId;
    frame->SendMessage(WM_COMMAND, ID_OV_TOOLS_WORD_PROCESSOR, 0);
    EXPECT_EQ(wp.Info().dwProcessId, pid);
    // Notepad itself keeps a record of its own.
    frame->SendMessage(WM_COMMAND, ID_OV_TOOLS_NOTEPAD, 0);
    const CProcessRecord& notepad = Record(CBaseWindow::kNotepad);
    EXPECT_TRUE(notepad.IsRunning());
    // Both records run the same executable, yet each has its own process.
    EXPECT_NE(notepad.Info().dwProcessId, pid);
    CloseAndWait(wp);
    CloseAndWait(notepad);
}

TEST_F(ProgramStarts, TheTimelineViewerGetsItsTextAsOneArgument) {
    Install('D', "INFO_DAT/Eraglass.exe");
    const std::string arguments = fx.File('C', "arguments.txt", "");
    ::setenv("OV_STANDIN_ARGUMENTS", arguments.c_str(), 1);
    auto* position = new CEraglassPosition;
    position->m_rect = CRect(1, 2, 300, 400);
    // Quotes, spaces and backslashes would split or change the text if the command line were not
    // quoted properly.
    position->m_strText = "Battle of \"Hastings\" C:\\1066\\ & more";
    EXPECT_EQ(frame->SendMessage(WM_OV_START_ERAGLASS, 0, reinterpret_cast<LPARAM>(position)), 1);
    ::unsetenv("OV_STANDIN_ARGUMENTS");
    const CProcessRecord& viewer = Record(CBaseWindow::kEraglass);
    ASSERT_TRUE(viewer.IsRunning());
    ASSERT_EQ(::WaitForInputIdle(viewer.Info().hProcess, 20000), 0u);
    std::ifstream in(arguments);
    std::vector<std::string> got;
    for (std::string line; std::getline(in, line);)
        got.push_back(line);
    // The rectangle arrives as left, top, right and bottom, one argument each; text split at its
    // spaces would give more than five lines.
    EXPECT_EQ(got, (std::vector<std::string>{"1", "2", "300", "400",
                                             "Battle of \"Hastings\" C:\\1066\\ & more"}));
    CloseAndWait(viewer);
}

} // namespace
} // namespace frametest
