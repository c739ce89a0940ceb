#pragma once
// The window manager's own controls, for the program's start-up and for tests.
#include "platform/user/winuser.h"

#include <cstdint>
#include <functional>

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

// Destroys every window and forgets classes, timers, hooks, focus and queued
// messages: a clean desktop for the next test.
void Reset();

} // namespace pl::user
