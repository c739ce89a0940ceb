// The flag increment file writer: the checksum the program checks, the
// changes it refuses to write, the corpus, and the tool.
#include "authoring/flagfile/FlagFileWriter.h"
#include "core/app/TextFile.h"
#include "testing/drive_fixture.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace ov::testing {
namespace {

using authoring::FlagChange;

// A web site that passes every check, with the optional values left empty except the keywords. The
// refusal cases start from it and spoil one thing each.
FlagChange Site() {
    FlagChange c;
    c.type = "WS";
    c.rit = "ws000001";
    c.title = "Harbour tides";
    c.yearOrUrl = "http://example.org/tides";
    c.keywords = "tides;sea";
    return c;
}

TEST(FlagFileWriter, ChecksumIsTheOneTheProgramChecks) {
    // No bytes means no words, so the starting value comes back unchanged.
    EXPECT_EQ(authoring::FlagFileChecksum(""), 0xFFFFFFFFu);
    // A last partial word is padded with zero bytes.
    EXPECT_EQ(authoring::FlagFileChecksum("ABCDE"), 0xFFFFFFFFu ^ 0x41424344u ^ 0x45000000u);

    DriveFixture drives;
    // The counts give bodies of different lengths. 0 leaves just the comment line, whose 18 bytes
    // end in a partial word of two; 50 runs past i = 19 and i = 39, so it holds two deletes.
    for (size_t n : {0, 1, 2, 3, 50}) {
        const std::string text =
            authoring::FlagFileText(authoring::GenerateFlagChanges(static_cast<int>(n), 3));
        drives.File('C', "flg.inc", text);
        // Here the program's own check reads the file, so the writer is measured against the
        // reader and not against itself.
        EXPECT_TRUE(VerifyFileChecksum("C:\\flg.inc")) << n;
        // Cuts the last hex digit with its CR LF and puts a 0 in its place. This spoils the sum as
        // long as the true digit is not 0, which a new seed or format has to keep.
        drives.File('C', "flg.inc", text.substr(0, text.size() - 3) + "0\r\n");
        EXPECT_FALSE(VerifyFileChecksum("C:\\flg.inc")) << n;
    }
}

TEST(FlagFileWriter, WritesEachKindAndRefusesWhatCannotBeRead) {
    // The empty time stamp, category, description and list numbers each show up as one blank
    // between separators.
    EXPECT_EQ(authoring::FlagFileLine(Site()),
              "+|ws000001|Harbour tides|http://example.org/tides| |WS| | |tides;sea| ");
    FlagChange del;
    del.op = '-';
    del.rit = "kx000021";
    EXPECT_EQ(authoring::FlagFileLine(del), "-|kx000021");

    // One refusal: change spoils a valid site, and error is a part of the expected message, so the
    // full wording may vary.
    struct Case {
        const char* what;
        std::function<void(FlagChange&)> change;
        const char* error;
    };
    const Case cases[] = {
        {"a separator", [](FlagChange& c) { c.title = "a|b"; }, "title holds a separator"},
        {"a line end", [](FlagChange& c) { c.description = "a\nb"; }, "description holds"},
        {"no URL", [](FlagChange& c) { c.yearOrUrl.clear(); }, "URL is missing"},
        {"a long title", [](FlagChange& c) { c.title = std::string(101, 't'); }, "longer than 100"},
        {"another type", [](FlagChange& c) { c.type = "et"; }, "not ET, OL or WS"},
        {"keywords on a topic", [](FlagChange& c) { c.type = "ET"; }, "web sites only"},
        {"a short delete",
         [](FlagChange& c) {
             // Starts from an empty change to drop the site's values. "-|1234" is 6 characters,
             // under the 8 a line needs.
             c = FlagChange{};
             c.op = '-';
             c.rit = "1234";
         },
         "short enough"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one case's damage does not carry over to the next.
        FlagChange change = Site();
        c.change(change);
        try {
            authoring::FlagFileLine(change);
            // Reached when nothing was thrown, which means the bad change was accepted.
            ADD_FAILURE() << c.what;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

TEST(FlagFileWriter, ReadsTheCorpus) {
    for (const char* name : {"flg00001.tsv", "flg00002.tsv"}) {
        const std::vector<FlagChange> changes =
            authoring::ReadFlagChanges(ReadHostFile(std::string(OV_FLAG_CORPUS) + "/" + name));
        EXPECT_GE(changes.size(), 3u) << name;
    }
    // An unknown column is an error, so a misspelled name cannot silently lose its values.
    EXPECT_THROW(authoring::ReadFlagChanges("op\trit\tcolour\n+\tx\ty\n"), std::runtime_error);
    try {
        authoring::ReadFlagChanges("op\ttype\trit\ttitle\n+\tET\tsy000001\t\n");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "line 2: the title is missing");
    }
}

TEST(FlagFileWriter, ToolWritesWholeOrNotAtAll) {
    TempDir dir;
    const std::string out = dir / "flg00001.inc";
    ProgramRun help = RunProgram(OVFLAGFILE, {"--help"}, dir.path());
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: ovflagfile"), std::string::npos);

    // This run has to succeed first: its output is the old file that the failing runs below must
    // leave alone.
    ASSERT_EQ(
        RunProgram(OVFLAGFILE, {out, std::string(OV_FLAG_CORPUS) + "/flg00001.tsv"}, dir.path())
            .code,
        0);
    const std::string good = ReadHostFile(out);
    EXPECT_NE(good.find("CHECKSUM:"), std::string::npos);

    WriteHostFile(dir / "bad.tsv", "op\ttype\trit\ttitle\n+\tET\tsy000001\ta|b\n");
    // Code 1 goes with input files that are bad or cannot be read, code 2 with arguments that are
    // wrong in themselves, a missing output folder among them.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* error;
    } cases[] = {
        {{out, dir / "bad.tsv"}, 1, "line 2: the title holds a separator"},
        {{out, dir / "missing.tsv"}, 1, "cannot read"},
        {{out, "--generate", "-4"}, 2, "--generate"},
        {{dir / "no/such/folder/x.inc", "--generate", "3"}, 2, "folder"},
        {{out}, 2, "give the output file"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(OVFLAGFILE, c.args, dir.path());
        EXPECT_EQ(run.code, c.code) << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        // Neither the old contents may change nor a partly written file stay beside the output.
        EXPECT_EQ(ReadHostFile(out), good) << c.error;
        EXPECT_FALSE(std::filesystem::exists(out + ".~part")) << c.error;
    }
    // A successful run replaces the old file. The expected text leaves firstItem at its default,
    // so this also ties the tool's default of 900000 to the library's.
    ASSERT_EQ(RunProgram(OVFLAGFILE, {out, "--generate", "3", "--seed", "4"}, dir.path()).code, 0);
    EXPECT_EQ(ReadHostFile(out), authoring::FlagFileText(authoring::GenerateFlagChanges(3, 4)));
}

} // namespace
} // namespace ov::testing
