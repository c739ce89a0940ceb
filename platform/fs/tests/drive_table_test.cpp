/*
 * Checks how settings text becomes a drive table and back again, and how a first start builds its
 * table and folders. The first two cases pass text and values directly to the parser. The last
 * works on the table shared by the whole process and on the XDG environment variables, so before
 * it ends it clears the variables and reinstates the table it found.
 */
#include "platform/fs/drive_table.h"
#include "platform/fs/path.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

TEST(DriveTableTest, ReadsDrivesFromTheSettingsText) {
    std::string problems;
    auto t =
        pl::DriveTable::Parse("[Program]\nFolder=C:\\OVX\nTemp=relative\\temp\n"
                              "[c]\nPath=/srv/c\n"
                              "[E:]\nPath=/media/cd\nType=CDROM\nLabel=OV01K7MS\nImage=/tmp/a.iso\n"
                              "[N]\nPath=/mnt/share\nType=network\n"
                              "[Q]\nPath=relative/folder\n"
                              "[R]\nPath=/x\nType=floppy\n"
                              "[Junk]\nPath=/y\n",
                              &problems);
    // C, E and N remain. Q is dropped for its relative Path and R for its unknown Type, so a bad
    // section costs its own drive and no other.
    ASSERT_EQ(t.drives.size(), 3u);
    EXPECT_EQ(t.programFolder, "C:\\OVX\\");
    EXPECT_EQ(t.Find('C')->hostRoot, "/srv/c");
    EXPECT_EQ(t.Find('C')->kind, pl::DriveKind::Fixed);
    // The header may be "[c]" or "[E:]", and lookup ignores the case of the letter.
    EXPECT_EQ(t.Find('e')->kind, pl::DriveKind::CdRom);
    EXPECT_EQ(t.Find('E')->label, "OV01K7MS");
    EXPECT_EQ(t.Find('E')->image, "/tmp/a.iso");
    EXPECT_EQ(t.Find('N')->kind, pl::DriveKind::Remote);
    EXPECT_EQ(t.Find('Q'), nullptr);
    EXPECT_NE(problems.find("Q: Path must be"), std::string::npos);
    EXPECT_NE(problems.find("unknown Type floppy"), std::string::npos);
    EXPECT_NE(problems.find("[Junk]"), std::string::npos);
    EXPECT_NE(problems.find("Temp must be a full Windows path"), std::string::npos);
    // The rejected Temp falls back to the default folder, not to one below the Folder given above.
    EXPECT_EQ(t.tempFolder, "C:\\OV01K7MS\\TEMP\\");
}

TEST(DriveTableTest, WrittenSettingsReadBackTheSame) {
    auto t = pl::DriveTable::Defaults("/home/u/.local/share/ov01k7ms");
    auto back = pl::DriveTable::Parse(t.ToIni());
    ASSERT_EQ(back.drives.size(), 2u);
    EXPECT_EQ(back.Find('C')->hostRoot, "/home/u/.local/share/ov01k7ms/c");
    EXPECT_EQ(back.Find('D')->kind, pl::DriveKind::CdRom);
    EXPECT_EQ(back.Find('D')->label, "OV01K7MS");
    EXPECT_EQ(back.programFolder, "C:\\OV01K7MS\\");
}

TEST(DriveTableTest, FirstStartCreatesTheSettingsFileAndTheDefaultFolders) {
    ov::testing::TempDir home;
    // Must be taken before the reset below; it is null if no table was in force.
    auto previous = pl::DrivesInForce();
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    pl::ResetDrives();

    auto t = pl::CurrentDrives();
    EXPECT_TRUE(ov::testing::HostFileExists(home / "config/ov01k7ms/drives.ini"));
    EXPECT_TRUE(ov::testing::HostFileExists(home / "data/ov01k7ms/c/OV01K7MS/TEMP"));
    EXPECT_TRUE(ov::testing::HostFileExists(home / "data/ov01k7ms/d"));
    // The folder takes its spelling from the host, while the file name stays as asked.
    EXPECT_EQ(pl::ToHostPath("c:\\ov01k7ms\\ov01k7ms.ini"),
              home / "data/ov01k7ms/c/OV01K7MS/ov01k7ms.ini");

    // A second start reads what the first one wrote.
    pl::ResetDrives();
    EXPECT_EQ(pl::CurrentDrives()->Find('D')->label, "OV01K7MS");

    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    if (previous)
        pl::SetDrives(*previous);
    else
        pl::ResetDrives();
}
