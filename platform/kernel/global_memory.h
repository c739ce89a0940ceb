#pragma once
// Global memory blocks with the Windows rules: a movable block is reached
// through its handle and locked for an address; a fixed block's handle is
// its address.
#include "platform/base/windef.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#ifndef ERROR_NOT_LOCKED
#define ERROR_NOT_LOCKED 158L
#endif

// NULL with ERROR_NOT_ENOUGH_MEMORY when the block cannot be had.
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
// The block's address, counting one more lock; NULL for a handle that is not
// a live block (ERROR_INVALID_HANDLE) or a block of size 0.
LPVOID GlobalLock(HGLOBAL hMem);
// TRUE while the block stays locked; FALSE with NO_ERROR when this was the
// last lock, FALSE with ERROR_NOT_LOCKED when it was not locked.
BOOL GlobalUnlock(HGLOBAL hMem);
// NULL on success; the handle again when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL hMem);
// The size asked for; 0 for a handle that is not a live block.
SIZE_T GlobalSize(HGLOBAL hMem);
// A new size (GMEM_ZEROINIT clears what is added). A movable block keeps its
// handle; a locked block or a fixed one only moves with GMEM_MOVEABLE given,
// and a fixed block that moves gets a new handle. NULL on failure, the old
// block left as it was.
HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
// The handle of a block from its address (from GlobalLock); NULL if none.
HGLOBAL GlobalHandle(LPCVOID pMem);

namespace pl {
// Gives the system back the memory the program has freed. The heap keeps
// freed pages for allocations to come, and after start-up's pictures and
// buffers those may not come for a long while.
void ReleaseFreedMemory();
} // namespace pl
