#pragma once
// One freed object of a type kept per thread for the next one: an article is
// opened after an article was closed, so its records cost no allocation.
// A checked build sees the kept block as freed memory until it is used again.
#include <cstddef>
#include <new>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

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

#if defined(__SANITIZE_ADDRESS__)
    static void Hide(void* p) {
        ASAN_POISON_MEMORY_REGION(p, sizeof(T));
    }
    static void Show(void* p) {
        ASAN_UNPOISON_MEMORY_REGION(p, sizeof(T));
    }
#else
    static void Hide(void*) {}
    static void Show(void*) {}
#endif
};

} // namespace ov::articles
