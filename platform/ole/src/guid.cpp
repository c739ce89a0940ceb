// GUIDs, their text, program ids, and initialisation.
#include "platform/ole/com.h"
#include "platform/ole/oleauto.h"
#include "platform/profile/registry.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

// Turns class ids into text and back, and finds the class id of a program id in the registry.
// CLSIDFromString accepts either form and passes text without an opening brace to CLSIDFromProgID,
// which in turn has CLSIDFromString parse the braced value it reads. OleInitialize and
// OleUninitialize do no more than keep a count for the calling thread.
const IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

int HexDigit(OLECHAR c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// n hex digits at s into v; false when any is not one.
bool ReadHex(const OLECHAR* s, int n, uint64_t& v) {
    v = 0;
    for (int i = 0; i < n; ++i) {
        int d = HexDigit(s[i]);
        if (d < 0)
            return false;
        // Each digit shifts the earlier ones up by four bits: "1F" gives 1, then 0x1F.
        v = (v << 4) | static_cast<unsigned>(d);
    }
    return true;
}

thread_local int t_oleInits = 0;

} // namespace

HRESULT CLSIDFromString(LPCOLESTR s, LPCLSID out) {
    if (!s || !out)
        return E_INVALIDARG;
    if (s[0] != L'{')
        return CLSIDFromProgID(s, out);
    // {8-4-4-4-12}
    if (std::wcslen(s) != 38 || s[9] != L'-' || s[14] != L'-' || s[19] != L'-' || s[24] != L'-' ||
        s[37] != L'}')
        return CO_E_CLASSSTRING;
    uint64_t v;
    // Parsed into a local, so that *out stays untouched when a later digit turns out bad.
    CLSID c{};
    if (!ReadHex(s + 1, 8, v))
        return CO_E_CLASSSTRING;
    c.Data1 = static_cast<DWORD>(v);
    if (!ReadHex(s + 10, 4, v))
        return CO_E_CLASSSTRING;
    c.Data2 = static_cast<WORD>(v);
    if (!ReadHex(s + 15, 4, v))
        return CO_E_CLASSSTRING;
    c.Data3 = static_cast<WORD>(v);
    // Offsets of the eight Data4 bytes, two digits each; the jump from 22 to 25 passes over the
    // hyphen at 24.
    const int at[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(s + at[i], 2, v))
            return CO_E_CLASSSTRING;
        c.Data4[i] = static_cast<BYTE>(v);
    }
    *out = c;
    return S_OK;
}

int StringFromGUID2(REFGUID g, LPOLESTR out, int cchMax) {
    // 38 characters and the terminator; the return value counts both.
    if (!out || cchMax < 39)
        return 0;
    std::swprintf(out, static_cast<size_t>(cchMax),
                  L"{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                  g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return 39;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID out) {
    if (!progId || !out)
        return E_INVALIDARG;
    std::string key = pl::ole::ToCp1252(progId, std::wcslen(progId));
    // A backslash would make the program id reach into a different registry key.
    if (key.empty() || key.size() > 200 || key.find('\\') != std::string::npos)
        return CO_E_CLASSSTRING;
    HKEY h = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, (key + "\\CLSID").c_str(), 0, KEY_READ, &h) !=
        ERROR_SUCCESS)
        return REGDB_E_CLASSNOTREG;
    char value[64] = "";
    // One byte is held back so that the terminator written below fits even when the value fills
    // the buffer.
    DWORD size = sizeof value - 1, type = 0;
    LONG r = RegQueryValueEx(h, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(h);
    // Requiring the brace also ends the recursion: CLSIDFromString then parses the value and does
    // not come back here.
    if (r != ERROR_SUCCESS || type != REG_SZ || value[0] != '{')
        return REGDB_E_CLASSNOTREG;
    value[std::min<DWORD>(size, sizeof value - 1)] = 0;
    std::wstring wide(value, value + std::strlen(value));
    return CLSIDFromString(wide.c_str(), out) == S_OK ? S_OK : REGDB_E_CLASSNOTREG;
}

HRESULT OleInitialize(LPVOID) {
    // S_FALSE on repeated calls is still a success code, so AfxOleInit returns true for them as
    // well.
    return t_oleInits++ == 0 ? S_OK : S_FALSE;
}

void OleUninitialize() {
    if (t_oleInits > 0)
        --t_oleInits;
}
