/*
 * Starts real host programs through CreateProcess and checks what the caller sees of them: exit
 * codes, waits, arguments, the working folder and the error left by a failed start. Started makes
 * the call and holds the handles until its scope ends, while Script puts shell scripts on the
 * fixture's C drive to act as programs. A final exit code is asked for only after a wait on the
 * process handle.
 */
#include "platform/kernel/process.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using ov::testing::DriveFixture;
using ov::testing::ReadHostFile;

namespace {
struct Started {
    PROCESS_INFORMATION pi{};
    BOOL ok = FALSE;
    // The line is taken by value because CreateProcess wants a writable command line, which
    // line.data() supplies.
    explicit Started(std::string line, const char* app = nullptr, const char* folder = nullptr) {
        STARTUPINFO si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESHOWWINDOW;
        ok = CreateProcess(app, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                           nullptr, folder, &si, &pi);
    }
    ~Started() {
        // A failed start has no handles to close, and skipping them also leaves its last error
        // untouched.
        if (ok) {
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
    }
    DWORD ExitCode() {
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
        return code;
    }
};

std::string Script(DriveFixture& fx, const char* relative, const char* body) {
    std::string host = fx.File('C', relative, std::string("#!/bin/sh\n") + body + "\n");
    ::chmod(host.c_str(), 0755);
    return host;
}
} // namespace

TEST(ProcessTest, ExitCodeOfAHostProgram) {
    DriveFixture fx;
    Started p("sh -c \"exit 3\"");
    ASSERT_TRUE(p.ok) << GetLastError();
    EXPECT_EQ(WaitForSingleObject(p.pi.hProcess, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(p.ExitCode(), 3u);
    // The thread handle is signalled as well once the program has ended; a timeout of 0 only asks.
    EXPECT_EQ(WaitForSingleObject(p.pi.hThread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST(ProcessTest, WaitingWithATimeoutWhileItRuns) {
    DriveFixture fx;
    // exec, so no orphaned sleep keeps the test's output open after the kill.
    Started p("sh -c \"exec sleep 10\"");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(WaitForSingleObject(p.pi.hProcess, 30), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(p.ExitCode(), static_cast<DWORD>(STILL_ACTIVE));
    ::kill(static_cast<pid_t>(p.pi.dwProcessId), SIGTERM);
    EXPECT_EQ(WaitForSingleObject(p.pi.hProcess, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    // Death by a signal is reported as 128 plus its number, so SIGTERM (15) gives 143.
    EXPECT_EQ(p.ExitCode(), 128u + SIGTERM);
}

TEST(ProcessTest, ProgramsInTheProgramFolderWithWindowsArguments) {
    DriveFixture fx;
    // The script writes to relative paths, so where its files appear shows the working folder, and
    // the brackets show where each argument begins and ends.
    Script(fx, "OV01K7MS/TOOL",
           "pwd > where.txt; for a in \"$@\"; do echo \"[$a]\"; done > args.txt; exit 7");
    // "tool.exe" is found as the host program TOOL, case and extension aside.
    Started p("tool.exe \"two words\" x\\\"y", nullptr, "c:\\ov01k7ms\\temp");
    ASSERT_TRUE(p.ok) << GetLastError();
    WaitForSingleObject(p.pi.hProcess, INFINITE);
    EXPECT_EQ(p.ExitCode(), 7u);
    EXPECT_EQ(ReadHostFile(fx.programFolder() + "/TEMP/args.txt"), "[two words]\n[x\"y]\n");
    EXPECT_EQ(ReadHostFile(fx.programFolder() + "/TEMP/where.txt"), fx.programFolder() + "/TEMP\n");

    // With the program named apart, the command line's first word is only its argv[0].
    Started named("ignored-name arg", "c:\\ov01k7ms\\tool");
    ASSERT_TRUE(named.ok);
    WaitForSingleObject(named.pi.hProcess, INFINITE);
    // No folder was passed this time, and the output lands in the program folder instead of TEMP.
    EXPECT_EQ(ReadHostFile(fx.programFolder() + "/args.txt"), "[arg]\n");
}

TEST(ProcessTest, StartsThatFail) {
    DriveFixture fx;
    // The temporary is destroyed before GetLastError is read, which works because its destructor
    // does nothing after a failed start.
    EXPECT_FALSE(Started("Eraglass.exe 1 2 3 4 x").ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(Started("q:\\x.exe").ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(Started("sh -c true", nullptr, "c:\\missing").ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));

    // The length of 8 is given because the bytes contain zeros, which would otherwise end the
    // string early. The file is then made executable, so the refusal is due to its contents and
    // not its mode.
    std::string pe = fx.File('C', "OV01K7MS/wizard.exe", std::string("MZ\x90\0\3\0\0\0", 8));
    ::chmod(pe.c_str(), 0755);
    EXPECT_FALSE(Started("c:\\ov01k7ms\\wizard.exe").ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));

    DWORD code;
    EXPECT_FALSE(GetExitCodeProcess(MakeHandle<HANDLE>(0x999), &code));
    EXPECT_FALSE(CloseHandle(MakeHandle<HANDLE>(0x999)));
    EXPECT_EQ(WaitForSingleObject(MakeHandle<HANDLE>(0x999), 0), WAIT_FAILED);
}

TEST(ProcessTest, RunningProcessesAreToldFromEndedOnes) {
    DriveFixture fx;
    EXPECT_TRUE(pl::ProcessRunning(GetCurrentProcessId()));
    EXPECT_TRUE(pl::ProcessRunning(1)); // not ours to signal, but running
    // Neither value names a process: to kill, 0 means the caller's own group, and 0x80000000
    // becomes negative as a pid_t.
    EXPECT_FALSE(pl::ProcessRunning(0));
    EXPECT_FALSE(pl::ProcessRunning(0x80000000u));

    Started p("sh -c \"exit 0\"");
    ASSERT_TRUE(p.ok) << GetLastError();
    EXPECT_EQ(WaitForSingleObject(p.pi.hProcess, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(p.ExitCode(), 0u);
    // The handle in p is still open here, so an open handle does not make an ended process count
    // as running.
    EXPECT_FALSE(pl::ProcessRunning(p.pi.dwProcessId));
}
