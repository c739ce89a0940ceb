/*
 * Starts a child process with redirected output and waits for it, either with a time limit or to
 * its end. RunProgram goes through StartProgram, then reads and deletes the two output files; a
 * test that wants to kill the program part way calls StartProgram and WaitForExit itself.
 */
#include "testing/run_program.h"

#include "testing/temp_dir.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ov::testing {

pid_t StartProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& outFile, const std::string& errFile,
                   long long fullDiskAfter) {
    // Built before the fork; the pointers borrow from program and args, and execv needs the
    // closing null.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Exit code 127 marks a failed set-up or exec; _exit skips the exit handlers and stdio
        // flushing that the child inherited from the test.
        if (!std::freopen(outFile.c_str(), "w", stdout) ||
            !std::freopen(errFile.c_str(), "w", stderr))
            ::_exit(127);
        if (fullDiskAfter >= 0) {
            ::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
            // Both the limit and the ignored signal survive execv, so they hold in the new
            // program.
            const rlimit limit{static_cast<rlim_t>(fullDiskAfter),
                               static_cast<rlim_t>(fullDiskAfter)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

int WaitForExit(pid_t pid, int ms) {
    if (pid <= 0)
        return -1;
    // Woken by the child's end where the kernel gives process descriptors;
    // else looked at every few milliseconds.
    const int pfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    for (;;) {
        // Looked at before the deadline is, so with ms = 0 a child that has already ended is still
        // reaped.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0 && errno != EINTR) {
            status = -1; // not a child of ours
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            status = -1;
            break;
        }
        // Without a descriptor poll is just a sleep, of at most 10 ms and no longer than the time
        // left.
        pollfd p{pfd, POLLIN, 0};
        ::poll(pfd >= 0 ? &p : nullptr, pfd >= 0 ? 1 : 0,
               static_cast<int>(pfd >= 0 ? left : std::min<long long>(left, 10)));
    }
    if (pfd >= 0)
        ::close(pfd);
    // This is the raw wait status: on Linux an exit code of 3 arrives as 768, so callers need
    // WIFEXITED and WEXITSTATUS.
    return status;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& scratch, long long fullDiskAfter) {
    const std::string out = scratch + "/program.stdout", err = scratch + "/program.stderr";
    ProgramRun run;
    const pid_t pid = StartProgram(program, args, out, err, fullDiskAfter);
    int status = 0;
    // A child ended by a signal fails WIFEXITED, so code stays -1.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.code = WEXITSTATUS(status);
    run.out = ReadHostFile(out);
    run.err = ReadHostFile(err);
    ::unlink(out.c_str());
    ::unlink(err.c_str());
    return run;
}

} // namespace ov::testing
