// The uninstaller's front end: its command line, the clean-up of the download
// folder, and whole runs against a stand-in uninstaller that either ends at
// once or asks "Confirm File Deletion".
#include "companions/uninstaller/Downloads.h"
#include "companions/uninstaller/UninstallCommand.h"
#include "companions/uninstaller/UninstallFrontEnd.h"
#include "platform/fs/fileapi.h"
#include "platform/kernel/mailslot.h"
#include "platform/profile/profile.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/winuser.h"
#include "testing/child_process.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace ov::uninstall;
using ov::testing::ReadHostFile;

// Runs each line through ParseUninstallCommand and compares the exit code first. The parsed fields
// are looked at only for lines that parse, so rows that fail leave their four strings empty.
TEST(UninstallCommandLine, ExitCodesAndWhatIsTaken) {
    struct Case {
        std::string line;
        ExitCode code;
        std::string program, log, folder, started;
    };
    // With this name the line has 20 characters of program, 3 for the blank and switch, 12 of
    // folder, 240 of name and 4 of extension. That makes 279, well past the limit of 255, while
    // the line is valid in every other way.
    const std::string longName(240, 'x');
    // A line of nothing but blanks counts as no command line, while a program without a log is a
    // bad log. In the rows that succeed, leading blanks are gone from the line to start, and both
    // -f and -a are accepted as the switch.
    const Case cases[] = {
        {"", kExitNoLog, "", "", "", ""},
        {"    ", kExitNoLog, "", "", "", ""},
        {"unins.exe", kExitBadLog, "", "", "", ""},
        {"  unins.exe", kExitBadLog, "", "", "", ""},
        {"C:\\WINDOWS\\unins.exe -f", kExitBadLog, "", "", "", ""},
        {"C:\\WINDOWS\\unins.exe -fuser.log", kExitBadLog, "", "", "", ""},   // no folder
        {"C:\\WINDOWS\\unins.exe -f\\user.log", kExitBadLog, "", "", "", ""}, // the root
        {"C:\\WINDOWS\\unins.exe -fC:\\user.log", kExitBadLog, "", "", "", ""},
        {"\"C:\\Program Files\\unins.exe -fC:\\OV\\u.log", kExitBadLog, "", "", "",
         ""}, // quote not closed
        {"C:\\WINDOWS\\unins.exe -fC:\\OV01K7MS\\" + longName + ".log", kExitBadLog, "", "", "",
         ""}, // > 255
        {"C:\\WINDOWS\\unins.exe -fC:\\OV01K7MS\\uninst.log", kExitDone, "C:\\WINDOWS\\unins.exe",
         "C:\\OV01K7MS\\uninst.log", "C:\\OV01K7MS",
         "C:\\WINDOWS\\unins.exe -fC:\\OV01K7MS\\uninst.log"},
        {"   C:\\u.exe -aC:\\OV\\sub\\u.log", kExitDone, "C:\\u.exe", "C:\\OV\\sub\\u.log",
         "C:\\OV\\sub", "C:\\u.exe -aC:\\OV\\sub\\u.log"},
        // A program with blanks is started by its own path, the log as one word.
        {"\"C:\\Program Files\\unins.exe\" -fC:\\Program Files\\OV\\u.log", kExitDone,
         "C:\\Program Files\\unins.exe", "C:\\Program Files\\OV\\u.log", "C:\\Program Files\\OV",
         "\"C:\\Program Files\\unins.exe\" \"-fC:\\Program Files\\OV\\u.log\""},
    };
    for (const Case& c : cases) {
        UninstallCommand got;
        EXPECT_EQ(ParseUninstallCommand(c.line, got), c.code) << c.line;
        // A new row that expects kExitDone must fill in all four strings, because each is compared
        // below.
        if (c.code != kExitDone)
            continue;
        EXPECT_EQ(got.program, c.program) << c.line;
        EXPECT_EQ(got.logPath, c.log) << c.line;
        EXPECT_EQ(got.installFolder, c.folder) << c.line;
        EXPECT_EQ(got.commandLine, c.started) << c.line;
    }
    // 255 characters still fit.
    std::string line = "C:\\u.exe -fC:\\OV\\";
    // The fill is worked out from the size before anything is appended, so the line ends at
    // exactly kMaxCommandLine characters. The prefix takes 17, which leaves 238 letters.
    line += std::string(kMaxCommandLine - line.size(), 'y');
    UninstallCommand got;
    EXPECT_EQ(ParseUninstallCommand(line, got), kExitDone);
    // One character more turns the same line from accepted to rejected, which pins the limit from
    // both sides.
    EXPECT_EQ(ParseUninstallCommand(line + "y", got), kExitBadLog);
}

