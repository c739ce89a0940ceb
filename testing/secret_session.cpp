/*
 * Starts a D-Bus daemon and a keyring daemon for a test and takes them down again. The constructor
 * works in steps that build on each other: bus, address in the environment, keyring, password. The
 * first failure leaves its reason in m_why and m_started false. The destructor runs the other way:
 * keyring, its helpers, then the bus.
 */
#include "testing/secret_session.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ov::testing {

namespace {

// Our children other than `keep`: the keyring leaves helpers behind, which
// come to us (a subreaper) rather than to an init that may never reap them.
std::vector<pid_t> OtherChildren(pid_t keep) {
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return found;
    while (dirent* e = ::readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
        if (pid <= 0 || pid == keep)
            continue;
        std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        // The command name stands in brackets and may itself contain spaces or brackets, so the
        // fields are read from after the last one: in "812 (a) b) S 640" the state is S and the
        // parent 640.
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 &&
            parent == ::getpid())
            found.push_back(pid);
    }
    ::closedir(proc);
    return found;
}

} // namespace

SecretSession::SecretSession() {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // A bus that starts no services by itself, so the keyring it meets is ours
    // (unlocked), never one started on demand with a locked keyring.
    const std::string config = m_dir / "bus.conf";
    WriteHostFile(
        config,
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
        "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:dir=" +
            m_dir.path() +
            "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
            "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
            "<allow own=\"*\"/></policy></busconfig>\n");
    m_bus = std::make_unique<ChildProcess>(
        "/usr/bin/dbus-daemon",
        std::vector<std::string>{"--config-file=" + config, "--nofork", "--print-address=1"});
    const std::string address = m_bus->Line(10000);
    if (address.rfind("unix:", 0) != 0) {
        m_why = "no D-Bus session bus could be started (dbus-daemon said: " + address + ")";
        return;
    }
    // Set before the fork, so the keyring daemon inherits it and finds this bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

    int in[2];
    if (::pipe(in) != 0) {
        m_why = "no pipe for the keyring's password";
        return;
    }
    const std::string logPath = m_dir / "keyring.log";
    m_keyring = ::fork();
    if (m_keyring == 0) {
        ::dup2(in[0], 0);
        ::close(in[0]);
        ::close(in[1]);
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(log, 1);
        ::dup2(log, 2);
        ::execlp("gnome-keyring-daemon", "gnome-keyring-daemon", "--foreground", "--unlock",
                 "--components=secrets", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    if (m_keyring < 0) {
        ::close(in[1]);
        m_why = "the keyring daemon could not be started";
        return;
    }
    // The password unlocks (and on first use creates) the login keyring.
    const char password[] = "ov-test-keyring";
    // The terminating zero is left out; closing the write end afterwards gives the daemon the end
    // of its input.
    const ssize_t written = ::write(in[1], password, sizeof password - 1);
    ::close(in[1]);
    if (written != static_cast<ssize_t>(sizeof password - 1)) {
        m_why = "the keyring daemon took no password";
        return;
    }
    // The password is in the pipe, but the daemon may still be starting, so a test polls with
    // WaitFor before it relies on the service.
    m_started = true;
}

SecretSession::~SecretSession() {
    if (m_keyring > 0) {
        ::kill(m_keyring, SIGTERM);
        int status = 0;
        ::waitpid(m_keyring, &status, 0);
        // The keyring is reaped first, as its helpers are handed to this process only once their
        // parent has ended. The bus daemon is left out because m_bus looks after it; every other
        // direct child gets the signal, so a test must have finished with its own.
        for (pid_t helper : OtherChildren(m_bus ? m_bus->pid() : -1)) {
            ::kill(helper, SIGTERM);
            ::waitpid(helper, &status, 0);
        }
    }
    m_bus.reset();
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

std::string SecretSession::KeyringLog() const {
    // Throws when there is no log, as when the bus failed and the keyring was never forked.
    return ReadHostFile(m_dir / "keyring.log");
}

bool SecretSession::WaitFor(const std::function<bool()>& probe, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (probe())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last look after the time is up, so probe runs at least once even with ms = 0; with 120
    // ms a quick probe that keeps failing runs at about 0, 50, 100 and 150 ms.
    return probe();
}

} // namespace ov::testing
