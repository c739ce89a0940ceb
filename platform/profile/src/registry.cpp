/*
 * Keeps a Windows-style registry in one text file, registry.ini in the program folder. A key is a
 * section named by its full path from the root, and a value is an entry whose quoted name and
 * typed text are escaped so that they fit on one line. Open handles map to key paths in a table,
 * and the public calls take one lock before they touch it. Reads use the shared parsed file as it
 * is; changes copy it, edit the copy and write the whole file back. Nothing but the handle table
 * lives between calls, so a key can vanish while a handle to it is still open.
 */
#include "platform/profile/registry.h"

#include "platform/fs/drive_table.h"
#include "platform/fs/ini_text.h"
#include "platform/fs/path.h"
#include "platform/fs/src/host_file.h"
#include "platform/profile/src/profile_cache.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace {

// Guards the handle table and also the whole load, edit and save of a change; without it two
// threads could start from the same text and one change would be lost. The helpers below don't
// lock, so their callers must hold it already.
std::mutex g_mutex;
std::map<uintptr_t, std::string> g_open; // handle -> full key path
// Handle numbers only go up, by 4 each time, so a closed handle's number is not given to a later
// key.
uintptr_t g_next = 0x2004;

// The predefined roots are recognised by value and have no entry in g_open; null means the handle
// has to be looked up there.
const char* RootName(HKEY h) {
    switch (HandleValue(h)) {
    case 0x80000000u:
        return "HKEY_CLASSES_ROOT";
    case 0x80000001u:
        return "HKEY_CURRENT_USER";
    case 0x80000002u:
        return "HKEY_LOCAL_MACHINE";
    case 0x80000003u:
        return "HKEY_USERS";
    default:
        return nullptr;
    }
}

// The key path of a handle; nothing for a handle that is not open.
std::optional<std::string> PathOf(HKEY h) {
    if (const char* root = RootName(h))
        return std::string(root);
    auto it = g_open.find(HandleValue(h));
    if (it == g_open.end())
        return std::nullopt;
    return it->second;
}

// Sub-key text joined to a key path: separators single, no trailing one.
std::string Join(const std::string& base, LPCSTR sub) {
    std::string out = base;
    if (!sub)
        return out;
    std::string name;
    for (const char* p = sub;; ++p) {
        // The terminating NUL counts as a separator too, so the last name is added before the loop
        // ends.
        if (*p == '\\' || *p == '\0') {
            if (!name.empty())
                out += "\\" + name;
            name.clear();
            if (!*p)
                break;
        } else {
            name += *p;
        }
    }
    return out;
}

