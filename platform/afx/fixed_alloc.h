#pragma once
// Equal-sized units for objects made and dropped by the thousand (a search's
// references and their hit lists, a list's nodes): units carved from blocks of
// nBlockSize, a chain of free units, the blocks kept until FreeAll or the
// allocator goes.
#include <atomic>
#include <cstddef>
#include <new>

#include "platform/base/sanitizer.h"

// One owner's units: no lock, for an object that a single thread uses (a
// list's nodes, say).
class CFixedAllocNoSync {
public:
    explicit CFixedAllocNoSync(size_t nAllocSize, size_t nBlockSize = 64);
    ~CFixedAllocNoSync() { FreeAll(); }
    CFixedAllocNoSync(const CFixedAllocNoSync&) = delete;
    CFixedAllocNoSync& operator=(const CFixedAllocNoSync&) = delete;

    // The size a unit holds (at least what was asked for).
    size_t GetAllocSize() const { return m_nAllocSize; }
    // A unit (throws CMemoryException when no block can be had).
    void* Alloc() {
        if (!m_pFree)
            NewBlock();
        Unit* u = m_pFree;
        Unpoison(u, m_nAllocSize);
        m_pFree = u->next;
        ++m_nInUse;
        return u;
    }
    // A unit back to the chain, to be the next handed out; NULL is ignored.
    void Free(void* p) {
        if (!p)
            return;
        auto* u = static_cast<Unit*>(p);
        u->next = m_pFree;
        m_pFree = u;
        --m_nInUse;
        Poison(u, m_nAllocSize);
    }
    // Frees every block; no unit may be in use.
    void FreeAll();
    // Blocks held, and units handed out and not freed (tests).
    size_t GetBlockCount() const { return m_nBlocks; }
    size_t GetInUse() const { return m_nInUse; }

private:
    struct Unit {
        Unit* next;
    };
    struct Block {
        Block* next;
    };
    // Free units stay poisoned under the address sanitizer, so a use after
    // free is still caught.
    static void Poison(void* p, size_t n) { pl::PoisonMemory(p, n); }
    static void Unpoison(void* p, size_t n) { pl::UnpoisonMemory(p, n); }
    void NewBlock();

    size_t m_nAllocSize;
    size_t m_nBlockSize;
    Block* m_pBlocks = nullptr;
    Unit* m_pFree = nullptr;
    size_t m_nBlocks = 0;
    size_t m_nInUse = 0;
};

// The same, safe to share between threads (a short spin lock round the chain).
class CFixedAlloc : public CFixedAllocNoSync {
public:
    using CFixedAllocNoSync::CFixedAllocNoSync;
    ~CFixedAlloc() { FreeAll(); }

    void* Alloc();
    void Free(void* p);
    void FreeAll();

private:
    void Lock();
    void Unlock() { m_lock.clear(std::memory_order_release); }

    std::atomic_flag m_lock = ATOMIC_FLAG_INIT;
};

// Class-level operator new and delete from a fixed allocator of the class's
// size; a derived class of another size, and arrays, go to the heap as before.
// The allocator lives as long as the program, so objects that outlive
// static destruction are still freed safely.
#define DECLARE_FIXED_ALLOC(class_name)                                                            \
public:                                                                                            \
    static void* operator new(size_t size) {                                                       \
        return size == sizeof(class_name) ? FixedAlloc_().Alloc() : ::operator new(size);          \
    }                                                                                              \
    static void* operator new(size_t size, const std::nothrow_t&) noexcept {                       \
        try {                                                                                      \
            return operator new(size);                                                             \
        } catch (...) {                                                                            \
            return nullptr;                                                                        \
        }                                                                                          \
    }                                                                                              \
    static void* operator new(size_t, void* p) noexcept {                                          \
        return p;                                                                                  \
    }                                                                                              \
    static void operator delete(void* p, size_t size) {                                            \
        if (size == sizeof(class_name))                                                            \
            FixedAlloc_().Free(p);                                                                 \
        else                                                                                       \
            ::operator delete(p);                                                                  \
    }                                                                                              \
    static void operator delete(void* p, const std::nothrow_t&) noexcept {                         \
        operator delete(p, sizeof(class_name));                                                    \
    }                                                                                              \
    static void operator delete(void*, void*) noexcept {}                                          \
                                                                                                   \
private:                                                                                           \
    static CFixedAlloc& FixedAlloc_();

#define IMPLEMENT_FIXED_ALLOC(class_name, block_size)                                              \
    CFixedAlloc& class_name::FixedAlloc_() {                                                       \
        static CFixedAlloc* s_alloc = new CFixedAlloc(sizeof(class_name), block_size);             \
        return *s_alloc;                                                                           \
    }
