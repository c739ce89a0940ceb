// The ovsubject tool as a user runs it.
#include <gtest/gtest.h>

#include "testing/run_program.h"
#include "testing/temp_dir.h"

namespace {

using ov::testing::RunProgram;

TEST(OvSubject, AnswersHelp) {
    ov::testing::TempDir dir;
    const auto run = RunProgram(OVSUBJECT, {"--help"}, dir.path());
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("usage: ovsubject"), std::string::npos);
}

TEST(OvSubject, RefusesWrongOptions) {
    ov::testing::TempDir dir;
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"--out", dir.path()},
        {"--out", dir.path(), "--generate", "0"},
        {"--out", dir.path(), "--generate", "70000"},
        {"--out", dir / "missing", "--generate", "10"},
        {"--disc", dir.path(), "--generate", "10"},
        {"--out", dir.path(), "--headings", "x", "--generate", "5"},
        {"--out", dir.path(), "--headings", "x", "--seed", "5"},
        {"--bogus"},
    };
    for (const auto& args : wrong) {
        const auto run = RunProgram(OVSUBJECT, args, dir.path());
        EXPECT_EQ(run.code, 2) << (args.empty() ? "" : args[0]) << run.err;
        EXPECT_NE(run.err.find("ovsubject: "), std::string::npos);
    }
    EXPECT_FALSE(ov::testing::HostFileExists(dir / "MASTER.NDX"));
}

TEST(OvSubject, WritesThePairFromHeadingsOrAGeneratedCorpus) {
    ov::testing::TempDir dir, scratch;
    auto run = RunProgram(OVSUBJECT, {"--out", dir.path(), "--headings", OV_SUBJECT_HEADINGS},
                          scratch.path());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(ov::testing::HostFileExists(dir / "MASTER.NDX"));
    EXPECT_TRUE(ov::testing::HostFileExists(dir / "SSUBJECT.NDX"));
    run = RunProgram(OVSUBJECT, {"--out", dir.path(), "--generate", "3000", "--seed", "4"},
                     scratch.path());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_GT(ov::testing::ReadHostFile(dir / "SSUBJECT.NDX").size(), 10 * 6144u);
}

TEST(OvSubject, ABadHeadingsFileChangesNothing) {
    ov::testing::TempDir dir, scratch;
    ov::testing::WriteHostFile(dir / "h.txt", "heading: A\nentry: nope\n");
    const auto run =
        RunProgram(OVSUBJECT, {"--out", dir.path(), "--headings", dir / "h.txt"}, scratch.path());
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
    EXPECT_FALSE(ov::testing::HostFileExists(dir / "MASTER.NDX"));
}

} // namespace
