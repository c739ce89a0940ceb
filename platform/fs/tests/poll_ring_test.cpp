// The ring's promise: the thread that armed it learns of readiness it caused
// or waited for by reading memory, and of nothing else.
#include "platform/fs/src/poll_ring.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe() {
        for (int fd : fds)
            ::close(fd);
    }
    void Put() { ASSERT_EQ(::write(fds[1], "x", 1), 1); }
    void Take() {
        char c;
        ASSERT_EQ(::read(fds[0], &c, 1), 1);
    }
};

TEST(PollRing, ReadinessIsPostedBeforeTheArmingThreadGoesOn) {
    Pipe a, b;
    pl::PollRing ring;
    const int fds[] = {a.fds[0], b.fds[0]};
    const uint32_t events[] = {POLLIN, POLLIN};
    if (!ring.Start(fds, events, 2))
        GTEST_SKIP() << "no submission ring on this kernel";
    EXPECT_TRUE(ring.OwnedHere());
    EXPECT_EQ(ring.TakeReady(), 0u);
    EXPECT_TRUE(ring.AllArmed());

    b.Put();
    EXPECT_EQ(ring.TakeReady(), 2u);
    EXPECT_FALSE(ring.AllArmed());
    EXPECT_EQ(ring.TakeReady(), 0u) << "told once";
    // Armed again while still ready: told at once.
    ASSERT_TRUE(ring.Rearm());
    EXPECT_EQ(ring.TakeReady(), 2u);
    b.Take();
    ASSERT_TRUE(ring.Rearm());
    EXPECT_EQ(ring.TakeReady(), 0u);

    // Made ready by another thread the arming one waited for.
    std::thread([&] { a.Put(); }).join();
    EXPECT_EQ(ring.TakeReady(), 1u);
    a.Take();
    ASSERT_TRUE(ring.Rearm());
    EXPECT_EQ(ring.TakeReady(), 0u);

    bool ownedThere = true;
    std::thread([&] { ownedThere = ring.OwnedHere(); }).join();
    EXPECT_FALSE(ownedThere);
}

} // namespace
