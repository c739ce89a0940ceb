// The names of update files, the update list's lines and the clean-up of
// superseded downloads.
#include "online/update/UpdateFileName.h"
#include "online/update/UpdateList.h"
#include "online/update/UpdateProcess.h"
#include "platform/fs/fileapi.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace ov::testing {
namespace {

// Every row goes through one reader, chosen by its prefix, and the fields are compared only when
// the name is accepted. In the kx rows the year is 1800 plus the first three digits, then comes a
// fixed 9, then the month: kx201903 gives 1800 + 201 = 2001 and month 3, and kx099912 gives 1899
// and month 12.
TEST(UpdateFileNames, KindsDatesAndRevisionsComeFromOneReading) {
    struct Case {
        const char* name;
        UpdateFileName::Kind kind; // unknown: refused by every reader
        int year = 0, month = 0;
        // Set only by flag increments: flg00043.inc gives 43 and leaves year and month at 0, while
        // dated and spotlight names leave this at 0.
        long number = 0;
        // The name before the dot in lower case, so MB200012.RTF and mb200012.001 would share one
        // group.
        const char* group = "";
        // The extension in lower case, except that a spotlight's rcv reads as 000 and so sorts
        // before 001.
        const char* revision = "";
    } cases[] = {
        {"up200101.001", UpdateFileName::dated, 2001, 1, 0, "up200101", "001"},
        {"MB200012.RTF", UpdateFileName::dated, 2000, 12, 0, "mb200012", "rtf"},
        {"kx201903.rcv", UpdateFileName::spotlight, 2001, 3, 0, "kx201903", "000"},
        {"kx099912.002", UpdateFileName::spotlight, 1899, 12, 0, "kx099912", "002"},
        {"flg00043.inc", UpdateFileName::flagIncrement, 0, 0, 43, "flg00043", "inc"},
        {"FLG00007.INC", UpdateFileName::flagIncrement, 0, 0, 7, "flg00007", "inc"},
        // Month and year digits are checked before any month table is read.
        {"up200100.001", UpdateFileName::unknown, 0, 0, 0, "", ""},
        {"up200113.001", UpdateFileName::unknown, 0, 0, 0, "", ""},
        {"up2001x1.001", UpdateFileName::unknown, 0, 0, 0, "", ""},
        {"upx00101.001", UpdateFileName::unknown, 0, 0, 0, "", ""},
        {"up20010.001", UpdateFileName::unknown, 0, 0, 0, "", ""},
        {"kx201803.rcv", UpdateFileName::unknown, 0, 0, 0, "", ""}, // no "9" before the month
        {"kx2019a3.rcv", UpdateFileName::unknown, 0, 0, 0, "", ""},
        {"flg0043.inc", UpdateFileName::unknown, 0, 0, 0, "", ""},
        {"flg00043.txt", UpdateFileName::unknown, 0, 0, 0, "", ""},
        {"", UpdateFileName::unknown, 0, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each reader is asked for the names of its kind, as the update does.
        const std::string name = c.name;
        UpdateFileName got;
        BOOL parsed;
        // The prefix tests respect case, so FLG needs its own test. Whatever matches neither
        // prefix, the empty name and MB200012.RTF included, goes to the dated reader, which must
        // therefore accept capitals itself.
        if (name.rfind("kx", 0) == 0)
            parsed = ParseSpotlightName(c.name, &got);
        else if (name.rfind("flg", 0) == 0 || name.rfind("FLG", 0) == 0)
            parsed = ParseFlagIncrementName(c.name, &got);
        else
            parsed = ParseDatedName(c.name, &got);
        // A BOOL is compared with a bool here, so a reader has to return exactly 1 for success;
        // another nonzero value would fail.
        EXPECT_EQ(parsed, c.kind != UpdateFileName::unknown);
        if (c.kind == UpdateFileName::unknown)
            continue;
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.year, c.year);
        EXPECT_EQ(got.month, c.month);
        EXPECT_EQ(got.number, c.number);
        EXPECT_STREQ(got.group, c.group);
        EXPECT_STREQ(got.revision, c.revision);
    }
    EXPECT_STREQ(UpdateMonthText(2001, 1), "January 2001");
    EXPECT_STREQ(UpdateMonthName(0), "");
    EXPECT_STREQ(UpdateMonthName(13), "");
}

// One list takes all the lines in turn, so values add up across them: FLSZ:300|200 and then
// FLSZ:100|50 give four sizes in that order. Empty entries, and entries that begin with a blank,
// add nothing; 7x counts as 7. Keys respect case, so the up: line is ignored, yet it still returns
// TRUE because reading goes on.
TEST(UpdateListLines, ValuesSizesKeysAndTheEnd) {
    UpdateList l;
    for (const char* line :
         {"; a comment", "UP:up200101.txt||up200102.txt| ", "UPSZ:|12|7x| 9", "up:ignored.txt",
          "FL:flg00044.inc|flg00045.inc", "FL:flg00045.inc", "FLSZ:300|200", "FLSZ:100|50",
          "MB:", "no colon at all", "", "SOSZ:99999999999"})
        EXPECT_TRUE(AddUpdateListLine(l, line)) << line;
    // FALSE tells the caller that the list has ended. The word is matched in either case and needs
    // no colon after it.
    EXPECT_FALSE(AddUpdateListLine(l, "CHECKSUM:0001"));
    EXPECT_FALSE(AddUpdateListLine(l, "checksums follow"));
    EXPECT_EQ(l.articleUpdates.names, (std::vector<CString>{"up200101.txt", "up200102.txt"}));
    EXPECT_EQ(l.articleUpdates.sizes, (std::vector<DWORD>{12, 7}));
    EXPECT_STREQ(l.newestFlag, "flg00045.inc");
    EXPECT_EQ(l.flagSizes, (std::vector<DWORD>{300, 200, 100, 50}));
    EXPECT_TRUE(l.briefTexts.names.empty());
    // 99999999999 does not fit a DWORD and stops at the largest value; wrapping round would have
    // given 1215752191, a believable but false size.
    EXPECT_EQ(l.spotlights.sizes, (std::vector<DWORD>{0xFFFFFFFFu}));
}

TEST(UpdateCleanUp, OnlyOlderRevisionsOfOneGroupGo) {
    DriveFixture drives;
    const std::string folder = "OV01K7MS/DOWNLOAD/";
    // UP200101.002 supersedes up200101.001 despite its capitals, and kx201903.001 supersedes
    // kx201903.rcv, which counts as revision 000. kx201904.rcv has no newer revision in its group
    // and stays.
    const char* names[] = {"up200101.001", "UP200101.002", "up200102.001", "kx201903.rcv",
                           "kx201903.001", "kx201904.rcv", "mb200101.001", "mb200101.002",
                           "flg00043.inc", "mp200101.gif", "other.txt"};
    for (const char* n : names)
        drives.File('C', folder + n, "x");
    // Read-only older revisions go as well.
    const CString readOnly = "C:\\OV01K7MS\\DOWNLOAD\\mb200101.001";
    ASSERT_TRUE(::SetFileAttributes(readOnly, FILE_ATTRIBUTE_READONLY));
    // Reads the folder anew at each call; the set makes the comparison independent of the order in
    // which the directory lists its files.
    auto left = [&] {
        std::set<std::string> out;
        for (const auto& e :
             std::filesystem::directory_iterator(drives.programFolder() + "/DOWNLOAD"))
            out.insert(e.path().filename().string());
        return out;
    };
    CleanDownloadFolder("C:\\OV01K7MS\\DOWNLOAD\\", FALSE);
    EXPECT_EQ(left(),
              (std::set<std::string>{"UP200101.002", "up200102.001", "kx201903.001", "kx201904.rcv",
                                     "mb200101.002", "flg00043.inc", "mp200101.gif", "other.txt"}));
    // TRUE lets the flag increments go as well. Eight files were left after the first call, so a
    // count of seven shows that nothing else went with flg00043.inc.
    CleanDownloadFolder("C:\\OV01K7MS\\DOWNLOAD\\", TRUE);
    EXPECT_EQ(left().count("flg00043.inc"), 0u);
    EXPECT_EQ(left().size(), 7u);
}

} // namespace
} // namespace ov::testing