// Gives each test its own drive fixture, since the test framework builds a new object of this
// class for every test. Files are created through host paths, while the code under test gets
// Windows paths to the same folder.
class UninstallFolder : public ::testing::Test {
protected:
    // A file in the install folder C:\OV01K7MS, by its path below it.
    std::string Put(const std::string& relative, bool readOnly = false) {
        const std::string host = fx.File('C', "OV01K7MS/" + relative, "x");
        if (readOnly) {
            // The attribute call takes a Windows path, so the relative one is rebuilt:
            // download/ro.rcv becomes C:\OV01K7MS\download\ro.rcv.
            std::string windows = "C:\\OV01K7MS\\" + relative;
            for (char& ch : windows)
                if (ch == '/')
                    ch = '\\';
            SetFileAttributes(windows.c_str(), FILE_ATTRIBUTE_READONLY);
        }
        // The host path goes back to the caller so that There can look for the file later without
        // any drive mapping.
        return host;
    }
    static bool There(const std::string& host) { return std::filesystem::exists(host); }
    ov::testing::DriveFixture fx;
};

TEST_F(UninstallFolder, OnlyTheDownloadedKindsGoFromTheDownloadFolder) {
    // One file for each kind of name that must go, with p77.GRF in capitals to show that case does
    // not matter. The last is read-only and must be removed all the same. A new kind added here
    // raises the expected count by itself.
    const std::vector<std::string> downloaded = {
        Put("download/A0001234.rcv"), Put("download/p77.GRF"),     Put("download/online.upd"),
        Put("download/up990101.txt"), Put("download/mb0512.dat"),  Put("download/kx12"),
        Put("download/flg00003.inc"), Put("download/ro.rcv", true)};
    // Each of these comes close to a name that goes: flg00003.bak differs from flg00003.inc only
    // in its extension, the subfolder up starts like up990101.txt, and A0009999.rcv is of the
    // right kind but lies outside the download folder.
    const std::string kept[] = {Put("download/readme.txt"), Put("download/flg00003.bak"),
                                Put("download/up/inner.rcv"), Put("ov01k7.mdb"),
                                Put("A0009999.rcv")};
    const std::string readOnlyKept = Put("download/notes.doc", true);
    EXPECT_EQ(DeleteDownloads("C:\\OV01K7MS"), static_cast<int>(downloaded.size()));
    for (const std::string& f : downloaded)
        EXPECT_FALSE(There(f)) << f;
    for (const std::string& f : kept)
        EXPECT_TRUE(There(f)) << f;
    // By the Win32 contract a missing file yields a value with all bits set, which would pass this
    // test too. The existence check that follows is therefore needed as well.
    EXPECT_TRUE(GetFileAttributes("C:\\OV01K7MS\\download\\notes.doc") & FILE_ATTRIBUTE_READONLY)
        << "a file of another kind keeps its read-only mark";
    EXPECT_TRUE(There(readOnlyKept));
    EXPECT_TRUE(std::filesystem::is_directory(fx.programFolder() + "/download"));
}

TEST_F(UninstallFolder, TheConfiguredDownloadFolderIsTheOneCleaned) {
    const std::string elsewhere = fx.File('C', "Saved/up0001.txt", "x");
    const std::string beside = Put("download/up0002.txt");
    // The setting is read from the ini file in the install folder. It is an assertion because
    // without the entry the remaining checks would be about the default folder.
    ASSERT_TRUE(
        WritePrivateProfileString("Online", "Download", "C:\\Saved", "C:\\OV01K7MS\\ov01k7ms.ini"));
    // The folder comes back with a closing backslash although the ini entry has none.
    EXPECT_EQ(DownloadFolder("C:\\OV01K7MS"), "C:\\Saved\\");
    // The count of 1 is the file in C:\Saved alone. The file in the usual download folder has a
    // name of the same kind, so it would make the count 2 if both folders were cleaned.
    EXPECT_EQ(DeleteDownloads("C:\\OV01K7MS"), 1);
    EXPECT_FALSE(There(elsewhere));
    EXPECT_TRUE(There(beside));
    // A folder that is not there is nothing to do.
    EXPECT_EQ(DeleteDownloads("C:\\Nowhere"), 0);
}

// Takes the place of the message boxes: it keeps every text in order and answers each question
// with the preset value, so a run never waits for a user. The owner window is checked during the
// call, while it has to exist.
class RecordingPrompts : public IUninstallPrompts {
public:
    void Error(HWND owner, const char* text) override {
        EXPECT_TRUE(IsWindow(owner));
        errors.emplace_back(text);
    }
    bool Confirm(HWND owner, const char* text) override {
        EXPECT_TRUE(IsWindow(owner));
        EXPECT_FALSE(IsWindowVisible(owner)) << "the front end's window is never shown";
        asked.emplace_back(text);
        return answer;
    }
    // Yes unless a test sets it otherwise before calling Run.
    bool answer = true;
    std::vector<std::string> errors, asked;
};

