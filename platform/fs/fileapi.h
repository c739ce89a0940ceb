#pragma once
// Files and folders of the Windows view: attributes, copy, move, delete,
// folders, full names, the search path, the program's own name, the current
// folder and temporary files. Names are Windows paths (see path.h).
#include "platform/base/windef.h"
#include "platform/fs/find.h"

#include <functional>
#include <optional>
#include <string>

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002

#ifndef ERROR_FILENAME_EXCED_RANGE
#define ERROR_FILENAME_EXCED_RANGE 206L
#endif

// INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND
// when there is no such entry.
DWORD GetFileAttributes(LPCSTR lpFileName);
// FILE_ATTRIBUTE_READONLY takes the write permission away; any other value
// (FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_ARCHIVE) gives the owner's back.
BOOL SetFileAttributes(LPCSTR lpFileName, DWORD dwFileAttributes);
// Copies through a temporary file in the destination's folder that is renamed
// into place at the end, so an interrupted copy never leaves a partial file
// under the destination's name.
BOOL CopyFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
BOOL MoveFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
BOOL MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
// A read-only file or a folder is refused with ERROR_ACCESS_DENIED.
BOOL DeleteFile(LPCSTR lpFileName);
BOOL CreateDirectory(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
BOOL RemoveDirectory(LPCSTR lpPathName);

// Buffer results: the length copied (without the terminator), or the size
// needed (with it) when the buffer is too small.
DWORD GetFullPathName(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart);
// Looks for lpFileName (with lpExtension added when the name has none) in
// the folders of lpPath (separated by ';'), or, for a NULL path, in the
// program folder, the current folder and the Windows folders C:\WINDOWS\SYSTEM
// and C:\WINDOWS. Returns the Windows path found.
DWORD SearchPath(LPCSTR lpPath, LPCSTR lpFileName, LPCSTR lpExtension, DWORD nBufferLength,
                 LPSTR lpBuffer, LPSTR* lpFilePart);
// For NULL, the program's Windows path in the program folder
// (C:\OV01K7MS\ov01k7ms.exe); other modules are answered by the module
// provider (SetModuleFileNameProvider) of the library loader. A name that does
// not fit is cut to nSize - 1 characters with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileName(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
DWORD GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer);
BOOL SetCurrentDirectory(LPCSTR lpPathName);
// The program's own temporary folder (C:\OV01K7MS\TEMP\), never a shared one.
DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer);
// With uUnique 0 the file <path>\<prefix><hex>.TMP is created exclusively,
// readable and writable by the user only; otherwise only the name is made.
UINT GetTempFileName(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName);

namespace pl {
// The Windows file name of a loaded module other than the program itself.
using ModuleFileNameProvider = std::function<std::optional<std::string>(HMODULE)>;
void SetModuleFileNameProvider(ModuleFileNameProvider provider);
// The program's own Windows path, "C:\OV01K7MS\ov01k7ms.exe" in the default view.
std::string ProgramPath();
// Copies s to buf under the Windows buffer rules above.
DWORD CopyToBuffer(const std::string& s, LPSTR buf, DWORD size);
} // namespace pl
