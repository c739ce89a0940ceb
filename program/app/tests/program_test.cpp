// The program itself, started as a process on the headless desktop and under
// a virtual X server: splash, fade, start screen (compared with the goldens),
// a click on Exit, a second copy refused, and another program driving the
// start screen through a registered message and its named events.
#include "platform/kernel/event.h"
#include "platform/screen/png.h"
#include "platform/user/other_processes.h"
#include "platform/user/winuser.h"
#include "testing/golden.h"
#include "testing/program_install.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ov::testing::ReadHostFile;
using ov::testing::WriteHostFile;

// The Exit button's centre on the desktop, by screen class (the start screen
// has a one-pixel border).
POINT ExitCentre(int cx) {
    if (cx <= 640)
        return {1 + 535 + 45, 1 + 392 + 20};
    if (cx < 1024)
        return {1 + 669 + 56, 1 + 492 + 25};
    return {1 + 855 + 72, 1 + 625 + 32};
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        fifo = dir / "input";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // A session of its own: a copy of the program the user has open (or
        // another test's) is neither found nor refused by these.
        const std::string run = dir / "run";
        ASSERT_EQ(::mkdir(run.c_str(), 0700), 0);
        ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    }
    void TearDown() override {
        for (pid_t pid : pids)
            if (::kill(pid, SIGKILL) == 0)
                ::waitpid(pid, nullptr, 0);
    }

    // Starts the program (or, with a wrapper, the program under it).
    pid_t Start(const std::vector<std::pair<std::string, std::string>>& env,
                const std::string& wrapper = "") {
        ::setenv("XDG_CONFIG_HOME", install.ConfigHome().c_str(), 1);
        ::setenv("XDG_DATA_HOME", install.DataHome().c_str(), 1);
        ::setenv("OV_SCREENSHOTS", (dir / "shot").c_str(), 1);
        ::setenv("OV_TRACE", "1", 1);
        for (auto& [k, v] : env)
            ::setenv(k.c_str(), v.c_str(), 1);
        const int n = static_cast<int>(pids.size());
        const pid_t pid =
            wrapper.empty()
                ? ov::testing::StartProgram(OV_PROGRAM, {}, dir / ("out" + std::to_string(n)),
                                            dir / ("err" + std::to_string(n)))
                : ov::testing::StartProgram(wrapper, {OV_PROGRAM},
                                            dir / ("out" + std::to_string(n)),
                                            dir / ("err" + std::to_string(n)));
        for (auto& [k, v] : env)
            ::unsetenv(k.c_str());
        if (pid > 0)
            pids.push_back(pid);
        return pid;
    }
    // The exit status once it ends within ms, else -1.
    int WaitExit(pid_t pid, int ms) {
        const int status = ov::testing::WaitForExit(pid, ms);
        if (status == -1)
            return -1;
        pids.erase(std::remove(pids.begin(), pids.end(), pid), pids.end());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Waits until the program's start screen takes choices: its named event.
    HANDLE WaitForButtons(pid_t pid) {
        for (int i = 0; i < 1200; ++i) {
            if (HANDLE h = ::OpenEvent(SYNCHRONIZE, FALSE, "OVMainMenu:ButtonsExtant")) {
                if (::WaitForSingleObject(h, 60000) == WAIT_OBJECT_0)
                    return h;
                ::CloseHandle(h);
                return nullptr;
            }
            if (WaitExit(pid, 50) >= 0)
                return nullptr; // it ended first
        }
        return nullptr;
    }
    HWND WaitForWindow(const char* title, pid_t pid) {
        for (int i = 0; i < 1200; ++i) {
            if (HWND h = ::FindWindow(nullptr, title))
                return h;
            if (WaitExit(pid, 50) >= 0)
                return nullptr;
        }
        return nullptr;
    }
    std::string Ini(const char* section, const char* key) {
        return install.ProfileValue(section, key);
    }
    void Click(POINT p) {
        const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(w, 0);
        const std::string line = "move " + std::to_string(p.x) + " " + std::to_string(p.y) +
                                 "\nclick " + std::to_string(p.x) + " " + std::to_string(p.y) +
                                 "\n";
        ASSERT_EQ(::write(w, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        ::close(w);
    }
    ::testing::AssertionResult MatchesGolden(const std::string& shot, const std::string& name) {
        auto got = pl::LoadPng(shot);
        if (!got)
            return ::testing::AssertionFailure() << "no picture " << shot;
        return ov::testing::MatchesGolden(*got, std::string(OV_GOLDEN_DIR) + "/" + name + ".png",
                                          "");
    }

    ov::testing::ProgramInstallation install;
    const ov::testing::TempDir& dir = install.dir();
    std::string fifo;
    std::vector<pid_t> pids;
};

class ProgramAtSize : public Program, public ::testing::WithParamInterface<SIZE> {};

TEST_P(ProgramAtSize, SplashFadeStartScreenAndAClickOnExit) {
    const SIZE s = GetParam();
    const std::string size = std::to_string(s.cx) + "x" + std::to_string(s.cy);
    const pid_t pid =
        Start({{"OV_SCREEN", "headless"}, {"OV_SCREEN_SIZE", size}, {"OV_SCREEN_INPUT", fifo}});
    ASSERT_GT(pid, 0);
    HANDLE extant = WaitForButtons(pid);
    ASSERT_NE(extant, nullptr) << ReadHostFile(dir / "err0");
    // The splash came first, centred on black; then the start screen.
    auto splash = pl::LoadPng(dir / "shot-splash.png");
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->Pixel(5, 5) & 0xFFFFFF, 0u);
    EXPECT_NE(splash->Pixel(s.cx / 2, s.cy / 2 + 40) & 0xFFFFFF, 0u);
    EXPECT_TRUE(MatchesGolden(dir / "shot-start.png", "start_" + size));
    EXPECT_NE(ReadHostFile(dir / "err0").find("start screen up"), std::string::npos);
    Click(ExitCentre(s.cx));
    EXPECT_EQ(WaitExit(pid, 60000), 0) << ReadHostFile(dir / "err0");
    EXPECT_EQ(Ini("CLEAN UP", "NormalExit"), "Y");
    EXPECT_EQ(::WaitForSingleObject(extant, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    ::CloseHandle(extant);
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramAtSize,
                         ::testing::Values(SIZE{640, 480}, SIZE{800, 600}, SIZE{1024, 768}),
                         [](const auto& i) { return "w" + std::to_string(i.param.cx); });

TEST_F(Program, AnotherProgramDrivesTheStartScreen) {
    const pid_t pid = Start({{"OV_SCREEN", "headless"}, {"OV_SCREENSHOT", dir / "idle.png"}});
    ASSERT_GT(pid, 0);
    HANDLE extant = WaitForButtons(pid);
    ASSERT_NE(extant, nullptr) << ReadHostFile(dir / "err0");
    // The start screen's wait idles the program: the screenshot is taken there.
    for (int i = 0; i < 100 && !pl::LoadPng(dir / "idle.png"); ++i)
        ::usleep(50000);
    EXPECT_TRUE(pl::LoadPng(dir / "idle.png").has_value());
    // A second copy while the first is on its start screen: refused, and it says so.
    const pid_t second = Start({{"OV_SCREEN", "headless"}});
    ASSERT_GT(second, 0);
    EXPECT_EQ(WaitExit(second, 60000), 0);
    EXPECT_NE(ReadHostFile(dir / "err1").find("already running"), std::string::npos)
        << ReadHostFile(dir / "err1");
    EXPECT_EQ(WaitExit(pid, 0), -1);
    HANDLE extinct = ::OpenEvent(SYNCHRONIZE, FALSE, "OVMainMenu:ButtonsExtinct");
    ASSERT_NE(extinct, nullptr);
    HWND menu = ::FindWindow(nullptr, "Main Menu Orvalen 2001");
    ASSERT_NE(menu, nullptr);
    const UINT exitMsg = ::RegisterWindowMessage("OV:MainMenu:Exit");
    // A pulse reaches only those already waiting, and the sent choice ends
    // the wait at once: the waiter is in place before the choice is sent.
    auto pulsed =
        std::async(std::launch::async, [extinct] { return ::WaitForSingleObject(extinct, 10000); });
    ::usleep(300000);
    EXPECT_EQ(::SendMessage(menu, exitMsg, 0, 0), 1);
    // ButtonsExtinct is pulsed, ButtonsExtant no longer signalled.
    EXPECT_EQ(pulsed.get(), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(::WaitForSingleObject(extant, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitExit(pid, 60000), 0);
    EXPECT_EQ(Ini("CLEAN UP", "NormalExit"), "Y");
    ::CloseHandle(extinct);
    ::CloseHandle(extant);
}

TEST_F(Program, ASecondCopyIsRefusedAndTheFirstComesToTheFront) {
    const pid_t first = Start({{"OV_SCREEN", "headless"}, {"OV_SCREEN_INPUT", fifo}});
    ASSERT_GT(first, 0);
    HANDLE extant = WaitForButtons(first);
    ASSERT_NE(extant, nullptr) << ReadHostFile(dir / "err0");
    ::CloseHandle(extant);
    // Topics: the frame comes up (Maps would open the atlas, with no maps here).
    Click({1 + 132 + 120, 1 + 64 + 27});
    HWND frame = WaitForWindow("Orvalen 2001", first);
    ASSERT_NE(frame, nullptr);
    ::ShowWindow(frame, SW_MINIMIZE);
    EXPECT_TRUE(::IsIconic(frame));
    const pid_t second = Start({{"OV_SCREEN", "headless"}});
    ASSERT_GT(second, 0);
    EXPECT_EQ(WaitExit(second, 60000), 0) << ReadHostFile(dir / "err1");
    EXPECT_FALSE(::IsIconic(frame));
    // The first one still runs.
    EXPECT_EQ(WaitExit(first, 0), -1);
    EXPECT_TRUE(ReadHostFile(dir / "err1").find("start screen up") == std::string::npos);
    EXPECT_NE(ReadHostFile(dir / "err1").find("already running"), std::string::npos);
}

// A run that opened a menu and copied text: the frame's temporary menus
// and the clipboard's blocks are freed, so the sanitizers' leak check passes
// and the program ends with 0.
TEST_F(Program, AMenuOpenedAndTextCopiedEndCleanly) {
    const pid_t pid = Start({{"OV_SCREEN", "headless"}, {"OV_SCREEN_INPUT", fifo}});
    ASSERT_GT(pid, 0);
    HANDLE extant = WaitForButtons(pid);
    ASSERT_NE(extant, nullptr) << ReadHostFile(dir / "err0");
    ::CloseHandle(extant);
    HWND menu = ::FindWindow(nullptr, "Main Menu Orvalen 2001");
    ASSERT_NE(menu, nullptr);
    ::PostMessage(menu, ::RegisterWindowMessage("OV:MainMenu:BrowseOrvalen"), 0, 0);
    HWND frame = WaitForWindow("Orvalen 2001", pid);
    ASSERT_NE(frame, nullptr) << ReadHostFile(dir / "err0");
    for (int i = 0; i < 400 && !std::filesystem::exists(dir / "shot-frame.png"); ++i)
        ::usleep(50000);
    auto input = [&](const std::string& lines) {
        const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(w, 0);
        ASSERT_EQ(::write(w, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
        ::close(w);
        ::usleep(500000);
    };
    // The Edit menu opened and closed again; then a word typed in the search
    // tab's query, selected with the mouse and copied with Ctrl+Insert.
    Click({42, 29});
    ::usleep(500000);
    input("key 27\nkey 27\n");
    Click({105, 75});
    ::usleep(1500000);
    input("text rock\nmove 70 187\ndown 70 187\nmove 40 187\nmove 26 187\nup 26 187\n");
    input("keydown 17\nkey 45\nkeyup 17\n");
    ASSERT_TRUE(::PostMessage(frame, WM_CLOSE, 0, 0));
    EXPECT_EQ(WaitExit(pid, 60000), 0) << ReadHostFile(dir / "err0");
    EXPECT_EQ(ReadHostFile(dir / "err0").find("LeakSanitizer"), std::string::npos)
        << ReadHostFile(dir / "err0");
}

// A box or prompt of the start-up waits for the reader; SIGTERM (or the
// exit timer) must still end the program in order from there.
struct StartUpWait {
    const char* name;
    const char* removed; // a file of the installation taken away
    bool wrongDisc;      // drive D: holds another disc
    bool exitTimer;      // OV_EXIT_AFTER_MS instead of SIGTERM
};

class ProgramEndsFromAStartUpBox : public Program,
                                   public ::testing::WithParamInterface<StartUpWait> {};

TEST_P(ProgramEndsFromAStartUpBox, AndWritesItsNormalExit) {
    const StartUpWait c = GetParam();
    if (c.removed)
        std::filesystem::remove(dir / c.removed);
    if (c.wrongDisc) {
        const std::string ini = install.ConfigHome() + "/ov01k7ms/drives.ini";
        std::string text = ReadHostFile(ini);
        const size_t at = text.find("Label=OV01K7MS");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 14, "Label=SOMEDISC");
        WriteHostFile(ini, text);
    }
    std::vector<std::pair<std::string, std::string>> env{{"OV_SCREEN", "headless"}};
    if (c.exitTimer)
        env.emplace_back("OV_EXIT_AFTER_MS", "3000");
    const pid_t pid = Start(env);
    ASSERT_GT(pid, 0);
    // The box carries the program's name, as its boxes do; no frame comes
    // up in these runs.
    ASSERT_NE(WaitForWindow("Orvalen 2001", pid), nullptr) << ReadHostFile(dir / "err0");
    if (!c.exitTimer)
        ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid, 60000), 0) << ReadHostFile(dir / "err0");
    EXPECT_EQ(Ini("CLEAN UP", "NormalExit"), "Y");
}

INSTANTIATE_TEST_SUITE_P(Program, ProgramEndsFromAStartUpBox,
                         ::testing::Values(StartUpWait{"DiscPrompt", nullptr, true, false},
                                           StartUpWait{"DiscPromptTimer", nullptr, true, true},
                                           StartUpWait{"SearchFailure", "d/INFO_DAT/MASTER.NDX",
                                                       false, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Program, AGarbageDriveTableIsReportedBrieflyAndTheReaderToldWhatToDo) {
    // A megabyte of noise with section brackets and line ends in it.
    std::string garbage;
    uint32_t x = 12345;
    for (int i = 0; i < (1 << 20); ++i) {
        x = x * 1103515245u + 12345u;
        const int r = static_cast<int>((x >> 16) % 40);
        garbage += r == 0 ? '[' : r == 1 ? ']' : r == 2 ? '\n' : static_cast<char>(x >> 24);
    }
    WriteHostFile(install.ConfigHome() + "/ov01k7ms/drives.ini", garbage);
    const pid_t pid = Start({{"OV_SCREEN", "headless"}});
    ASSERT_GT(pid, 0);
    // The box that says which file is damaged waits for the reader.
    ASSERT_NE(WaitForWindow("Orvalen 2001", pid), nullptr) << ReadHostFile(dir / "err0");
    ::kill(pid, SIGTERM);
    EXPECT_GE(WaitExit(pid, 60000), 0);
    const std::string err = ReadHostFile(dir / "err0");
    EXPECT_LT(err.size(), 4096u) << "the file is not echoed";
    EXPECT_NE(err.find("the drive table"), std::string::npos) << err;
    EXPECT_EQ(err.find('\x01'), std::string::npos);
}

TEST_F(Program, UnderAVirtualXServer) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run";
    const pid_t pid = Start({{"OV_SCREEN", "sdl"}, {"OV_SCREEN_SIZE", "1024x768"}}, OV_XVFB);
    ASSERT_GT(pid, 0);
    HANDLE extant = WaitForButtons(pid);
    ASSERT_NE(extant, nullptr) << ReadHostFile(dir / "err0");
    // A real window on the X server, not the headless stand-in.
    EXPECT_EQ(ReadHostFile(dir / "err0").find("cannot open"), std::string::npos);
    EXPECT_TRUE(pl::LoadPng(dir / "shot-splash.png").has_value());
    EXPECT_TRUE(MatchesGolden(dir / "shot-start.png", "start_1024x768"));
    HWND menu = ::FindWindow(nullptr, "Main Menu Orvalen 2001");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(::SendMessage(menu, ::RegisterWindowMessage("OV:MainMenu:Exit"), 0, 0), 1);
    EXPECT_EQ(WaitExit(pid, 60000), 0) << ReadHostFile(dir / "err0");
    EXPECT_EQ(Ini("CLEAN UP", "NormalExit"), "Y");
    ::CloseHandle(extant);
}

} // namespace

TEST(ProgramHelp, AsksForNothingAndSaysHowItRuns) {
    // Started with --help it answers on stdout and never opens a desktop.
    FILE* p = ::popen((std::string(OV_PROGRAM) + " --help 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    const int status = ::pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(out.rfind("usage: ov01k7ms", 0), 0u) << out;
    EXPECT_NE(out.find("OV_SCREEN_SIZE"), std::string::npos);
}
