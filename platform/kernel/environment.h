#pragma once
// The environment as the program sees it: the host's variables, except that
// TEMP and TMP name the program's own temporary folder (a Windows path, not
// the host's /tmp), and what the program sets itself.
#include "platform/base/windef.h"

#include <string>
#include <vector>

// The length copied without the terminator, or the size needed (with it)
// when the buffer is too small; 0 with ERROR_ENVVAR_NOT_FOUND when unset.
DWORD GetEnvironmentVariable(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize);
// A NULL value removes the variable. Child processes inherit the change.
BOOL SetEnvironmentVariable(LPCSTR lpName, LPCSTR lpValue);

// The Windows folder, "X:\\WINDOWS" on the drive of the program folder (made when missing,
// as every Windows system has one); the length as GetEnvironmentVariable answers it.
UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize);

namespace pl {
// "NAME=value" entries for a child process: the host's environment with the
// program's own changes.
std::vector<std::string> ChildEnvironment();
} // namespace pl
