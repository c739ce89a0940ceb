// BSTRs: a 4-byte byte count, the characters, and a terminator.
#include "platform/afx/afx_string.h"
#include "platform/base/cp1252.h"
#include "platform/ole/oleauto.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

// Allocates, measures, frees and converts wide strings. The returned pointer stands 4 bytes into a
// malloc block, so SysFreeString and the length functions step back 4 bytes and must be given null
// or a pointer made here. The stored count leaves out the terminator. The conversions build on
// SysAllocStringLen and hand ownership to the caller, who frees with SysFreeString.
BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch) {
    // Keeps 4 + (cch + 1) * sizeof(OLECHAR) below 2^31, so neither the block size nor the 32-bit
    // count can wrap.
    if (cch > (0x7FFFFFFFu - 8) / sizeof(OLECHAR))
        return nullptr;
    auto* block = static_cast<uint8_t*>(std::malloc(4 + (cch + 1) * sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    uint32_t bytes = cch * static_cast<uint32_t>(sizeof(OLECHAR));
    std::memcpy(block, &bytes, 4);
    auto* s = reinterpret_cast<BSTR>(block + 4);
    if (pch)
        std::memcpy(s, pch, cch * sizeof(OLECHAR));
    else
        std::memset(s, 0, cch * sizeof(OLECHAR));
    s[cch] = 0;
    return s;
}

BSTR SysAllocString(const OLECHAR* psz) {
    return psz ? SysAllocStringLen(psz, static_cast<UINT>(std::wcslen(psz))) : nullptr;
}

void SysFreeString(BSTR s) {
    if (s)
        std::free(reinterpret_cast<uint8_t*>(s) - 4);
}

UINT SysStringByteLen(BSTR s) {
    if (!s)
        return 0;
    uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<uint8_t*>(s) - 4, 4);
    return bytes;
}

UINT SysStringLen(BSTR s) {
    return SysStringByteLen(s) / sizeof(OLECHAR);
}

namespace pl::ole {

BSTR AllocFromCp1252(const char* text, size_t length) {
    // A null source yields a zeroed string of the right length, which the loop then fills one
    // character per byte.
    BSTR s = SysAllocStringLen(nullptr, static_cast<UINT>(length));
    if (!s)
        return nullptr;
    for (size_t i = 0; i < length; ++i)
        s[i] = static_cast<OLECHAR>(pl::Cp1252ToUnicode(static_cast<unsigned char>(text[i])));
    return s;
}

std::string ToCp1252(const OLECHAR* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i)
        out += static_cast<char>(pl::UnicodeToCp1252(static_cast<char32_t>(text[i])));
    return out;
}

std::string ToCp1252(BSTR s) {
    return s ? ToCp1252(s, SysStringLen(s)) : std::string();
}

} // namespace pl::ole

wchar_t* CString::AllocSysString() const {
    return pl::ole::AllocFromCp1252(m_s.data(), m_s.size());
}
