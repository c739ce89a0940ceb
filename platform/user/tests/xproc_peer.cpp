// Another program of the user, for the cross-process tests: it owns a window,
// finds and drives another program's window, registers messages and waits on
// or sets named events, as its command line says, and reports on stdout.
#include "platform/base/errors.h"
#include "platform/kernel/event.h"
#include "platform/kernel/src/session.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "platform/user/winuser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Runs one command per process, chosen by the first argument, and reports each step as a line on
// stdout that the parent process can wait for. The window commands make a window, pump once, print
// "ready" with handle and process id, and then handle messages; PeerProc prints what arrives. The
// other commands look up a window by title or an event by name, act on it, print the outcome and
// exit, except for event-hold, which stays until it is killed.
int g_argc;
char** g_argv;
// Zero until main registers the message. PeerProc tests for that, since message number 0 is
// WM_NULL and would otherwise match.
UINT g_ping = 0;
bool g_stallOnPing = false;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Output to a pipe is held back in a buffer, so without the flush a reader waiting for this
    // line would not see it while the program sleeps.
    std::fflush(stdout);
}

// A missing argument reads as an empty text, which the number parsing in main turns into 0.
const char* Arg(int i) {
    return i < g_argc ? g_argv[i] : "";
}

LRESULT CALLBACK PeerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == g_ping && g_ping) {
        Say("got ping " + std::to_string(w) + " " + std::to_string(l));
        if (g_stallOnPing) {
            // Printed from inside the handler, so the reader knows a sender is now waiting for the
            // reply. The loop around pause() keeps a handled signal from ending the stall.
            Say("stalling");
            for (;;)
                ::pause();
        }
        // The reply lets a sender check both parameters at once: 2 and 3 give 5.
        return static_cast<LRESULT>(w) + l;
    }
    switch (m) {
    case WM_USER + 1:
        Say("got private message");
        return 0;
    case WM_CLOSE:
        Say("closed");
        // Leads to WM_DESTROY, which posts the quit that ends Run, so a close shows as "closed"
        // followed by "quit".
        DestroyWindow(h);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_COMMAND:
        Say("got command " + std::to_string(LOWORD(w)));
        return 0;
    default:
        return DefWindowProc(h, m, w, l);
    }
}

HWND MakeWindow(const char* title) {
    WNDCLASS wc{};
    wc.lpfnWndProc = PeerProc;
    wc.lpszClassName = "XprocPeer";
    RegisterClass(&wc);
    return CreateWindowEx(0, "XprocPeer", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150,
                          nullptr, nullptr, nullptr, nullptr);
}

int Run() {
    MSG m;
    // GetMessage returns 0 for WM_QUIT and -1 for an error; the test for more than 0 ends the loop
    // on both.
    while (GetMessage(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    Say("quit");
    return 0;
}

// Pumps once, so the window is reachable, and says so.
void Ready(HWND h) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) { // closed already: the loop after this ends at once
            // PeekMessage has already taken the quit off the queue, so it is posted again with its
            // exit code; otherwise Run would wait forever.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        DispatchMessage(&m);
    }
    Say("ready " + std::to_string(reinterpret_cast<uintptr_t>(h)) + " " +
        std::to_string(::getpid()));
}

std::string Error() {
    return std::to_string(GetLastError());
}

} // namespace

