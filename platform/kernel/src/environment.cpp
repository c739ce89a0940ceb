/*
 * Keeps the program's own variable changes in a map laid over the host's environment, which is
 * itself never written. A lookup tries the map, then the built-in TEMP and TMP, then the host's
 * list; ChildEnvironment merges the map with the host's list for a new process. Names are compared
 * in upper case throughout, and g_mutex guards the map.
 */
#include "platform/kernel/environment.h"

#include "platform/fs/drive_table.h"
#include "platform/fs/fileapi.h"
#include "platform/fs/ini_text.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

extern char** environ;

namespace {

std::mutex g_mutex;
// Variables the program set (a value) or removed (nothing); names in upper case.
std::map<std::string, std::optional<std::string>> g_changes;

std::string Key(const std::string& name) {
    std::string k;
    for (char c : name)
        k += pl::UpperCp1252(c);
    return k;
}

std::optional<std::string> Lookup(const std::string& name) {
    std::string key = Key(name);
    {
        std::lock_guard lock(g_mutex);
        auto it = g_changes.find(key);
        // An entry without a value marks a removed variable. Returning it here ends the search, so
        // neither the temporary folder nor the host's value shows through.
        if (it != g_changes.end())
            return it->second;
    }
    if (key == "TEMP" || key == "TMP") {
        std::string t = pl::CurrentDrives()->tempFolder;
        // Drops the trailing backslash except from a drive root: "C:\" has three characters and
        // keeps it, since "C:" alone would mean the drive's current folder.
        if (t.size() > 3 && t.back() == '\\')
            t.pop_back();
        return t;
    }
    // Windows names are case-insensitive; the host's are not.
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (eq && Key(std::string(*e, static_cast<size_t>(eq - *e))) == key)
            return std::string(eq + 1);
    }
    return std::nullopt;
}

} // namespace

DWORD GetEnvironmentVariable(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize) {
    if (!lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto v = Lookup(lpName);
    if (!v) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    // For the value "abc" a buffer of 3 is too small: the answer is 4 and the buffer stays
    // untouched. With 4 or more the text is copied and the answer is 3.
    if (!lpBuffer || v->size() + 1 > nSize)
        return static_cast<DWORD>(v->size() + 1);
    std::memcpy(lpBuffer, v->c_str(), v->size() + 1);
    return static_cast<DWORD>(v->size());
}

BOOL SetEnvironmentVariable(LPCSTR lpName, LPCSTR lpValue) {
    if (!lpName || !*lpName || std::strchr(lpName, '=')) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(g_mutex);
    if (lpValue)
        g_changes[Key(lpName)] = std::string(lpValue);
    else
        g_changes[Key(lpName)] = std::nullopt;
    return TRUE;
}

namespace pl {
std::vector<std::string> ChildEnvironment() {
    std::lock_guard lock(g_mutex);
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        // Leaves out host entries the program has set or removed, whatever their case, so a host
        // "Path" does not stand beside a changed "PATH".
        if (eq && g_changes.count(Key(std::string(*e, static_cast<size_t>(eq - *e)))))
            continue;
        out.emplace_back(*e);
    }
    // Removed variables are skipped, and changed ones go out under their upper-case names.
    for (const auto& [name, value] : g_changes)
        if (value)
            out.push_back(name + "=" + *value);
    return out;
}
} // namespace pl

UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize) {
    const std::string program = pl::CurrentDrives()->programFolder;
    // The first two characters of the program folder are its drive, so "D:\App" gives
    // "D:\WINDOWS".
    const std::string folder = program.substr(0, 2) + "\\WINDOWS";
    CreateDirectory(folder.c_str(), nullptr); // fails harmlessly when it is there
    if (!lpBuffer || folder.size() + 1 > uSize)
        return static_cast<UINT>(folder.size() + 1);
    std::memcpy(lpBuffer, folder.c_str(), folder.size() + 1);
    return static_cast<UINT>(folder.size());
}
