#pragma once
// Child processes: CreateProcess over posix_spawn, their exit codes and
// waiting for them (WaitForSingleObject on the process handle).
//
// The program is named by a Windows path, resolved through the drive table.
// A name without a folder is looked for in the program folder and the
// current folder, then beside the running program's own executable (where
// the system's other programs are installed) and on the host's PATH. A name
// ending in ".exe" that is not found is tried without it, since the system's
// programs are host executables named without the extension. A Windows
// program cannot run: its start fails with ERROR_BAD_EXE_FORMAT.
#include "platform/base/windef.h"
#include "platform/fs/fileapi.h"
#include "platform/kernel/kernel_object.h"

#include <optional>
#include <string>

#define STILL_ACTIVE 0x00000103L

#define DEBUG_PROCESS 0x00000001
#define CREATE_SUSPENDED 0x00000004
#define DETACHED_PROCESS 0x00000008
#define CREATE_NEW_CONSOLE 0x00000010
#define NORMAL_PRIORITY_CLASS 0x00000020
#define IDLE_PRIORITY_CLASS 0x00000040
#define HIGH_PRIORITY_CLASS 0x00000080
#define CREATE_NEW_PROCESS_GROUP 0x00000200
#define CREATE_DEFAULT_ERROR_MODE 0x04000000

#define STARTF_USESHOWWINDOW 0x00000001
#define STARTF_USESIZE 0x00000002
#define STARTF_USEPOSITION 0x00000004

#ifndef ERROR_BAD_EXE_FORMAT
#define ERROR_BAD_EXE_FORMAT 193L
#endif

typedef struct _STARTUPINFO {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
} STARTUPINFO, *LPSTARTUPINFO, STARTUPINFOA, *LPSTARTUPINFOA;

typedef struct _PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *PPROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// lpApplicationName NULL: the program is the command line's first word.
// lpEnvironment: NULL for the program's environment, or "NAME=value" strings
// each ended by a NUL with one more NUL at the end. lpCurrentDirectory: a
// Windows folder, NULL for the current folder. Both handles in
// *lpProcessInformation must be closed with CloseHandle. The start-up
// information's show state is not passed on (the child decides).
BOOL CreateProcess(LPCSTR lpApplicationName, LPSTR lpCommandLine,
                   LPSECURITY_ATTRIBUTES lpProcessAttributes,
                   LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles,
                   DWORD dwCreationFlags, LPVOID lpEnvironment, LPCSTR lpCurrentDirectory,
                   LPSTARTUPINFO lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation);
// STILL_ACTIVE while the process runs; its exit status once it has ended (a
// process ended by a signal reports 128 + the signal number).
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);

DWORD GetCurrentProcessId();
// The host's id of the calling thread; the main thread's is the process id, as
// CreateProcess reports it for a child's first thread.
DWORD GetCurrentThreadId();

namespace pl {
// Whether the process with this id still runs; one that exists but is not
// ours to signal counts as running.
bool ProcessRunning(DWORD processId);
// The process id behind a process handle; 0 when it is not one.
DWORD ProcessIdOf(HANDLE process);
// The host executable a program name resolves to (see above), or nothing.
std::optional<std::string> FindProgram(const std::string& windowsName);
// A program installed beside the running one (a name without a folder), or
// nothing; the host's PATH is not searched.
std::optional<std::string> FindBesideProgram(const std::string& name);
// Size in bytes and last-write time (seconds since 1970, UTC) of a file that
// FindBesideProgram found; nothing when it is gone.
struct InstalledFile {
    unsigned long long size;
    long long lastWrite;
};
std::optional<InstalledFile> InstalledFileInfo(const std::string& hostPath);
} // namespace pl
