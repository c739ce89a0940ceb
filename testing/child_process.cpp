/*
 * Starts a program with its standard output on a pipe and hands that output back a line at a time.
 * The constructor spawns the child, Line polls the pipe and collects bytes in m_buf, and Kill,
 * Wait and Ended deal with the process. A positive m_pid means a child not yet reaped; reaping
 * sets it to -1, which keeps later calls off a pid the system may have reused.
 */
#include "testing/child_process.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace ov::testing {

namespace {
// Monotonic time, so setting the system clock can't stretch or cut a wait.
uint64_t NowMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}
} // namespace

ChildProcess::ChildProcess(const std::string& program, std::vector<std::string> args,
                           std::vector<std::string> env) {
    int p[2];
    // Close-on-exec keeps the pipe's own descriptors out of the started program; the copy that
    // dup2 makes on descriptor 1 lacks the flag and stays open.
    if (::pipe2(p, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, p[1], 1);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change after this.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        // Compares the name up to and including '=', so "A=1" replaces "A=2" but leaves "AB=2".
        // Each entry needs its '='.
        for (auto& mine : env)
            replaced |= std::strncmp(*e, mine.c_str(), mine.find('=') + 1) == 0;
        if (!replaced)
            envp.push_back(*e);
    }
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&m_pid, program.c_str(), &fa, nullptr, argv.data(), envp.data()) != 0)
        m_pid = -1;
    // The parent's write end is closed as well, or reads would never report the end of output
    // after the child exits.
    posix_spawn_file_actions_destroy(&fa);
    ::close(p[1]);
    m_out = p[0];
}

ChildProcess::~ChildProcess() {
    Kill();
    if (m_out >= 0)
        ::close(m_out);
}

std::string ChildProcess::Line(int ms, int serveFd, const std::function<void()>& serve) {
    // One deadline for the whole call: neither partial output nor serving extends it.
    uint64_t end = NowMs() + static_cast<uint64_t>(ms);
    for (;;) {
        if (size_t nl = m_buf.find('\n'); nl != std::string::npos) {
            std::string line = m_buf.substr(0, nl);
            m_buf.erase(0, nl + 1);
            return line;
        }
        uint64_t now = NowMs();
        if (now >= end || m_out < 0)
            return "(nothing)";
        // poll skips a negative descriptor and leaves its revents at 0, so an empty serve is never
        // called.
        pollfd fds[2] = {{m_out, POLLIN, 0}, {serve ? serveFd : -1, POLLIN, 0}};
        ::poll(fds, 2, static_cast<int>(end - now));
        if (fds[1].revents)
            serve();
        // Any event counts, since a closed pipe may raise only POLLHUP; read then returns 0 and
        // the answer is "(ended)".
        if (fds[0].revents) {
            char b[256];
            ssize_t n = ::read(m_out, b, sizeof b);
            if (n <= 0)
                return "(ended)";
            m_buf.append(b, static_cast<size_t>(n));
        }
    }
}

void ChildProcess::Kill() {
    // The guard is vital: kill with pid -1 would signal every process the user may signal.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        Wait();
    }
}

// Blocks until the child ends. Returns 0 when there is no child left to reap, as after Kill or a
// true Ended.
int ChildProcess::Wait() {
    int status = 0;
    if (m_pid > 0 && ::waitpid(m_pid, &status, 0) == m_pid)
        m_pid = -1;
    return status;
}

bool ChildProcess::Ended() {
    if (m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
        m_pid = -1;
    return m_pid <= 0;
}

} // namespace ov::testing
