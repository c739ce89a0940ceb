#pragma once
// The drive table: which host folder stands behind each drive letter of the
// program's Windows view, with the drive's type and volume label.
//
// It is read from a per-user settings file, $XDG_CONFIG_HOME/ov01k7ms/drives.ini
// (default ~/.config/ov01k7ms/drives.ini), one section per drive:
//
//   [C]
//   Path=/home/me/.local/share/ov01k7ms/c
//   Type=fixed            ; fixed, cdrom or network
//   [D]
//   Path=/media/disc       ; the disc's files
//   Type=cdrom
//   Label=OV01K7MS         ; the volume label; when empty, read from Image
//   Image=/home/me/ov.iso  ; an ISO 9660 image or a device, for the label only
//
// Section [Program] may give Folder (the program folder's Windows path) and
// Temp (the folder of temporary files). On first start the file and the
// folders of the default view are created: C: is $XDG_DATA_HOME/ov01k7ms/c
// with the program folder C:\OV01K7MS\ in it, D: is the CD-ROM drive
// $XDG_DATA_HOME/ov01k7ms/d with the label of disc 1.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pl {

enum class DriveKind { Fixed, CdRom, Remote };

struct DriveEntry {
    char letter = 'C';    // 'A' to 'Z'
    std::string hostRoot; // host folder of the drive's root
    DriveKind kind = DriveKind::Fixed;
    std::string label; // volume label; empty: from the image's descriptor
    std::string image; // ISO 9660 image or device, read for the label only
};

struct DriveTable {
    std::vector<DriveEntry> drives; // in letter order
    std::string programFolder = "C:\\OV01K7MS\\";
    std::string moduleName = "ov01k7ms.exe";
    std::string tempFolder = "C:\\OV01K7MS\\TEMP\\";

    const DriveEntry* Find(char letter) const;
    // Adds or replaces the drive of entry.letter.
    void Set(DriveEntry entry);

    // Reads the settings file's text; entries that make no sense are left out
    // and described in *problems.
    static DriveTable Parse(std::string_view iniText, std::string* problems = nullptr);
    std::string ToIni() const;
    // The default view for a per-user data folder ($XDG_DATA_HOME/ov01k7ms).
    static DriveTable Defaults(const std::string& dataFolder);
};

// $XDG_CONFIG_HOME/ov01k7ms/drives.ini, or ~/.config/ov01k7ms/drives.ini.
std::string DriveSettingsPath();
// The text of a drive settings file (a host path); false (errno set) when it
// cannot be read, ENOENT when there is none.
bool ReadDriveSettings(const std::string& path, std::string& text);
// Replaces a drive settings file with text, whole or not at all, making its
// folder when missing; false (errno set) when it could not be written.
bool WriteDriveSettings(const std::string& path, std::string_view text);
// $XDG_DATA_HOME/ov01k7ms, or ~/.local/share/ov01k7ms.
std::string UserDataFolder();

// The table in force. The first call reads the settings file, creating it and
// the default folders when they are missing.
std::shared_ptr<const DriveTable> CurrentDrives();
// Puts a table in force (tests); the current folder moves to its program folder.
void SetDrives(DriveTable table);
// Forgets the table in force; the next use reads the settings file again.
void ResetDrives();

} // namespace pl

namespace pl {
// The table in force without reading the settings file; null when none is.
std::shared_ptr<const DriveTable> DrivesInForce();
// Whether that table (held by the caller, so that its address stays its own)
// is the one in force; takes no lock, for checks made before every article.
bool IsDriveTableInForce(const void* table);
// Whether a Windows path lies on a CD-ROM drive, where nothing is written.
bool IsOnReadOnlyDrive(std::string_view windowsPath);
} // namespace pl
