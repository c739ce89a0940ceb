/*
 * Checks that the log's folder is made under XDG_STATE_HOME, that reopening a log keeps numbered
 * earlier files, and that bad names and writes to a closed log are refused. The variable must
 * point at the temporary folder before StateFolder is asked.
 */
#include "platform/kernel/state_log.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using ov::testing::HostFileExists;
using ov::testing::ReadHostFile;

TEST(StateLogTest, OpeningAfreshKeepsTheEarlierFilesUpToTheNumberKept) {
    ov::testing::TempDir state;
    setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    const std::string folder = state / "ov01k7ms";
    EXPECT_EQ(pl::StateFolder(), folder);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    pl::StateLog log;
    // With 2 kept, the fourth opening moves three to .1 and two to .2, and one is dropped.
    for (const char* text : {"one\n", "two\n", "three\n", "four\n"}) {
        ASSERT_TRUE(log.Open("x.log", 2));
        ASSERT_TRUE(log.Write(text));
        log.Close();
    }
    EXPECT_EQ(ReadHostFile(folder + "/x.log"), "four\n");
    EXPECT_EQ(ReadHostFile(folder + "/x.log.1"), "three\n");
    EXPECT_EQ(ReadHostFile(folder + "/x.log.2"), "two\n");
    EXPECT_FALSE(HostFileExists(folder + "/x.log.3"));
    ASSERT_EQ(::stat((folder + "/x.log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_FALSE(log.Open("../x.log"));
    EXPECT_FALSE(log.Open(""));
    EXPECT_FALSE(log.Write("closed"));
    unsetenv("XDG_STATE_HOME");
}