int main(int argc, char** argv) {
    g_argc = argc;
    g_argv = argv;
    pl::SetScreen(std::make_unique<pl::HeadlessScreen>(640, 480));
    std::string cmd = Arg(1);
    // The name is what joins the programs: a sender registering the same text gets the number
    // PeerProc compares with.
    g_ping = RegisterWindowMessage("Xproc:Ping");

    if (cmd == "session") { // whether the session folder is usable
        Say(pl::session::Folder().empty() ? "no session" : "session");
        return 0;
    }
    if (cmd == "window" || cmd == "stall") {
        g_stallOnPing = cmd == "stall";
        HWND h = MakeWindow(Arg(2));
        Ready(h);
        return Run();
    }
    if (cmd == "register") { // names...
        std::string line;
        for (int i = 2; i < argc; ++i)
            line += (i > 2 ? " " : "") + std::to_string(RegisterWindowMessage(argv[i]));
        Say(line);
        return 0;
    }
    if (cmd == "find") { // title: the single-instance hand-over
        HWND h = FindWindow(nullptr, Arg(2));
        if (!h) {
            Say("none");
            return 1;
        }
        HWND popup = GetLastActivePopup(h);
        char text[64] = "";
        GetWindowText(popup, text, sizeof text);
        // Read before the restore, so the report tells the state the window was found in.
        BOOL iconic = IsIconic(h);
        if (iconic)
            ShowWindow(h, SW_RESTORE);
        BOOL front = SetForegroundWindow(popup);
        Say(std::string("found popup=") + text + " iconic=" + std::to_string(iconic) +
            " front=" + std::to_string(front));
        return 0;
    }
    if (cmd == "send" || cmd == "post") { // title message wParam lParam
        HWND h = FindWindow(nullptr, Arg(2));
        UINT msg = RegisterWindowMessage(Arg(3));
        WPARAM wp = std::strtoul(Arg(4), nullptr, 10);
        // Parsed as signed, unlike wParam, so a negative lParam can be given on the command line.
        LPARAM lp = std::strtol(Arg(5), nullptr, 10);
        // A send prints the other window's answer and so waits for it; a post prints only whether
        // the message was accepted.
        if (cmd == "send")
            Say("result " + std::to_string(SendMessage(h, msg, wp, lp)));
        else
            Say("posted " + std::to_string(PostMessage(h, msg, wp, lp)));
        return 0;
    }
    if (cmd == "event-wait") { // name ms: opens the event and waits on it
        HANDLE e = OpenEvent(SYNCHRONIZE, FALSE, Arg(2));
        if (!e) {
            Say("no event " + Error());
            return 1;
        }
        // Said before the wait begins, so a reader that needs the wait to be under way has to
        // check for that separately.
        Say("waiting");
        DWORD r = WaitForSingleObject(e, static_cast<DWORD>(std::strtoul(Arg(3), nullptr, 10)));
        Say(r == WAIT_OBJECT_0 ? "signalled" : r == WAIT_TIMEOUT ? "timeout" : "failed");
        CloseHandle(e);
        return 0;
    }
    if (cmd == "event-set") { // name
        HANDLE e = OpenEvent(EVENT_MODIFY_STATE, FALSE, Arg(2));
        Say(e && SetEvent(e) ? "set" : "no event " + Error());
        return 0;
    }
    if (cmd == "event-hold") { // name: makes a manual event, signalled, and keeps it
        HANDLE e = CreateEvent(nullptr, TRUE, TRUE, Arg(2));
        Say(e ? "holding" : "no event " + Error());
        // The event lives only as long as someone holds it, so the process stays until it is
        // killed.
        for (;;)
            ::pause();
    }
    if (cmd == "msgwait") { // title name: a window that waits on the event beside its messages
        HWND h = MakeWindow(Arg(2));
        HANDLE e = OpenEvent(SYNCHRONIZE, FALSE, Arg(3));
        Ready(h);
        for (;;) {
            // With one handle, WAIT_OBJECT_0 means the event and the next value means messages.
            // The queue is then emptied before waiting again, as old input that was left there
            // need not wake the next wait.
            DWORD r = MsgWaitForMultipleObjects(1, &e, FALSE, INFINITE, QS_ALLINPUT);
            if (r == WAIT_OBJECT_0) {
                Say("signalled");
                return 0;
            }
            MSG m;
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
                DispatchMessage(&m);
        }
    }
    Say("usage: xproc_peer session|window|stall|register|find|send|post|event-wait|"
        "event-set|event-hold|msgwait ...");
    return 2;
}
