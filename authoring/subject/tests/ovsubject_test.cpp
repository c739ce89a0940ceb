// The ovsubject tool as a user runs it.
#include <gtest/gtest.h>

#include "platform/fs/drive_table.h"
#include "search/keyword/kw_staged_set.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ov::testing::RunProgram;

// A run that just asks for help succeeds, so the code is 0 and the usage text goes to standard
// output, not to the error stream.
TEST(OvSubject, AnswersHelp) {
    ov::testing::TempDir dir;
    const auto run = RunProgram(OVSUBJECT, {"--help"}, dir.path());
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("usage: ovsubject"), std::string::npos);
}

TEST(OvSubject, RefusesWrongOptions) {
    ov::testing::TempDir dir;
    // Each list breaks the command line in one way: no options, no source of headings, a count of
    // 0 or 70000, an output folder that does not exist, --disc in place of --out, --headings
    // combined with --generate or --seed, an unknown option.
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
        // Code 2 stands for a wrong command line; a headings file with a mistake in it ends with 1
        // instead.
        EXPECT_EQ(run.code, 2) << (args.empty() ? "" : args[0]) << run.err;
        EXPECT_NE(run.err.find("ovsubject: "), std::string::npos);
    }
    // Several of the refused runs named dir as their output folder, so the options have to be
    // checked before anything is written there.
    EXPECT_FALSE(ov::testing::HostFileExists(dir / "MASTER.NDX"));
}

TEST(OvSubject, WritesThePairFromHeadingsOrAGeneratedCorpus) {
    ov::testing::TempDir dir, scratch;
    auto run = RunProgram(OVSUBJECT, {"--out", dir.path(), "--headings", OV_SUBJECT_HEADINGS},
                          scratch.path());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(ov::testing::HostFileExists(dir / "MASTER.NDX"));
    EXPECT_TRUE(ov::testing::HostFileExists(dir / "SSUBJECT.NDX"));
    // The second run goes to the same folder, so it also has to replace the pair already there.
    // Its records must come to more than 61,440 bytes.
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

// Killed at points spread over its run while it replaces one pair with
// another: the folder holds the old pair, the new one, or a committed staged
// set that the engine finishes as it opens the index into the new pair.
TEST(OvSubject, KilledAnywhereTheEngineFindsTheOldPairOrTheNew) {
    ov::testing::TempDir dir, scratch;
    const std::string out = dir.path();
    // The runs differ only in their seed, so any difference between two pairs comes from the seed.
    auto generate = [&](const char* seed) {
        return std::vector<std::string>{"--out", out, "--generate", "60", "--seed", seed};
    };
    // Both files are joined into one string, so a new master beside old records equals neither the
    // old pair nor the new one.
    auto pair = [&] {
        return ov::testing::ReadHostFile(dir / "MASTER.NDX") +
               ov::testing::ReadHostFile(dir / "SSUBJECT.NDX");
    };
    ASSERT_EQ(RunProgram(OVSUBJECT, generate("1"), scratch.path()).code, 0);
    const std::string oldMaster = ov::testing::ReadHostFile(dir / "MASTER.NDX");
    const std::string oldRecords = ov::testing::ReadHostFile(dir / "SSUBJECT.NDX");
    // The timed run replaces an existing pair just as the killed runs do, so its length, process
    // start included, is a fair scale for the kill times.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(RunProgram(OVSUBJECT, generate("2"), scratch.path()).code, 0);
    const auto whole = std::chrono::steady_clock::now() - t0;
    const std::string newPair = pair(), oldPair = oldMaster + oldRecords;
    // Were the two pairs equal, the loop below could not tell which one it found.
    ASSERT_NE(newPair, oldPair);

    pl::DriveTable table;
    // The engine takes DOS paths, so drive O: is mapped to the output folder. The table is global
    // to the process until ResetDrives.
    table.Set({'O', out, pl::DriveKind::Fixed, "", ""});
    pl::SetDrives(table);
    constexpr int kKills = 300;
    int sawOld = 0, sawNew = 0, finished = 0;
    for (int k = 0; k < kKills; ++k) {
        // An earlier round may have ended with the new pair, so each round starts by putting the
        // old one back.
        ov::testing::WriteHostFile(dir / "MASTER.NDX", oldMaster);
        ov::testing::WriteHostFile(dir / "SSUBJECT.NDX", oldRecords);
        // Kill k falls in the middle of the k-th of 300 equal slices of 1.2 times the whole run: k
        // = 0 waits about 0.002 of it, k = 299 about 1.198. Going past the end lets some runs
        // finish even when they are a little slower than the timed one.
        const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(whole) *
                          (1.2 * (k + 0.5) / kKills);
        const pid_t pid =
            ov::testing::StartProgram(OVSUBJECT, generate("2"), scratch / "out", scratch / "err");
        // kill with 0 would signal the test's own process group, and with -1 every process it may
        // signal, so a failed start must stop here.
        ASSERT_GT(pid, 0);
        ::usleep(static_cast<useconds_t>(wait.count()));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // Read after waitpid, when the killed process can no longer write, and before the engine
        // touches the folder.
        const std::string before = pair();
        // This must succeed at every kill point, also when there is no staged set to finish.
        ASSERT_TRUE(kw_finish_staged_set("O:\\")) << "kill " << k;
        const std::string after = pair();
        if (after == oldPair) {
            ++sawOld;
        } else {
            // A mixture of old and new files fails here, with the number of the kill that left it.
            ASSERT_EQ(after, newPair) << "kill " << k;
            ++sawNew;
        }
        finished += before != after ? 1 : 0;
    }
    pl::ResetDrives();
    // Both outcomes must turn up, or the kill times did not span the moment of the switch. How
    // often the engine finished a set is printed but not checked, since it depends on timing.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
    std::printf("%d kills: %d old, %d new, %d finished by the engine\n", kKills, sawOld, sawNew,
                finished);
}

} // namespace