// Writes a backslash, a quote or a control character as \xNN, so a value stays on one line. Names
// also lose '=' and ']', which have a meaning in the file: a=b becomes a\x3db. The loop variable
// is unsigned so that "%02x" can't print a sign-extended byte.
std::string Escape(const std::string& s, bool forName) {
    std::string out;
    char buf[8];
    for (unsigned char c : s) {
        if (c == '\\' || c == '"' || c < 0x20 || (forName && (c == '=' || c == ']'))) {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Reverses Escape. A backslash must be followed by x and two more characters, otherwise the whole
// text is refused rather than partly decoded.
std::optional<std::string> Unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (i + 3 >= s.size() + 0 || s[i + 1] != 'x')
            return std::nullopt;
        unsigned v = 0;
        if (std::sscanf(std::string(s.substr(i + 2, 2)).c_str(), "%2x", &v) != 1)
            return std::nullopt;
        out += static_cast<char>(v);
        // Together with the loop's own step this passes the four characters of one escape.
        i += 3;
    }
    return out;
}

// Key names hold no backslash, so the path stays readable; only what would
// end the section header or the line is written as an escape, and blanks at
// the end, which the profile text would trim away (key names keep them).
std::string SectionOf(const std::string& path) {
    std::string out;
    char buf[8];
    // Everything from this position on is a trailing blank and gets escaped: a path ending in "A "
    // is written with A\x20. If the path holds only blanks, kept is 0 and the whole of it is
    // escaped.
    size_t kept = path.find_last_not_of(" \t\v\f");
    kept = kept == std::string::npos ? 0 : kept + 1;
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c == ']' || c < 0x20 || i >= kept) {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
// A null name and an empty one give the same entry, "", which holds the key's unnamed value. The
// quotes also keep blanks at the ends of a name from being trimmed.
std::string ValueKey(LPCSTR name) {
    return "\"" + Escape(name ? name : "", true) + "\"";
}

// For REG_SZ the bytes leave out the closing NUL, which RegQueryValueEx adds again; other types
// hold exactly the bytes a query returns.
struct Value {
    DWORD type = REG_NONE;
    std::string bytes;
};

// Picks the most readable form that loses nothing: a string as sz:"...", a four-byte REG_DWORD 31
// as dword:0000001f, and the rest as type number and bytes, so type 3 with bytes 01 ff becomes
// hex(3):01,ff. Decode must accept whatever is written here.
std::string Encode(const Value& v) {
    char buf[16];
    if (v.type == REG_SZ)
        return "sz:\"" + Escape(v.bytes, false) + "\"";
    if (v.type == REG_DWORD && v.bytes.size() == 4) {
        DWORD d;
        std::memcpy(&d, v.bytes.data(), 4);
        std::snprintf(buf, sizeof buf, "dword:%08x", d);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "hex(%u):", v.type);
    std::string out = buf;
    for (size_t i = 0; i < v.bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x",
                      static_cast<unsigned char>(v.bytes[i]));
        out += buf;
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Up to `most` hex digits from text[at]; false when there is none.
bool ReadHex(const std::string& text, size_t& at, size_t most, unsigned& value) {
    // Moves at past the digits it took, so the caller carries on from there; fewer than most
    // digits are accepted.
    value = 0;
    size_t n = 0;
    for (; n < most && at < text.size(); ++n, ++at) {
        const int d = HexDigit(text[at]);
        if (d < 0)
            break;
        value = value * 16 + static_cast<unsigned>(d);
    }
    return n > 0;
}

// Reads back the three forms of Encode. Text in no known form gives nothing, which RegQueryValueEx
// reports as ERROR_BADDB.
std::optional<Value> Decode(const std::string& text) {
    Value v;
    // The length test makes sure the closing quote is not the opening one; with sz:" alone, size()
    // - 5 would wrap around.
    if (text.rfind("sz:\"", 0) == 0 && text.size() >= 5 && text.back() == '"') {
        auto s = Unescape(std::string_view(text).substr(4, text.size() - 5));
        if (!s)
            return std::nullopt;
        v.type = REG_SZ;
        v.bytes = *s;
        return v;
    }
    if (text.rfind("dword:", 0) == 0) {
        size_t at = 6;
        unsigned d = 0;
        if (!ReadHex(text, at, 8, d))
            return std::nullopt;
        v.type = REG_DWORD;
        DWORD dw = d;
        v.bytes.assign(reinterpret_cast<const char*>(&dw), 4);
        return v;
    }
    if (text.rfind("hex(", 0) == 0) {
        // hex(type):01,02,...; read in one pass, the data may be long.
        size_t at = 4;
        unsigned long type = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && type <= 0xFFFFFFFFul; ++at)
            type = type * 10 + static_cast<unsigned long>(text[at] - '0');
        // If at is still 4, there was no digit between the brackets.
        if (at == 4 || type > 0xFFFFFFFFul || text.compare(at, 2, "):") != 0)
            return std::nullopt;
        at += 2;
        v.type = static_cast<DWORD>(type);
        // n bytes take 3n - 1 characters, so 01,02,03 with 8 characters reserves (8 + 1) / 3 = 3.
        v.bytes.reserve((text.size() - at + 1) / 3);
        // Each round consumes at least one digit or returns, so the loop ends on malformed text
        // too.
        while (at < text.size()) {
            unsigned b = 0;
            if (!ReadHex(text, at, 2, b))
                return std::nullopt;
            v.bytes += static_cast<char>(b);
            if (at < text.size() && text[at] == ',')
                ++at;
        }
        return v;
    }
    return std::nullopt;
}

using IniPtr = std::shared_ptr<const pl::IniText>;

// The registry's parsed file (shared, never changed in place); ERROR_SUCCESS
// also when there is no file yet.
LONG Load(IniPtr& ini, std::string* host = nullptr) {
    // An unreadable file is an error, not an empty registry; otherwise the next change would
    // replace it with almost nothing. A missing file yields empty text, and the first save creates
    // it.
    auto read = pl::profile::ReadProfileFile(pl::CurrentDrives()->programFolder + "registry.ini");
    if (!read || read->state == pl::profile::ProfileRead::Failed)
        return ERROR_BADDB;
    if (host)
        *host = read->host;
    ini = std::move(read->text);
    return ERROR_SUCCESS;
}

// Writes the whole registry in one go, readable and writable by the owner only.
LONG Save(const pl::IniText& ini, const std::string& host) {
    return pl::profile::WriteProfileFile(host, ini, 0600) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

// Opening the same key twice gives two independent handles, each to be closed on its own.
HKEY NewKeyHandle(const std::string& path) {
    uintptr_t h = g_next;
    g_next += 4;
    g_open[h] = path;
    return MakeHandle<HKEY>(h);
}

} // namespace

LONG RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(g_mutex);
    auto base = PathOf(hKey);
    if (!base)
        return ERROR_INVALID_HANDLE;
    std::string path = Join(*base, lpSubKey);
    // A root opened with no sub-key needs no look at the file, so this works even when the file
    // can't be read. Any other handle is checked again, because its key may have been deleted
    // since.
    if (path != *base || !RootName(hKey)) {
        IniPtr ini;
        if (LONG r = Load(ini); r != ERROR_SUCCESS)
            return r;
        // A path without a backslash is a root, which exists without a section.
        if (path.find('\\') != std::string::npos && !ini->HasSection(SectionOf(path)))
            return ERROR_FILE_NOT_FOUND;
    }
    *phkResult = NewKeyHandle(path);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                    PHKEY phkResult, LPDWORD lpdwDisposition) {
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(g_mutex);
    auto base = PathOf(hKey);
    if (!base)
        return ERROR_INVALID_HANDLE;
    std::string path = Join(*base, lpSubKey);
    IniPtr loaded;
    std::string host;
    if (LONG r = Load(loaded, &host); r != ERROR_SUCCESS)
        return r;
    // The loaded text is shared with other readers, so the edit is made on a private copy; if the
    // save fails, the copy is simply dropped.
    pl::IniText ini = *loaded;
    bool existed = path.find('\\') == std::string::npos || ini.HasSection(SectionOf(path));
    // For HKEY_CURRENT_USER\A\B\C the search starts at the second backslash, so the loop adds
    // ...\A and ...\A\B, and the line after it adds the full path. The root itself gets no
    // section.
    if (!existed) {
        // Every missing key of the chain is made, each as a section of its own.
        for (size_t pos = path.find('\\', path.find('\\') + 1); pos != std::string::npos;
             pos = path.find('\\', pos + 1))
            ini.AddSection(SectionOf(path.substr(0, pos)));
        ini.AddSection(SectionOf(path));
        if (LONG r = Save(ini, host); r != ERROR_SUCCESS)
            return r;
    }
    // Results are set only after the save, so a failed create hands out no handle.
    if (lpdwDisposition)
        *lpdwDisposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *phkResult = NewKeyHandle(path);
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                     LPDWORD lpcbData) {
    std::lock_guard lock(g_mutex);
    auto path = PathOf(hKey);
    if (!path)
        return ERROR_INVALID_HANDLE;
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    IniPtr ini;
    if (LONG r = Load(ini); r != ERROR_SUCCESS)
        return r;
    auto text = ini->Get(SectionOf(*path), ValueKey(lpValueName));
    if (!text)
        return ERROR_FILE_NOT_FOUND;
    auto value = Decode(*text);
    if (!value)
        return ERROR_BADDB;
    std::string data = value->bytes;
    // The reported size counts the NUL: a stored "abc" needs 4 bytes.
    if (value->type == REG_SZ)
        data += '\0';
    if (lpType)
        *lpType = value->type;
    if (!lpcbData)
        return ERROR_SUCCESS;
    // The caller's room is taken before the same variable receives the full size, which is set
    // even when the data doesn't fit, so the caller can retry with a large enough buffer.
    DWORD room = *lpcbData;
    *lpcbData = static_cast<DWORD>(data.size());
    if (!lpData)
        return ERROR_SUCCESS;
    if (data.size() > room)
        return ERROR_MORE_DATA;
    std::memcpy(lpData, data.data(), data.size());
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                   DWORD cbData) {
    if (!lpData && cbData)
        return ERROR_INVALID_PARAMETER;
    if (dwType == REG_DWORD && cbData != 4)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(g_mutex);
    auto path = PathOf(hKey);
    if (!path)
        return ERROR_INVALID_HANDLE;
    IniPtr loaded;
    std::string host;
    if (LONG r = Load(loaded, &host); r != ERROR_SUCCESS)
        return r;
    pl::IniText ini = *loaded;
    if (path->find('\\') != std::string::npos && !ini.HasSection(SectionOf(*path)))
        return ERROR_FILE_NOT_FOUND; // deleted since it was opened
    Value v;
    v.type = dwType;
    v.bytes.assign(reinterpret_cast<const char*>(lpData), cbData);
    // Strings end at their first NUL, whatever cbData says: the 8 bytes abc, NUL, xyz, NUL are
    // kept as abc. REG_EXPAND_SZ gets one NUL back because it is stored as hex bytes and the query
    // adds a NUL only for REG_SZ.
    if (dwType == REG_SZ || dwType == REG_EXPAND_SZ) {
        size_t nul = v.bytes.find('\0');
        if (nul != std::string::npos)
            v.bytes.resize(nul);
        v.type = REG_SZ;
        if (dwType == REG_EXPAND_SZ) {
            v.type = REG_EXPAND_SZ;
            v.bytes += '\0';
        }
    }
    ini.Set(SectionOf(*path), ValueKey(lpValueName), Encode(v));
    return Save(ini, host);
}

LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName) {
    std::lock_guard lock(g_mutex);
    auto path = PathOf(hKey);
    if (!path)
        return ERROR_INVALID_HANDLE;
    IniPtr loaded;
    std::string host;
    if (LONG r = Load(loaded, &host); r != ERROR_SUCCESS)
        return r;
    pl::IniText ini = *loaded;
    // When there was nothing to delete, the file is not rewritten.
    if (!ini.DeleteKey(SectionOf(*path), ValueKey(lpValueName)))
        return ERROR_FILE_NOT_FOUND;
    return Save(ini, host);
}

