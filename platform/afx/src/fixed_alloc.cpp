#include "platform/afx/fixed_alloc.h"

#include <algorithm>

#include "platform/afx/afx_exception.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define OV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define OV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define OV_POISON(p, n) ((void)(p), (void)(n))
#define OV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {
constexpr size_t kAlign = alignof(std::max_align_t);
size_t RoundUp(size_t n) {
    return (n + kAlign - 1) / kAlign * kAlign;
}
} // namespace

CFixedAlloc::CFixedAlloc(size_t nAllocSize, size_t nBlockSize)
    : m_nAllocSize(RoundUp(std::max(nAllocSize, sizeof(Unit)))),
      m_nBlockSize(std::max<size_t>(nBlockSize, 1)) {}

void CFixedAlloc::Lock() {
    while (m_lock.test_and_set(std::memory_order_acquire))
        while (m_lock.test(std::memory_order_relaxed)) {
        }
}

void* CFixedAlloc::Alloc() {
    Lock();
    if (!m_pFree) {
        // A new block: its header in the first unit-sized slot, then the units,
        // chained so the first comes out first.
        auto* raw = static_cast<unsigned char*>(
            ::operator new(m_nAllocSize*(m_nBlockSize + 1), std::nothrow));
        if (!raw) {
            Unlock();
            AfxThrowMemoryException();
        }
        auto* block = reinterpret_cast<Block*>(raw);
        block->next = m_pBlocks;
        m_pBlocks = block;
        ++m_nBlocks;
        for (size_t i = m_nBlockSize; i > 0; --i) {
            auto* u = reinterpret_cast<Unit*>(raw + i * m_nAllocSize);
            u->next = m_pFree;
            m_pFree = u;
            OV_POISON(u, m_nAllocSize);
        }
    }
    Unit* u = m_pFree;
    OV_UNPOISON(u, m_nAllocSize);
    m_pFree = u->next;
    ++m_nInUse;
    Unlock();
    return u;
}

void CFixedAlloc::Free(void* p) {
    if (!p)
        return;
    Lock();
    auto* u = static_cast<Unit*>(p);
    u->next = m_pFree;
    m_pFree = u;
    --m_nInUse;
    OV_POISON(u, m_nAllocSize);
    Unlock();
}

void CFixedAlloc::FreeAll() {
    Lock();
    for (Block* b = m_pBlocks; b;) {
        Block* next = b->next;
        OV_UNPOISON(b, m_nAllocSize * (m_nBlockSize + 1));
        ::operator delete(b);
        b = next;
    }
    m_pBlocks = nullptr;
    m_pFree = nullptr;
    m_nBlocks = 0;
    m_nInUse = 0;
    Unlock();
}
