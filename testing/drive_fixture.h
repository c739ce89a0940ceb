#pragma once
// A drive table for one test, in a temporary folder:
//   C: fixed, with the program folder C:\OV01K7MS\ and its TEMP folder;
//   D: CD-ROM, the disc folder, labelled "OV01K7MS" unless told otherwise.
// More drives can be added (an ISO image for the label, a network folder).
// The table in force before, and the current folder, come back afterwards.
#include "platform/fs/drive_table.h"
#include "testing/temp_dir.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ov::testing {

class DriveFixture {
public:
    explicit DriveFixture(std::string_view discLabel = "OV01K7MS");
    ~DriveFixture();
    DriveFixture(const DriveFixture&) = delete;
    DriveFixture& operator=(const DriveFixture&) = delete;

    // Host folders of the drives.
    std::string cRoot() const { return m_dir / "c"; }
    std::string discRoot() const { return m_dir / "d"; }
    std::string programFolder() const { return m_dir / "c/OV01K7MS"; }
    const TempDir& dir() const { return m_dir; }

    // Adds or replaces a drive; its host folder is made when it is missing
    // (not for an image path). Returns the host folder.
    std::string AddDrive(char letter, pl::DriveKind kind, std::string_view label = "",
                         std::string_view image = "");
    // Writes a file under a drive's host folder, e.g. File('D', "INFO_DAT/OV.DAT", ...).
    std::string File(char letter, std::string_view relative, std::string_view bytes);
    // Makes an ISO 9660 image of a host folder with a volume label, with
    // xorriso; nothing when xorriso is missing or fails (tests then skip).
    std::optional<std::string> MakeIsoImage(const std::string& sourceFolder,
                                            std::string_view label);
    // A CD-ROM drive whose label comes from an image of the disc folder.
    std::optional<std::string> AddIsoDrive(char letter, std::string_view label);
    pl::DriveTable& table() { return m_table; }
    // Puts changes made through table() in force.
    void Apply();

private:
    TempDir m_dir;
    pl::DriveTable m_table;
    std::shared_ptr<const pl::DriveTable> m_previous;
};

} // namespace ov::testing
