/*
 * Accepts a name only if its length, its characters and its stem all pass.
 */
#include "online/cloud/ObjectName.h"

namespace {

constexpr int kMaxName = 64;

bool NameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

} // namespace

BOOL IsPlainObjectName(const CString& strName) {
    const int n = strName.GetLength();
    if (n == 0 || n > kMaxName || strName[0] == '.' || strName[n - 1] == '.')
        return FALSE;
    // Reading i + 1 stays inside the name, because a dot in last place was already refused above.
    for (int i = 0; i < n; ++i)
        if (!NameChar(strName[i]) || (strName[i] == '.' && strName[i + 1] == '.'))
            return FALSE;
    // Device names mean a device, not a file, to the file system.
    CString stem = strName.SpanExcluding(".");
    // Upper case makes the comparison ignore case: "nul.txt" has the stem "NUL" and is refused.
    stem.MakeUpper();
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "LPT1", "LPT2"})
        if (stem == device)
            return FALSE;
    return TRUE;
}
