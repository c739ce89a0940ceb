#include "authoring/ovdisc/DiscBuilder.h"

#include <gtest/gtest.h>

#include "platform/fs/drive_table.h"
#include "platform/fs/fs.h"
#include "platform/fs/path.h"
#include "testing/drive_fixture.h"
#include "testing/temp_dir.h"

namespace {

TEST(OvDisc, BuildsTheLayoutAndTheProgramFindsItThroughItsDrive) {
    ov::testing::TempDir work;
    for (int k = 0; k < 3; ++k)
        ov::testing::WriteHostFile(work / ("libs/ov_res" + std::to_string(k) + ".dll"),
                                   "MZ" + std::to_string(k));
    ov::testing::WriteHostFile(work / "libs/splash.bmp", "BM");
    ovdisc::DiscOptions options{work / "disc", work / "libs", OV_TEXT_DIR, "OV01K7MS"};
    std::string error;
    ASSERT_TRUE(ovdisc::BuildDisc(options, &error)) << error;
    for (const std::string& sub : ovdisc::DataFolders())
        EXPECT_TRUE(ov::testing::HostFileExists(work / ("disc/INFO_DAT/" + sub))) << sub;
    EXPECT_EQ(ov::testing::ReadHostFile(work / "disc/INFO_DAT/RESOURCE/OV_RES1.DLL"), "MZ1");
    EXPECT_TRUE(ov::testing::HostFileExists(work / "disc/INFO_DAT/OV01CRD.HTM"));

    const std::string settings = work / "config/drives.ini";
    ASSERT_TRUE(ovdisc::PointDrive(settings, 'e', work / "disc", "OV01K7MS", &error)) << error;
    std::string text = ov::testing::ReadHostFile(settings);
    const pl::DriveTable table = pl::DriveTable::Parse(text);
    const pl::DriveEntry* e = table.Find('E');
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, pl::DriveKind::CdRom);
    EXPECT_EQ(e->label, "OV01K7MS");
    EXPECT_NE(table.Find('C'), nullptr); // the default view stays

    // Put in force, the program sees the label and the files in any case.
    ov::testing::DriveFixture fixture;
    fixture.table().Set(*e);
    fixture.Apply();
    char label[32] = {};
    ASSERT_TRUE(
        GetVolumeInformation("E:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(label, "OV01K7MS");
    EXPECT_EQ(GetDriveType("E:\\"), static_cast<UINT>(DRIVE_CDROM));
    auto host = pl::ToHostPath("E:\\info_dat\\Resource\\ov_res2.dll");
    ASSERT_TRUE(host);
    EXPECT_EQ(ov::testing::ReadHostFile(*host), "MZ2");
}

TEST(OvDisc, MissingLibrariesAreReported) {
    ov::testing::TempDir work;
    ovdisc::DiscOptions options{work / "disc", work / "nolibs", "", "OV01K7MS"};
    std::string error;
    EXPECT_FALSE(ovdisc::BuildDisc(options, &error));
    EXPECT_NE(error.find("ov_res0.dll"), std::string::npos);
}

} // namespace
