/*
 * Tests the profile (INI) calls against real files on a temporary drive layout. Each test makes
 * calls with Windows paths and then compares the returned text, the last error or the exact bytes
 * of the host file. Together they cover the reading rules, edits that leave the rest of the file
 * alone, failed and refused writes, the cache noticing outside changes, and the sweep of stale
 * temporary files. Several tests set file times by hand, because the cache and the sweep decide by
 * them.
 */
#include "platform/fs/src/host_file.h"
#include "platform/profile/profile.h"
#include "testing/compare.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using ov::testing::DriveFixture;
using ov::testing::ReadHostFile;

namespace {
// The text holds the cases that the reads depend on: blanks around a value, a quoted value, an
// empty one, a second [files] section that differs only in case, and numbers in several forms.
// Changing a line here changes expected results in more than one test.
const char kIni[] = "; settings\r\n"
                    "[Files]\r\n"
                    "DataDir = c:\\ov  \r\n"
                    "CD1Label=\"OV01K7MS\"\r\n"
                    "Empty=\r\n"
                    "\r\n"
                    "[files]\r\n"
                    "DataDir=second\r\n"
                    "[Screen]\r\n"
                    "max=1\r\n"
                    "left=-1\r\n"
                    "hex=0x1F\r\n"
                    "word=abc\r\n"
                    "mixed=12ab\r\n";
// Written in lower case while the fixture makes the folder OV01K7MS, so these calls also need the
// path to be matched without regard to case.
const char* kFile = "c:\\ov01k7ms\\ov01k7ms.ini";

// The order of the members matters: host is made through fx. The framework builds a new fixture
// for each test, so one test's writes don't reach the next.
struct ProfileTest : ::testing::Test {
    DriveFixture fx;
    std::string host = fx.File('C', "OV01K7MS/ov01k7ms.ini", kIni);
};

// Gives back the raw buffer when section or key is null, since a list of names has NULs inside and
// a plain string would stop at the first one. size is what the call is told and must not exceed
// the 128 bytes of buf.
std::string Get(const char* section, const char* key, const char* def, DWORD size, DWORD* ret) {
    char buf[128];
    // The filler makes a missing terminator visible, because stale zero bytes can't stand in for
    // it.
    std::fill(buf, buf + sizeof buf, '#');
    *ret = GetPrivateProfileString(section, key, def, buf, size, kFile);
    // Lists hold NULs: keep the whole buffer; a value ends at its NUL.
    return section && key ? std::string(buf) : std::string(buf, size);
}
} // namespace

// The returned length leaves out the final NUL. A value cut to 3 bytes returns 2, and a list cut
// to 8 returns 6, because a list ends in two NULs. The full section list counts 5 + 1 + 6 + 1 =
// 13; the second [files] is neither listed again nor searched for DataDir.
TEST_F(ProfileTest, ReadsFollowTheWindowsRules) {
    struct Case {
        const char* what;
        const char *section, *key, *def;
        DWORD size;
        std::string expected;
        DWORD ret;
    } cases[] = {
        {"value, trimmed", "Files", "DataDir", "", 64, "c:\\ov", 5},
        {"section and key without regard to case", "FILES", "datadir", "", 64, "c:\\ov", 5},
        {"quotes removed", "Files", "CD1Label", "", 64, "OV01K7MS", 8},
        {"missing key: default without trailing blanks", "Files", "None", "dflt  ", 64, "dflt", 4},
        {"missing key, no default", "Files", "None", nullptr, 64, "", 0},
        {"empty value is not missing", "Files", "Empty", "x", 64, "", 0},
        {"missing section", "Nowhere", "x", "d", 64, "d", 1},
        {"cut to the buffer", "Files", "DataDir", "", 3, "c:", 2},
        {"section names", nullptr, nullptr, "", 64, std::string("Files\0Screen\0\0", 14), 13},
        {"key names", "Files", nullptr, "", 64, std::string("DataDir\0CD1Label\0Empty\0\0", 24),
         23},
        {"keys of a missing section", "Nowhere", nullptr, "", 64, std::string("\0\0", 2), 0},
        {"a list cut to the buffer", nullptr, nullptr, "", 8, std::string("Files\0\0\0", 8), 6},
    };
    for (const Case& c : cases) {
        DWORD ret = 0;
        std::string got = Get(c.section, c.key, c.def, c.size, &ret);
        EXPECT_EQ(ret, c.ret) << c.what;
        // Only the expected length is compared, as the rest of a list buffer is filler; the return
        // value checked above catches a result that is too long.
        EXPECT_BYTES_EQ(c.expected, got.substr(0, c.expected.size())) << c.what;
    }
}

