#pragma once
// The swap-file memory manager: a small private heap of movable objects named
// by 16-bit handles. When the pool is full it compacts, and failing that it
// writes the least recently used objects to a swap file and reads them back
// when they are dereferenced again.
//
// An address from VM_deref is valid until the next VM_alloc, VM_realloc,
// VM_free or VM_deref, unless the object is frozen. Freezing is counted: each
// VM_deref with the freeze flag needs one VM_unfreeze, so two readers of the
// same object cannot unpin it for each other.
#include <cstdint>
#include <string>

#include "platform/base/windef.h"

typedef unsigned short VMHANDLE;

constexpr unsigned kVmLargestObject = 63000;
constexpr unsigned kVmSmallObject = 14;
constexpr long kVmReserveCeiling = 204800;

// 0 running (or already was); 1 no swap-file name could be made; 2 the swap
// file could not be created.
int VM_init();
// With a non-zero flag fixes the pool at up to 200,000 bytes; returns the bytes reserved.
long VM_reserve(int flag);
VMHANDLE VM_alloc(unsigned size, int zero);
void* VM_deref(VMHANDLE h, int dirty, int freeze);
// Takes back one freeze of VM_deref.
void VM_unfreeze(VMHANDLE h);
// Tells that an object will not be wanted again soon (a reader has walked past
// it): when memory is needed it goes first, before objects not yet read. Pinned
// and small objects stay where they are.
void VM_age(VMHANDLE h);
VMHANDLE VM_realloc(VMHANDLE h, unsigned newSize);
void VM_free(VMHANDLE h);
// Closes and deletes the swap file and forgets every object.
void VM_end();
// VM_end, then gives the pool back to the process heap.
void VM_shutdown();

// A number that changes whenever an unfrozen object may have moved or left
// memory (a compaction or a page-out); while it stays the same, an address
// from VM_deref stays good.
namespace vm_detail {
extern unsigned long g_moves;
}
inline unsigned long VM_moves() {
    return vm_detail::g_moves;
}

// Marks an object whose contents its owner can make again (a copy of a file's
// bytes): when memory is needed it is dropped instead of written to the swap
// file, and VM_deref then returns null with VM_dropped true; the owner frees
// the handle and reads the bytes again.
void VM_discardable(VMHANDLE h);
BOOL VM_dropped(VMHANDLE h);

// Size of a live object, 0 for none.
unsigned VM_size(VMHANDLE h);

// Where the swap file goes: the folder of the program's "TFL" setting (a
// Windows path), set by whoever reads the profile; empty for none.
void VM_set_folder_setting(const std::string& windowsFolder);
// The Windows path of the open swap file, empty when none is open.
std::string VM_swap_path();
// Deletes swap files that runs which did not end normally left behind in the
// manager's own folder; files of running processes stay.
void VM_remove_stale_swap_files();

// For tests: reserve a pool of at most `ceiling` bytes (in whole granules),
// and make swap-file writes beyond `limit` bytes short, as a full disk would
// (negative: no limit).
long VM_reserve_at_most(long ceiling);
void VM_limit_swap_file(long long limit);

struct VmStats {
    long poolTotal = 0;
    long poolLimit = 0;
    long freeBytes = 0;
    long liveObjects = 0;
    long compactions = 0;
    long pageOuts = 0;
    long pageIns = 0;
    long drops = 0;
    long swapWrites = 0;
    long long swapEnd = 0;
};
VmStats VM_stats();