class FrontEnd : public UninstallFolder {
protected:
    void SetUp() override {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(640, 480));
        report = fx.dir() / "report.txt";
        setenv("OV_FAKE_UNINSTALL_REPORT", report.c_str(), 1);
        // The stand-in where an installation keeps its uninstaller, in a
        // folder whose name has a blank.
        const std::string to = fx.cRoot() + "/Program Files/Tools/unins.exe";
        // The copy on the next line fails if the target's folder does not exist yet.
        std::filesystem::create_directories(std::filesystem::path(to).parent_path());
        std::filesystem::copy_file(FAKE_UNINSTALLER, to);
        download = Put("download/up0001.txt");
    }
    void TearDown() override { unsetenv("OV_FAKE_UNINSTALL_REPORT"); }
    int Run(const std::string& line) {
        CUninstallFrontEnd frontEnd(&prompts);
        const int code = frontEnd.Run(line.c_str());
        // Read while the front end still exists. It stays 0 when no process was started, because
        // the process information starts out zeroed.
        pid = frontEnd.UninstallerProcessId();
        return code;
    }
    std::string Report() const { return There(report) ? ReadHostFile(report) : ""; }
    // The stand-in writes its answer after the front end has ended: waited for.
    std::string ReportOnceAnswered() const {
        // At most 200 looks 50 ms apart, about 10 seconds. When the time runs out the text so far
        // is returned, and the caller's comparison then shows what is absent.
        for (int i = 0; i < 200 && Report().find("answer") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return Report();
    }
    // The quotes are part of the command line; without them the program path would end at the
    // blank after Program.
    static constexpr const char* kUninstaller = "\"C:\\Program Files\\Tools\\unins.exe\"";
    RecordingPrompts prompts;
    std::string report, download;
    DWORD pid = 0;
};

TEST_F(FrontEnd, ABadCommandLineIsToldAndEndsWithItsCode) {
    EXPECT_EQ(Run("  "), kExitNoLog);
    EXPECT_EQ(Run("unins.exe"), kExitBadLog);
    // Both runs share one prompts object, so the two texts appear in the order of the runs.
    EXPECT_EQ(prompts.errors, (std::vector<std::string>{kNoLogText, kBadLogText}));
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_TRUE(There(download));
}

TEST_F(FrontEnd, NoDeletesNothingAndStartsNothing) {
    prompts.answer = false;
    // Declining gives the same exit code as a finished run, so only the checks below tell the two
    // apart.
    EXPECT_EQ(Run(std::string(kUninstaller) + " -fC:\\OV01K7MS\\uninst.log"), kExitDone);
    EXPECT_EQ(prompts.asked, std::vector<std::string>{kConfirmText});
    EXPECT_TRUE(There(download));
    EXPECT_EQ(pid, 0u);
    EXPECT_EQ(Report(), "");
}

TEST_F(FrontEnd, AnUninstallerThatCannotStartEndsTheRunWithAMessage) {
    // Without quotes the program is C:\Program, which does not exist on the test drive; only
    // C:\Program Files does. The line itself is valid, so the run gets past the question and fails
    // at the start.
    EXPECT_EQ(Run("C:\\Program -fC:\\OV01K7MS\\uninst.log"), kExitNotStarted);
    EXPECT_EQ(prompts.errors, std::vector<std::string>{kNotStartedText});
    EXPECT_FALSE(There(download)) << "the downloads went before the start";
}

TEST_F(FrontEnd, TheUninstallerRunsAndItsProcessIdIsAnnounced) {
    // The reader must exist before the run, as a mailslot can only be written to while somebody
    // holds it open. The second zero is the read timeout: a read does not wait, so the message
    // must have arrived by the time Run returns.
    HANDLE reader = CreateMailslot(kPidMailslot, 0, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(std::string(kUninstaller) + " -fC:\\OV01K7MS\\uninst.log"), kExitDone);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(There(download));
    EXPECT_EQ(Report(), "arg -fC:\\OV01K7MS\\uninst.log\n");
    unsigned char message[8] = {};
    DWORD n = 0;
    ASSERT_TRUE(ReadFile(reader, message, sizeof message, &n, nullptr));
    ASSERT_EQ(n, 4u);
    ASSERT_NE(pid, 0u);
    // The id travels as four bytes, lowest first: 4660 arrives as 0x34 0x12 0 0, and 0x34 | 0x12
    // << 8 gives 4660 again. The top byte is cast before the shift so that it cannot run into the
    // sign of an int.
    EXPECT_EQ(message[0] | message[1] << 8 | message[2] << 16 |
                  static_cast<DWORD>(message[3]) << 24,
              pid);
    // Closing the only reader removes the mailslot, which sets up the run without a listener.
    CloseHandle(reader);
    // Nobody listening: the uninstaller runs all the same.
    EXPECT_EQ(Run(std::string(kUninstaller) + " -fC:\\OV01K7MS\\uninst.log"), kExitDone);
    EXPECT_NE(pid, 0u);
}

