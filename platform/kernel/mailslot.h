#pragma once
// Mailslots: one-way messages between the user's programs, each a datagram on
// a local socket in the private session folder. The reader makes the slot
// (CreateMailslot); a writer opens an existing one with CreateFile and sends
// each WriteFile as one message. Both ends check that the other runs as this
// user: the writer the socket file's owner, the reader each message's sender.
#include "platform/base/windef.h"
#include "platform/fs/fileapi.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define MAILSLOT_WAIT_FOREVER ((DWORD)-1)
#define MAILSLOT_NO_MESSAGE ((DWORD)-1)

#ifndef ERROR_SEM_TIMEOUT
#define ERROR_SEM_TIMEOUT 121L
#endif

// lpName is "\\.\mailslot\" and a name of letters, digits, "-", "_", "." and
// further backslashes. ERROR_ALREADY_EXISTS when a reader holds it already.
// nMaxMessageSize 0 takes messages of any size up to 64 KB.
HANDLE CreateMailslot(LPCSTR lpName, DWORD nMaxMessageSize, DWORD lReadTimeout,
                      LPSECURITY_ATTRIBUTES lpSecurityAttributes);
// Opens the writing end of an existing mailslot: GENERIC_WRITE and
// OPEN_EXISTING only. Other names (files go through the framework's file
// classes) are refused with ERROR_NOT_SUPPORTED; a slot without a reader,
// or one that is not this user's, with ERROR_FILE_NOT_FOUND.
HANDLE CreateFile(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                  LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                  DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
// One message to the slot. lpOverlapped must be NULL.
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPVOID lpOverlapped);
// The next message of the slot, waiting at most its read timeout
// (ERROR_SEM_TIMEOUT); a message larger than the buffer stays and gives
// ERROR_INSUFFICIENT_BUFFER. Messages of other users are dropped unread.
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, LPVOID lpOverlapped);
