#include "authoring/ovdisc/DiscBuilder.h"

#include <filesystem>
#include <system_error>

#include "platform/fs/drive_table.h"

namespace fs = std::filesystem;

namespace ovdisc {

namespace {

bool Copy(const fs::path& from, const fs::path& to, std::string* error) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        *error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace

const std::vector<std::string>& DataFolders() {
    static const std::vector<std::string> folders = {"MOVIES",  "PHOTO",    "SOUND", "RESOURCE",
                                                     "WIZARDS", "OVZENITH", "SIMS"};
    return folders;
}

bool BuildDisc(const DiscOptions& options, std::string* error) {
    std::error_code ec;
    const fs::path root(options.folder);
    const fs::path data = root / "INFO_DAT";
    for (const std::string& sub : DataFolders()) {
        fs::create_directories(data / sub, ec);
        if (ec) {
            *error = "cannot make " + (data / sub).string() + ": " + ec.message();
            return false;
        }
    }
    for (int k = 0; k < 3; ++k) {
        const std::string name = "ov_res" + std::to_string(k) + ".dll";
        std::string upper = "OV_RES" + std::to_string(k) + ".DLL";
        if (!Copy(fs::path(options.libraryFolder) / name, data / "RESOURCE" / upper, error))
            return false;
    }
    if (!Copy(fs::path(options.libraryFolder) / "splash.bmp", data / "SPLASH.BMP", error))
        return false;
    if (!options.textFolder.empty()) {
        for (const char* name : {"ov01crd.htm", "ov01ack.htm"}) {
            std::string upper = name;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (!Copy(fs::path(options.textFolder) / name, data / upper, error))
                return false;
        }
        if (!Copy(fs::path(options.textFolder) / "README.TXT", root / "README.TXT", error))
            return false;
    }
    return true;
}

bool PointDrive(const std::string& settingsPath, char letter, const std::string& folder,
                const std::string& label, std::string* error) {
    std::string text;
    pl::DriveTable table;
    if (pl::ReadDriveSettings(settingsPath, text)) {
        std::string problems;
        table = pl::DriveTable::Parse(text, &problems);
    } else {
        table = pl::DriveTable::Defaults(pl::UserDataFolder());
    }
    pl::DriveEntry entry;
    entry.letter = letter;
    entry.hostRoot = fs::absolute(folder).lexically_normal().string();
    entry.kind = pl::DriveKind::CdRom;
    entry.label = label;
    table.Set(entry);
    if (!pl::WriteDriveSettings(settingsPath, table.ToIni())) {
        *error = "cannot write the drive table " + settingsPath;
        return false;
    }
    return true;
}

} // namespace ovdisc
