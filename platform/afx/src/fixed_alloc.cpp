/*
 * Carves fixed-size memory units out of larger heap blocks, either without locking or behind a
 * spin lock. NewBlock threads a block's units onto the free list and puts the block on a second
 * list, which FreeAll walks to give the memory back. The locking class takes its lock around the
 * same base operations.
 */
#include "platform/afx/fixed_alloc.h"

#include <algorithm>

#include "platform/afx/afx_exception.h"

namespace {
constexpr size_t kAlign = alignof(std::max_align_t);
// Rounds up to a multiple of the alignment: with kAlign 16, 20 gives 35 / 16 * 16 = 32.
size_t RoundUp(size_t n) {
    return (n + kAlign - 1) / kAlign * kAlign;
}
} // namespace

CFixedAllocNoSync::CFixedAllocNoSync(size_t nAllocSize, size_t nBlockSize)
    : m_nAllocSize(RoundUp(std::max(nAllocSize, sizeof(Unit)))),
      m_nBlockSize(std::max<size_t>(nBlockSize, 1)) {}

// A block: its header in the first unit-sized slot, then the units, chained
// so the first comes out first.
void CFixedAllocNoSync::NewBlock() {
    auto* raw =
        static_cast<unsigned char*>(::operator new(m_nAllocSize*(m_nBlockSize + 1), std::nothrow));
    if (!raw)
        AfxThrowMemoryException();
    auto* block = reinterpret_cast<Block*>(raw);
    block->next = m_pBlocks;
    m_pBlocks = block;
    ++m_nBlocks;
    for (size_t i = m_nBlockSize; i > 0; --i) {
        auto* u = reinterpret_cast<Unit*>(raw + i * m_nAllocSize);
        u->next = m_pFree;
        m_pFree = u;
        // Poisoning comes last, since the link above is written into the unit itself.
        Poison(u, m_nAllocSize);
    }
}

void CFixedAllocNoSync::FreeAll() {
    for (Block* b = m_pBlocks; b;) {
        // The link lives in the block, so it is read before the block is deleted.
        Block* next = b->next;
        Unpoison(b, m_nAllocSize * (m_nBlockSize + 1));
        ::operator delete(b);
        b = next;
    }
    m_pBlocks = nullptr;
    m_pFree = nullptr;
    m_nBlocks = 0;
    m_nInUse = 0;
}

void CFixedAlloc::Lock() {
    while (m_lock.test_and_set(std::memory_order_acquire))
        while (m_lock.test(std::memory_order_relaxed)) {
        }
}

// The lock is let go before a failed block's exception leaves.
void* CFixedAlloc::Alloc() {
    Lock();
    struct Release {
        CFixedAlloc* a;
        ~Release() { a->Unlock(); }
    } release{this};
    return CFixedAllocNoSync::Alloc();
}

void CFixedAlloc::Free(void* p) {
    if (!p)
        return;
    Lock();
    CFixedAllocNoSync::Free(p);
    Unlock();
}

void CFixedAlloc::FreeAll() {
    Lock();
    CFixedAllocNoSync::FreeAll();
    Unlock();
}
