// The storage places of the connection settings and the generic access.
#include "connection/settings/SettingsStore.h"
#include "connection/settings/netvcmn.h"

#include "platform/fs/fileapi.h"
#include "platform/kernel/version.h"
#include "platform/profile/profile.h"
#include "platform/profile/registry.h"

#include <cstring>
#include <vector>

namespace netvcmn {

namespace {

// UseRegistry reads this on every call, so a change redirects the next read or write at once.
// Nothing is copied between the file and the registry when it flips.
bool g_iniOnly = false; // one per process, as the library's application object holds it

constexpr const char kRootBase[] = "SOFTWARE\\Tarvik\\Netvora\\";
constexpr const char kCommonSection[] = "Netvora";
constexpr size_t kMaxIspKeyName = 299;
// Checked by WriteRaw in registry mode only, on top of the key's ReadLimit. A NoProxyList of 300
// characters passes its limit of 511 and goes into the file, but is refused for the registry.
constexpr size_t kMaxRegistryValue = 255;

// Drops spaces only, not tabs. "My ISP" becomes the registry key "MyISP", so names that differ
// just in spaces share one key, while the file's section keeps the name as given.
std::string WithoutBlanks(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ')
            out += c;
    return out;
}

std::string ReadIni(const char* section, const char* key) {
    const std::string ini = IniPath();
    std::vector<char> buf(256);
    for (;;) {
        const DWORD n = GetPrivateProfileString(section, key, "", buf.data(),
                                                static_cast<DWORD>(buf.size()), ini.c_str());
        // A cut value answers the buffer size less one, so only a smaller count proves that the
        // text fitted. With 256 bytes an answer of 255 is ambiguous and the read is repeated with
        // 512. At 65536 bytes the growth stops and the text is returned as far as it was read.
        if (n + 1 < buf.size() || buf.size() >= (1u << 16))
            return std::string(buf.data(), n);
        buf.resize(buf.size() * 2);
    }
}

std::string KeyPath(const char* isp) {
    return isp ? IspPath(isp) : RootPath();
}

} // namespace

bool UseRegistry() {
    int os = dlrGetOS();
    // The failure code is not zero and would otherwise pass for a platform with a registry. Mapped
    // to 0, an unreadable platform uses the file.
    if (os == NETVCMN_STATUS_UNKNOWN_ERROR)
        os = 0;
    return os != 0 && !g_iniOnly;
}

// The name is a level of the registry path, which keeps each program's settings apart. The folder
// is cut off first, so a dot in a folder name does no harm, and only the last extension goes:
// "C:\Net\my.dialer.exe" gives "my.dialer".
std::string ProgramName() {
    char path[MAX_PATH] = {};
    GetModuleFileName(nullptr, path, sizeof path);
    std::string name = path;
    if (size_t slash = name.find_last_of('\\'); slash != std::string::npos)
        name = name.substr(slash + 1);
    if (size_t dot = name.find_last_of('.'); dot != std::string::npos)
        name = name.substr(0, dot);
    return name;
}

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileName(nullptr, path, sizeof path);
    std::string folder = path;
    const size_t slash = folder.find_last_of('\\');
    return slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
}

// The file lies beside the program, so programs in one folder share it, though each has its own
// registry root.
std::string IniPath() {
    return ProgramFolder() + "\\netvora.ini";
}

std::string RootPath() {
    return kRootBase + ProgramName();
}

std::string IspPath(const std::string& isp) {
    return RootPath() + "\\" + WithoutBlanks(isp);
}

// Source stays None unless a place really gave an answer. ReadSecret relies on it to write the
// reference back to the place where the old form was found.
Stored ReadRaw(const char* isp, const char* key) {
    Stored out;
    if (!key)
        return out;
    const char* section = isp ? isp : kCommonSection;
    if (!UseRegistry()) {
        out.value = ReadIni(section, key);
        out.source = Source::Ini;
        return out;
    }
    if (isp && WithoutBlanks(isp).size() > kMaxIspKeyName)
        return out;
    HKEY hKey = nullptr;
    const LONG opened =
        RegOpenKeyEx(HKEY_CURRENT_USER, KeyPath(isp).c_str(), 0, KEY_ALL_ACCESS, &hKey);
    // Only a missing key leads to the file. Once the key exists, a value missing from it reads as
    // empty, even if the file still has that line.
    if (opened == ERROR_FILE_NOT_FOUND) {
        // Settings not moved into the registry yet still live in the file.
        out.value = ReadIni(section, key);
        out.source = Source::Ini;
        return out;
    }
    if (opened != ERROR_SUCCESS)
        return out;
    DWORD type = 0, size = 0;
    LONG r = RegQueryValueEx(hKey, key, nullptr, &type, nullptr, &size);
    if (r == ERROR_SUCCESS && type == REG_SZ) {
        // Registry text may be stored without its terminator. The extra zero byte ends it in that
        // case, and the assignment below stops at the first NUL.
        std::vector<char> buf(size + 1, 0);
        r = RegQueryValueEx(hKey, key, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size);
        if (r == ERROR_SUCCESS) {
            out.value = buf.data();
            out.source = Source::Registry;
        }
    }
    RegCloseKey(hKey);
    // Undoes the marker that WriteRaw stores for an empty value.
    if (out.value == "none")
        out.value.clear();
    return out;
}

