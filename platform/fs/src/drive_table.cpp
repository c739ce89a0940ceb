/*
 * Keeps the table that gives each drive letter its host folder. The first CurrentDrives loads it
 * from the settings file, or makes and saves the defaults when that cannot be read, creates
 * missing folders and moves the current folder to the program folder. SetDrives puts another table
 * in force, and ResetDrives drops it so that the next CurrentDrives loads again. A table is
 * constant once shared, and readers hold it by shared_ptr, so one that is replaced lives until its
 * last reader lets go.
 */
#include "platform/fs/drive_table.h"

#include "platform/fs/ini_text.h"
#include "platform/fs/path.h"
#include "platform/fs/src/host_file.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace pl {

// The letter may be in either case. The pointer leads into drives, so it must not be kept across a
// Set, which may move the entries.
const DriveEntry* DriveTable::Find(char letter) const {
    char up = UpperCp1252(letter);
    for (const auto& d : drives)
        if (d.letter == up)
            return &d;
    return nullptr;
}

// Keeps one entry per letter, in letter order: a second entry for the same letter replaces the
// first.
void DriveTable::Set(DriveEntry entry) {
    entry.letter = UpperCp1252(entry.letter);
    for (auto& d : drives) {
        if (d.letter == entry.letter) {
            d = std::move(entry);
            return;
        }
    }
    drives.push_back(std::move(entry));
    std::sort(drives.begin(), drives.end(),
              [](const DriveEntry& a, const DriveEntry& b) { return a.letter < b.letter; });
}

static std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/tmp";
}

// Expands only "~" itself and "~/...". A path such as "~other/x" stays as it is and is then
// refused by Parse for not starting with a slash.
static std::string ExpandHome(std::string path) {
    if (path == "~" || path.rfind("~/", 0) == 0)
        path = HomeFolder() + path.substr(1);
    return path;
}

// Folder paths end in a backslash so that a file name can be appended directly, as ProgramPath
// does.
static std::string EnsureFolderPath(std::string p) {
    if (!p.empty() && p.back() != '\\')
        p += '\\';
    return p;
}

// These names must stay among those Parse accepts. Parse also takes "remote", which is written
// back as "network".
static const char* KindName(DriveKind k) {
    switch (k) {
    case DriveKind::CdRom:
        return "cdrom";
    case DriveKind::Remote:
        return "network";
    default:
        return "fixed";
    }
}

// Does not fail as a whole: a section with a mistake is noted in problems, if given, and left out,
// while the others still count.
DriveTable DriveTable::Parse(std::string_view iniText, std::string* problems) {
    IniText ini = IniText::Parse(iniText);
    DriveTable table;
    auto note = [&](const std::string& s) {
        if (problems)
            *problems += s + "\n";
    };
    for (const std::string& section : ini.SectionNames()) {
        if (EqualNoCase(section, "Program")) {
            // Both folders must be full Windows paths: they anchor every relative one.
            auto absolute = [&](const char* key, std::string& into) {
                auto v = ini.Get(section, key);
                if (!v || v->empty())
                    return;
                // "C:\X" and "c:/X" pass; "C:X" and "\X" depend on a current folder or drive and
                // are refused, leaving the table's value as it was.
                if (v->size() >= 3 && (*v)[1] == ':' && ((*v)[2] == '\\' || (*v)[2] == '/'))
                    into = EnsureFolderPath(*v);
                else
                    note("[Program] " + std::string(key) +
                         " must be a full Windows path such as C:\\OV01K7MS");
            };
            absolute("Folder", table.programFolder);
            absolute("Temp", table.tempFolder);
            if (auto m = ini.Get(section, "Module"); m && !m->empty())
                table.moduleName = *m;
            continue;
        }
        // Both "[D]" and "[D:]" name drive D. A longer section name gives letter 0, which falls
        // outside the range below and is reported.
        std::string name = section;
        if (name.size() == 2 && name[1] == ':')
            name.resize(1);
        char letter = name.size() == 1 ? UpperCp1252(name[0]) : 0;
        if (letter < 'A' || letter > 'Z') {
            note("section [" + section + "] is not a drive letter");
            continue;
        }
        DriveEntry e;
        e.letter = letter;
        e.hostRoot = ExpandHome(ini.Get(section, "Path").value_or(""));
        // Tested after the home folder is filled in, so "~/games" is accepted. A relative root
        // would change its meaning with the process's working folder.
        if (e.hostRoot.empty() || e.hostRoot[0] != '/') {
            note("drive " + std::string(1, letter) + ": Path must be an absolute host folder");
            continue;
        }
        // A section without a Type is a fixed drive; a Type that is given but not known costs the
        // whole entry.
        std::string type = ini.Get(section, "Type").value_or("fixed");
        if (EqualNoCase(type, "fixed"))
            e.kind = DriveKind::Fixed;
        else if (EqualNoCase(type, "cdrom"))
            e.kind = DriveKind::CdRom;
        else if (EqualNoCase(type, "network") || EqualNoCase(type, "remote"))
            e.kind = DriveKind::Remote;
        else {
            note("drive " + std::string(1, letter) + ": unknown Type " + type);
            continue;
        }
        e.label = ini.Get(section, "Label").value_or("");
        e.image = ExpandHome(ini.Get(section, "Image").value_or(""));
        table.Set(std::move(e));
    }
    return table;
}

