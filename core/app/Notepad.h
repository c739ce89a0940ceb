#pragma once
// notepad.exe along the standard search path, else the system's own notepad
// installed beside the program (as the bare name the program starts it by);
// empty when neither is there. It also stands in for a word processor the
// reader has not named.
#include <string>

#include "platform/afx/win/afxwin.h"
#include "platform/fs/fileapi.h"
#include "platform/kernel/process.h"

inline CString OVFindNotepad() {
    const DWORD need = ::SearchPath(nullptr, "notepad", ".exe", 0, nullptr, nullptr);
    if (need != 0) {
        std::string found(need, '\0');
        const DWORD n = ::SearchPath(nullptr, "notepad", ".exe", need, found.data(), nullptr);
        if (n > 0 && n < need)
            return CString(found.c_str(), static_cast<int>(n));
    }
    return pl::FindBesideProgram("notepad.exe") ? CString("notepad.exe") : CString();
}
