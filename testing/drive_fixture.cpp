/*
 * Lays a table of drives over folders in a temporary directory and puts it in force for the life
 * of the object. Changes go into m_table first and take effect when Apply passes the table to
 * pl::SetDrives. AddDrive and AddIsoDrive apply their own changes; edits made through table() wait
 * for a call to Apply.
 */
#include "testing/drive_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace ov::testing {

// The table in force is saved before the body's Apply replaces it.
DriveFixture::DriveFixture(std::string_view discLabel) : m_previous(pl::DrivesInForce()) {
    std::filesystem::create_directories(m_dir / "c/OV01K7MS/TEMP");
    std::filesystem::create_directories(m_dir / "d");
    m_table.Set({'C', cRoot(), pl::DriveKind::Fixed, "", ""});
    m_table.Set({'D', discRoot(), pl::DriveKind::CdRom, std::string(discLabel), ""});
    Apply();
}

// The old drives return while the temporary folder still exists, since members are destroyed after
// this body. With no saved table, the drives are reset instead.
DriveFixture::~DriveFixture() {
    if (m_previous)
        pl::SetDrives(*m_previous);
    else
        pl::ResetDrives();
}

std::string DriveFixture::AddDrive(char letter, pl::DriveKind kind, std::string_view label,
                                   std::string_view image) {
    // Setting bit 0x20 lowercases an ASCII letter: 'E' (0x45) gives folder "e". The table keeps
    // the letter as passed.
    std::string root = m_dir / std::string(1, static_cast<char>(letter | 0x20));
    std::filesystem::create_directories(root);
    m_table.Set({letter, root, kind, std::string(label), std::string(image)});
    Apply();
    return root;
}

std::string DriveFixture::File(char letter, std::string_view relative, std::string_view bytes) {
    // A letter missing from the table puts the file straight under the temporary folder.
    const pl::DriveEntry* d = m_table.Find(letter);
    std::string path = (d ? d->hostRoot : m_dir.path()) + "/" + std::string(relative);
    WriteHostFile(path, bytes);
    return path;
}

std::optional<std::string> DriveFixture::MakeIsoImage(const std::string& sourceFolder,
                                                      std::string_view label) {
    if (std::system("command -v xorriso >/dev/null 2>&1") != 0)
        return std::nullopt;
    // The image is named after its label, so a second one with the same label uses the same path.
    std::string iso = m_dir / (std::string(label) + ".iso");
    std::string cmd = "xorriso -as mkisofs -quiet -V '" + std::string(label) + "' -o '" + iso +
                      "' '" + sourceFolder + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0)
        return std::nullopt;
    return iso;
}

std::optional<std::string> DriveFixture::AddIsoDrive(char letter, std::string_view label) {
    // The image is made from the disc folder as it is now, so files added later aren't in it.
    auto iso = MakeIsoImage(discRoot(), label);
    if (!iso)
        return std::nullopt;
    const pl::DriveEntry* disc = m_table.Find('D');
    // The label stays empty because it is to come from the image, while the host folder is the one
    // D uses.
    m_table.Set({letter, disc ? disc->hostRoot : discRoot(), pl::DriveKind::CdRom, "", *iso});
    Apply();
    return iso;
}

void DriveFixture::Apply() {
    pl::SetDrives(m_table);
}

} // namespace ov::testing
