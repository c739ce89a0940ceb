// Window and thread timers. WM_TIMER is made when the queue is otherwise empty,
// one per due timer, and a timer is due again a period after it fell due, so
// late handling does not make it drift; one more than a period late fires
// once and starts again from now.
#include "platform/base/errors.h"
#include "platform/kernel/clock.h"
#include "platform/user/src/queue.h"

#include <algorithm>

namespace pl::user {

namespace {
// A timer is known by its window and id together; thread and system timers have a null window. The
// due time is absolute, in the milliseconds of pl::clock::NowMs.
struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    uint64_t due;
    // Orders timers that fall due at the same millisecond: the lowest goes first.
    uint64_t seq;
    bool system = false;
};
std::vector<Timer> g_timers;
uint64_t g_seq = 0;
// New thread timer ids run from 0x7FF0 to 0xFFFF and then wrap round.
UINT_PTR g_nextThreadId = 0x7FF0;

constexpr UINT kMinimumElapse = 10; // the shortest period the system grants
} // namespace

// The list is unsorted, so all of it is scanned. The result may already lie in the past, and is
// empty when there are no timers.
std::optional<uint64_t> NextTimerDue() {
    std::optional<uint64_t> best;
    for (auto& t : g_timers)
        if (!best || t.due < *best)
            best = t.due;
    return best;
}

std::optional<uint64_t> NextVirtualDue() {
    auto a = NextTimerDue();
    auto b = pl::clock::NextSourceDue();
    if (a && b)
        return std::min(*a, *b);
    return a ? a : b;
}

// Picks the due timer that has waited longest among those the filter lets through. With remove
// false the schedule is left alone, so the same timer is found again next time.
bool TakeTimer(HWND filter, UINT minMsg, UINT maxMsg, bool remove, MSG& out) {
    uint64_t now = pl::clock::NowMs();
    Timer* best = nullptr;
    for (auto& t : g_timers) {
        if (t.due > now)
            continue;
        // The filter is applied before choosing, so a timer it rejects cannot hide a later one
        // that it accepts.
        MSG probe{t.hwnd, t.system ? kSystemTimer : static_cast<UINT>(WM_TIMER), t.id, 0, 0, {}};
        if (!FilterMatches(filter, minMsg, maxMsg, probe))
            continue;
        if (!best || t.due < best->due || (t.due == best->due && t.seq < best->seq))
            best = &t;
    }
    if (!best)
        return false;
    out = MSG{best->hwnd,
              best->system ? kSystemTimer : static_cast<UINT>(WM_TIMER),
              best->id,
              reinterpret_cast<LPARAM>(best->proc),
              static_cast<DWORD>(now),
              {}};
    GetCursorPos(&out.pt);
    if (remove) {
        // With a period of 100 and a due time of 1000, handling at 1030 gives 1100. Handling at
        // 1250 also gives 1100 first, but that has passed, so the next is 1350 and the missed ones
        // are not made up.
        best->due += best->elapse;
        if (best->due <= now)
            best->due = now + best->elapse;
        // A fresh number puts it behind others due at the same time, so they take turns.
        best->seq = ++g_seq;
    }
    return true;
}

// Tells whether a procedure pointer from a message still belongs to a live timer. After the timer
// is killed, or set again with another procedure, the old pointer no longer matches.
bool IsTimerProc(HWND hwnd, UINT_PTR id, LPARAM proc) {
    for (auto& t : g_timers)
        if (t.hwnd == hwnd && t.id == id && reinterpret_cast<LPARAM>(t.proc) == proc)
            return true;
    return false;
}

// Needs a real window: a null one would match every thread and system timer.
void TimersForget(HWND hwnd) {
    g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(),
                                  [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                   g_timers.end());
}

void ResetTimers() {
    g_timers.clear();
}

UINT_PTR SetSystemTimer(UINT elapse, TIMERPROC proc) {
    // Starts above 0xFFFF, so these ids never meet the ones generated for thread timers, which
    // also have a null window.
    static UINT_PTR next = 0x10000;
    UINT_PTR id = next++;
    g_timers.push_back(Timer{nullptr, id, std::max(elapse, kMinimumElapse), proc,
                             pl::clock::NowMs() + elapse, ++g_seq, true});
    return id;
}

void KillSystemTimer(UINT_PTR id) {
    g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(),
                                  [id](const Timer& t) { return t.system && t.id == id; }),
                   g_timers.end());
}

} // namespace pl::user

using namespace pl::user;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    elapse = std::max(elapse, kMinimumElapse);
    uint64_t due = pl::clock::NowMs() + elapse;
    if (!hwnd) {
        // A thread timer keeps its id when it is set again, else it gets a new one.
        bool known = id && std::any_of(g_timers.begin(), g_timers.end(),
                                       [id](const Timer& t) { return !t.hwnd && t.id == id; });
        if (!known) {
            // After a wrap an id may still be in use by a long-lived timer, so ids are tried until
            // a free one turns up.
            do {
                id = g_nextThreadId++;
                if (g_nextThreadId > 0xFFFF)
                    g_nextThreadId = 0x7FF0;
            } while (std::any_of(g_timers.begin(), g_timers.end(),
                                 [id](const Timer& t) { return !t.hwnd && t.id == id; }));
        }
    }
    // Setting an existing timer changes it in place and starts its period again, which keeps the
    // pair of window and id unique.
    for (auto& t : g_timers)
        if (t.hwnd == hwnd && t.id == id) {
            t.elapse = elapse;
            t.proc = proc;
            t.due = due;
            t.seq = ++g_seq;
            return hwnd ? (id ? id : 1) : id;
        }
    g_timers.push_back(Timer{hwnd, id, elapse, proc, due, ++g_seq});
    // Zero means failure to the caller, so a window timer with id 0 reports 1. It is still stored
    // under 0, and KillTimer must be given 0.
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto it = std::find_if(g_timers.begin(), g_timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == g_timers.end())
        return FALSE;
    g_timers.erase(it);
    return TRUE;
}
