/*
 * Provides the Win32 global memory calls on top of malloc. A Block record describes each
 * allocation in a table keyed by handle value, and a second table leads from the data address back
 * to the handle. Both tables must change together under g_mutex, or GlobalHandle would return
 * handles that no longer exist. A movable block's handle is a number from a counter, so its data
 * can move while the handle stays; a fixed block's handle is its data address.
 */
#include "platform/kernel/global_memory.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// size is what the caller asked for, capacity what was really allocated: at least 1 and never
// below size. Only movable blocks use locks.
struct Block {
    char* data = nullptr;
    SIZE_T size = 0;
    SIZE_T capacity = 0;
    UINT flags = 0;
    unsigned locks = 0;
};

std::mutex g_mutex;
std::map<uintptr_t, Block> g_blocks;        // by handle value
std::map<uintptr_t, uintptr_t> g_byAddress; // data address -> handle value
// Stepping by 8 from here gives 0x00100004, 0x0010000C and so on, never a multiple of 8. malloc
// addresses are multiples of 8, so the two kinds of handle cannot collide.
uintptr_t g_next = 0x00100004;

// Zero bytes become one, so that an empty block still has an address of its own as key in
// g_byAddress.
char* AllocData(SIZE_T bytes, bool zero) {
    SIZE_T n = bytes ? bytes : 1;
    return static_cast<char*>(zero ? std::calloc(n, 1) : std::malloc(n));
}

// The caller must hold g_mutex. The pointer leads into g_blocks and is valid until that entry is
// erased.
Block* Find(HGLOBAL h) {
    auto it = g_blocks.find(HandleValue(h));
    if (it == g_blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &it->second;
}

} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    char* data = AllocData(dwBytes, uFlags & GMEM_ZEROINIT);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard lock(g_mutex);
    uintptr_t h;
    if (uFlags & GMEM_MOVEABLE) {
        h = g_next;
        g_next += 8;
    } else {
        h = reinterpret_cast<uintptr_t>(data);
    }
    g_blocks[h] = Block{data, dwBytes, dwBytes ? dwBytes : 1, uFlags, 0};
    g_byAddress[reinterpret_cast<uintptr_t>(data)] = h;
    return MakeHandle<HGLOBAL>(h);
}

LPVOID GlobalLock(HGLOBAL hMem) {
    std::lock_guard lock(g_mutex);
    Block* b = Find(hMem);
    if (!b)
        return nullptr;
    if (!(b->flags & GMEM_MOVEABLE))
        return b->data;
    if (b->size == 0)
        return nullptr; // a discarded block has no address
    ++b->locks;
    return b->data;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    std::lock_guard lock(g_mutex);
    Block* b = Find(hMem);
    if (!b)
        return FALSE;
    if (!(b->flags & GMEM_MOVEABLE))
        return TRUE; // a fixed block counts as always locked
    if (b->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    // After two locks, the first unlock returns TRUE, the second FALSE with NO_ERROR, and a third
    // FALSE with ERROR_NOT_LOCKED. Only the last error tells the final unlock from a failure.
    if (--b->locks == 0) {
        SetLastError(NO_ERROR);
        return FALSE;
    }
    return TRUE;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    std::lock_guard lock(g_mutex);
    Block* b = Find(hMem);
    if (!b)
        return hMem;
    // b points into g_blocks, so that entry has to go last.
    g_byAddress.erase(reinterpret_cast<uintptr_t>(b->data));
    std::free(b->data);
    g_blocks.erase(HandleValue(hMem));
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
    std::lock_guard lock(g_mutex);
    Block* b = Find(hMem);
    return b ? b->size : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
    std::lock_guard lock(g_mutex);
    Block* b = Find(hMem);
    if (!b)
        return nullptr;
    if (uFlags & GMEM_MODIFY) {
        // Only the movable flag may change; a fixed block cannot become movable here.
        return hMem;
    }
    SIZE_T old = b->size;
    bool zero = uFlags & GMEM_ZEROINIT;
    // Shrinking keeps the capacity: a block cut from 100 to 40 bytes can grow to 80 in place, and
    // GMEM_ZEROINIT then clears bytes 40 to 79.
    if (dwBytes <= b->capacity) {
        if (zero && dwBytes > old)
            std::memset(b->data + old, 0, dwBytes - old);
        b->size = dwBytes;
        return hMem;
    }
    bool movable = b->flags & GMEM_MOVEABLE;
    // A locked block's address is in use, so it moves only if the caller passes GMEM_MOVEABLE; the
    // same goes for a fixed block.
    bool mayMove = (movable && b->locks == 0) || (uFlags & GMEM_MOVEABLE);
    if (!mayMove) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    char* data = AllocData(dwBytes, false);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::memcpy(data, b->data, old);
    std::memset(data + old, 0, dwBytes - old); // cleared either way: no stale bytes
    g_byAddress.erase(reinterpret_cast<uintptr_t>(b->data));
    std::free(b->data);
    // Copied because the erase below destroys the entry b points to when the block is fixed.
    Block moved = *b;
    moved.data = data;
    moved.size = moved.capacity = dwBytes;
    uintptr_t h = HandleValue(hMem);
    // A fixed block's handle is its address, so it needs a new key, and the caller must use the
    // returned handle from then on.
    if (!movable) {
        g_blocks.erase(h);
        h = reinterpret_cast<uintptr_t>(data);
    }
    g_blocks[h] = moved;
    g_byAddress[reinterpret_cast<uintptr_t>(data)] = h;
    return MakeHandle<HGLOBAL>(h);
}

// Only the start address of a block is found, not a pointer into its middle.
HGLOBAL GlobalHandle(LPCVOID pMem) {
    std::lock_guard lock(g_mutex);
    auto it = g_byAddress.find(reinterpret_cast<uintptr_t>(pMem));
    if (it == g_byAddress.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return MakeHandle<HGLOBAL>(it->second);
}

void pl::ReleaseFreedMemory() {
    malloc_trim(0);
}
