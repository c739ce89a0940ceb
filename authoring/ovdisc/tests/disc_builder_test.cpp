/*
 * Checks disc building and drive pointing, first through the library calls and then by running the
 * ovdisc program as a process of its own. Each test works in its own temporary folder with small
 * made-up libraries. Tests of refusals also check that the disc folder and the drive table are as
 * they were before. The edited table kEditedTable is the common starting point of the later tests,
 * which compare the file as a whole. The last test kills the program at random moments and looks
 * at what is left on disk.
 */
#include "authoring/ovdisc/DiscBuilder.h"

#include <gtest/gtest.h>

#include "platform/fs/drive_table.h"
#include "platform/fs/fs.h"
#include "platform/fs/path.h"
#include "testing/drive_fixture.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

// The disc folder is not made beforehand: BuildDisc creates it, while the command line tool
// insists on a folder that exists.
TEST(OvDisc, BuildsTheLayoutAndTheProgramFindsItThroughItsDrive) {
    ov::testing::TempDir work;
    // The contents differ (MZ0, MZ1, MZ2), so a library copied under another one's name would
    // show.
    for (int k = 0; k < 3; ++k)
        ov::testing::WriteHostFile(work / ("libs/ov_res" + std::to_string(k) + ".dll"),
                                   "MZ" + std::to_string(k));
    ov::testing::WriteHostFile(work / "libs/splash.bmp", "BM");
    ovdisc::DiscOptions options{work / "disc", work / "libs", OV_TEXT_DIR, "OV01K7MS"};
    std::string error;
    ASSERT_TRUE(ovdisc::BuildDisc(options, &error)) << error;
    for (const std::string& sub : ovdisc::DataFolders())
        EXPECT_TRUE(ov::testing::HostFileExists(work / ("disc/INFO_DAT/" + sub))) << sub;
    // The source was written as ov_res1.dll, so this also checks that the copy gets its upper-case
    // name on the disc.
    EXPECT_EQ(ov::testing::ReadHostFile(work / "disc/INFO_DAT/RESOURCE/OV_RES1.DLL"), "MZ1");
    EXPECT_TRUE(ov::testing::HostFileExists(work / "disc/INFO_DAT/OV01CRD.HTM"));

    const std::string settings = work / "config/drives.ini";
    // Neither the config folder nor the file exists yet, so PointDrive has to make both. The
    // letter goes in as 'e' and is looked up as 'E' below.
    ASSERT_TRUE(ovdisc::PointDrive(settings, 'e', work / "disc", "OV01K7MS", &error)) << error;
    std::string text = ov::testing::ReadHostFile(settings);
    const pl::DriveTable table = pl::DriveTable::Parse(text);
    const pl::DriveEntry* e = table.Find('E');
    // An ASSERT, because the lines after it go through the pointer.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, pl::DriveKind::CdRom);
    EXPECT_EQ(e->label, "OV01K7MS");
    EXPECT_NE(table.Find('C'), nullptr); // the default view stays

    // Put in force, the program sees the label and the files in any case.
    ov::testing::DriveFixture fixture;
    fixture.table().Set(*e);
    fixture.Apply();
    char label[32] = {};
    // GetVolumeInformation wants the root with its trailing backslash.
    ASSERT_TRUE(
        GetVolumeInformation("E:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_STREQ(label, "OV01K7MS");
    EXPECT_EQ(GetDriveType("E:\\"), static_cast<UINT>(DRIVE_CDROM));
    // The folders on the disc are upper case, so this path is found only if the lookup ignores
    // case.
    auto host = pl::ToHostPath("E:\\info_dat\\Resource\\ov_res2.dll");
    ASSERT_TRUE(host);
    EXPECT_EQ(ov::testing::ReadHostFile(*host), "MZ2");
}

TEST(OvDisc, MissingLibrariesAreReportedAndNothingIsWritten) {
    ov::testing::TempDir work;
    // The nolibs folder does not exist, so the first library is the one the message names.
    ovdisc::DiscOptions options{work / "disc", work / "nolibs", "", "OV01K7MS"};
    std::string error;
    EXPECT_FALSE(ovdisc::BuildDisc(options, &error));
    EXPECT_NE(error.find("ov_res0.dll"), std::string::npos);
    // Three of the four there: still nothing is copied.
    for (int k = 0; k < 3; ++k)
        ov::testing::WriteHostFile(work / ("libs/ov_res" + std::to_string(k) + ".dll"), "MZ");
    options.libraryFolder = work / "libs";
    // With the three libraries in place only the picture is missing. Code that copied each file as
    // soon as it found it would fail here, since it would have written libraries before noticing.
    EXPECT_FALSE(ovdisc::BuildDisc(options, &error));
    EXPECT_NE(error.find("splash.bmp"), std::string::npos);
    // Covers both calls above: not even the disc's root folder may appear.
    EXPECT_FALSE(std::filesystem::exists(work / "disc"));
}

// A table a user has edited: comments, LF line ends, a drive written "[D:]",
// a key the program does not know, an entry it cannot use, no end of line at
// the end.
const char kEditedTable[] = "; my drives\n"
                            "[Program]\n"
                            "Folder=C:\\OV01K7MS\\\n"
                            "\n"
                            "[C]\n"
                            "Path=/home/me/c ; the program's\n"
                            "Type=fixed\n"
                            "[D:]\n"
                            "Path=/media/old-disc\n"
                            "Type=cdrom\n"
                            "Label=OLD\n"
                            "Speed=48x\n"
                            "\n"
                            "[Q]\n"
                            "Path=relative/folder\n"
                            "Type=tape";

// Works on a table with a section for D, written "[D:]", and none for E, so one call edits lines
// in place and the other appends a section.
TEST(OvDisc, PointingADriveChangesOnlyItsThreeLines) {
    ov::testing::TempDir work;
    const std::string table = work / "drives.ini";
    ov::testing::WriteHostFile(table, kEditedTable);
    std::string error;
    ASSERT_TRUE(ovdisc::PointDrive(table, 'd', "/discs/new", "OV01K7MS", &error)) << error;
    // The table ends in "Type=tape" with no line end. One has to be added first, or the new
    // heading would join that line as "Type=tape[E]".
    ASSERT_TRUE(ovdisc::PointDrive(table, 'E', "/discs/two", "SECOND", &error)) << error;
    // The heading keeps its "[D:]" spelling, Speed=48x stays in its place after the changed lines,
    // and the unusable Q entry is kept as it was.
    EXPECT_EQ(ov::testing::ReadHostFile(table), "; my drives\n"
                                                "[Program]\n"
                                                "Folder=C:\\OV01K7MS\\\n"
                                                "\n"
                                                "[C]\n"
                                                "Path=/home/me/c ; the program's\n"
                                                "Type=fixed\n"
                                                "[D:]\n"
                                                "Path=/discs/new\n"
                                                "Type=cdrom\n"
                                                "Label=OV01K7MS\n"
                                                "Speed=48x\n"
                                                "\n"
                                                "[Q]\n"
                                                "Path=relative/folder\n"
                                                "Type=tape\n"
                                                "[E]\n"
                                                "Path=/discs/two\n"
                                                "Type=cdrom\n"
                                                "Label=SECOND\n");
}

TEST(OvDisc, ThePointingThatWouldBreakTheTableIsRefused) {
    ov::testing::TempDir work;
    const std::string table = work / "drives.ini";
    ov::testing::WriteHostFile(table, kEditedTable);
    // Written out as it is, the first label would end its line and open a second [C] section with
    // another path, and the second row's folder would add a Type line in the same way. The third
    // row is refused because the Folder line of the table names C:, although the letter is given
    // in lower case.
    struct Case {
        char letter;
        const char* folder;
        const char* label;
        const char* says;
    } cases[] = {
        {'D', "/discs/new", "X\n[C]\nPath=/tmp", "control characters"},
        {'D', "/discs/new\r\nType=fixed", "OV01K7MS", "control characters"},
        {'c', "/discs/new", "OV01K7MS", "holds the program folder"},
        {'5', "/discs/new", "OV01K7MS", "a letter from A to Z"},
    };
    for (const Case& c : cases) {
        // A fresh string for each row, so a message left from the row before cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(ovdisc::PointDrive(table, c.letter, c.folder, c.label, &error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // One comparison after the loop is enough, since a write by any of the four rows would still
    // show.
    EXPECT_EQ(ov::testing::ReadHostFile(table), kEditedTable);

    // The program folder may live on another drive; that one is then refused.
    ov::testing::WriteHostFile(table, "[Program]\r\nFolder=E:\\OV\\\r\n");
    std::string error;
    EXPECT_FALSE(ovdisc::PointDrive(table, 'E', "/discs/new", "OV01K7MS", &error));
    EXPECT_TRUE(ovdisc::PointDrive(table, 'C', "/discs/new", "OV01K7MS", &error)) << error;

    // A table that cannot be read is not written over.
    const std::string locked = work / "locked.ini";
    // Writing a file below locked.ini turns that name into a folder, which cannot be read as a
    // table. Unlike permission bits, this also holds when the test runs as root.
    ov::testing::WriteHostFile(locked + "/inside", "");
    EXPECT_FALSE(ovdisc::PointDrive(locked, 'D', "/discs/new", "OV01K7MS", &error));
    EXPECT_NE(error.find("cannot read the drive table"), std::string::npos) << error;
    // The folder must still be there with its file, and not have been replaced by a new table.
    EXPECT_TRUE(ov::testing::HostFileExists(locked + "/inside"));
}

TEST(OvDisc, TheToolChecksItsOptionsBeforeItWritesAnything) {
    ov::testing::TempDir work;
    for (int k = 0; k < 3; ++k)
        ov::testing::WriteHostFile(work / ("libs/ov_res" + std::to_string(k) + ".dll"), "MZ");
    ov::testing::WriteHostFile(work / "libs/splash.bmp", "BM");
    const std::string disc = work / "disc", libs = work / "libs", table = work / "drives.ini";
    // The tool asks for an existing disc folder, so without this every row would stop at that
    // check and the later ones would go untested.
    std::filesystem::create_directories(disc);
    ov::testing::WriteHostFile(table, kEditedTable);
    // Each row has one mistake in a command line that is otherwise good; "dsic", "lib" and "typo"
    // are misspelled folders that do not exist.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{work / "dsic", "--libraries", libs}, "there is no folder"},
        {{disc, "--libraries", work / "lib"}, "there is no folder"},
        {{disc, "--libraries", libs, "--drive", "C", "--drive-table", table},
         "holds the program folder"},
        {{disc, "--libraries", libs, "--drive", "DE", "--drive-table", table}, "--drive takes"},
        {{disc, "--libraries", libs, "--label", "A\nB", "--drive", "D", "--drive-table", table},
         "--label takes"},
        {{disc, "--libraries", libs, "--label", std::string(33, 'L')}, "--label takes"},
        {{disc, "--libraries", libs, "--drive", "D", "--drive-table", work / "typo/drives.ini"},
         "there is no folder"},
        {{disc}, "give --libraries"},
        {{disc, "--libraries", libs, "--speed", "4"}, "unknown option --speed"},
    };
    for (const Case& c : cases) {
        const auto run = ov::testing::RunProgram(OVDISC, c.args, work.path());
        // Exit code 2 marks a wrong command line.
        EXPECT_EQ(run.code, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // A misspelled folder must be reported and not created.
        EXPECT_FALSE(std::filesystem::exists(work / "dsic"));
        EXPECT_FALSE(std::filesystem::exists(work / "typo"));
        // Checked after every row, so a failure names the row that wrote something.
        EXPECT_TRUE(std::filesystem::is_empty(disc)) << c.says;
        EXPECT_EQ(ov::testing::ReadHostFile(table), kEditedTable);
    }
    const auto help = ov::testing::RunProgram(OVDISC, {"--help"}, work.path());
    EXPECT_EQ(help.code, 0);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(help.out.rfind("usage: ovdisc", 0), 0u);
    // Uses the same folders and table as the refused rows, so those were refused for their options
    // alone. It also covers a lower-case letter with a colon.
    const auto ok = ov::testing::RunProgram(
        OVDISC, {disc, "--libraries", libs, "--drive", "d:", "--drive-table", table}, work.path());
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(ov::testing::ReadHostFile(disc + "/INFO_DAT/RESOURCE/OV_RES2.DLL"), "MZ");
    // The line end in the search text makes sure that the path is the whole value and not just the
    // start of a longer one.
    EXPECT_NE(ov::testing::ReadHostFile(table).find("Path=" + disc + "\n"), std::string::npos);
}

// Prepares two complete states, old and new, then starts the step from old to new again and again
// and kills it on the way. Whatever the moment, each file must match one of the two states in
// full.
TEST(OvDisc, KilledAtRandomEveryFileAndTheTableAreOldOrNewAndWhole) {
    ov::testing::TempDir work;
    const std::string disc = work / "disc", table = work / "drives.ini";
    std::filesystem::create_directories(disc);
    // A file is one letter repeated, so a cut or mixed copy shows in a plain comparison.
    auto libraries = [&](const std::string& name, char fill) {
        for (int k = 0; k < 3; ++k)
            ov::testing::WriteHostFile(work / (name + "/ov_res" + std::to_string(k) + ".dll"),
                                       std::string(100000, fill));
        ov::testing::WriteHostFile(work / (name + "/splash.bmp"), std::string(30000, fill));
        return work / name;
    };
    const std::string oldLibs = libraries("old", 'o'), newLibs = libraries("new", 'n');
    auto args = [&](const std::string& libs, const char* label) {
        return std::vector<std::string>{disc, "--libraries",   libs, "--label", label, "--drive",
                                        "D",  "--drive-table", table};
    };
    const char* const kFiles[] = {"INFO_DAT/RESOURCE/OV_RES0.DLL", "INFO_DAT/RESOURCE/OV_RES1.DLL",
                                  "INFO_DAT/RESOURCE/OV_RES2.DLL", "INFO_DAT/SPLASH.BMP"};
    ov::testing::WriteHostFile(table, kEditedTable);
    // The run is timed so that the kills below can be spread over its real length on this machine.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(ov::testing::RunProgram(OVDISC, args(newLibs, "NEWLABEL"), work.path()).code, 0);
    const auto runTime = std::chrono::steady_clock::now() - t0;
    const std::string newTable = ov::testing::ReadHostFile(table);
    // Back to the same starting table, so that the old and the new expected table differ only by
    // what the tool wrote.
    ov::testing::WriteHostFile(table, kEditedTable);
    // This run also leaves the disc in the old state that the first round starts from.
    ASSERT_EQ(ov::testing::RunProgram(OVDISC, args(oldLibs, "OLD"), work.path()).code, 0);
    const std::string oldTable = ov::testing::ReadHostFile(table);
    const unsigned seed = std::random_device{}();
    // The seed is shown with a failure so that the delays can be drawn again; where a kill lands
    // still depends on the machine.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int sawOldTable = 0, sawNewTable = 0;
    for (int round = 0; round < 30; ++round) {
        const pid_t pid = ov::testing::StartProgram(OVDISC, args(newLibs, "NEWLABEL"),
                                                    work / "stdout", work / "stderr");
        // Must stop the test here: kill with pid 0 or -1 would signal the test's own process group
        // or every process it may signal.
        ASSERT_GT(pid, 0);
        // Waits 0 to 1.099 times the measured run, so some runs can finish first. It multiplies
        // before it divides, to keep the fraction: 20000 microseconds and a draw of 550 give
        // 11000.
        std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(runTime) *
                                    static_cast<long>(rng() % 1100) / 1000);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // waitpid has returned, so the tool is gone and nothing changes while the files are read.
        const std::string seen = ov::testing::ReadHostFile(table);
        EXPECT_TRUE(seen == oldTable || seen == newTable) << "round " << round;
        (seen == oldTable ? sawOldTable : sawNewTable)++;
        for (const char* f : kFiles) {
            // Whole: all of the old library or all of the new one.
            const std::string bytes = ov::testing::ReadHostFile(disc + "/" + f);
            const size_t size = std::string(f).find("SPLASH") != std::string::npos ? 30000 : 100000;
            // Judged file by file: a new library beside an old one is accepted after a kill, but a
            // partial file is not.
            EXPECT_TRUE(bytes == std::string(size, 'o') || bytes == std::string(size, 'n')) << f;
        }
        // Back to the old disc for the next round.
        ASSERT_EQ(ov::testing::RunProgram(OVDISC, args(oldLibs, "OLD"), work.path()).code, 0);
        // The repeat run must also succeed over whatever the killed one left behind, and bring
        // back exactly the old table.
        EXPECT_EQ(ov::testing::ReadHostFile(table), oldTable);
    }
    // The counts are printed and not checked, because timing alone decides how many kills came
    // before the table was replaced.
    std::printf("killed ovdisc: %d old drive tables, %d new ones\n", sawOldTable, sawNewTable);
}

} // namespace