int WriteIni(const char* isp, const char* key, const std::string& value) {
    if (WritePrivateProfileString(isp ? isp : kCommonSection, key, value.c_str(),
                                  IniPath().c_str()))
        return 0;
    // Callers take 0 as success, so a failure that left no error code must still answer something
    // else.
    const DWORD e = GetLastError();
    return e ? static_cast<int>(e) : ERROR_ACCESS_DENIED;
}

int WriteRaw(const char* isp, const char* key, const std::string& value) {
    if (!key)
        return ERROR_INVALID_PARAMETER;
    if (!UseRegistry())
        return WriteIni(isp, key, value);
    if (value.size() > kMaxRegistryValue || (isp && WithoutBlanks(isp).size() > kMaxIspKeyName))
        return ERROR_INVALID_PARAMETER;
    const std::string path = KeyPath(isp);
    HKEY hKey = nullptr;
    LONG r = RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &hKey);
    // dlrRegCreateBasePath closes every key it opens or creates, hence the second open here.
    if (r == ERROR_FILE_NOT_FOUND) {
        if (int made = dlrRegCreateBasePath(path.c_str()))
            return made;
        r = RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &hKey);
    }
    if (r != ERROR_SUCCESS)
        return static_cast<int>(r);
    const std::string text = value.empty() ? "none" : value;
    // The size counts the terminator: "none" is stored as 5 bytes.
    r = RegSetValueEx(hKey, key, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                      static_cast<DWORD>(text.size() + 1));
    RegCloseKey(hKey);
    return static_cast<int>(r);
}

// Key names compare without regard to case. The setters and WriteSecret check against this before
// storing. Authorization may exceed the registry's 255 because WriteSecret puts the record in the
// secret store and only the short reference in the settings.
size_t ReadLimit(const std::string& key) {
    CString k(key.c_str());
    if (k.CompareNoCase("NoProxyList") == 0 || k.CompareNoCase("LoggingType") == 0)
        return 511;
    if (k.CompareNoCase("OnlyOneBrowserFlag") == 0)
        return 3;
    // The whole authorisation record: credentials of 29 + 29 characters, host and realm.
    if (k.CompareNoCase("Authorization") == 0)
        return 511;
    return 127;
}

void SetUseIniFileOnly(bool iniOnly) {
    g_iniOnly = iniOnly;
}

} // namespace netvcmn

using namespace netvcmn;

extern "C" {

int dlrSaveISPStrData(LPCSTR isp, LPCSTR key, LPCSTR value) {
    // A null isp must stop here, since WriteRaw would take it to mean the common values.
    if (!isp || !key)
        return ERROR_INVALID_PARAMETER;
    const std::string v = value ? value : "";
    if (v.size() > ReadLimit(key))
        return ERROR_INVALID_PARAMETER;
    return WriteRaw(isp, key, v);
}

int dlrSaveNetvoraStrData(LPCSTR key, LPCSTR value) {
    if (!key)
        return ERROR_INVALID_PARAMETER;
    const std::string v = value ? value : "";
    if (v.size() > ReadLimit(key))
        return ERROR_INVALID_PARAMETER;
    return WriteRaw(nullptr, key, v);
}

namespace {
unsigned CopyOut(const Stored& s, LPSTR buffer, unsigned size) {
    if (!buffer || size == 0)
        return 0;
    buffer[0] = 0;
    // The terminator needs room too: a buffer of 4 takes "abc" but not "abcd". Nothing is copied
    // in part.
    if (s.value.size() + 1 > size) {
        // Too long for the caller: an error, not a value that silently reads as empty.
        SetLastError(ERROR_MORE_DATA);
        return 0;
    }
    std::memcpy(buffer, s.value.c_str(), s.value.size() + 1);
    return static_cast<unsigned>(s.value.size());
}
} // namespace

unsigned dlrGetISPStrData(LPCSTR isp, LPCSTR key, LPSTR buffer, unsigned size) {
    // ReadRaw would answer a null isp with the common values, so the buffer is emptied here
    // instead.
    if (!isp) {
        if (buffer && size)
            buffer[0] = 0;
        return 0;
    }
    return CopyOut(ReadRaw(isp, key), buffer, size);
}

unsigned dlrGetNetvoraStrData(LPCSTR key, LPSTR buffer, unsigned size) {
    return CopyOut(ReadRaw(nullptr, key), buffer, size);
}

CString dlrGetNetvoraIniPath() {
    return IniPath();
}

CString dlrRegGetRootPath() {
    return RootPath();
}

CString dlrRegGetISPPath(LPCSTR isp) {
    return IspPath(isp ? isp : "");
}

// Walks from the outermost key inwards, opening what exists and creating what does not, so
// repeating it is harmless. For an ISP the last two steps are the program's key and the ISP's own.
// The first error ends the walk and leaves the levels already made.
int dlrRegCreateBasePath(CString path) {
    const std::string p = path.str();
    const size_t last = p.find_last_of('\\');
    const std::string chain[] = {"SOFTWARE\\Tarvik", kRootBase,
                                 last == std::string::npos ? p : p.substr(0, last), p};
    for (const std::string& key : chain) {
        HKEY hKey = nullptr;
        LONG r = RegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_ALL_ACCESS, &hKey);
        if (r == ERROR_FILE_NOT_FOUND) {
            DWORD disposition = 0;
            r = RegCreateKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_ALL_ACCESS, nullptr, &hKey, &disposition);
        }
        if (r != ERROR_SUCCESS)
            return static_cast<int>(r);
        RegCloseKey(hKey);
    }
    return 0;
}

