#include "platform/fs/src/host_io.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

using ov::testing::HostFileExists;
using ov::testing::ReadHostFile;
using ov::testing::TempDir;
using ov::testing::WriteHostFile;

TEST(HostIoTest, PrivateFolderIsARealFolderOfOurs) {
    TempDir dir;
    std::string own = dir / "own";
    ASSERT_TRUE(pl::host::MakePrivateFolder(own));
    struct stat st {};
    ASSERT_EQ(::lstat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ASSERT_EQ(::chmod(own.c_str(), 0755), 0);
    ASSERT_TRUE(pl::host::MakePrivateFolder(own));
    ASSERT_EQ(::lstat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ASSERT_EQ(::symlink(own.c_str(), (dir / "link").c_str()), 0);
    EXPECT_FALSE(pl::host::MakePrivateFolder(dir / "link"));
    WriteHostFile(dir / "file", "x");
    EXPECT_FALSE(pl::host::MakePrivateFolder(dir / "file"));
    EXPECT_FALSE(pl::host::MakePrivateFolder(dir / "no/such"));

    EXPECT_FALSE(pl::host::MakeFolder(own, 0700));
    EXPECT_EQ(errno, EEXIST);
}

TEST(HostIoTest, FolderEntriesListsNamesOnly) {
    TempDir dir;
    WriteHostFile(dir / "a", "1");
    WriteHostFile(dir / "sub/b", "2");
    std::vector<std::string> names;
    ASSERT_TRUE(pl::host::FolderEntries(dir.path(), names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "sub"}));
    EXPECT_FALSE(pl::host::FolderEntries(dir / "missing", names));
    EXPECT_TRUE(names.empty());
}

// Every descriptor transfer goes through one loop: it carries on after an
// interruption and a short transfer and stops when the host takes nothing.
TEST(HostIoTest, TheTransferLoopRetriesInterruptionsAndNeverSpinsOnNothing) {
    int calls = 0;
    std::vector<ssize_t> answers = {-1, 3, 0, 4};
    size_t moved = pl::host::TransferAll(10, [&](size_t) {
        ssize_t r = answers[static_cast<size_t>(calls++)];
        errno = r < 0 ? EINTR : 0;
        return r;
    });
    EXPECT_EQ(moved, 3u); // the 0 ends it: a host that takes nothing is not asked forever
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(errno, 0);

    // A real interruption: a timer signal without restart lands in a blocked read.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    struct sigaction sa {
    }, old{};
    sa.sa_handler = [](int) {};
    ::sigaction(SIGALRM, &sa, &old); // no SA_RESTART: read answers EINTR
    itimerval t{{0, 0}, {0, 20000}};
    ::setitimer(ITIMER_REAL, &t, nullptr);
    std::thread writer([&] {
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &alarm, nullptr); // the reader takes the signal
        ::usleep(100000);
        EXPECT_TRUE(pl::host::WriteFull(fds[1], "abcdef", 6));
        ::close(fds[1]);
    });
    char buf[16];
    EXPECT_EQ(pl::host::ReadFull(fds[0], buf, sizeof buf), 6);
    writer.join();
    ::sigaction(SIGALRM, &old, nullptr);
    ::close(fds[0]);

    // A disc that is full.
    int full = ::open("/dev/full", O_WRONLY);
    if (full >= 0) {
        EXPECT_FALSE(pl::host::WriteFull(full, "x", 1));
        EXPECT_EQ(errno, ENOSPC);
        ::close(full);
    }
}
