/*
 * Reports one fixed system version through both calls.
 */
#include "platform/kernel/version.h"

#include <cstring>

namespace {
constexpr DWORD kMajor = 4, kMinor = 0, kBuild = 1381;
}

DWORD GetVersion() {
    // Major in the low byte, minor in the next, build in the high word: 4, 0 and 1381 (0x565) give
    // 0x05650004.
    return kMajor | (kMinor << 8) | (kBuild << 16);
}

BOOL GetVersionEx(LPOSVERSIONINFO info) {
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    info->dwMajorVersion = kMajor;
    info->dwMinorVersion = kMinor;
    info->dwBuildNumber = kBuild;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    return TRUE;
}
