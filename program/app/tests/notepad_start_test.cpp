// Tools > Notepad, chosen with the mouse on the program's headless desktop,
// starts the notepad installed beside the program as a program of its own.
#include "platform/user/other_processes.h"
#include "platform/user/winuser.h"
#include "testing/program_install.h"
#include "testing/run_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

class ToolsNotepad : public ::testing::Test {
protected:
    void SetUp() override {
        fifo = install.dir() / "input";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    }
    void TearDown() override {
        if (notepad > 0)
            ::kill(notepad, SIGKILL); // the program's child, not ours
        if (program > 0 && ::kill(program, SIGKILL) == 0)
            ::waitpid(program, nullptr, 0);
    }
    // The reader's hand: the pointer moves there, then the button goes down and up.
    void Click(int x, int y) {
        const int w = ::open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(w, 0);
        const std::string p = std::to_string(x) + " " + std::to_string(y) + "\n";
        const std::string lines = "move " + p + "down " + p + "up " + p;
        ASSERT_EQ(::write(w, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
        ::close(w);
    }
    static HWND WaitForWindow(const char* title) {
        for (int i = 0; i < 1200; ++i) {
            if (HWND h = ::FindWindow(nullptr, title))
                return h;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return nullptr;
    }
    ov::testing::ProgramInstallation install;
    std::string fifo;
    pid_t program = -1, notepad = -1;
};

TEST_F(ToolsNotepad, TheMenuStartsTheNotepadBesideTheProgram) {
    const std::string shots = install.dir() / "shot";
    ::setenv("XDG_CONFIG_HOME", install.ConfigHome().c_str(), 1);
    ::setenv("XDG_DATA_HOME", install.DataHome().c_str(), 1);
    ::setenv("OV_SCREEN", "headless", 1);
    ::setenv("OV_SCREEN_INPUT", fifo.c_str(), 1);
    ::setenv("OV_SCREENSHOTS", shots.c_str(), 1);
    program =
        ov::testing::StartProgram(OV_PROGRAM, {}, install.dir() / "out", install.dir() / "err");
    for (const char* v : {"OV_SCREEN", "OV_SCREEN_INPUT", "OV_SCREENSHOTS"})
        ::unsetenv(v);
    ASSERT_GT(program, 0);
    ASSERT_NE(WaitForWindow("Main Menu Orvalen 2001"), nullptr);
    // Topics on the start screen opens the frame (Maps would open the atlas,
    // whose maps this installation's disc does not hold); then Tools, then Notepad.
    Click(1 + 132 + 120, 1 + 64 + 27);
    HWND frame = WaitForWindow("Orvalen 2001");
    ASSERT_NE(frame, nullptr);
    // Its picture is taken once it is up and painted.
    for (int i = 0; i < 400 && !std::filesystem::exists(shots + "-frame.png"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(shots + "-frame.png"));
    Click(75, 29);
    Click(98, 84);
    HWND pad = WaitForWindow("Untitled - Orvalen Notepad");
    ASSERT_NE(pad, nullptr) << ov::testing::ReadHostFile(install.dir() / "err");
    DWORD pid = 0;
    GetWindowThreadProcessId(pad, &pid);
    notepad = static_cast<pid_t>(pid);
    EXPECT_NE(notepad, program) << "a program of its own";
    for (int i = 0; i < 200 && !std::filesystem::exists(shots + "-notepad.png"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(std::filesystem::exists(shots + "-notepad.png"));
    // Kept beside the test for a reader to look at.
    std::filesystem::copy_file(shots + "-notepad.png", "tools-notepad.png",
                               std::filesystem::copy_options::overwrite_existing);
    // Closing it leaves the encyclopedia running; then the frame closes too.
    ASSERT_TRUE(PostMessage(pad, WM_CLOSE, 0, 0));
    for (int i = 0; i < 400 && ::FindWindow(nullptr, "Untitled - Orvalen Notepad"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(::FindWindow(nullptr, "Untitled - Orvalen Notepad"), nullptr);
    notepad = -1;
    int status = 0;
    EXPECT_EQ(::waitpid(program, &status, WNOHANG), 0);
    ASSERT_TRUE(PostMessage(frame, WM_CLOSE, 0, 0));
    // A program that stays up fails here (TearDown kills it), not the whole run.
    status = ov::testing::WaitForExit(program, 60000);
    ASSERT_NE(status, -1) << "the program did not end once its frame was closed\n"
                          << ov::testing::ReadHostFile(install.dir() / "err");
    program = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << status << ov::testing::ReadHostFile(install.dir() / "err");
}

} // namespace