// A number is read as far as its digits go: 12ab gives 12, abc gives 0 and not the default, and
// 0x1F gives 31. The cast is there because -1 comes back as an unsigned value.
TEST_F(ProfileTest, Integers) {
    struct Case {
        const char* key;
        INT def;
        INT expected;
    } cases[] = {{"max", 5, 1},  {"left", 5, -1},  {"hex", 5, 31},
                 {"word", 5, 0}, {"mixed", 5, 12}, {"absent", 7, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<INT>(GetPrivateProfileInt("Screen", c.key, c.def, kFile)), c.expected)
            << c.key;
    // A key that is present but empty gives the default, unlike word=abc.
    EXPECT_EQ(GetPrivateProfileInt("Files", "Empty", 9, kFile), 9u);
}

// Names match without regard to case and keep the spelling of the file, so writing DATADIR in
// files changes DataDir in the first [Files].
TEST_F(ProfileTest, WritesChangeOnlyWhatTheyMust) {
    ASSERT_TRUE(WritePrivateProfileString("files", "DATADIR", "d:\\data", kFile));
    ASSERT_TRUE(WritePrivateProfileString("Files", "New", "1", kFile));
    ASSERT_TRUE(WritePrivateProfileString("Screen", "word", nullptr, kFile)); // deletes the key
    ASSERT_TRUE(WritePrivateProfileString("Screen", "hex", nullptr, kFile));
    ASSERT_TRUE(
        WritePrivateProfileString("screen", nullptr, nullptr, kFile)); // deletes the section
    ASSERT_TRUE(WritePrivateProfileString("Online", "Download", "c:\\dl\\", kFile));
    // Deleting from a section that doesn't exist succeeds and must not create that section.
    ASSERT_TRUE(WritePrivateProfileString("Gone", "x", nullptr, kFile)); // nothing to delete
    // New goes after the last key and before the blank line, the second [files] stays as it was,
    // and the rewritten DataDir line loses the blanks around its equals sign. The backslash at the
    // end of Download belongs to the value and doesn't join lines.
    EXPECT_TEXT_EQ("; settings\r\n"
                   "[Files]\r\n"
                   "DataDir=d:\\data\r\n"
                   "CD1Label=\"OV01K7MS\"\r\n"
                   "Empty=\r\n"
                   "New=1\r\n"
                   "\r\n"
                   "[files]\r\n"
                   "DataDir=second\r\n"
                   "[Online]\r\n"
                   "Download=c:\\dl\\\r\n",
                   ReadHostFile(host));
}

TEST_F(ProfileTest, FirstWriteMakesTheFile) {
    const char* fresh = "c:\\ov01k7ms\\fresh.ini";
    char buf[16];
    EXPECT_EQ(GetPrivateProfileString("A", "b", "none", buf, sizeof buf, fresh), 4u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A read that falls back to the default must not create the file.
    EXPECT_FALSE(ov::testing::HostFileExists(fx.programFolder() + "/fresh.ini"));
    ASSERT_TRUE(WritePrivateProfileString("A", "b", "c", fresh));
    EXPECT_TEXT_EQ("[A]\r\nb=c\r\n", ReadHostFile(fx.programFolder() + "/fresh.ini"));
    // Only the file is created on demand, not its folder.
    EXPECT_FALSE(WritePrivateProfileString("A", "b", "c", "c:\\nofolder\\x.ini"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(WritePrivateProfileString("A", "b", "c", "d:\\disc.ini")); // a CD-ROM drive
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(ov::testing::HostFileExists(fx.discRoot() + "/disc.ini"));
}

TEST_F(ProfileTest, InterruptedWriteLeavesTheOldFile) {
    using Step = pl::host::ReplaceStep;
    // Makes the replacement fail once at each of these four steps; the old file must survive byte
    // for byte whichever one it is.
    for (Step step : {Step::CreateTemp, Step::Write, Step::Sync, Step::Rename}) {
        pl::host::FailNextReplaceAt(step);
        EXPECT_FALSE(WritePrivateProfileString("Files", "DataDir", "changed", kFile));
        EXPECT_BYTES_EQ(kIni, ReadHostFile(host));
        // Reading through the API as well shows that the cached copy did not keep the text that
        // never reached the disk.
        char buf[32];
        GetPrivateProfileString("Files", "DataDir", "", buf, sizeof buf, kFile);
        EXPECT_STREQ(buf, "c:\\ov");
        // No temporary file stays behind.
        int entries = 0;
        // Temporary names contain ".~", so counting such entries finds leftovers.
        DIR* d = opendir(fx.programFolder().c_str());
        while (dirent* e = readdir(d))
            entries += std::string(e->d_name).find(".~") != std::string::npos;
        closedir(d);
        EXPECT_EQ(entries, 0);
    }
    // Without an injected failure the same write goes through, so the earlier refusals came from
    // the failed step.
    EXPECT_TRUE(WritePrivateProfileString("Files", "DataDir", "changed", kFile));
}

// Unlike a missing file, one that can't be read reports ERROR_ACCESS_DENIED, and a write is
// refused instead of starting from empty text.
TEST_F(ProfileTest, UnreadableFileGivesTheDefaultAndIsNotOverwritten) {
    fx.File('C', "OV01K7MS/locked.ini/inside", ""); // a folder where the file should be
    const char* locked = "c:\\ov01k7ms\\locked.ini";
    char buf[16];
    EXPECT_EQ(GetPrivateProfileString("A", "b", "dflt", buf, sizeof buf, locked), 4u);
    EXPECT_STREQ(buf, "dflt");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(GetPrivateProfileInt("A", "b", 3, locked), 3u);
    EXPECT_FALSE(WritePrivateProfileString("A", "b", "c", locked));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The file inside shows that the folder was neither removed nor replaced.
    EXPECT_TRUE(ov::testing::HostFileExists(fx.programFolder() + "/locked.ini/inside"));
}

// These calls take no file name; the text must land in win.ini beside the program's other files.
TEST_F(ProfileTest, WinIniLivesInTheProgramFolder) {
    ASSERT_TRUE(WriteProfileString("WAOL", "AppPath", "c:\\aol"));
    EXPECT_TEXT_EQ("[WAOL]\r\nAppPath=c:\\aol\r\n", ReadHostFile(fx.programFolder() + "/win.ini"));
    char buf[16];
    EXPECT_EQ(GetProfileString("waol", "apppath", "", buf, sizeof buf), 6u);
    EXPECT_EQ(GetProfileInt("WAOL", "Missing", 4), 4u);
}

// Both writes must reach one entry; if blanks counted, the file would hold two. Deleting the last
// key leaves its section header, and deleting the section then leaves an empty file.
TEST_F(ProfileTest, BlanksAroundNamesAreIgnoredInLookupsAsInWrites) {
    const char* file = "c:\\ov01k7ms\\blanks.ini";
    const std::string path = fx.programFolder() + "/blanks.ini";
    ASSERT_TRUE(WritePrivateProfileString(" Files ", "Key ", "one", file));
    ASSERT_TRUE(WritePrivateProfileString("Files", " Key", "two", file));
    EXPECT_TEXT_EQ("[Files]\r\nKey=two\r\n", ReadHostFile(path));
    char buf[16];
    EXPECT_EQ(GetPrivateProfileString("Files ", "Key\t", "", buf, sizeof buf, file), 3u);
    EXPECT_STREQ(buf, "two");
    ASSERT_TRUE(WritePrivateProfileString("Files", "Key ", nullptr, file));
    EXPECT_TEXT_EQ("[Files]\r\n", ReadHostFile(path));
    ASSERT_TRUE(WritePrivateProfileString(" files", nullptr, nullptr, file));
    EXPECT_TEXT_EQ("", ReadHostFile(path));
}

// A line end inside a name or value would put extra lines into the file, such as a whole new
// section, so the call has to refuse it before writing. The last case is a section delete, which
// is held to the same rule.
TEST_F(ProfileTest, LineEndsInNamesOrValuesAreRefused) {
    struct Case {
        const char *section, *key, *value;
    } cases[] = {
        {"Files", "DataDir", "x\r\n[Injected]\r\nEvil=1"},
        {"Files", "DataDir", "x\nEvil=1"},
        {"Files", "Data\rDir", "x"},
        {"Files]\n[Other", "DataDir", "x"},
        {"Files\n", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Clears the error left by the case before, so that the check sees only what this call
        // set.
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, kFile)) << c.value;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_BYTES_EQ(kIni, ReadHostFile(host));
}

TEST_F(ProfileTest, ReadsSeeEveryChangeOfTheFile) {
    // The parsed copy stands only while the file is the one it came from.
    const char* file = "c:\\ov01k7ms\\seen.ini";
    const std::string path = fx.programFolder() + "/seen.ini";
    auto read = [&]() {
        char buf[16];
        GetPrivateProfileString("A", "k", "", buf, sizeof buf, file);
        return std::string(buf);
    };
    // Moves the file's time well into the past. A file changed just before it was read is read
    // again anyway, so without this the steps below would pass even if size, time and inode were
    // ignored.
    auto age = [&](int seconds) {
        struct timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    ov::testing::WriteHostFile(path, "[A]\r\nk=1\r\n");
    age(60);
    EXPECT_EQ(read(), "1");
    ov::testing::WriteHostFile(path, "[A]\r\nk=22\r\n"); // in place, another size
    age(60);
    EXPECT_EQ(read(), "22");
    ov::testing::WriteHostFile(path, "[A]\r\nk=33\r\n"); // in place, the same size, a new time
    // The size is unchanged, so the time has to differ: 30 seconds back instead of 60.
    age(30);
    EXPECT_EQ(read(), "33");
    // Size and age match the step before; what reliably differs is the inode.
    ov::testing::WriteHostFile(path + ".new", "[A]\r\nk=44\r\n"); // another file renamed over it
    ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
    age(30);
    EXPECT_EQ(read(), "44");
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "5", file)); // our own write
    EXPECT_EQ(read(), "5");
    // Same size, same file and no ageing, so perhaps even the same timestamp; the copy kept from
    // our own write must still not be trusted.
    ov::testing::WriteHostFile(path, "[A]\r\nk=6\r\n"); // just after it, in the same tick
    EXPECT_EQ(read(), "6");
    ::unlink(path.c_str());
    EXPECT_EQ(read(), "");
}

TEST_F(ProfileTest, TemporariesOfKilledWritersAreRemovedAndNoOthers) {
    const std::string folder = fx.programFolder();
    const std::string path = folder + "/swept.ini";
    // The child is waited for, so its process number no longer belongs to a process; an unreaped
    // child would still count as existing.
    const pid_t gone = ::fork(); // a writer that has ended
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    // Builds a name as the writer does: the target file, ".~", the process number and a counter,
    // each as eight hex digits.
    auto temp = [](const std::string& file, pid_t pid, unsigned n) {
        char tag[32];
        std::snprintf(tag, sizeof tag, ".~%08x%08x", static_cast<unsigned>(pid), n);
        return file + tag;
    };
    // Neighbouring cases differ in one condition: whether the writer is alive, how long the file
    // has been idle, the form of the name, or the target it belongs to. The parent process stands
    // for a writer that still runs.
    struct Case {
        std::string name;
        int idleSeconds;
        bool removed;
    } cases[] = {
        {temp(path, gone, 7), 10, true},         // its writer is gone
        {temp(path, gone, 8), 0, false},         // gone, but written this very moment
        {temp(path, ::getppid(), 9), 10, false}, // its writer still runs
        {path + ".~1234abcd", 2 * 3600, true},   // an earlier writer's, untouched for hours
        {path + ".~5678abcd", 600, false},       // an earlier writer's, recent
        {path + ".~backup", 2 * 3600, false},    // not a name our writer makes
        {path + ".~1234abcdx", 2 * 3600, false}, // nor this
        {temp(folder + "/other.ini", gone, 1), 10,
         false}, // another file's: swept when it is written
    };
    for (const Case& c : cases) {
        ov::testing::WriteHostFile(c.name, "half a file");
        struct timespec t[2] = {{::time(nullptr) - c.idleSeconds, 0},
                                {::time(nullptr) - c.idleSeconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, c.name.c_str(), t, 0), 0);
    }
    // Writing the target is what sets off the sweep, and only for temporaries named after that
    // target.
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "v", "c:\\ov01k7ms\\swept.ini"));
    for (const Case& c : cases)
        EXPECT_EQ(ov::testing::HostFileExists(c.name), !c.removed) << c.name;
    EXPECT_TEXT_EQ("[A]\r\nk=v\r\n", ReadHostFile(path));
}

TEST_F(ProfileTest, TheGenerationMovesWithOurOwnWritesAtOnce) {
    // The locator asks before each article; back-to-back answers may be reused, our writes never.
    // (Whether an answer is reused depends on the clock, so only the write is checked.)
    const unsigned long long first = pl::profile::ProfileFileGeneration(kFile);
    // Zero would make the comparison below meaningless, so the file must have a real generation
    // first.
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(WritePrivateProfileString("Files", "DataDir", "d:\\", kFile));
    // Must hold even when the write falls in the same clock tick as the first question.
    EXPECT_NE(pl::profile::ProfileFileGeneration(kFile), first);
}
