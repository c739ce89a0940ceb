#pragma once
// Events. A named event is shared by every process of the user that opens the
// name (the name is case-sensitive), and lives while any of them holds a
// handle to it: when the last handle anywhere is closed, or its process dies,
// the name is free again and the next CreateEvent makes a new event.
// WaitForSingleObject waits on either kind.
#include "platform/base/windef.h"
#include "platform/fs/fileapi.h"
#include "platform/kernel/kernel_object.h"

#define SYNCHRONIZE 0x00100000L
#define EVENT_MODIFY_STATE 0x0002
#define EVENT_ALL_ACCESS 0x001F0003

// NULL name: an event of this process only. A name that exists gives a handle
// to that event (its reset kind and state as they are) with
// ERROR_ALREADY_EXISTS. NULL when the user's session folder cannot be used or
// the name is longer than 120 bytes (ERROR_FILENAME_EXCED_RANGE).
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                   LPCSTR lpName);
// NULL with ERROR_FILE_NOT_FOUND when no process holds an event of that name.
HANDLE OpenEvent(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName);
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);
// Releases the waits under way (a manual-reset event: all of them; an
// automatic one: one), leaving the event not signalled.
BOOL PulseEvent(HANDLE hEvent);