// Removes only a key without sub-keys, so no section is left without its parent. Handles still
// open on the key stay in the table until they are closed.
LONG RegDeleteKey(HKEY hKey, LPCSTR lpSubKey) {
    std::lock_guard lock(g_mutex);
    auto base = PathOf(hKey);
    if (!base)
        return ERROR_INVALID_HANDLE;
    std::string path = Join(*base, lpSubKey);
    if (path.find('\\') == std::string::npos)
        return ERROR_ACCESS_DENIED; // a root key stays
    IniPtr loaded;
    std::string host;
    if (LONG r = Load(loaded, &host); r != ERROR_SUCCESS)
        return r;
    pl::IniText ini = *loaded;
    std::string section = SectionOf(path);
    if (!ini.HasSection(section))
        return ERROR_FILE_NOT_FOUND;
    // The closing backslash keeps a sibling such as X\AB from passing for a sub-key of X\A.
    std::string prefix = section + "\\";
    for (const auto& s : ini.SectionNames())
        if (s.size() > prefix.size() && pl::EqualNoCase(s.substr(0, prefix.size()), prefix))
            return ERROR_ACCESS_DENIED;
    ini.DeleteSection(section);
    return Save(ini, host);
}

// Closing a root succeeds and changes nothing; closing another handle a second time gives
// ERROR_INVALID_HANDLE.
LONG RegCloseKey(HKEY hKey) {
    std::lock_guard lock(g_mutex);
    if (RootName(hKey))
        return ERROR_SUCCESS;
    return g_open.erase(HandleValue(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