BOOL dlrIsISPConfigured(LPCSTR isp) {
    if (!isp)
        return FALSE;
    // With a null key the call lists the section's key names. Only the first character is tested,
    // so a list cut at 400 bytes gives the same answer.
    char list[400] = {};
    if (!UseRegistry()) {
        GetPrivateProfileString(isp, nullptr, "", list, sizeof list, IniPath().c_str());
        return list[0] != 0;
    }
    HKEY hKey = nullptr;
    const LONG r = RegOpenKeyEx(HKEY_CURRENT_USER, IspPath(isp).c_str(), 0, KEY_ALL_ACCESS, &hKey);
    if (r == ERROR_SUCCESS) {
        RegCloseKey(hKey);
        return TRUE;
    }
    if (r != ERROR_FILE_NOT_FOUND)
        return FALSE;
    // Not in the registry: configured when the file's settings are there to fall back on.
    GetPrivateProfileString(kCommonSection, nullptr, "", list, sizeof list, IniPath().c_str());
    return list[0] != 0;
}

void dlrSetUseIniFileOnly(BOOL iniOnly) {
    SetUseIniFileOnly(iniOnly != FALSE);
}

void dlrMigrateINItoRegistry() {
    if (!UseRegistry())
        return;
    char version[128] = {};
    dlrGetNetvoraStrData("Version", version, sizeof version);
    // The version saved at the end marks the migration as done. An empty version or "0" means that
    // it has still to run.
    if (version[0] && std::strcmp(version, "0") != 0)
        return;
    const std::string ini = IniPath();
    auto list = [&](const char* section) {
        std::vector<char> buf(300);
        for (;;) {
            const DWORD n = GetPrivateProfileString(section, nullptr, "", buf.data(),
                                                    static_cast<DWORD>(buf.size()), ini.c_str());
            // A cut list answers the buffer size less two: 298 of 300 means try again with 600. A
            // list that fits exactly costs one more round.
            if (n != buf.size() - 2)
                break;
            buf.resize(buf.size() + 300);
        }
        std::vector<std::string> names;
        // The names follow each other, each with its own NUL, and an empty name ends the list.
        for (const char* p = buf.data(); *p; p += std::strlen(p) + 1)
            names.emplace_back(p);
        return names;
    };
    for (const std::string& section : list(nullptr)) {
        const bool common = CString(section.c_str()).CompareNoCase(kCommonSection) == 0;
        const char* isp = common ? nullptr : section.c_str();
        for (const std::string& key : list(section.c_str())) {
            // Read straight from the file: the first value saved creates the registry key, and
            // from then on ReadRaw would no longer look here.
            const std::string value = ReadIni(section.c_str(), key.c_str());
            if (value.empty())
                continue;
            // Secrets are sorted out first, as the plain setters would copy the old scrambled form
            // into the registry. Only MigrateSecret changes the file; other lines stay there as
            // they were.
            if (IsSecretKey(isp, key))
                MigrateSecret(isp, key, value);
            else if (common)
                dlrSaveNetvoraStrData(key.c_str(), value.c_str());
            else
                dlrSaveISPStrData(isp, key.c_str(), value.c_str());
        }
    }
    // This library's product version.
    dlrSaveNetvoraStrData("Version", "3.01");
}

} // extern "C"
