#pragma once
// notepad.exe along the standard search path, the program that stands in for
// a word processor the reader has not named; empty when it is not there.
#include <string>

#include "platform/afx/win/afxwin.h"
#include "platform/fs/fileapi.h"

inline CString OVFindNotepad() {
    const DWORD need = ::SearchPath(nullptr, "notepad", ".exe", 0, nullptr, nullptr);
    if (need == 0)
        return CString();
    std::string found(need, '\0');
    const DWORD n = ::SearchPath(nullptr, "notepad", ".exe", need, found.data(), nullptr);
    return n > 0 && n < need ? CString(found.c_str(), static_cast<int>(n)) : CString();
}
