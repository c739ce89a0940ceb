#include "platform/fs/src/poll_ring.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace pl {

namespace {

std::atomic<uint64_t> g_generations{0};
thread_local uint64_t t_owned = 0;

int Setup(unsigned entries, io_uring_params* p) {
    return static_cast<int>(::syscall(__NR_io_uring_setup, entries, p));
}

int Enter(int fd, unsigned submit) {
    for (;;) {
        const long n = ::syscall(__NR_io_uring_enter, fd, submit, 0, 0, nullptr, 0);
        if (n >= 0 || errno != EINTR)
            return static_cast<int>(n);
    }
}

void* Map(int fd, size_t size, off_t what) {
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, what);
    return p == MAP_FAILED ? nullptr : p;
}

template <typename T> T* At(void* base, uint32_t offset) {
    return reinterpret_cast<T*>(static_cast<char*>(base) + offset);
}

} // namespace

PollRing::~PollRing() {
    Stop();
}

bool PollRing::Start(const int* fds, const uint32_t* events, int count) {
    Stop();
    if (count <= 0 || count > kMaxSources)
        return false;
    io_uring_params p{};
    // Completions wait for the arming thread's next way back to user mode
    // rather than interrupting it: a notice never wakes a sleeping thread.
    p.flags = IORING_SETUP_COOP_TASKRUN;
    m_fd = Setup(8, &p);
    if (m_fd < 0)
        return false;
    m_ringsSize = p.sq_off.array + p.sq_entries * sizeof(unsigned);
    m_cqRingSize = p.cq_off.cqes + p.cq_entries * sizeof(io_uring_cqe);
    const bool single = (p.features & IORING_FEAT_SINGLE_MMAP) != 0;
    if (single)
        m_ringsSize = m_cqRingSize = std::max(m_ringsSize, m_cqRingSize);
    m_rings = Map(m_fd, m_ringsSize, IORING_OFF_SQ_RING);
    m_cqRing = single ? m_rings : Map(m_fd, m_cqRingSize, IORING_OFF_CQ_RING);
    m_sqesSize = p.sq_entries * sizeof(io_uring_sqe);
    m_sqes = Map(m_fd, m_sqesSize, IORING_OFF_SQES);
    if (!m_rings || !m_cqRing || !m_sqes) {
        Stop();
        return false;
    }
    // A child of a fork must not share these with its parent.
    for (auto [p2, n] : {std::pair{m_rings, m_ringsSize}, std::pair{m_cqRing, m_cqRingSize},
                         std::pair{m_sqes, m_sqesSize}})
        ::madvise(p2, n, MADV_DONTFORK);
    m_sqTail = At<unsigned>(m_rings, p.sq_off.tail);
    m_sqMask = *At<unsigned>(m_rings, p.sq_off.ring_mask);
    m_sqArray = At<unsigned>(m_rings, p.sq_off.array);
    m_cqHead = At<unsigned>(m_cqRing, p.cq_off.head);
    m_cqTail = At<unsigned>(m_cqRing, p.cq_off.tail);
    m_cqMask = *At<unsigned>(m_cqRing, p.cq_off.ring_mask);
    m_cqes = At<io_uring_cqe>(m_cqRing, p.cq_off.cqes);

    m_count = count;
    for (int i = 0; i < count; ++i) {
        m_fds[i] = fds[i];
        m_events[i] = events[i];
    }
    m_armed = 0;
    m_generation = ++g_generations;
    t_owned = m_generation;
    if (!Rearm()) {
        Stop();
        return false;
    }
    return true;
}

bool PollRing::OwnedHere() const {
    // Other threads stop at their own (zero) mark and read nothing shared.
    return t_owned != 0 && t_owned == m_generation && m_fd >= 0;
}

unsigned PollRing::TakeReady() {
    if (m_fd < 0)
        return 0;
    unsigned head = *m_cqHead;
    const unsigned tail = __atomic_load_n(m_cqTail, __ATOMIC_ACQUIRE);
    if (head == tail)
        return 0;
    unsigned ready = 0;
    const auto* cqes = static_cast<const io_uring_cqe*>(m_cqes);
    for (; head != tail; ++head) {
        const uint64_t source = cqes[head & m_cqMask].user_data;
        if (source < static_cast<uint64_t>(m_count)) {
            ready |= 1u << source;
            m_armed &= ~(1u << source);
        }
    }
    __atomic_store_n(m_cqHead, head, __ATOMIC_RELEASE);
    return ready;
}

bool PollRing::Rearm() {
    if (m_fd < 0)
        return false;
    unsigned tail = *m_sqTail;
    unsigned queued = 0;
    for (int i = 0; i < m_count; ++i) {
        if (m_armed & (1u << i))
            continue;
        const unsigned slot = tail & m_sqMask;
        auto* sqe = static_cast<io_uring_sqe*>(m_sqes) + slot;
        std::memset(sqe, 0, sizeof *sqe);
        sqe->opcode = IORING_OP_POLL_ADD;
        sqe->fd = m_fds[i];
        sqe->poll32_events = m_events[i];
        sqe->user_data = static_cast<uint64_t>(i);
        m_sqArray[slot] = slot;
        ++tail;
        ++queued;
    }
    if (queued == 0)
        return true;
    __atomic_store_n(m_sqTail, tail, __ATOMIC_RELEASE);
    if (Enter(m_fd, queued) != static_cast<int>(queued)) {
        Stop();
        return false;
    }
    m_armed = (1u << m_count) - 1;
    return true;
}

void PollRing::Abandon() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_rings = m_cqRing = m_sqes = nullptr;
    m_armed = 0;
    m_count = 0;
}

void PollRing::Stop() {
    if (m_sqes)
        ::munmap(m_sqes, m_sqesSize);
    if (m_cqRing && m_cqRing != m_rings)
        ::munmap(m_cqRing, m_cqRingSize);
    if (m_rings)
        ::munmap(m_rings, m_ringsSize);
    Abandon();
}

} // namespace pl
