/*
 * Starts host programs as child processes and presents them as kernel objects. CreateProcess
 * resolves the name with FindProgram, prepares folder, environment and arguments, spawns the child
 * and wraps its pid in a Process and a Thread that shares it. Waiting and exit codes both go
 * through Process::Reap, which collects the child's status once and keeps it. If the last
 * reference goes while the child still runs, the pid moves to g_orphans, and later CreateProcess
 * calls collect it.
 */
#include "platform/kernel/process.h"

#include "platform/fs/drive_table.h"
#include "platform/fs/path.h"
#include "platform/fs/src/host_file.h"
#include "platform/kernel/command_line.h"
#include "platform/kernel/environment.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace pl {

namespace {

// Links are followed, and the execute permission is not looked at; a file without it fails later
// in posix_spawn.
bool IsExecutableFile(const std::string& host) {
    struct stat st {};
    return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// readlink adds no terminating zero, hence the explicit length. "/opt/app/run" gives "/opt/app"; a
// failure gives "", which the callers skip.
std::string HostExeFolder() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "";
    std::string p(buf, static_cast<size_t>(n));
    return p.substr(0, p.rfind('/'));
}

// The name must be longer than the extension, so that removing it cannot leave an empty name.
bool EndsWithExe(const std::string& s) {
    return s.size() > 4 &&
           (s.compare(s.size() - 4, 4, ".exe") == 0 || s.compare(s.size() - 4, 4, ".EXE") == 0);
}

// Candidate spellings of a name: as given, with ".exe" added when it has no
// extension, and without ".exe".
std::vector<std::string> Spellings(const std::string& name) {
    // Only the part after the last separator decides, so a dot in a folder name does not count:
    // "C:\v1.2\tool" also yields "C:\v1.2\tool.exe", and "tool.exe" also yields "tool".
    std::string last = name.substr(
        name.find_last_of("\\/:") == std::string::npos ? 0 : name.find_last_of("\\/:") + 1);
    std::vector<std::string> v{name};
    if (last.find('.') == std::string::npos)
        v.push_back(name + ".exe");
    if (EndsWithExe(name))
        v.push_back(name.substr(0, name.size() - 4));
    return v;
}

std::mutex g_orphanMutex;
std::vector<pid_t> g_orphans; // ended handles whose child still ran

// A child process and its exit status once it has been collected.
class Process : public KernelObject {
public:
    explicit Process(pid_t pid) : m_pid(pid) {
        // The child has not been collected yet, so its pid cannot have passed to another process.
        // Where the kernel lacks this call the result is -1, and Wait falls back to polling.
        m_pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    }
    ~Process() override {
        if (m_pidfd >= 0)
            ::close(m_pidfd);
        // Collect an ended child now; a running one is collected later.
        if (!Reap(false)) {
            std::lock_guard lock(g_orphanMutex);
            // An ended child stays a zombie until someone waits for it, so the pid must not be
            // forgotten here.
            g_orphans.push_back(m_pid);
        }
    }

    DWORD Wait(DWORD timeoutMs) override {
        if (Reap(false))
            return WAIT_OBJECT_0;
        if (m_pidfd >= 0) {
            // The descriptor becomes readable when the child ends, which gives a wait with a time
            // limit that waitpid lacks.
            pollfd p{m_pidfd, POLLIN, 0};
            // poll takes a signed int, so longer timeouts are cut to INT_MAX; -1 waits without
            // limit.
            int t =
                timeoutMs == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(timeoutMs, INT_MAX));
            int r;
            do
                r = ::poll(&p, 1, t);
            while (r < 0 && errno == EINTR);
            if (r == 0)
                return WAIT_TIMEOUT;
            // Once poll has reported the end, the blocking waitpid returns at once with the
            // status.
            return Reap(true) ? WAIT_OBJECT_0 : WAIT_FAILED;
        }
        // Without process descriptors: look every millisecond.
        timespec start{};
        ::clock_gettime(CLOCK_MONOTONIC, &start);
        for (;;) {
            if (Reap(false))
                return WAIT_OBJECT_0;
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            // The nanosecond part may be negative: from 1.9 s to 3.1 s it is 2000 - 800 = 1200 ms.
            long long elapsed =
                (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000;
            if (timeoutMs != INFINITE && elapsed >= timeoutMs)
                return WAIT_TIMEOUT;
            timespec ms{0, 1000000};
            ::nanosleep(&ms, nullptr);
        }
    }

    // Hands out a duplicate, because the waiter closes what it gets and m_pidfd must stay open for
    // the object's own use.
    int OpenWaitFd() override { return m_pidfd >= 0 ? ::fcntl(m_pidfd, F_DUPFD_CLOEXEC, 0) : -1; }

