#pragma once
// The thread's message queue, shared by the parts of the window manager.
#include "platform/user/src/wnd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace pl::user {

// The window manager's own timers (the caret) arrive under this number.
constexpr UINT kSystemTimer = 0x0118;
UINT_PTR SetSystemTimer(UINT elapse, TIMERPROC proc);
void KillSystemTimer(UINT_PTR id);

// Input messages waiting for the program (mouse and keyboard), already aimed at their window.
void PushInput(const MSG& m, UINT hitTest);
// Timers: the earliest due time, and taking a due timer message.
std::optional<uint64_t> NextTimerDue();
// In virtual time: the earliest of the window timers and the multimedia timers.
std::optional<uint64_t> NextVirtualDue();
bool TakeTimer(HWND filter, UINT minMsg, UINT maxMsg, bool remove, MSG& out);
bool IsTimerProc(HWND hwnd, UINT_PTR id, LPARAM proc);
// Painting: a window that needs WM_PAINT.
HWND NextPaintWindow(HWND filter);
// Mouse hook before a mouse message reaches the program; true = swallow it.
bool CallMouseHook(const MSG& m, UINT hitTest, bool remove);
// Raw events from the screen become messages here.
void PumpScreenEvents();
struct RawInput;
void PushRawInput(const RawInput& in);
int ScreenWaitFd();
void OnMessageRemoved(const MSG& m); // key state
// WM_CLOSE to each top-level window the program has (none: the quit message).
void AskToClose();
// A termination signal waiting to be acted on, and the descriptor it wakes.
bool TakeTerminationRequest();
int TerminationFd();
void ResetTermination();
// TranslateMessage's work: the character of a posted key press, queued first.
bool TranslateKey(const MSG& m);
void PostFirst(const MSG& m);
bool FilterMatches(HWND filter, UINT minMsg, UINT maxMsg, const MSG& m);
void NoteMessage(const MSG& m);
void WakeUiThread();
void ValidateAfterPaint(HWND hwnd);
bool Peek(MSG* out, HWND filter, UINT minMsg, UINT maxMsg, UINT remove);
void WaitForWork(int64_t timeoutMs, const std::vector<int>& extra = {});
void ResetQueue();
void ResetTimers();
void ResetInput();
void ResetHooks();
void ResetPaint();

} // namespace pl::user
