/*
 * Resolves Windows paths to a drive and a list of names, and maps these to host paths.
 * SplitWindowsPath does the resolving for both FullWindowsPath and ToHostPath, filling in what a
 * relative path leaves out from the current folder. That folder is shared by all threads and is
 * copied out under g_cwdMutex. ToHostPath then finds the drive's host root and matches the names
 * below it without regard to case.
 */
#include "platform/fs/path.h"

#include "platform/base/cp1252.h"
#include "platform/fs/drive_table.h"
#include "platform/fs/ini_text.h"
#include "platform/fs/src/host_folder_names.h"

#include <mutex>
#include <sys/stat.h>

namespace pl {

namespace {
std::mutex g_cwdMutex;
std::string g_cwd; // empty: the program folder of the table in force
} // namespace

std::string CurrentFolder() {
    {
        std::lock_guard lock(g_cwdMutex);
        if (!g_cwd.empty())
            return g_cwd;
    }
    // Called without the lock, since setting the folder takes g_cwdMutex, which one thread cannot
    // lock twice. The folder is tested again below because it may have been set meanwhile.
    auto table = CurrentDrives(); // sets the folder on first load
    std::lock_guard lock(g_cwdMutex);
    if (g_cwd.empty())
        g_cwd = table->programFolder;
    return g_cwd;
}

// Expects a full path and stores it with a closing backslash. An empty one brings back the program
// folder.
void SetCurrentFolder(std::string fullWindowsPath) {
    if (!fullWindowsPath.empty() && fullWindowsPath.back() != '\\')
        fullWindowsPath += '\\';
    std::lock_guard lock(g_cwdMutex);
    g_cwd = std::move(fullWindowsPath);
}

static bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Windows drops trailing dots and blanks from a name ("abc." is "abc").
static std::string StripTrailingDots(std::string name) {
    // These would be stripped to nothing, and AddComponents could not tell ".." from an empty
    // name.
    if (name == "." || name == "..")
        return name;
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    return name;
}

static void AddComponents(std::vector<std::string>& names, std::string_view rest) {
    size_t pos = 0;
    while (pos <= rest.size()) {
        size_t end = rest.find('\\', pos);
        if (end == std::string_view::npos)
            end = rest.size();
        std::string name = StripTrailingDots(std::string(rest.substr(pos, end - pos)));
        if (name == "..") {
            // At the drive's root ".." has nothing to take away and is ignored, so a path cannot
            // climb above its drive.
            if (!names.empty())
                names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(std::move(name));
        }
        pos = end + 1;
    }
}

std::optional<WindowsPathParts> SplitWindowsPath(std::string_view input) {
    if (input.empty())
        return std::nullopt;
    std::string s(input);
    for (char& c : s)
        if (c == '/')
            c = '\\';
    if (s.size() >= 2 && s[0] == '\\' && s[1] == '\\')
        return std::nullopt; // UNC and device names are not part of this view

    WindowsPathParts parts;
    std::string_view rest = s;
    // Starts from the current folder if it lies on the wanted drive (0 for whichever it is on),
    // else from that drive's root. In D:\Games\, "D:a" becomes D:\Games\a but "C:a" becomes C:\a.
    // The nested call ends because the current folder is a full path, which does not come back
    // here.
    auto fromCurrent = [&](char drive) {
        std::string cwd = CurrentFolder();
        if (cwd.size() >= 2 && cwd[1] == ':' && (drive == 0 || UpperCp1252(cwd[0]) == drive)) {
            auto base = SplitWindowsPath(cwd);
            if (base) {
                parts.drive = base->drive;
                parts.names = base->names;
                return;
            }
        }
        parts.drive = drive ? drive : 'C';
    };
    if (s.size() >= 2 && s[1] == ':' && IsLetter(s[0])) {
        char drive = UpperCp1252(s[0]);
        rest.remove_prefix(2);
        if (!rest.empty() && rest[0] == '\\')
            parts.drive = drive;
        else
            fromCurrent(drive);
    } else if (s[0] == '\\') {
        std::string cwd = CurrentFolder();
        parts.drive = cwd.size() >= 2 && cwd[1] == ':' ? UpperCp1252(cwd[0]) : 'C';
    } else {
        fromCurrent(0);
    }
    AddComponents(parts.names, rest);
    // False for a bare root such as "C:\", whose backslash FullWindowsPath writes anyway.
    parts.trailingSlash = !parts.names.empty() && s.back() == '\\';
    return parts;
}

std::optional<std::string> FullWindowsPath(std::string_view windowsPath) {
    auto parts = SplitWindowsPath(windowsPath);
    if (!parts)
        return std::nullopt;
    // "d:/a/../b/" comes out as "D:\b\".
    std::string out = std::string(1, parts->drive) + ":\\";
    for (size_t i = 0; i < parts->names.size(); ++i) {
        if (i)
            out += '\\';
        out += parts->names[i];
    }
    if (parts->trailingSlash)
        out += '\\';
    return out;
}

static bool ValidName(const std::string& name) {
    // Unsigned, so that letters from 0x80 up are not taken for control characters.
    for (unsigned char c : name)
        if (c < 32 || c == ':' || c == '<' || c == '>' || c == '"' || c == '|' || c == '*' ||
            c == '?')
            return false;
    return true;
}

std::optional<std::string> ToHostPath(std::string_view windowsPath) {
    auto parts = SplitWindowsPath(windowsPath);
    if (!parts)
        return std::nullopt;
    auto table = CurrentDrives();
    const DriveEntry* drive = table->Find(parts->drive);
    if (!drive)
        return std::nullopt;
    std::string root = drive->hostRoot;
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    for (const std::string& name : parts->names)
        if (!ValidName(name))
            return std::nullopt;

    if (auto kept = MatchKeptHostPath(root, parts->names))
        return kept;
    // Callers mostly ask in the disc's own case: when the path exists as
    // given, every component matched itself.
    std::string host = root;
    // A root of "/" is replaced by an empty string here, so that the path does not begin with two
    // slashes.
    for (const std::string& name : parts->names)
        host = (host == "/" ? "" : host) + "/" + Cp1252ToUtf8(name);
    struct stat st {};
    // lstat lets a link count as existing even when its target is missing.
    if (parts->names.empty() || ::lstat(host.c_str(), &st) == 0)
        return host;

    host = root;
    bool matching = true;
    for (const std::string& name : parts->names) {
        std::string base = host == "/" ? "" : host;
        if (matching) {
            if (auto m = MatchHostFolderEntry(host, name)) {
                host = base + "/" + *m;
                continue;
            }
            // Nothing can exist below a missing name, so the remaining names are added as given.
            // With "Data" on the host, "data\New\x.txt" ends in "Data/New/x.txt", a path a caller
            // can create.
            matching = false;
        }
        host = base + "/" + Cp1252ToUtf8(name);
    }
    return host;
}

} // namespace pl
