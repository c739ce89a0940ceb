#pragma once
// One freed object of a type kept per thread for the next one: an article is
// opened after an article was closed, so its records cost no allocation.
// A checked build sees the kept block as freed memory until it is used again.
#include <cstddef>
#include <new>

#include "platform/base/sanitizer.h"

namespace ov::articles {

template <typename T> class KeptBlock {
public:
    static void* New(size_t size) noexcept {
        if (size == sizeof(T)) {
            if (Slot* slot = Here(); slot && slot->block) {
                void* p = slot->block;
                slot->block = nullptr;
                Show(p);
                return p;
            }
        }
        return ::operator new(size, std::nothrow);
    }

    static void Delete(void* p) noexcept {
        if (!p)
            return;
        if (Slot* slot = Here(); slot && !slot->block) {
            Hide(p);
            slot->block = p;
            return;
        }
        ::operator delete(p);
    }

private:
    struct Slot {
        void* block = nullptr;
        ~Slot() {
            gone = true;
            if (block) {
                Show(block);
                ::operator delete(block);
            }
        }
    };
    static inline thread_local bool gone = false;

    // NULL once the thread's slot has been destroyed (objects outliving it).
    static Slot* Here() noexcept {
        if (gone)
            return nullptr;
        thread_local Slot slot;
        return &slot;
    }

    static void Hide(void* p) { pl::PoisonMemory(p, sizeof(T)); }
    static void Show(void* p) { pl::UnpoisonMemory(p, sizeof(T)); }
};

} // namespace ov::articles