// Whether process pid has a top-level window with this title.
HWND WindowOf(DWORD pid, const char* title) {
    // The callback captures nothing, as it has to convert to a plain function pointer. What it
    // looks for and what it finds travel in this struct through the LPARAM.
    struct Look {
        DWORD pid;
        const char* title;
        HWND found = nullptr;
    } look{pid, title};
    EnumWindows(
        [](HWND w, LPARAM l) -> BOOL {
            auto* k = reinterpret_cast<Look*>(l);
            DWORD owner = 0;
            char text[128] = "";
            GetWindowThreadProcessId(w, &owner);
            GetWindowText(w, text, sizeof text);
            if (owner != k->pid || std::string(text) != k->title || !IsWindowVisible(w))
                return TRUE;
            k->found = w;
            // FALSE ends the enumeration at the first match; TRUE above goes on to the next
            // window.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&look));
    return look.found;
}

// Polls for up to about 10 seconds, since the other process needs time to start and show its box.
// Null means that it never appeared.
HWND WaitForWindow(DWORD pid, const char* title) {
    for (int i = 0; i < 200; ++i) {
        if (HWND w = WindowOf(pid, title))
            return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

TEST_F(FrontEnd, OnlyTheUninstallersOwnDeletionQuestionIsAnswered) {
    // Another program asks the same question meanwhile.
    const std::string otherReport = fx.dir() / "other.txt";
    ov::testing::ChildProcess other(FAKE_UNINSTALLER, {"-a"},
                                    {"OV_FAKE_UNINSTALL_REPORT=" + otherReport});
    // The other box must be on screen before the run begins, or the test would not show that the
    // front end passes it over.
    ASSERT_NE(WaitForWindow(static_cast<DWORD>(other.pid()), "Confirm File Deletion"), nullptr);
    EXPECT_EQ(Run(std::string(kUninstaller) + " -aC:\\OV01K7MS\\uninst.log"), kExitDone);
    // 6 is IDYES, the button the front end pressed.
    EXPECT_EQ(ReportOnceAnswered(), "arg -aC:\\OV01K7MS\\uninst.log\nanswer 6\n");
    EXPECT_EQ(ReadHostFile(otherReport), "arg -a\n") << "the other program's box stays open";
}

// The program itself, on a headless desktop of its own, answered as a user
// would answer its boxes.
TEST_F(FrontEnd, TheProgramEndsWithTheCodesOfItsRun) {
    const std::string config = fx.dir() / "config";
    // The program under test is a separate process, so it learns the drive mapping from this
    // settings file, found through XDG_CONFIG_HOME. Without it, C: would not lead to the test's
    // folders.
    ASSERT_TRUE(pl::WriteDriveSettings(config + "/ov01k7ms/drives.ini", fx.table().ToIni()));
    const std::vector<std::string> env = {"OV_SCREEN=headless", "XDG_CONFIG_HOME=" + config};
    // A failed assertion in here leaves only the lambda, not the test.
    auto answer = [](pid_t child, WPARAM button) {
        HWND box = WaitForWindow(static_cast<DWORD>(child), kCaption);
        ASSERT_NE(box, nullptr);
        // Sends the box what a click on that button would send it.
        SendMessage(box, WM_COMMAND, button, 0);
    };
    {
        ov::testing::ChildProcess none(FRONT_END, {}, env);
        answer(none.pid(), IDOK);
        const int status = none.Wait();
        // Wait gives a raw wait status, so the exit code counts only if the process ended normally
        // and was not killed by a signal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitNoLog) << status;
    }
    {
        ov::testing::ChildProcess bad(FRONT_END, {"unins.exe"}, env);
        answer(bad.pid(), IDOK);
        const int status = bad.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitBadLog) << status;
    }
    ov::testing::ChildProcess run(
        FRONT_END, {"C:\\Program Files\\Tools\\unins.exe", "-aC:\\OV01K7MS\\uninst.log"}, env);
    answer(run.pid(), IDYES);
    const int status = run.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitDone) << status;
    EXPECT_EQ(ReportOnceAnswered(), "arg -aC:\\OV01K7MS\\uninst.log\nanswer 6\n");
    EXPECT_FALSE(There(download));
}

} // namespace
