// The windows, messages and events of the user's other programs, with real
// processes: xproc_peer plays the other program.
#include "platform/base/errors.h"
#include "platform/kernel/event.h"
#include "platform/kernel/process.h"
#include "platform/kernel/src/session.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/src/xproc.h"
#include "platform/user/tests/msg_log.h"
#include "testing/child_process.h"
#include "testing/temp_dir.h"

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace usertest;

namespace {

// Runs this program against real child processes and checks windows, messages and named events
// between them. A Peer is started with a command, and its printed lines serve as the signal that
// it has reached a certain point; tests wait for "ready" before looking up its window. Requests
// from a peer are answered only while the serving thread pumps, which Peer::Line does as it waits.
// Times here come from the host's clock, since the other processes really run and really stall.
uint64_t RealMs() {
    return pl::session::HostMs();
}

// Answers whatever the other programs sent this one.
void Pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&m);
}

// One run of xproc_peer; while a test waits for its output this program's
// message loop answers the other programs (only the UI thread does).
class Peer : public ov::testing::ChildProcess {
public:
    explicit Peer(std::vector<std::string> args, std::vector<std::string> env = {})
        : ChildProcess(XPROC_PEER, std::move(args), std::move(env)) {}
    std::string Line(int ms = 10000) {
        // Another thread must not pump this program's messages, so it only waits for the text. The
        // test that kills a stalled peer reads its lines that way while the serving thread is
        // stuck in SendMessage.
        if (!pl::session::OnServingThread())
            return ChildProcess::Line(ms);
        // Without serving in the meantime both sides could block: the peer waits for an answer
        // from a window here, and this thread waits for the peer's line.
        return ChildProcess::Line(ms, pl::session::ServeFd(), Pump);
    }
};

// Until the program's thread sleeps in poll(): for a wait that must have begun.
void WaitUntilPolling(pid_t pid) {
    std::string path = "/proc/" + std::to_string(pid) + "/syscall";
    // At most 10000 rounds with a pause of 1 ms, so about ten seconds; after that it returns
    // without a report and the caller's own checks decide.
    for (int i = 0; i < 10000; ++i) {
        char buf[64] = "";
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        ssize_t n = ::read(fd, buf, sizeof buf - 1);
        ::close(fd);
        // The file starts with the number of the system call the thread is blocked in. For a
        // thread that is running it holds a word instead, which parses as 0 and matches neither
        // call below.
        long nr = n > 0 ? std::strtol(buf, nullptr, 10) : -1;
#ifdef SYS_poll
        // Some architectures have only ppoll and do not define this number.
        if (nr == SYS_poll)
            return;
#endif
        if (nr == SYS_ppoll)
            return;
        ::poll(nullptr, 0, 1);
    }
}

std::vector<std::string> SocketsOf(pid_t pid) {
    std::vector<std::string> out;
    // The closing dash keeps one process id from matching a longer one: "w-12-" does not fit a
    // name starting with "w-123-".
    std::string prefix = "w-" + std::to_string(pid) + "-";
    if (DIR* d = ::opendir(pl::session::Folder().c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name).rfind(prefix, 0) == 0)
                out.push_back(e->d_name);
        ::closedir(d);
    }
    return out;
}

class CrossProcessTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // With no usable session folder the programs cannot find each other, so the test stops
        // here and does not fail later in a less clear way.
        ASSERT_FALSE(pl::session::Folder().empty());
    }
    // A top-level window of this program, reachable from the others.
    HWND Top(const char* title, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
        HWND h = Make(title, style, 0, 0, 300, 200);
        pl::user::RunUntilIdle();
        return h;
    }
};

