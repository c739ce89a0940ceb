#pragma once
// The window manager's own controls, for the program's start-up and for tests.
#include "platform/user/winuser.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pl::user {

// Called when the UI thread would block in virtual time with nothing due: a
// test answers by injecting input or ending a loop, and returns true if it did.
// Without a handler (or when it returns false) the clock jumps to the next
// timer; with no timer either, the program is stuck and stops with a message.
void SetBlockHandler(std::function<bool()> handler);

// Dispatches every message that is ready now (posted, input, paint, due timers).
// Returns the number of messages dispatched.
int RunUntilIdle();

// Moves the virtual clock on by ms, stopping at each timer on the way so that
// timers fire at their own times and in order.
void AdvanceTime(uint32_t ms);

// From now on Ctrl-C (SIGINT) and SIGTERM ask the program's top-level windows to
// close, through the message loop, as closing the screen's window does; a
// second signal while it closes ends the program at once. The default puts
// back what was there before.
void CloseOnTerminationSignals();
void DefaultTerminationSignals();
// Asks the program to end as the signal does (for the program's own timers).
void RequestTermination();
// True once the program was asked to end: from then on every modal loop
// (dialog and message boxes, the framework's) ends at once as cancelled, so
// start-up, prompts and boxes opened on the way out cannot hold the end up.
bool TerminationRequested();

// Modal loops running now, innermost last. A window that would destroy the
// window whose call runs one (a close from outside) waits until it is 0.
int ModalLoopDepth();
class ModalLoopScope {
public:
    ModalLoopScope();
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;
};

// Destroys every window and forgets classes, timers, hooks, focus and queued
// messages: a clean desktop for the next test.
void Reset();

// Called for every new window before its first message (the framework attaches
// its window objects here); one hook, nullptr removes it.
using CreationHook = void (*)(HWND hwnd, const CREATESTRUCT* cs);
void SetCreationHook(CreationHook hook);

// Message boxes as tests see them: every box's text, caption and flags, and
// answers for the next boxes (each box is shown and painted, then answered as
// if its button were clicked). Without an answer a box waits for the user.
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT type;
};
void AnswerNextMessageBox(int result);
const std::vector<MessageBoxRecord>& MessageBoxLog();
void ClearMessageBoxLog();
// Called with the box's window just before a queued answer closes it (to look at it).
void OnMessageBoxShown(std::function<void(HWND)> f);

// File dialogs as tests see them: each dialog's request, and answers for the
// next ones. An answer is typed into the file name box and OK pressed, so it
// meets every check a user's choice meets (a folder is opened, a missing file
// is refused with its message, which a queued message box answer answers); an
// empty answer presses Cancel. Answers are taken one at a time while the
// dialog is open; without one it waits for the user.
struct FileDialogRecord {
    bool save;
    std::string title;
    std::string folder; // where it opened
    std::string file;   // the initial file name
    DWORD flags;
};
void AnswerNextFileDialog(const std::string& typed);
const std::vector<FileDialogRecord>& FileDialogLog();
void ClearFileDialogLog();
// Called with the dialog's window before each queued answer is typed.
void OnFileDialogShown(std::function<void(HWND)> f);

} // namespace pl::user
