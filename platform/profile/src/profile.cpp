#include "platform/profile/profile.h"

#include "platform/fs/drive_table.h"
#include "platform/fs/ini_text.h"
#include "platform/fs/path.h"
#include "platform/fs/src/host_file.h"
#include "platform/profile/src/profile_cache.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace {

// The read, change and write of one process's profile writes do not interleave.
std::mutex g_mutex;

// A name without a folder lies in the program folder.
std::string ProfileName(LPCSTR fileName) {
    std::string name = fileName;
    if (name.find_first_of("\\/:") == std::string::npos)
        name = pl::CurrentDrives()->programFolder + name;
    return name;
}

// The Windows name a profile call means: win.ini for a NULL file name, as
// Windows reads the profile; nothing (ERROR_INVALID_PARAMETER) for "".
std::optional<std::string> WindowsNameOf(LPCSTR fileName) {
    if (!fileName)
        fileName = "win.ini";
    if (!*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    return ProfileName(fileName);
}

// The parsed file through the shared cache; a file that cannot be read sets
// the last error and reads as empty. Nothing when the path has no host path.
std::optional<pl::profile::ProfileRead> LoadIni(const std::string& name) {
    auto read = pl::profile::ReadProfileFile(name);
    if (!read)
        SetLastError(ERROR_PATH_NOT_FOUND);
    else if (read->state != pl::profile::ProfileRead::Ok)
        SetLastError(pl::host::ErrnoToWin32(read->error));
    return read;
}

// A line end inside a name or value would start a new line in the file: a
// section or key of its own.
bool HoldsLineEnd(LPCSTR s) {
    return s && std::strpbrk(s, "\r\n") != nullptr;
}

std::string Unquote(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

DWORD CopyValue(const std::string& v, LPSTR buf, DWORD size) {
    if (!buf || size == 0)
        return 0;
    size_t n = std::min<size_t>(v.size(), size - 1);
    std::memcpy(buf, v.data(), n);
    buf[n] = '\0';
    return static_cast<DWORD>(n);
}

DWORD CopyList(const std::vector<std::string>& names, LPSTR buf, DWORD size) {
    if (!buf || size == 0)
        return 0;
    if (size == 1) {
        buf[0] = '\0';
        return 0;
    }
    std::string all;
    for (const auto& n : names) {
        all += n;
        all += '\0';
    }
    if (all.empty()) {
        buf[0] = buf[1] = '\0'; // an empty list still ends in two NULs
        return 0;
    }
    if (all.size() + 1 <= size) {
        std::memcpy(buf, all.data(), all.size());
        buf[all.size()] = '\0';
        return static_cast<DWORD>(all.size());
    }
    std::memcpy(buf, all.data(), size - 2);
    buf[size - 2] = '\0';
    buf[size - 1] = '\0';
    return size - 2;
}

LPCSTR WinIni() {
    return "win.ini";
}

} // namespace

DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                              LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
    // No lock: the parsed copy is never changed, a write makes a new one.
    std::optional<pl::profile::ProfileRead> read;
    if (auto name = WindowsNameOf(lpFileName))
        read = LoadIni(*name);
    const bool loaded = read && read->state == pl::profile::ProfileRead::Ok;
    if (loaded)
        SetLastError(ERROR_SUCCESS);
    static const pl::IniText kNone;
    const pl::IniText& ini = loaded ? *read->text : kNone;

    if (!lpAppName)
        return CopyList(ini.SectionNames(), lpReturnedString, nSize);
    if (!lpKeyName)
        return CopyList(ini.KeyNames(lpAppName), lpReturnedString, nSize);
    if (auto v = ini.Get(lpAppName, lpKeyName))
        return CopyValue(Unquote(*v), lpReturnedString, nSize);
    if (loaded)
        SetLastError(ERROR_FILE_NOT_FOUND); // as Windows reports a missing key
    std::string def = lpDefault ? lpDefault : "";
    while (!def.empty() && def.back() == ' ')
        def.pop_back();
    return CopyValue(def, lpReturnedString, nSize);
}

UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
    char buf[64];
    if (GetPrivateProfileString(lpAppName, lpKeyName, "", buf, sizeof buf, lpFileName) == 0)
        return static_cast<UINT>(nDefault);
    const char* p = buf;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    unsigned base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    UINT value = 0;
    for (;; ++p) {
        unsigned d;
        if (*p >= '0' && *p <= '9')
            d = static_cast<unsigned>(*p - '0');
        else if (base == 16 && *p >= 'a' && *p <= 'f')
            d = static_cast<unsigned>(*p - 'a' + 10);
        else if (base == 16 && *p >= 'A' && *p <= 'F')
            d = static_cast<unsigned>(*p - 'A' + 10);
        else
            break;
        value = value * base + d;
    }
    return negative ? 0u - value : value;
}

BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                               LPCSTR lpFileName) {
    if (!lpAppName) {
        if (!lpKeyName && !lpString)
            return TRUE; // a request to flush: every write is already on disk
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (HoldsLineEnd(lpAppName) || HoldsLineEnd(lpKeyName) || HoldsLineEnd(lpString)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(g_mutex);
    auto name = WindowsNameOf(lpFileName);
    if (!name)
        return FALSE;
    if (pl::IsOnReadOnlyDrive(*name)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    auto read = LoadIni(*name);
    if (!read || read->state == pl::profile::ProfileRead::Failed)
        return FALSE; // never replace a file that could not be read
    pl::IniText ini = *read->text;
    if (!lpKeyName) {
        if (!ini.DeleteSection(lpAppName))
            return TRUE;
    } else if (!lpString) {
        if (!ini.DeleteKey(lpAppName, lpKeyName))
            return TRUE;
    } else {
        ini.Set(lpAppName, lpKeyName, lpString);
    }
    if (!pl::profile::WriteProfileFile(read->host, ini, 0644)) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : pl::host::ErrnoToWin32(errno));
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

DWORD GetProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                       DWORD nSize) {
    return GetPrivateProfileString(lpAppName, lpKeyName, lpDefault, lpReturnedString, nSize,
                                   WinIni());
}

UINT GetProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault) {
    return GetPrivateProfileInt(lpAppName, lpKeyName, nDefault, WinIni());
}

BOOL WriteProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString) {
    return WritePrivateProfileString(lpAppName, lpKeyName, lpString, WinIni());
}

namespace pl::profile {
unsigned long long ProfileFileGeneration(LPCSTR lpFileName) {
    // Asked before each use of what a caller keeps (the locator, before each article): one
    // stat() of a settled file, so an edit by another program is seen at the next call.
    auto name = WindowsNameOf(lpFileName);
    if (!name)
        return 0;
    auto read = ReadProfileFile(*name);
    return read ? read->generation : 0;
}

std::optional<std::string> ProfileFileHostPath(LPCSTR lpFileName) {
    auto name = WindowsNameOf(lpFileName);
    return name ? StableProfileHostPath(*name) : std::nullopt;
}
} // namespace pl::profile
