#include "testing/drive_fixture.h"

#include <filesystem>

namespace ov::testing {

DriveFixture::DriveFixture(std::string_view discLabel) : m_previous(pl::DrivesInForce()) {
    std::filesystem::create_directories(m_dir / "c/OV01K7MS/TEMP");
    std::filesystem::create_directories(m_dir / "d");
    m_table.Set({'C', cRoot(), pl::DriveKind::Fixed, "", ""});
    m_table.Set({'D', discRoot(), pl::DriveKind::CdRom, std::string(discLabel), ""});
    Apply();
}

DriveFixture::~DriveFixture() {
    if (m_previous)
        pl::SetDrives(*m_previous);
    else
        pl::ResetDrives();
}

std::string DriveFixture::AddDrive(char letter, pl::DriveKind kind, std::string_view label,
                                   std::string_view image) {
    std::string root = m_dir / std::string(1, static_cast<char>(letter | 0x20));
    std::filesystem::create_directories(root);
    m_table.Set({letter, root, kind, std::string(label), std::string(image)});
    Apply();
    return root;
}

std::string DriveFixture::File(char letter, std::string_view relative, std::string_view bytes) {
    const pl::DriveEntry* d = m_table.Find(letter);
    std::string path = (d ? d->hostRoot : m_dir.path()) + "/" + std::string(relative);
    WriteHostFile(path, bytes);
    return path;
}

void DriveFixture::Apply() { pl::SetDrives(m_table); }

} // namespace ov::testing