    // Collected codes stay at or below 255, so they cannot be mistaken for STILL_ACTIVE, which is
    // 259 in Win32.
    DWORD ExitCode() { return Reap(false) ? m_exitCode : static_cast<DWORD>(STILL_ACTIVE); }
    pid_t pid() const { return m_pid; }

private:
    // Returns true once the status is held. waitpid delivers it a single time, so m_done and
    // m_exitCode keep it for later calls, and m_mutex stops two threads from both collecting.
    bool Reap(bool block) {
        std::lock_guard lock(m_mutex);
        if (m_done)
            return true;
        int status = 0;
        pid_t r;
        do
            r = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
        while (r < 0 && errno == EINTR);
        // 0 means the child still runs, -1 that it could not be waited for.
        if (r != m_pid)
            return false;
        m_done = true;
        // An exit with 3 gives 3; a child killed by signal 9 gives 128 + 9 = 137, as shells report
        // it.
        m_exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                                       : 128u + static_cast<DWORD>(WTERMSIG(status));
        return true;
    }

    pid_t m_pid;
    int m_pidfd = -1;
    std::mutex m_mutex;
    bool m_done = false;
    DWORD m_exitCode = 0;
};

// The main thread of a child ends when the child does.
class Thread : public KernelObject {
public:
    // Sharing the Process keeps it alive until both handles are closed, in whichever order.
    explicit Thread(std::shared_ptr<Process> p) : m_process(std::move(p)) {}
    DWORD Wait(DWORD timeoutMs) override { return m_process->Wait(timeoutMs); }

private:
    std::shared_ptr<Process> m_process;
};

void ReapOrphans() {
    std::lock_guard lock(g_orphanMutex);
    auto& orphans = g_orphans;
    for (size_t i = 0; i < orphans.size();) {
        int status;
        // A pid leaves the list when it has been collected or can no longer be waited for; only 0,
        // still running, keeps it. After an erase the next pid sits at the same index, so i stays.
        if (::waitpid(orphans[i], &status, WNOHANG) != 0)
            orphans.erase(orphans.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

} // namespace

// Looks in the emulated program and current folders first, then beside the host executable, then
// along PATH. A name with a folder part is tried only where it points.
std::optional<std::string> FindProgram(const std::string& windowsName) {
    if (windowsName.empty())
        return std::nullopt;
    bool hasFolder = windowsName.find_first_of("\\/:") != std::string::npos;
    // Spelling is the outer loop, so the name as given is tried in both folders before a variant
    // with or without ".exe".
    for (const std::string& name : Spellings(windowsName)) {
        std::vector<std::string> folders;
        // One empty entry makes the loop below run once with the name unchanged.
        if (hasFolder)
            folders.emplace_back();
        else
            folders = {CurrentDrives()->programFolder, CurrentFolder()};
        for (const auto& folder : folders) {
            auto host = ToHostPath(folder.empty() ? name : folder + "\\" + name);
            if (host && IsExecutableFile(*host))
                return host;
        }
    }
    if (hasFolder)
        return std::nullopt;
    std::vector<std::string> hostFolders{HostExeFolder()};
    if (const char* path = std::getenv("PATH")) {
        std::string list = path;
        size_t pos = 0;
        // "/bin::/usr/bin" gives "/bin" and "/usr/bin"; empty pieces are skipped. After the last
        // piece pos is size + 1, which ends the loop.
        while (pos <= list.size()) {
            size_t end = list.find(':', pos);
            if (end == std::string::npos)
                end = list.size();
            if (end > pos)
                hostFolders.push_back(list.substr(pos, end - pos));
            pos = end + 1;
        }
    }
    for (const std::string& name : Spellings(windowsName))
        for (const auto& folder : hostFolders)
            if (!folder.empty() && IsExecutableFile(folder + "/" + name))
                return folder + "/" + name;
    return std::nullopt;
}

// Names with a separator are refused, so a result lies directly in the host executable's folder.
std::optional<std::string> FindBesideProgram(const std::string& name) {
    if (name.empty() || name.find_first_of("\\/:") != std::string::npos)
        return std::nullopt;
    const std::string folder = HostExeFolder();
    for (const std::string& spelling : Spellings(name))
        if (!folder.empty() && IsExecutableFile(folder + "/" + spelling))
            return folder + "/" + spelling;
    return std::nullopt;
}

std::optional<InstalledFile> InstalledFileInfo(const std::string& hostPath) {
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return InstalledFile{static_cast<unsigned long long>(st.st_size),
                         static_cast<long long>(st.st_mtime)};
}

} // namespace pl

using namespace pl;

static DWORD SpawnError(int err) {
    switch (err) {
    case ENOEXEC:
        return ERROR_BAD_EXE_FORMAT;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    default:
        return pl::host::ErrnoToWin32(err);
    }
}

BOOL CreateProcess(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                   LPSECURITY_ATTRIBUTES, BOOL bInheritHandles, DWORD, LPVOID lpEnvironment,
                   LPCSTR lpCurrentDirectory, LPSTARTUPINFO,
                   LPPROCESS_INFORMATION lpProcessInformation) {
    ReapOrphans();
    std::vector<std::string> args = SplitCommandLine(lpCommandLine ? lpCommandLine : "");
    // The application name wins over the command line, whose first word is used only without one.
    std::string program = lpApplicationName ? lpApplicationName : (args.empty() ? "" : args[0]);
    if (program.empty() || !lpProcessInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto exe = FindProgram(program);
    if (!exe) {
        // Only a name with a folder part that has no host path counts as a bad path; otherwise the
        // file is what is missing.
        SetLastError(program.find_first_of("\\/:") != std::string::npos && !ToHostPath(program)
                         ? ERROR_PATH_NOT_FOUND
                         : ERROR_FILE_NOT_FOUND);
        return FALSE;
    }

    std::string folder;
    // A given folder must exist. Without one the child gets the emulated current folder, or, if
    // that has no host path, the folder this process runs in.
    if (lpCurrentDirectory) {
        auto host = ToHostPath(lpCurrentDirectory);
        struct stat st {};
        if (!host || ::stat(host->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
        folder = *host;
    } else if (auto host = ToHostPath(CurrentFolder())) {
        folder = *host;
    }

    std::vector<std::string> env;
    if (lpEnvironment) {
        // The block is a run of zero-terminated strings closed by an empty one: A=1, B=2 and an
        // empty string give two entries.
        for (const char* e = static_cast<const char*>(lpEnvironment); *e; e += std::strlen(e) + 1)
            env.emplace_back(e);
    } else {
        env = ChildEnvironment();
    }

    // The child's argv: the resolved program, then the words after the first
    // (which, as on Windows, is only the program's own name).
    std::vector<std::string> argvText{*exe};
    for (size_t i = 1; i < args.size(); ++i)
        argvText.push_back(args[i]);
    // These pointers lead into argvText and env, which must not change before posix_spawn returns.
    // Both lists need the closing null.
    std::vector<char*> argv, envp;
    for (auto& a : argvText)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Applied in the child, so this process keeps its own folder.
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // Without inheritance only descriptors 0, 1 and 2 reach the child.
    if (!bInheritHandles)
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    // The error is the return value; errno is not used.
    int err = ::posix_spawn(&pid, exe->c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        SetLastError(SpawnError(err));
        return FALSE;
    }
    auto process = std::make_shared<Process>(pid);
    // The caller gets two handles and has to close both. A Linux process's main thread has the pid
    // as its thread id, so both ids are equal.
    lpProcessInformation->hProcess = NewHandle(process);
    lpProcessInformation->hThread = NewHandle(std::make_shared<Thread>(process));
    lpProcessInformation->dwProcessId = static_cast<DWORD>(pid);
    lpProcessInformation->dwThreadId = static_cast<DWORD>(pid);
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
    auto object = ObjectOf(hProcess);
    // Null for an unknown handle as well as for another kind of object, such as the hThread
    // handle.
    auto* process = dynamic_cast<Process*>(object.get());
    if (!process || !lpExitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *lpExitCode = process->ExitCode();
    return TRUE;
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(::getpid());
}

namespace pl {
bool ProcessRunning(DWORD processId) {
    // kill treats 0 and negative numbers as process groups, and a value above INT_MAX would turn
    // negative in the cast.
    if (processId == 0 || processId > static_cast<DWORD>(INT_MAX))
        return false;
    // Signal 0 only tests for existence. A refusal for lack of permission still means the process
    // is there.
    return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno != ESRCH;
}
} // namespace pl

DWORD GetCurrentThreadId() {
    return static_cast<DWORD>(::gettid());
}

namespace pl {
// Gives 0 for a handle that is not a Process, a child's thread handle included.
DWORD ProcessIdOf(HANDLE h) {
    auto object = ObjectOf(h);
    auto* p = dynamic_cast<Process*>(object.get());
    return p ? static_cast<DWORD>(p->pid()) : 0;
}
} // namespace pl
