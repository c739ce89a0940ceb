#pragma once
// Readiness of a few descriptors told by the kernel into memory we share with
// it: a one-shot poll per descriptor on a submission ring, whose completion
// the kernel posts before the thread that armed it next returns to user mode.
// So that thread learns "nothing is ready" by reading the completion queue,
// with no system call; a change it made or waited for is already posted.
// Other threads get no such promise and must ask the kernel themselves.
#include <cstddef>
#include <cstdint>

namespace pl {

class PollRing {
public:
    static constexpr int kMaxSources = 2;

    PollRing() = default;
    ~PollRing();
    PollRing(const PollRing&) = delete;
    PollRing& operator=(const PollRing&) = delete;

    // Sets up the ring and arms a poll for each descriptor (events as poll()
    // takes them). False where the kernel offers no such ring; the caller
    // then polls as before.
    bool Start(const int* fds, const uint32_t* events, int count);
    bool Running() const { return m_fd >= 0; }

    // Whether the calling thread is the one the completions are promised to.
    bool OwnedHere() const;

    // For the owning thread only. Takes the completions posted: bit i of the
    // result is set when source i was ready (or failed); that source stays
    // unarmed until Rearm. Reads memory only.
    unsigned TakeReady();
    // Whether every source is armed and so will be posted when it is ready.
    bool AllArmed() const { return m_armed == (1u << m_count) - 1; }
    // For the owning thread only: all armed and nothing posted.
    bool Idle() const {
        return AllArmed() && *m_cqHead == __atomic_load_n(m_cqTail, __ATOMIC_ACQUIRE);
    }
    // For the owning thread only. Arms the sources that are not; false (and
    // the ring stopped) when it no longer works.
    bool Rearm();

    // In the child of a fork: the ring is the parent's; let go of it without
    // touching what it maps.
    void Abandon();

private:
    void Stop();

    int m_fd = -1;
    int m_count = 0;
    int m_fds[kMaxSources] = {};
    uint32_t m_events[kMaxSources] = {};
    unsigned m_armed = 0;
    uint64_t m_generation = 0;

    void* m_rings = nullptr;
    size_t m_ringsSize = 0;
    void* m_cqRing = nullptr; // the same as m_rings where the kernel maps both at once
    size_t m_cqRingSize = 0;
    void* m_sqes = nullptr;
    size_t m_sqesSize = 0;

    unsigned* m_sqTail = nullptr;
    unsigned m_sqMask = 0;
    unsigned* m_sqArray = nullptr;
    unsigned* m_cqHead = nullptr;
    const unsigned* m_cqTail = nullptr;
    unsigned m_cqMask = 0;
    void* m_cqes = nullptr;
};

} // namespace pl
