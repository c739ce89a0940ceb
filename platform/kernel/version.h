#pragma once
// The system's version: the program runs on "Windows NT 4.0" (platform id 2),
// the shortest path through every platform choice the program makes.
#include "platform/base/windef.h"

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

typedef struct _OSVERSIONINFO {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
} OSVERSIONINFO, *POSVERSIONINFO, *LPOSVERSIONINFO, OSVERSIONINFOA, *LPOSVERSIONINFOA;

// 4.0 build 1381: major version in the low byte, minor in the next, the build
// in the high word with the top bit clear (the NT flag).
DWORD GetVersion();
// FALSE with ERROR_INSUFFICIENT_BUFFER unless dwOSVersionInfoSize is set to
// sizeof(OSVERSIONINFO).
BOOL GetVersionEx(LPOSVERSIONINFO lpVersionInformation);
