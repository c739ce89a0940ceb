/*
 * Emulates the Win32 file search calls on top of a host folder. The opening call splits the
 * request into folder and pattern, reads the whole folder, keeps the matching entries and sorts
 * them. That snapshot is stored under a numeric handle, so later changes to the folder do not show
 * up in a running search. Later calls step through the snapshot until it is exhausted, and closing
 * the handle frees it. One mutex guards the handle table and the position within each search.
 */
#include "platform/fs/find.h"

#include "platform/base/cp1252.h"
#include "platform/fs/ini_text.h"
#include "platform/fs/path.h"
#include "platform/fs/src/file_info.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace pl {

bool HasWildcards(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

// Also true for an empty string, which lets "readme." match "readme".
static bool OnlyWildcards(std::string_view p) {
    return p.find_first_not_of("*?") == std::string_view::npos;
}

// Compares case-insensitively, consuming both views from the front; only '*' needs to try several
// alternatives, by recursion.
static bool Match(std::string_view p, std::string_view n) {
    while (!p.empty()) {
        char c = p[0];
        if (c == '*') {
            while (!p.empty() && p[0] == '*')
                p.remove_prefix(1);
            if (p.empty())
                return true;
            // The bound includes n.size(), so the rest of the pattern is also tried against an
            // empty remainder; "a*" followed by "?" or ".*" depends on this.
            for (size_t i = 0; i <= n.size(); ++i)
                if (Match(p, n.substr(i)))
                    return true;
            return false;
        }
        if (c == '?') {
            if (n.empty())
                return OnlyWildcards(p) || Match(p.substr(1), n);
            p.remove_prefix(1);
            n.remove_prefix(1);
            continue;
        }
        // A dot followed only by wildcards matches a missing extension, so "readme.*" finds
        // "readme".
        if (c == '.' && n.empty())
            return OnlyWildcards(p.substr(1));
        if (n.empty() || UpperCp1252(c) != UpperCp1252(n[0]))
            return false;
        p.remove_prefix(1);
        n.remove_prefix(1);
    }
    return n.empty();
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    // "*.*" accepts names without a dot too.
    if (pattern == "*.*" || pattern == "*")
        return true;
    return Match(pattern, name);
}

namespace {
struct Search {
    std::vector<WIN32_FIND_DATA> found;
    // Index of the entry the next FindNextFile call returns.
    size_t next = 0;
};
std::mutex g_mutex;
std::map<uintptr_t, std::unique_ptr<Search>> g_searches;
uintptr_t g_nextHandle = 0x4000;
} // namespace

} // namespace pl

using namespace pl;

HANDLE FindFirstFile(LPCSTR lpFileName, LPWIN32_FIND_DATA lpFindFileData) {
    if (!lpFileName || !lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string request = lpFileName;
    for (char& c : request)
        if (c == '/')
            c = '\\';
    size_t slash = request.rfind('\\');
    // Without a backslash, a drive prefix still belongs to the folder: "c:*.txt" splits into "c:"
    // and "*.txt", while "c:\docs\*.txt" is cut at 8.
    size_t colon = request.size() >= 2 && request[1] == ':' ? 2 : 0;
    size_t cut = slash == std::string::npos ? colon : slash + 1;
    std::string folder = request.substr(0, cut), pattern = request.substr(cut);
    if (pattern.empty()) {
        // "c:\folder\" names nothing to find, as on Windows.
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto full = FullWindowsPath(folder.empty() ? "." : folder);
    auto host = full ? ToHostPath(*full) : std::nullopt;
    struct stat st {};
    if (!host || ::stat(host->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // A drive root such as "c:\" has three characters; its "." and ".." entries are left out
    // below.
    bool root = full->size() <= 3;
    bool readOnlyDrive = IsReadOnlyDrive(*full);

    auto search = std::make_unique<Search>();
    std::vector<std::pair<std::string, WIN32_FIND_DATA>> entries;
    DIR* d = ::opendir(host->c_str());
    // A folder can pass stat and still refuse to be listed.
    if (!d) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    while (dirent* e = ::readdir(d)) {
        std::string hostName = e->d_name;
        bool dots = hostName == "." || hostName == "..";
        if (dots && root)
            continue;
        std::string name = Utf8ToCp1252(hostName);
        if (name.size() >= MAX_PATH)
            continue; // cannot be named through this interface
        if (!MatchesWildcard(pattern, name))
            continue;
        // stat follows links, so a link is listed with its target's details.
        struct stat es {};
        if (::stat((*host + "/" + hostName).c_str(), &es) != 0)
            continue; // a dangling link
        WIN32_FIND_DATA fd{};
        FillFileInfo(es, name, readOnlyDrive, fd);
        // Sorting uses the upper-cased name; the NUL put before dot entries sorts ahead of any
        // character a host name can contain.
        std::string key;
        for (char c : name)
            key += UpperCp1252(c);
        if (dots)
            key.insert(0, 1, '\0'); // "." and ".." first
        entries.emplace_back(std::move(key), fd);
    }
    ::closedir(d);
    if (entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& e : entries)
        search->found.push_back(e.second);
    *lpFindFileData = search->found[0];
    // Entry 0 has already been handed to the caller.
    search->next = 1;

    // Locked only now, so reading a slow folder does not hold up other searches.
    std::lock_guard lock(g_mutex);
    uintptr_t h = g_nextHandle;
    g_nextHandle += 4;
    g_searches[h] = std::move(search);
    return MakeHandle<HANDLE>(h);
}

BOOL FindNextFile(HANDLE hFindFile, LPWIN32_FIND_DATA lpFindFileData) {
    std::lock_guard lock(g_mutex);
    auto it = g_searches.find(HandleValue(hFindFile));
    if (it == g_searches.end() || !lpFindFileData) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The lock is still held here, so a concurrent FindClose cannot free the search during the
    // copy.
    Search& s = *it->second;
    // The position stays at the end, so further calls fail the same way until the handle is
    // closed.
    if (s.next >= s.found.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *lpFindFileData = s.found[s.next++];
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    std::lock_guard lock(g_mutex);
    // Erasing the entry destroys the snapshot; closing the same handle again fails.
    if (g_searches.erase(HandleValue(hFindFile)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
