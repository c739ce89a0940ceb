#pragma once
// Folder names are kept with their closing backslash, so that a file name can
// follow at once; an empty name stays empty (no folder given).
#include "platform/afx/afx_string.h"

inline CString WithBackslash(CString s) {
    if (!s.IsEmpty() && s[s.GetLength() - 1] != '\\')
        s += '\\';
    return s;
}