TEST_F(CrossProcessTest, SecondProgramFindsTheFirstByTitleAndBringsItsPopupToTheFront) {
    HWND frame = Top("Orvalen 2001", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MINIMIZE);
    HWND popup = Make("Popup", WS_POPUP | WS_VISIBLE | WS_CAPTION, 50, 50, 100, 80, frame);
    SetActiveWindow(popup);
    // Takes the activation away from the popup, so that its return below can only come from the
    // peer's request.
    HWND other = Make("Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    SetActiveWindow(other);
    ASSERT_TRUE(IsIconic(frame));
    ASSERT_EQ(GetLastActivePopup(frame), popup);

    Peer second({"find", "Orvalen 2001"});
    // The peer's calls on these windows are answered while this line is awaited. It reports
    // iconic=1 because it reads the state before restoring; the frame checked next is already
    // open.
    EXPECT_EQ(second.Line(), "found popup=Popup iconic=1 front=1");
    EXPECT_FALSE(IsIconic(frame));
    EXPECT_EQ(GetActiveWindow(), popup);
    auto* screen = dynamic_cast<pl::HeadlessScreen*>(&pl::GetScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->BroughtToFront(), 1) << "the screen's own window comes forward";
}

TEST_F(CrossProcessTest, AnotherProgramsWindowAnswersQueriesThroughItsHandle) {
    Top("Here");
    Peer peer({"window", "Peer Window"});
    // Until this line arrives the window may not exist yet or may not be reachable, and the lookup
    // below would fail by chance.
    ASSERT_EQ(peer.Line().rfind("ready ", 0), 0u);
    HWND h = FindWindow(nullptr, "Peer Window");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(FindWindow("XprocPeer", nullptr), h); // the same window, the same handle
    EXPECT_EQ(FindWindow(nullptr, "No Such Window"), nullptr);
    EXPECT_TRUE(IsWindow(h));
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_FALSE(IsIconic(h));
    char text[32] = "";
    EXPECT_EQ(GetWindowText(h, text, sizeof text), 11);
    EXPECT_STREQ(text, "Peer Window");
    DWORD pid = 0;
    // The peer's window belongs to its main thread, and on Linux the main thread's id equals the
    // process id.
    EXPECT_EQ(GetWindowThreadProcessId(h, &pid), static_cast<DWORD>(peer.pid()));
    EXPECT_EQ(pid, static_cast<DWORD>(peer.pid()));
    EXPECT_EQ(GetLastActivePopup(h), h);

    EXPECT_TRUE(PostMessage(h, WM_CLOSE, 0, 0));
    EXPECT_EQ(peer.Line(), "closed");
    EXPECT_EQ(peer.Line(), "quit");
    // The handle is tested only after the process has gone, so the answer does not depend on how
    // far its shutdown has come.
    peer.Wait();
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(CrossProcessTest, RegisteredMessageNumbersAgreeAcrossPrograms) {
    UINT a = RegisterWindowMessage("Xproc:A");
    // The peer registers Xproc:Ping before these names, so numbers handed out by each program for
    // itself, in the order of its own calls, would not have to agree.
    Peer peer({"register", "xproc:a", "Xproc:B", "OV:MainMenu:Exit"});
    std::string line = peer.Line();
    UINT b = RegisterWindowMessage("Xproc:B");
    UINT exit = RegisterWindowMessage("OV:MainMenu:Exit");
    EXPECT_EQ(line, std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(exit));
    // Registered messages start at 0xC000, above the ranges for system and private messages.
    EXPECT_GE(a, 0xC000u);
    EXPECT_NE(a, b);
    EXPECT_EQ(RegisterWindowMessage("XPROC:A"), a); // case does not matter
}

TEST_F(CrossProcessTest, PostedAndSentMessagesCrossBothWays) {
    UINT ping = RegisterWindowMessage("Xproc:Ping");
    std::vector<std::string> got;
    log.handler = [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
        if (m != ping)
            return false;
        // The reply differs from the peer's plain sum, so the result shows which side answered: 4
        // and 5 give 405 here and would give 9 there.
        got.push_back(std::to_string(w) + " " + std::to_string(l));
        *r = static_cast<LRESULT>(w) * 100 + l;
        return true;
    };
    Top("Test Window");
    Peer peer({"window", "Peer"});
    ASSERT_EQ(peer.Line().rfind("ready ", 0), 0u);
    HWND h = FindWindow(nullptr, "Peer");
    ASSERT_NE(h, nullptr);

    EXPECT_EQ(SendMessage(h, ping, 2, 3), 5);
    EXPECT_EQ(peer.Line(), "got ping 2 3");
    // The negative lParam checks that the sign survives the crossing.
    EXPECT_TRUE(PostMessage(h, ping, 7, -8));
    EXPECT_EQ(peer.Line(), "got ping 7 -8");

    // The other way: its send waits while this program's loop answers.
    Peer sender({"send", "Test Window", "Xproc:Ping", "4", "5"});
    EXPECT_EQ(sender.Line(), "result 405");
    Peer poster({"post", "Test Window", "Xproc:Ping", "6", "1"});
    EXPECT_EQ(poster.Line(), "posted 1");
    // A post is not answered, so the peer can finish before the message is handled here. Once it
    // has exited the message has been handed over, and one Pump collects it.
    poster.Wait();
    Pump();
    EXPECT_EQ(got, (std::vector<std::string>{"4 5", "6 1"}));
}

TEST_F(CrossProcessTest, MessagesThatWouldCarryPointersAreRefused) {
    Top("Here");
    Peer peer({"window", "Peer"});
    ASSERT_EQ(peer.Line().rfind("ready ", 0), 0u);
    HWND h = FindWindow(nullptr, "Peer");
    ASSERT_NE(h, nullptr);
    struct Case {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    };
    // A private message, a text pointer, a command with a control handle and a timer with a
    // callback address: their values mean nothing in another process. The last case has a zero
    // lParam and is refused all the same.
    for (Case c : {Case{WM_USER + 1, 8001, 0x12345678}, Case{WM_SETTEXT, 0, 0x1000},
                   Case{WM_COMMAND, 100, 0x10004}, Case{WM_TIMER, 1, 0x401000},
                   Case{WM_SYSCOMMAND, SC_MOVE, 0}}) {
        // Cleared in each round, so that the error checked below comes from this case and not from
        // the one before.
        SetLastError(0);
        DWORD_PTR r = 99;
        EXPECT_EQ(SendMessageTimeout(h, c.msg, c.wp, c.lp, SMTO_NORMAL, 2000, &r), 0) << c.msg;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << c.msg;
    }
    // A command without a control handle is a number only.
    EXPECT_EQ(SendMessage(h, WM_COMMAND, 100, 0), 0);
    // This is the first line since "ready". Had the private message got through, "got private
    // message" would stand here instead.
    EXPECT_EQ(peer.Line(), "got command 100");
}

TEST_F(CrossProcessTest, NamedEventSetHereWakesAWaitThere) {
    // A manual event stays set, so it does not matter whether the peer, which prints "waiting"
    // first, has really begun its wait when SetEvent runs.
    HANDLE e = CreateEvent(nullptr, TRUE, FALSE, "Xproc:Manual");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    Peer waiter({"event-wait", "Xproc:Manual", "20000"});
    EXPECT_EQ(waiter.Line(), "waiting");
    EXPECT_TRUE(SetEvent(e));
    EXPECT_EQ(waiter.Line(), "signalled");
    CloseHandle(e);
}

TEST_F(CrossProcessTest, PulseReleasesTheWaitingProgramAndLeavesTheEventClear) {
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, "OVMainMenu:ButtonsExtinct");
    ASSERT_NE(e, nullptr);
    Peer waiter({"event-wait", "OVMainMenu:ButtonsExtinct", "20000"});
    EXPECT_EQ(waiter.Line(), "waiting");
    WaitUntilPolling(waiter.pid()); // a pulse releases only a wait under way
    EXPECT_TRUE(PulseEvent(e));
    EXPECT_EQ(waiter.Line(), "signalled");
    // The pulse left nothing behind: a wait with no time allowed finds the event clear.
    EXPECT_EQ(WaitForSingleObject(e, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(e);
}

TEST_F(CrossProcessTest, EventSetThereEndsAMessageLoopWaitHere) {
    Top("Here");
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, "OVMainMenu:ButtonsExtant");
    Peer setter({"event-set", "OVMainMenu:ButtonsExtant"});
    DWORD r = MsgWaitForMultipleObjects(1, &e, FALSE, 20000, QS_ALLINPUT);
    // With one handle, WAIT_OBJECT_0 + 1 means that messages came in. They are handled and the
    // wait starts over, with a fresh 20 seconds.
    while (r == WAIT_OBJECT_0 + 1) {
        Pump();
        r = MsgWaitForMultipleObjects(1, &e, FALSE, 20000, QS_ALLINPUT);
    }
    EXPECT_EQ(r, static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(setter.Line(), "set");
    // And a program waiting beside its own messages, set from here.
    Peer waiter({"msgwait", "Waiter", "OVMainMenu:ButtonsExtant"});
    ASSERT_EQ(waiter.Line().rfind("ready ", 0), 0u);
    EXPECT_TRUE(SetEvent(e));
    EXPECT_EQ(waiter.Line(), "signalled");
    CloseHandle(e);
}

TEST_F(CrossProcessTest, AnEventWhoseHoldersDiedIsMadeAnew) {
    {
        Peer holder({"event-hold", "Xproc:Left"});
        ASSERT_EQ(holder.Line(), "holding");
        HANDLE open = OpenEvent(SYNCHRONIZE, FALSE, "Xproc:Left");
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(WaitForSingleObject(open, 0), static_cast<DWORD>(WAIT_OBJECT_0));
        // This handle would itself keep the event alive, so it has to be closed before the holder
        // dies.
        CloseHandle(open);
        holder.Kill();
    }
    EXPECT_EQ(OpenEvent(SYNCHRONIZE, FALSE, "Xproc:Left"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    HANDLE e = CreateEvent(nullptr, TRUE, FALSE, "Xproc:Left");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)); // a new event
    // The old event was signalled, so a clear one here confirms that no state was taken over.
    EXPECT_EQ(WaitForSingleObject(e, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(e);
}

TEST_F(CrossProcessTest, AProgramKilledWhileHandlingASendDoesNotHangTheSender) {
    Top("Here");
    Peer peer({"stall", "Staller"});
    ASSERT_EQ(peer.Line().rfind("ready ", 0), 0u);
    HWND h = FindWindow(nullptr, "Staller");
    ASSERT_NE(h, nullptr);
    // SendMessage blocks the main thread, so a second thread reads the peer's lines. It kills the
    // peer only after "stalling", when the message is surely being handled.
    std::thread killer([&] {
        EXPECT_EQ(peer.Line(), "got ping 1 2");
        EXPECT_EQ(peer.Line(), "stalling");
        peer.Kill();
    });
    uint64_t start = RealMs();
    SetLastError(0);
    EXPECT_EQ(SendMessage(h, RegisterWindowMessage("Xproc:Ping"), 1, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // Staying under the limit for hung programs shows that the sender noticed the death itself and
    // did not merely run out of time.
    EXPECT_LT(RealMs() - start, pl::user::HungLimitMs());
    // The thread uses peer by reference, so it must end before peer goes out of scope.
    killer.join();
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(CrossProcessTest, AHungProgramTimesOut) {
    Top("Here");
    Peer peer({"stall", "Hung"});
    ASSERT_EQ(peer.Line().rfind("ready ", 0), 0u);
    HWND h = FindWindow(nullptr, "Hung");
    ASSERT_NE(h, nullptr);
    uint64_t start = RealMs();
    DWORD_PTR r = 0;
    EXPECT_EQ(
        SendMessageTimeout(h, RegisterWindowMessage("Xproc:Ping"), 1, 2, SMTO_ABORTIFHUNG, 300, &r),
        0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    uint64_t spent = RealMs() - start;
    // The lower bound shows that the full 300 ms were granted; the upper one leaves room for a
    // slow machine.
    EXPECT_GE(spent, 300u);
    EXPECT_LT(spent, 3000u);
    // Posting never waits for it.
    EXPECT_TRUE(PostMessage(h, WM_CLOSE, 0, 0));
}

TEST_F(CrossProcessTest, ASocketLeftByAKilledProgramDoesNotBreakTheNextStart) {
    pid_t dead;
    {
        Peer first({"window", "First"});
        ASSERT_EQ(first.Line().rfind("ready ", 0), 0u);
        // The id is needed after the Peer object is gone, as the socket's name contains it.
        dead = first.pid();
        first.Kill();
    }
    ASSERT_EQ(SocketsOf(dead).size(), 1u) << "a killed program leaves its socket";
    Peer next({"window", "Next"});
    ASSERT_EQ(next.Line().rfind("ready ", 0), 0u);
    // The peer cleans up at its start, before it prints "ready", so the check can follow directly.
    EXPECT_TRUE(SocketsOf(dead).empty()) << "the next start removes it";
    Top("Here");
    EXPECT_EQ(FindWindow(nullptr, "First"), nullptr);
    EXPECT_NE(FindWindow(nullptr, "Next"), nullptr);
}

TEST_F(CrossProcessTest, AProgramStartedWithAnOpenSessionFolderRefusesIt) {
    ov::testing::TempDir run;
    std::string folder = run / "ov01k7ms";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // The mode 0755 lets other users read the folder, and the peer must then do without a session.
    // Unlike mkdir, chmod is not narrowed by the umask, so the mode is exact.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    Peer open({"session"}, {"XDG_RUNTIME_DIR=" + run.path()});
    EXPECT_EQ(open.Line(), "no session");
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    Peer closed({"session"}, {"XDG_RUNTIME_DIR=" + run.path()});
    EXPECT_EQ(closed.Line(), "session");
    // Only root may give a folder away, so this part is skipped for other users. The mode is back
    // at 0700, so the foreign owner is the only reason left for a refusal.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.c_str(), 4242, 4242), 0);
        Peer foreign({"session"}, {"XDG_RUNTIME_DIR=" + run.path()});
        EXPECT_EQ(foreign.Line(), "no session");
    }
}

TEST_F(CrossProcessTest, WaitForInputIdleReturnsOnceTheProgramTakesMessages) {
    STARTUPINFO si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The exec replaces the shell by the peer in the same process, so the ids returned by
    // CreateProcess belong to the program that owns the window. The single quotes allow spaces in
    // its path.
    std::string cmd = std::string("sh -c \"exec '") + XPROC_PEER + "' window Started\"";
    ASSERT_TRUE(
        CreateProcess(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_EQ(WaitForInputIdle(pi.hProcess, 20000), 0u);
    // The started program's window, found by its thread among all top-level windows.
    struct Search {
        DWORD thread;
        HWND found = nullptr;
    } search{pi.dwThreadId};
    Top("Here");
    // The callback is a plain function pointer and the lambda can capture nothing, so the search
    // record travels through the LPARAM. Returning FALSE ends the listing at the first match.
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            if (GetWindowThreadProcessId(w, nullptr) != s->thread)
                return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    HWND h = search.found;
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h, FindWindow(nullptr, "Started"));
    PostMessage(h, WM_CLOSE, 0, 0);
    // The close makes the peer leave its message loop and exit, which signals the process handle.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
    // A process that has ended can no longer become idle, so the call fails instead of using its
    // 1000 ms.
    EXPECT_EQ(WaitForInputIdle(pi.hProcess, 1000), static_cast<DWORD>(WAIT_FAILED));
    ::kill(static_cast<pid_t>(pi.dwProcessId), SIGKILL); // should it still run: not past the test
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
}

} // namespace
