// Ctrl-C and SIGTERM end the program in order: the signal only marks the
// request and wakes the message loop, which asks the top-level windows to
// close as closing the screen's window does.
#include "platform/user/desktop.h"
#include "platform/user/src/queue.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace pl::user {

namespace {
int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_asked = 0;
bool g_requested = false; // sticky: the program is on its way out
int g_modalDepth = 0;
bool g_installed = false;
struct sigaction g_oldInt {
}, g_oldTerm{};

void OnSignal(int) {
    const int saved = errno;
    g_asked = 1;
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], "", 1);
    errno = saved;
}
} // namespace

int TerminationFd() {
    return g_pipe[0];
}

bool TakeTerminationRequest() {
    if (!g_asked)
        return false;
    g_asked = 0;
    g_requested = true;
    char buf[16];
    while (::read(g_pipe[0], buf, sizeof buf) > 0) {
    }
    return true;
}

void RequestTermination() {
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    OnSignal(0);
}

bool TerminationRequested() {
    if (TakeTerminationRequest())
        AskToClose();
    return g_requested;
}

int ModalLoopDepth() {
    return g_modalDepth;
}
ModalLoopScope::ModalLoopScope() {
    ++g_modalDepth;
}
ModalLoopScope::~ModalLoopScope() {
    --g_modalDepth;
}

void ResetTermination() {
    g_asked = 0;
    g_requested = false;
    g_modalDepth = 0;
}

void CloseOnTerminationSignals() {
    if (g_installed)
        return;
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    // A second signal, while the program closes, ends it at once.
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGINT, &sa, &g_oldInt);
    ::sigaction(SIGTERM, &sa, &g_oldTerm);
    g_installed = true;
}

void DefaultTerminationSignals() {
    if (!g_installed)
        return;
    ::sigaction(SIGINT, &g_oldInt, nullptr);
    ::sigaction(SIGTERM, &g_oldTerm, nullptr);
    g_installed = false;
    g_asked = 0;
    g_requested = false;
}

} // namespace pl::user
