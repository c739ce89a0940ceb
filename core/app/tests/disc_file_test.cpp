// Disc files: released and reopened at the same place from the new data folder.
#include "core/app/DiscFile.h"

#include <gtest/gtest.h>

#include "testing/drive_fixture.h"

namespace {

TEST(DiscFiles, ReleasingTwiceAndReopeningOnceReopensEachAtItsPlace) {
    ov::testing::DriveFixture drives;
    drives.File('D', "INFO_DAT/GRAPHICS.DAT", "0123456789");
    drives.AddDrive('E', pl::DriveKind::CdRom, "OV01K7MS");
    drives.File('E', "INFO_DAT/GRAPHICS.DAT", "abcdefghij");
    CDiscFile a, b;
    ASSERT_TRUE(a.Open("D:\\info_dat\\graphics.dat", CDiscFile::modeRead));
    a.Seek(4, CDiscFile::begin);
    CDiscFile::ReopenAll("E:\\info_dat\\"); // nothing was released: nothing changes
    EXPECT_EQ(a.GetPosition(), 4u);
    EXPECT_EQ(a.GetFilePath(), "D:\\info_dat\\graphics.dat");

    CDiscFile::ReleaseAll();
    CDiscFile::ReleaseAll();
    EXPECT_TRUE(CDiscFile::IsReleased());
    EXPECT_EQ(a.GetPosition(), 4u); // from the saved value while released
    EXPECT_FALSE(b.IsOpenMarked());
    CDiscFile::ReopenAll("E:\\info_dat\\");
    EXPECT_FALSE(CDiscFile::IsReleased());
    EXPECT_EQ(a.GetFilePath(), "E:\\info_dat\\graphics.dat");
    EXPECT_EQ(a.GetPosition(), 4u);
    char c = 0;
    ASSERT_EQ(a.Read(&c, 1), 1u);
    EXPECT_EQ(c, 'e');
    a.Close();
    EXPECT_FALSE(a.IsOpenMarked());
}

} // namespace
