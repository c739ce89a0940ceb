/*
 * Answers every time query from one of two sources chosen by g_virtual: the host's clocks, or a
 * millisecond counter added to a base date. NowMs and UnixMs make that choice, and the
 * Windows-style functions below only convert what they return. In virtual mode Sleep goes through
 * Advance, which moves the counter first and then lets the registered timer source run what has
 * come due. The clock values are atomics, while the timer source sits behind its own mutex.
 */
#include "platform/kernel/clock.h"

#include <atomic>
#include <ctime>
#include <memory>
#include <mutex>
#include <sched.h>

namespace pl::clock {

namespace {
std::atomic<bool> g_virtual{false};
std::atomic<uint64_t> g_virtualMs{0};
std::atomic<int64_t> g_virtualBaseUnixMs{978307200000}; // 2001-01-01 00:00:00 UTC

uint64_t HostMonotonicMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}
} // namespace

void UseVirtual(bool on) {
    // The counter is cleared before the flag changes, so a thread that sees the clock turn virtual
    // does not read a count left from an earlier run.
    g_virtualMs = 0;
    g_virtual = on;
}

bool IsVirtual() {
    return g_virtual;
}

namespace {
std::mutex g_sourceMutex;
std::shared_ptr<TimerSource> g_source;

// Hands out a shared copy, so callbacks run without the mutex held: they may call NextSourceDue or
// SetTimerSource themselves, and a source replaced meanwhile lives until its call returns.
std::shared_ptr<TimerSource> Source() {
    std::lock_guard lock(g_sourceMutex);
    return g_source;
}
} // namespace

void SetTimerSource(TimerSource source) {
    std::lock_guard lock(g_sourceMutex);
    g_source = std::make_shared<TimerSource>(std::move(source));
}

std::optional<uint64_t> NextSourceDue() {
    auto s = Source();
    return s && s->nextDue ? s->nextDue() : std::nullopt;
}

void Advance(uint32_t ms) {
    if (!g_virtual)
        return;
    g_virtualMs += ms;
    if (auto s = Source(); s && s->advanced)
        s->advanced();
}

uint64_t NowMs() {
    return g_virtual ? g_virtualMs.load() : HostMonotonicMs();
}

int64_t UnixMs() {
    if (g_virtual)
        return g_virtualBaseUnixMs + static_cast<int64_t>(g_virtualMs.load());
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void SetVirtualUnixMs(int64_t unixMs) {
    g_virtualBaseUnixMs = unixMs;
}

} // namespace pl::clock

DWORD GetTickCount() {
    // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days; intervals are right
    // only as unsigned differences.
    return static_cast<DWORD>(pl::clock::NowMs());
}

DWORD timeGetTime() {
    return static_cast<DWORD>(pl::clock::NowMs());
}

void Sleep(DWORD ms) {
    if (pl::clock::IsVirtual()) {
        pl::clock::Advance(ms);
        return;
    }
    if (ms == 0) {
        ::sched_yield();
        return;
    }
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // When a signal interrupts the sleep, nanosleep writes the time left back into ts, so the next
    // round sleeps only the remainder.
    while (::nanosleep(&ts, &ts) != 0) {
    }
}

static void FillSystemTime(const std::tm& tm, int ms, LPSYSTEMTIME st) {
    st->wYear = static_cast<WORD>(tm.tm_year + 1900);
    st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st->wDay = static_cast<WORD>(tm.tm_mday);
    st->wHour = static_cast<WORD>(tm.tm_hour);
    st->wMinute = static_cast<WORD>(tm.tm_min);
    st->wSecond = static_cast<WORD>(tm.tm_sec);
    st->wMilliseconds = static_cast<WORD>(ms);
}

static void SplitNow(time_t& secs, int& ms) {
    int64_t now = pl::clock::UnixMs();
    int64_t s = now / 1000, r = now % 1000;
    // Division truncates toward zero, so times before 1970 are moved down a second to keep the
    // milliseconds in 0 to 999: -1 ms becomes second -1 and 999 ms.
    if (r < 0) {
        r += 1000;
        --s;
    }
    secs = static_cast<time_t>(s);
    ms = static_cast<int>(r);
}

void GetSystemTime(LPSYSTEMTIME st) {
    time_t secs;
    int ms;
    SplitNow(secs, ms);
    std::tm tm{};
    ::gmtime_r(&secs, &tm);
    FillSystemTime(tm, ms, st);
}

void GetLocalTime(LPSYSTEMTIME st) {
    time_t secs;
    int ms;
    SplitNow(secs, ms);
    std::tm tm{};
    ::localtime_r(&secs, &tm);
    FillSystemTime(tm, ms, st);
}

int64_t ov_time(int64_t* out) {
    int64_t now = pl::clock::UnixMs();
    // Rounds down for negative times too: -1 ms gives -1, and -1000 ms also gives -1.
    int64_t s = now >= 0 ? now / 1000 : -((-now + 999) / 1000);
    if (out)
        *out = s;
    return s;
}
