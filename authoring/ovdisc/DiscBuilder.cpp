/*
 * Lays out a disc folder, and points a drive letter at a folder in the drive table. The two jobs
 * are separate calls: BuildDisc copies files below the chosen folder, while PointDrive reads the
 * table, changes one drive's section and writes the table back. A false result comes with a
 * message in *error, so error must not be null.
 */
#include "authoring/ovdisc/DiscBuilder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "authoring/common/ToolOptions.h"
#include "authoring/common/WholeFile.h"
#include "platform/fs/drive_table.h"
#include "platform/fs/ini_text.h"

namespace fs = std::filesystem;

namespace ovdisc {

namespace {

using Copies = std::vector<std::pair<fs::path, fs::path>>; // from, to

bool ReadAll(const fs::path& from, std::string& bytes) {
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    // An empty file puts the fail state on text, not on in, so it still counts as read and gives
    // no bytes.
    text << in.rdbuf();
    bytes = text.str();
    return !in.bad();
}

// Every file lands whole: written beside its place and renamed into it.
bool Copy(const fs::path& from, const fs::path& to, std::string* error) {
    std::string bytes;
    if (!ReadAll(from, bytes)) {
        *error = "cannot read " + from.string();
        return false;
    }
    // WriteWholeFile reports by throwing; its message is put in *error because BuildDisc reports
    // by return value.
    try {
        ov::authoring::WriteWholeFile(to.string(), bytes);
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
    return true;
}

std::string Upper(std::string s) {
    // Where char is signed, the cast keeps bytes above 127 from reaching std::toupper as negative
    // values, for which it is undefined.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The drive letter of a "D", "d" or "D:" drive setting; 0 when it is none.
char DriveLetter(const std::string& s) {
    // "d:" and "D" give 'D'; "D:\" is too long and "DX" has no colon, so both give 0.
    if (s.empty() || s.size() > 2 || (s.size() == 2 && s[1] != ':') ||
        !std::isalpha(static_cast<unsigned char>(s[0])))
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
}

} // namespace

const std::vector<std::string>& DataFolders() {
    static const std::vector<std::string> folders = {"MOVIES",  "PHOTO",    "SOUND", "RESOURCE",
                                                     "WIZARDS", "OVZENITH", "SIMS"};
    return folders;
}

bool BuildDisc(const DiscOptions& options, std::string* error) {
    const fs::path root(options.folder);
    const fs::path data = root / "INFO_DAT";
    Copies copies;
    for (int k = 0; k < 3; ++k)
        copies.push_back({fs::path(options.libraryFolder) / ("ov_res" + std::to_string(k) + ".dll"),
                          data / "RESOURCE" / ("OV_RES" + std::to_string(k) + ".DLL")});
    copies.push_back({fs::path(options.libraryFolder) / "splash.bmp", data / "SPLASH.BMP"});
    // An empty textFolder leaves these three files out and is no error.
    if (!options.textFolder.empty()) {
        for (const char* name : {"ov01crd.htm", "ov01ack.htm"})
            copies.push_back({fs::path(options.textFolder) / name, data / Upper(name)});
        copies.push_back({fs::path(options.textFolder) / "README.TXT", root / "README.TXT"});
    }
    // Every source is looked at before anything is written.
    std::error_code ec;
    for (const auto& [from, to] : copies) {
        if (!fs::is_regular_file(from, ec)) {
            *error = "there is no file " + from.string();
            return false;
        }
    }
    // The folders come before the copies, which need RESOURCE and the folders above it to exist;
    // ones already there are no error.
    for (const std::string& sub : DataFolders()) {
        fs::create_directories(data / sub, ec);
        if (ec) {
            *error = "cannot make " + (data / sub).string() + ": " + ec.message();
            return false;
        }
    }
    for (const auto& [from, to] : copies)
        if (!Copy(from, to, error))
            return false;
    return true;
}

bool ReadDriveTable(const std::string& settingsPath, std::string& text, std::string* error) {
    if (pl::ReadDriveSettings(settingsPath, text))
        return true;
    if (errno != ENOENT) {
        // A table that cannot be read is never written over.
        *error = "cannot read the drive table " + settingsPath + ": " + std::strerror(errno);
        return false;
    }
    // Only a table that does not exist gets here. The defaults are handed back, not written;
    // PointDrive saves them along with its change.
    text = pl::DriveTable::Defaults(pl::UserDataFolder()).ToIni();
    return true;
}

char ProgramDrive(const std::string& driveTableText) {
    // The drive is the first letter of the program folder, in capitals to match the letter
    // PointDrive compares it with.
    const pl::DriveTable table = pl::DriveTable::Parse(driveTableText);
    return static_cast<char>(std::toupper(static_cast<unsigned char>(table.programFolder[0])));
}

bool PointDrive(const std::string& settingsPath, char letter, const std::string& folder,
                const std::string& label, std::string* error) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (letter < 'A' || letter > 'Z') {
        *error = "a drive is a letter from A to Z";
        return false;
    }
    // Each value takes one line of the table, which a line end would split.
    if (ov::authoring::HasControlCharacter(label) || ov::authoring::HasControlCharacter(folder)) {
        *error = "the label and the disc folder may not hold control characters (line ends, tabs)";
        return false;
    }
    std::string text;
    if (!ReadDriveTable(settingsPath, text, error))
        return false;
    const char program = ProgramDrive(text);
    if (letter == program) {
        *error = std::string("drive ") + letter +
                 ": holds the program folder; it cannot be pointed at a disc";
        return false;
    }
    // Only the drive's own three lines change; comments, other drives, keys
    // and entries this tool does not know stay as they are, byte for byte.
    pl::IniText ini = pl::IniText::Parse(text);
    // A section already written as "d" or "D:" is reused under its own name, so the drive does not
    // get a second one; the first match wins. With no match the section is the bare letter.
    std::string section(1, letter);
    for (const std::string& name : ini.SectionNames())
        if (DriveLetter(name) == letter) {
            section = name;
            break;
        }
    // Made absolute so the entry does not depend on the working folder: "discs/../cd" in /home/u
    // is stored as /home/u/cd.
    ini.Set(section, "Path", fs::absolute(folder).lexically_normal().string());
    ini.Set(section, "Type", "cdrom");
    ini.Set(section, "Label", label);
    if (!pl::WriteDriveSettings(settingsPath, ini.Serialize())) {
        *error = "cannot write the drive table " + settingsPath + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace ovdisc
