#pragma once
// The one clock of the program. GetTickCount, timeGetTime, Sleep and the
// current date and time all read it. It runs on the host's clocks, or, under
// test control, virtually: then it stands still until a test advances it or
// the program sleeps (Sleep moves it on by the time asked for, at once).
#include "platform/base/types.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace pl::clock {

// Switches the virtual clock on or off. Switching it on starts it at 0 ms,
// with the wall time of the virtual start (SetVirtualUnixMs) as its date.
void UseVirtual(bool on);
bool IsVirtual();
// Moves the virtual clock on; does nothing to the real clock.
void Advance(uint32_t ms);
// Milliseconds since an arbitrary start; never goes back.
uint64_t NowMs();
// The wall time in milliseconds since 1970-01-01 UTC.
int64_t UnixMs();
// The wall time that virtual 0 ms stands for (default 2001-01-01 00:00 UTC).
void SetVirtualUnixMs(int64_t unixMs);

// Timers kept apart from the window manager's (the multimedia timers): when
// the next of them is due, and what to do once the virtual clock has moved
// (run the callbacks due by then, returning when they have run). One source.
struct TimerSource {
    std::function<std::optional<uint64_t>()> nextDue;
    std::function<void()> advanced;
};
void SetTimerSource(TimerSource source);
std::optional<uint64_t> NextSourceDue();

} // namespace pl::clock

DWORD GetTickCount();
DWORD timeGetTime();
void Sleep(DWORD dwMilliseconds);
void GetSystemTime(LPSYSTEMTIME lpSystemTime);
void GetLocalTime(LPSYSTEMTIME lpSystemTime);
// The C runtime's time(): seconds since 1970 from the program's clock. Named
// apart from the host's time().
int64_t ov_time(int64_t* out);
