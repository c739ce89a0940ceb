/*
 * Swaps a known two-letter prefix for two digits: "kx000123" becomes "15000123"; other codes
 * return unchanged.
 */
#include "core/data/WanderlaneUpdateRow.h"

CString WanderlaneRinCode(const CString& strCode) {
    static const char* const kPrefixes[3][2] = {{"kx", "15"}, {"sy", "17"}, {"ma", "18"}};
    for (const auto& p : kPrefixes)
        if (strCode.Left(2) == p[0])
            return CString(p[1]) + strCode.Mid(2);
    return strCode;
}
