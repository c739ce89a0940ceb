#pragma once
// LoadLibrary and GetProcAddress: code libraries are ELF shared objects opened
// with the system loader; resource-only libraries are PE images read by our
// resource reader. Exports by number go through an ordinal table that a code
// library may carry.
#include "platform/base/windef.h"

#include <string>

typedef intptr_t(WINAPI* FARPROC)();

// The table a code library exports under the name "pl_ordinal_table" to offer
// functions by number: entries up to one with a null name.
struct PL_ORDINAL_ENTRY {
    WORD ordinal;
    const char* name;
};

// A code library's own resources: a resource-only PE image that it carries
// under the name "pl_resource_image". The resource calls then find its
// bitmaps, strings and templates by its module handle.
struct PL_RESOURCE_IMAGE {
    const BYTE* data;
    size_t size;
};

namespace pl::dll {

// Loads a library by host path (the Windows-path LoadLibrary resolves the
// drive table first). A file that starts with "MZ" is read as a resource-only
// PE image; anything else goes to the system loader.
HINSTANCE LoadLibraryFromHostPath(const std::string& hostPath);

} // namespace pl::dll

// A Windows path through the drive table ("D:\\info_dat\\x.dll", or a name in the
// current folder); GetModuleFileName answers the Windows path for the handle.
HMODULE LoadLibrary(LPCSTR lpLibFileName);
BOOL FreeLibrary(HMODULE hLibModule);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
