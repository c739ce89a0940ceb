#pragma once
// Profile (INI) files with the Windows semantics, on Windows paths.
//
// Sections and keys match without regard to case, values are trimmed and a
// value in matching quotes loses them. A missing key gives the default; a
// NULL value deletes the key and a NULL key the whole section; the file is
// made on the first write. A file name without a folder lies in the program
// folder, where the emulated win.ini of GetProfileString is kept. Every write
// replaces the file through a temporary file, flushed and renamed, so a crash
// leaves the old file or the new one, never a mix. A file that cannot be read
// gives the default and GetLastError tells why; it is never written over.
#include "platform/base/windef.h"

#include <optional>
#include <string>

// Buffer rules: the characters copied without the terminator. A value that
// does not fit is cut to nSize - 1 characters and nSize - 1 is returned. With
// a NULL section (all section names) or a NULL key (all keys of the section)
// the names are each ended by a NUL with one more NUL after the last; a list
// that does not fit is cut and nSize - 2 is returned.
DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                              LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
// The value as a decimal number (or hexadecimal after "0x"), read up to its
// first other character; nDefault when the key is missing or empty.
UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);
BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                               LPCSTR lpFileName);

// The same on win.ini.
DWORD GetProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                       DWORD nSize);
UINT GetProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault);
BOOL WriteProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString);

namespace pl::profile {
// A number that stays the same between two calls only while the profile file
// (named as for GetPrivateProfileString) has not changed. A caller that keeps
// values read from the file asks it to know when they may be stale. A change
// by this program or another shows at the next call; while the file's folders
// send change notices it costs no look at the file. 0 when the name has no
// host path.
unsigned long long ProfileFileGeneration(LPCSTR lpFileName);
// The host file that the profile name reads for as long as that file is there
// and nothing else on the way changes (the name in the file's own case, the
// file readable); nothing otherwise. A caller may watch it (pl::PathWatch) in
// place of asking ProfileFileGeneration.
std::optional<std::string> ProfileFileHostPath(LPCSTR lpFileName);
} // namespace pl::profile
