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

// How a code library declares a table it carries under a shared name
// ("pl_ordinal_table", "pl_resource_image"): exported for the loader, which
// finds it by the library's handle, and bound to the library's own copy. With
// default visibility the copies of several libraries in one process would be
// one interposable symbol, and the first loaded would stand for the others.
#define PL_LIBRARY_TABLE extern "C" __attribute__((visibility("protected")))

// A code library's own resources: a resource-only PE image that it carries
// under the name "pl_resource_image". The resource calls then find its
// bitmaps, strings and templates by its module handle.
struct PL_RESOURCE_IMAGE {
    const BYTE* data;
    size_t size;
};

namespace pl::dll {

// A library that cannot carry its resources under the shared name (one that
// modules carrying their own link against, so the two would clash) hands its
// image over itself, once, with the handle GetModuleHandleEx gave it. False
// when the image does not parse or the module has resources already.
bool SetLibraryResources(HMODULE hModule, const PL_RESOURCE_IMAGE& image);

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

#ifndef GET_MODULE_HANDLE_EX_FLAG_PIN
#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004
#endif
// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, the module that holds the
// address: the program's own handle for the program, else the library, which
// joins the module table (with the resources it carries) the first time it
// is asked for, also when the system loader opened it with the program. A
// module name is looked up among the loaded modules by its file name.
BOOL GetModuleHandleEx(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule);