std::string DriveTable::ToIni() const {
    IniText ini = IniText::Parse("; Drive letters of the program's Windows view\r\n");
    ini.Set("Program", "Folder", programFolder);
    ini.Set("Program", "Temp", tempFolder);
    for (const auto& d : drives) {
        std::string s(1, d.letter);
        ini.Set(s, "Path", d.hostRoot);
        ini.Set(s, "Type", KindName(d.kind));
        ini.Set(s, "Label", d.label);
        ini.Set(s, "Image", d.image);
    }
    return ini.Serialize();
}

// C is a writable drive and D a CD-ROM one, kept in the folders "c" and "d" below dataFolder.
DriveTable DriveTable::Defaults(const std::string& dataFolder) {
    DriveTable t;
    t.Set({'C', dataFolder + "/c", DriveKind::Fixed, "", ""});
    t.Set({'D', dataFolder + "/d", DriveKind::CdRom, "OV01K7MS", ""});
    return t;
}

// A variable that is unset or not an absolute path is passed over for the fallback below the home
// folder.
static std::string XdgFolder(const char* var, const char* fallback) {
    const char* v = std::getenv(var);
    if (v && v[0] == '/')
        return v;
    return HomeFolder() + fallback;
}

std::string DriveSettingsPath() {
    return XdgFolder("XDG_CONFIG_HOME", "/.config") + "/ov01k7ms/drives.ini";
}
std::string UserDataFolder() {
    return XdgFolder("XDG_DATA_HOME", "/.local/share") + "/ov01k7ms";
}

bool ReadDriveSettings(const std::string& path, std::string& text) {
    return host::ReadWholeFile(path, text);
}

// The folder is made first, as on a first start it may not exist. If that fails, the write that
// follows fails and reports it.
bool WriteDriveSettings(const std::string& path, std::string_view text) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        host::MakeFolders(path.substr(0, slash), 0755);
    return host::ReplaceFile(path, text, 0644);
}

namespace {
// Guards g_table and g_tableInForce. SetCurrentFolder is called with it held, so that table and
// current folder change together; it must therefore not call back into CurrentDrives, as the mutex
// is not recursive.
std::mutex g_mutex;
std::shared_ptr<const DriveTable> g_table;
// g_table's object, for a look that takes no lock (set under the lock).
std::atomic<const DriveTable*> g_tableInForce{nullptr};
} // namespace

// Creates the folders a drive table names that are missing: the roots of the
// fixed drives, the program folder and the temporary folder.
static void CreateMissingFolders(const DriveTable& t) {
    // Roots of CD-ROM drives are made too; only those of network drives are left alone.
    for (const auto& d : t.drives)
        if (d.kind != DriveKind::Remote)
            host::MakeFolders(d.hostRoot, 0755);
    // With C at "/data/c", "C:\WINDOWS\TEMP\" becomes "/data/c/WINDOWS/TEMP". The path is put
    // together from t itself, because on loading t is not yet the table in force.
    for (const std::string* w : {&t.programFolder, &t.tempFolder}) {
        auto parts = SplitWindowsPath(*w);
        const DriveEntry* d = parts ? t.Find(parts->drive) : nullptr;
        if (!d || d->kind != DriveKind::Fixed)
            continue;
        std::string p = d->hostRoot;
        for (const auto& n : parts->names)
            p += "/" + n; // the default view is made in the case it names
        // The temporary folder is made for its owner alone.
        host::MakeFolders(p, w == &t.tempFolder ? 0700 : 0755);
    }
}

