// Multimedia timers: one timer thread runs every callback in due order.
#include "platform/mm/mm_timer.h"

#include "platform/kernel/event.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace pl {

namespace {

// Runs callbacks for one-shot and periodic timers on a single thread, which the first Add starts.
// timeSetEvent turns its arguments into a Timer with an absolute due time, and Loop repeatedly
// fires the earliest one due, then sleeps until the next. One mutex guards the map, the id counter
// and the wait counters, and it is released while a callback runs. When the virtual clock moves,
// Advanced asks the loop for a pass and waits until nothing is due. Killing a timer from another
// thread waits for its running callback.
constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;
// A callback that does not return (one that sends to the thread that moved
// the clock) must not stop the clock's caller for good.
constexpr auto kVirtualWaitLimit = std::chrono::seconds(5);

// One scheduled timer. The loop copies it before firing, because Kill may erase the map entry
// while the mutex is released.
struct Timer {
    uint64_t due = 0;
    UINT period = 0; // 0: once
    // Holds an event handle instead of a function when one of the TIME_CALLBACK_EVENT flags is
    // set; see Fire.
    LPTIMECALLBACK proc = nullptr;
    DWORD_PTR user = 0;
    UINT flags = 0;
};

class TimerThread {
public:
    ~TimerThread() {
        // Detach from the clock first, so that it no longer calls into this object, then stop and
        // join the thread while the members it uses still exist.
        pl::clock::SetTimerSource({});
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    UINT Add(const Timer& t) {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { Loop(); });
            pl::clock::SetTimerSource({[this] { return NextDue(); }, [this] { Advanced(); }});
        }
        UINT id = m_nextId++;
        // Zero is skipped on wrap-around: timeSetEvent returns it for failure and m_running uses
        // it for "no callback".
        if (m_nextId == 0)
            m_nextId = 1;
        m_timers[id] = t;
        m_wake.notify_all();
        return id;
    }

    bool Kill(UINT id) {
        std::unique_lock lock(m_mutex);
        // Erasing first means a periodic timer cannot fire again once the wait below is over.
        if (!m_timers.erase(id))
            return false;
        // Its callback may be under way: wait it out, unless this is that callback.
        if (std::this_thread::get_id() != m_thread.get_id())
            m_done.wait(lock, [&] { return m_running != id; });
        return true;
    }

    std::optional<uint64_t> NextDue() {
        std::lock_guard lock(m_mutex);
        std::optional<uint64_t> best;
        for (auto& [id, t] : m_timers)
            if (!best || t.due < *best)
                best = t.due;
        return best;
    }

    // The virtual clock moved: the callbacks due now run before this returns.
    void Advanced() {
        // A callback that moves the clock must not wait for the loop it is running on. The loop
        // reads the clock again after the callback, so newly due timers still fire.
        if (std::this_thread::get_id() == m_thread.get_id())
            return;
        std::unique_lock lock(m_mutex);
        if (m_timers.empty())
            return;
        uint64_t asked = ++m_asked;
        m_wake.notify_all();
        m_done.wait_for(lock, kVirtualWaitLimit, [&] { return m_served >= asked || m_stop; });
    }

private:
    void Loop() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_stop)
                return;
            // Read before the clock, so every request counted here was made after its clock move
            // and is covered by this pass.
            uint64_t asked = m_asked; // what the clock's movers wait for
            uint64_t now = pl::clock::NowMs();
            auto next = m_timers.end();
            for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
                if (next == m_timers.end() || it->second.due < next->second.due)
                    next = it;
            if (next != m_timers.end() && next->second.due <= now) {
                UINT id = next->first;
                Timer t = next->second;
                if (t.period) {
                    // Advances from the old due time, not from now, so late wake-ups do not add up
                    // to drift. With period 10 and due 1000, a real clock at 1150 gives 1010, more
                    // than ten periods behind, so due becomes 1160. On the virtual clock each
                    // missed period still fires.
                    next->second.due += t.period;
                    // Far behind in real time: on from now, not a burst of calls.
                    if (!pl::clock::IsVirtual() && next->second.due + 10ull * t.period < now)
                        next->second.due = now + t.period;
                } else {
                    m_timers.erase(next);
                }
                // Set before the mutex is released, so a Kill that gets in during the callback
                // sees it and waits.
                m_running = id;
                lock.unlock();
                Fire(id, t);
                lock.lock();
                m_running = 0;
                m_done.notify_all();
                continue;
            }
            // Reached only when no timer is due, so waiting clock movers are released after all
            // due callbacks, including those that became due meanwhile.
            m_served = asked;
            m_done.notify_all();
            if (m_asked != asked)
                continue;
            // Virtual time passes only when moved, so a timeout would be pointless; Add, Advanced
            // or the destructor wakes the thread. A spurious wake-up merely repeats the scan.
            if (next == m_timers.end() || pl::clock::IsVirtual())
                m_wake.wait(lock);
            else
                m_wake.wait_for(lock, std::chrono::milliseconds(next->second.due - now));
        }
    }

    static void Fire(UINT id, const Timer& t) {
        if (t.flags & TIME_CALLBACK_EVENT_SET)
            SetEvent(reinterpret_cast<HANDLE>(t.proc));
        else if (t.flags & TIME_CALLBACK_EVENT_PULSE)
            PulseEvent(reinterpret_cast<HANDLE>(t.proc));
        else
            t.proc(id, 0, t.user, 0, 0);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::map<UINT, Timer> m_timers;
    UINT m_nextId = 1;
    UINT m_running = 0;
    uint64_t m_asked = 0, m_served = 0;
    bool m_stop = false;
    std::thread m_thread;
};

TimerThread& Timers() {
    static TimerThread timers;
    return timers;
}

std::mutex g_periodMutex;
// A multiset, because the same period may be begun several times and each end must match one
// begin. The timers do not read it.
std::multiset<UINT> g_periods;

} // namespace

} // namespace pl

MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc) {
    if (!ptc || cbtc < sizeof(TIMECAPS))
        return TIMERR_STRUCT;
    ptc->wPeriodMin = pl::kPeriodMin;
    ptc->wPeriodMax = pl::kPeriodMax;
    return TIMERR_NOERROR;
}

MMRESULT timeBeginPeriod(UINT period) {
    if (period < pl::kPeriodMin || period > pl::kPeriodMax)
        return TIMERR_NOCANDO;
    std::lock_guard lock(pl::g_periodMutex);
    pl::g_periods.insert(period);
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT period) {
    std::lock_guard lock(pl::g_periodMutex);
    auto it = pl::g_periods.find(period);
    if (it == pl::g_periods.end())
        return TIMERR_NOCANDO;
    // Erases by iterator to remove one entry; erasing by value would drop every equal period.
    pl::g_periods.erase(it);
    return TIMERR_NOERROR;
}

// Returns the timer id, or 0 when the delay is out of range or proc is null. The resolution
// argument is ignored.
MMRESULT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK proc, DWORD_PTR user, UINT flags) {
    if (delay < pl::kPeriodMin || delay > pl::kPeriodMax || !proc)
        return 0;
    pl::Timer t;
    t.due = pl::clock::NowMs() + delay;
    t.period = (flags & TIME_PERIODIC) ? delay : 0;
    t.proc = proc;
    t.user = user;
    t.flags = flags;
    return pl::Timers().Add(t);
}

MMRESULT timeKillEvent(UINT id) {
    return id && pl::Timers().Kill(id) ? MMSYSERR_NOERROR : MMSYSERR_INVALPARAM;
}
