#include "platform/fs/path.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

using ov::testing::DriveFixture;

TEST(PathTest, MixedCaseNamesFindUpperCaseDiscFiles) {
    DriveFixture fx;
    std::string store = fx.File('D', "INFO_DAT/OV.DAT", "x");
    fx.File('D', "INFO_DAT/Movies/AM000001.MOV", "m");

    EXPECT_EQ(pl::ToHostPath("d:\\info_dat\\ov.dat"), store);
    EXPECT_EQ(pl::ToHostPath("D:/Info_Dat/Ov.Dat"), store);
    EXPECT_EQ(pl::ToHostPath("d:\\INFO_DAT\\movies\\am000001.mov"),
              fx.discRoot() + "/INFO_DAT/Movies/AM000001.MOV");
}

TEST(PathTest, MissingComponentsAreKeptAsGiven) {
    DriveFixture fx;
    fx.File('C', "OV01K7MS/Notes/a.txt", "");
    // The existing part is matched, the new part keeps the program's case.
    EXPECT_EQ(pl::ToHostPath("c:\\ov01k7ms\\notes\\New Folder\\Sticky.NTS"),
              fx.programFolder() + "/Notes/New Folder/Sticky.NTS");
}

TEST(PathTest, RelativeNamesUseTheCurrentFolder) {
    DriveFixture fx;
    struct Case {
        const char* in;
        const char* full;
    } cases[] = {
        {"ov01k7ms.ini", "C:\\OV01K7MS\\ov01k7ms.ini"},
        {".\\download\\", "C:\\OV01K7MS\\download\\"},
        {"..\\x\\..\\y", "C:\\y"},
        {"\\temp", "C:\\temp"},
        {"d:info_dat", "D:\\info_dat"},
        {"c:\\a\\..\\..\\..\\b", "C:\\b"},
        {"c:/a//b/./c", "C:\\a\\b\\c"},
        {"C:\\name.", "C:\\name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pl::FullWindowsPath(c.in), c.full) << c.in;
}

TEST(PathTest, PathsOutsideTheViewHaveNoHostPath) {
    DriveFixture fx;
    for (const char* bad : {"q:\\x", "\\\\server\\share\\x", "c:\\a|b", "c:\\a<b", "", "c:\\x\\*.*"})
        EXPECT_FALSE(pl::ToHostPath(bad).has_value()) << bad;
}

TEST(PathTest, NamesAreWindows1252OnTheProgramsSideAndUtf8OnTheHost) {
    DriveFixture fx;
    std::string host = fx.File('D', "INFO_DAT/CAF\xC3\x89.TXT", "x"); // "CAFÉ.TXT" in UTF-8
    EXPECT_EQ(pl::ToHostPath("d:\\info_dat\\caf\xE9.txt"), host);       // "café.txt" in cp1252
}
