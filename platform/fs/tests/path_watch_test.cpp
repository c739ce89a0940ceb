// Watches: the same stamp while nothing that a look at the path would show has
// changed, a new one after any change that would, made in any of the ways a
// disc folder or a settings file changes.
#include "platform/fs/path_watch.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using ov::testing::TempDir;
using ov::testing::WriteHostFile;

namespace {

struct Change {
    const char* what;
    std::function<void(const TempDir&)> make;
};

// The watched path is <dir>/disc/INFO_DAT/ov.ini.
const char kWatched[] = "disc/INFO_DAT/ov.ini";

TEST(PathWatch, EveryChangeALookWouldSeeGivesANewStamp) {
    const Change changes[] = {
        {"written in place", [](const TempDir& d) { WriteHostFile(d / kWatched, "[B]\r\n"); }},
        {"times changed",
         [](const TempDir& d) {
             ASSERT_EQ(::utimensat(AT_FDCWD, (d / kWatched).c_str(), nullptr, 0), 0);
         }},
        {"another file renamed over it",
         [](const TempDir& d) {
             WriteHostFile(d / "disc/INFO_DAT/new.ini", "[C]\r\n");
             ASSERT_EQ(std::rename((d / "disc/INFO_DAT/new.ini").c_str(), (d / kWatched).c_str()),
                       0);
         }},
        {"removed", [](const TempDir& d) { ASSERT_EQ(::unlink((d / kWatched).c_str()), 0); }},
        {"a folder on the way replaced",
         [](const TempDir& d) {
             ASSERT_EQ(std::rename((d / "disc").c_str(), (d / "disc.old").c_str()), 0);
             WriteHostFile(d / kWatched, "[A]\r\n");
         }},
        {"its folder removed",
         [](const TempDir& d) { ov::testing::RemoveTree(d / "disc/INFO_DAT"); }},
        {"rights of a folder on the way changed",
         [](const TempDir& d) { ASSERT_EQ(::chmod((d / "disc").c_str(), 0700), 0); }},
    };
    for (const Change& c : changes) {
        TempDir dir;
        WriteHostFile(dir / kWatched, "[A]\r\n");
        pl::PathWatch watch(dir / kWatched);
        const uint64_t first = watch.Stamp();
        ASSERT_TRUE(watch.Watching()) << "notices are to be had here";
        EXPECT_EQ(watch.Stamp(), first) << c.what;
        // Things beside the path are no change of it.
        WriteHostFile(dir / "disc/INFO_DAT/other.dat", "x");
        WriteHostFile(dir / "disc/beside.txt", "x");
        EXPECT_EQ(watch.Stamp(), first) << c.what;
        c.make(dir);
        const uint64_t after = watch.Stamp();
        EXPECT_NE(after, first) << c.what;
        EXPECT_EQ(watch.Stamp(), after) << c.what;
    }
}

// After a folder on the way was replaced, the new one is watched: later
// changes there are seen too, and a missing path's making is a change.
TEST(PathWatch, FollowsThePathThroughReplacedAndMissingFolders) {
    TempDir dir;
    pl::PathWatch watch(dir / kWatched);
    const uint64_t missing = watch.Stamp();
    EXPECT_TRUE(watch.Watching());
    EXPECT_EQ(watch.Stamp(), missing);
    WriteHostFile(dir / kWatched, "[A]\r\n");
    const uint64_t made = watch.Stamp();
    EXPECT_NE(made, missing);

    ASSERT_EQ(std::rename((dir / "disc").c_str(), (dir / "disc.old").c_str()), 0);
    WriteHostFile(dir / kWatched, "[A]\r\n");
    const uint64_t second = watch.Stamp();
    EXPECT_NE(second, made);
    WriteHostFile(dir / "disc.old/INFO_DAT/ov.ini", "[old]\r\n"); // no longer on the path
    EXPECT_EQ(watch.Stamp(), second);
    WriteHostFile(dir / kWatched, "[B]\r\n");
    EXPECT_NE(watch.Stamp(), second);
}

TEST(PathWatch, OneWatchOverSeveralPathsAndNoTrustThroughALink) {
    TempDir dir;
    WriteHostFile(dir / "a/one.ini", "1");
    WriteHostFile(dir / "b/two.ini", "2");
    pl::PathWatch both(std::vector<std::string>{dir / "a/one.ini", dir / "b/two.ini"});
    const uint64_t first = both.Stamp();
    EXPECT_EQ(both.Stamp(), first);
    WriteHostFile(dir / "b/two.ini", "22");
    EXPECT_NE(both.Stamp(), first);

    // Behind a symbolic link the target may change without a notice on the
    // way: every stamp is new, so the caller always looks.
    ASSERT_EQ(::symlink((dir / "a").c_str(), (dir / "link").c_str()), 0);
    pl::PathWatch linked(dir / "link/one.ini");
    EXPECT_FALSE(linked.Watching());
    EXPECT_NE(linked.Stamp(), linked.Stamp());
    pl::PathWatch relative("a/one.ini");
    EXPECT_NE(relative.Stamp(), relative.Stamp());
}

// A thread other than the first to look is told of changes as promptly.
TEST(PathWatch, AnotherThreadSeesChangesItMade) {
    TempDir dir;
    WriteHostFile(dir / kWatched, "[A]\r\n");
    pl::PathWatch watch(dir / kWatched);
    const uint64_t first = watch.Stamp();
    std::thread([&] {
        EXPECT_EQ(watch.Stamp(), first);
        WriteHostFile(dir / "disc/INFO_DAT/other.dat", "x");
        EXPECT_EQ(watch.Stamp(), first);
        WriteHostFile(dir / kWatched, "[thread]\r\n");
        EXPECT_NE(watch.Stamp(), first);
    }).join();
    const uint64_t after = watch.Stamp();
    EXPECT_NE(after, first);
    WriteHostFile(dir / kWatched, "[B]\r\n");
    EXPECT_NE(watch.Stamp(), after);
}

// A child of a fork takes notices of its own and leaves its parent's queue
// alone: the parent still sees a change the child made.
TEST(PathWatch, AForkedChildLeavesItsParentsNotices) {
    TempDir dir;
    WriteHostFile(dir / kWatched, "[A]\r\n");
    pl::PathWatch watch(dir / kWatched);
    const uint64_t first = watch.Stamp();
    const pid_t child = ::fork();
    if (child == 0) {
        const uint64_t own = watch.Stamp();
        WriteHostFile(dir / kWatched, "[child]\r\n");
        ::_exit(watch.Stamp() != own ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(watch.Stamp(), first);
}

} // namespace
