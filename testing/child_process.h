#pragma once
// Another program run by a test, its output read line by line. Ended with
// SIGKILL when the object goes, so nothing outlives its test.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ov::testing {

class ChildProcess {
public:
    // program and its arguments; env: "NAME=value" entries that replace the test's own.
    ChildProcess(const std::string& program, std::vector<std::string> args,
                 std::vector<std::string> env = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line it prints, at most ms of real time away: "(nothing)" when
    // none came, "(ended)" when its output closed. While it waits, readable
    // `serveFd` (when not -1) calls `serve`.
    std::string Line(int ms = 10000, int serveFd = -1, const std::function<void()>& serve = {});
    void Kill();
    // Its wait status once it has ended.
    int Wait();
    // True once it has ended (reaped then, without waiting).
    bool Ended();
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_buf;
};

} // namespace ov::testing
