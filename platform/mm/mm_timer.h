#pragma once
// Multimedia timers: timeSetEvent calls back on a timer thread of its own,
// once or periodically, with the Win32 names and values. Under the virtual
// clock the callbacks run as virtual time passes, each before the call that
// moved the clock returns, so what they post is queued at their own time.
// timeKillEvent returns only once the timer's callback is not running (unless
// called from that callback), so the callback's object may go right after it.
// timeGetTime is the clock's (platform/kernel/clock.h).
#include "platform/base/windef.h"
#include "platform/kernel/clock.h"

typedef UINT MMRESULT;

#define MMSYSERR_NOERROR 0
#define MMSYSERR_INVALPARAM 11
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97
#define TIMERR_STRUCT 129

#define TIME_ONESHOT 0x0000
#define TIME_PERIODIC 0x0001
#define TIME_CALLBACK_FUNCTION 0x0000
#define TIME_CALLBACK_EVENT_SET 0x0010
#define TIME_CALLBACK_EVENT_PULSE 0x0020
#define TIME_KILL_SYNCHRONOUS 0x0100

typedef void(CALLBACK* LPTIMECALLBACK)(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1,
                                       DWORD_PTR dw2);

typedef struct timecaps_tag {
    UINT wPeriodMin;
    UINT wPeriodMax;
} TIMECAPS, *PTIMECAPS, *LPTIMECAPS;

// Periods of 1 ms to 1,000,000 ms; TIMERR_STRUCT when cbtc is too small.
MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc);
// Counted requests for a resolution; each begin wants its end with the same period.
MMRESULT timeBeginPeriod(UINT uPeriod);
MMRESULT timeEndPeriod(UINT uPeriod);
// The timer's identifier (never 0), or 0 when uDelay is outside the device's
// periods or there is no callback. With TIME_CALLBACK_EVENT_SET or _PULSE,
// lpTimeProc is an event handle that is set or pulsed instead.
MMRESULT timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser,
                      UINT fuEvent);
// MMSYSERR_INVALPARAM for an identifier that is not a live timer.
MMRESULT timeKillEvent(UINT uTimerID);
