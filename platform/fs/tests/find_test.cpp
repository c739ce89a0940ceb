/*
 * Tests file searching at two levels: the pattern matcher alone on plain strings, then the
 * FindFirstFile, FindNextFile and FindClose sequence over folders that a DriveFixture sets up.
 * FindAll runs one whole search and returns the names in the order they were reported, so the
 * listing test checks order as well as content. The remaining tests call the functions directly to
 * look at sizes, attributes, error codes and handles.
 */
#include "platform/fs/find.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(WildcardTest, WindowsRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"VM*.*", "VMab", true},
        {"VM*.*", "vmabcdef", true},
        {"VM*.*", "vm1.tmp", true},
        {"VM*.*", "xvm1", false},
        {"QDL*.DLL", "QDLGENRC.DLL", true},
        {"QDL*.DLL", "qdlx.dll", true},
        {"QDL*.DLL", "QDL.DLL", true},
        {"QDL*.DLL", "QDLX.DLX", false},
        {"*.rcv", "123456.RCV", true},
        {"*.rcv", "a.rcv.bak", false},
        {"*.rcv", "rcv", false},
        {"*.*", "noext", true},
        {"*.*", ".hidden", true},
        {"*", "a.b.c", true},
        {"mb*.*", "MB199901.TXT", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"ab?", "ab", true},
        {"ab??", "abc", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"*.", "readme", true},
        {"x.?", "x", true},
        {"CAF\xC9.TXT", "caf\xE9.txt", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pl::MatchesWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

static std::vector<std::string> FindAll(const char* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATA fd{};
    HANDLE h = FindFirstFile(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFile has already filled fd with the first match, so the name is stored before
    // FindNextFile overwrites it.
    do
        names.push_back(fd.cFileName);
    while (FindNextFile(h, &fd));
    // FindNextFile returns FALSE both at the end and on a failure; only the error code tells them
    // apart. It is read before FindClose, which could replace it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return names;
}

TEST(FindFileTest, FindsByPatternInUpperCaseOrder) {
    ov::testing::DriveFixture fx;
    for (const char* f :
         {"TEMP/VMab", "TEMP/vmabcdef", "TEMP/xvm1", "TEMP/VM1.TMP", "QDLGENRC.DLL", "qdlmodem.dll",
          "NETVCMN.DLL", "download/123.rcv", "download/456.RCV", "download/456.grf"})
        fx.File('C', std::string("OV01K7MS/") + f, "data");

    using V = std::vector<std::string>;
    EXPECT_EQ(FindAll("c:\\ov01k7ms\\temp\\VM*.*"), (V{"VM1.TMP", "VMab", "vmabcdef"}));
    EXPECT_EQ(FindAll("C:/OV01K7MS/QDL*.DLL"), (V{"QDLGENRC.DLL", "qdlmodem.dll"}));
    EXPECT_EQ(FindAll("c:\\ov01k7ms\\download\\*.rcv"), (V{"123.rcv", "456.RCV"}));
    // Names sort as if in upper case: G comes before R, so 456.grf precedes 456.RCV. Plain byte
    // order would swap them, as 'R' is below 'g'.
    EXPECT_EQ(FindAll("c:\\ov01k7ms\\download\\*.*"),
              (V{".", "..", "123.rcv", "456.grf", "456.RCV"}));
    EXPECT_EQ(FindAll("c:\\*.*"), (V{"OV01K7MS"})); // a root lists no "." or ".."
    EXPECT_EQ(FindAll("c:\\ov01k7ms\\netvcmn.dll"), (V{"NETVCMN.DLL"}));
}

TEST(FindFileTest, ReportsSizeAndAttributes) {
    ov::testing::DriveFixture fx;
    fx.File('D', "INFO_DAT/OV.DAT", std::string(1000, 'x'));
    WIN32_FIND_DATA fd{};
    HANDLE h = FindFirstFile("d:\\info_dat\\ov.dat", &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(fd.nFileSizeLow, 1000u);
    EXPECT_TRUE(fd.dwFileAttributes & FILE_ATTRIBUTE_READONLY); // a CD-ROM drive
    EXPECT_GT(fd.ftLastWriteTime.dwHighDateTime, 0x01C00000u);  // after 1601 by centuries
    FindClose(h);
    h = FindFirstFile("d:\\INFO*", &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    FindClose(h);
}

TEST(FindFileTest, NothingFoundAndBadHandles) {
    ov::testing::DriveFixture fx;
    WIN32_FIND_DATA fd{};
    // The folder exists but holds no match, which gives a different error from the missing folder
    // below.
    EXPECT_EQ(FindFirstFile("c:\\ov01k7ms\\*.xyz", &fd), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFile("c:\\nofolder\\*.*", &fd), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(FindFirstFile("z:\\*.*", &fd), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindNextFile(MakeHandle<HANDLE>(12345), &fd));
    EXPECT_FALSE(FindClose(MakeHandle<HANDLE>(12345)));
}