// What a reader is shown of the problems of a drive table: a few lines, each
// short and printable, however much garbage the file holds.
static std::string ProblemsToShow(const std::string& problems) {
    // With 11 problems, eight are shown and the last line says "and 3 more".
    constexpr size_t kLines = 8, kWidth = 100;
    std::string out;
    size_t lines = 0, more = 0;
    for (size_t at = 0; at < problems.size();) {
        size_t end = problems.find('\n', at);
        if (end == std::string::npos)
            end = problems.size();
        if (lines < kLines) {
            std::string line = problems.substr(at, std::min(end - at, kWidth));
            for (char& c : line)
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                    c = '?';
            out += "  " + line + (end - at > kWidth ? "..." : "") + "\n";
            ++lines;
        } else {
            ++more;
        }
        at = end + 1;
    }
    if (more)
        out += "  and " + std::to_string(more) + " more\n";
    return out;
}

static std::shared_ptr<const DriveTable> LoadFromSettings() {
    std::string path = DriveSettingsPath();
    std::string text;
    DriveTable table;
    // Only a file that cannot be read is replaced by the defaults. One with mistakes is left on
    // disk as it is, and the entries that could be read are used.
    if (ReadDriveSettings(path, text)) {
        std::string problems;
        table = DriveTable::Parse(text, &problems);
        if (!problems.empty())
            std::fprintf(stderr,
                         "ov01k7ms: the drive table %s has mistakes; those entries are left "
                         "out (mend the file, or remove it to have the default drives made "
                         "again):\n%s",
                         path.c_str(), ProblemsToShow(problems).c_str());
    } else {
        table = DriveTable::Defaults(UserDataFolder());
        // A failed write costs only a message; the defaults still serve this run.
        if (!WriteDriveSettings(path, table.ToIni()))
            std::fprintf(stderr, "ov01k7ms: cannot write the drive table %s\n", path.c_str());
    }
    CreateMissingFolders(table);
    return std::make_shared<const DriveTable>(std::move(table));
}

std::shared_ptr<const DriveTable> CurrentDrives() {
    std::shared_ptr<const DriveTable> t;
    {
        std::lock_guard lock(g_mutex);
        t = g_table;
    }
    if (t)
        return t;
    // Loading touches the disk, so it is done without the lock. Two threads may both load; the
    // first to store its table wins and the other returns that one, so all callers share one
    // table.
    auto loaded = LoadFromSettings();
    {
        std::lock_guard lock(g_mutex);
        if (!g_table) {
            g_table = loaded;
            g_tableInForce = g_table.get();
            SetCurrentFolder(loaded->programFolder);
        }
        return g_table;
    }
}

// Unlike loading, this does not create the folders that the table names.
void SetDrives(DriveTable table) {
    auto t = std::make_shared<const DriveTable>(std::move(table));
    std::lock_guard lock(g_mutex);
    g_table = t;
    g_tableInForce = g_table.get();
    SetCurrentFolder(t->programFolder);
}

void ResetDrives() {
    std::lock_guard lock(g_mutex);
    g_table.reset();
    g_tableInForce = nullptr;
    SetCurrentFolder("");
}

} // namespace pl

namespace pl {
// Null until a table has been loaded or set; unlike CurrentDrives, it does not start a load.
std::shared_ptr<const DriveTable> DrivesInForce() {
    std::lock_guard lock(g_mutex);
    return g_table;
}

// Compares addresses without touching the table. The caller must keep its table alive, or a new
// one could sit at the same address.
bool IsDriveTableInForce(const void* table) {
    return table && g_tableInForce.load(std::memory_order_acquire) == table;
}

// False as well for a path that cannot be split and for a letter not in the table.
bool IsOnReadOnlyDrive(std::string_view windowsPath) {
    auto parts = SplitWindowsPath(windowsPath);
    if (!parts)
        return false;
    auto t = CurrentDrives();
    const DriveEntry* d = t->Find(parts->drive);
    return d && d->kind == DriveKind::CdRom;
}
} // namespace pl
