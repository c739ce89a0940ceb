/*
 * Tests the screen that has no window, and the PNG reader and writer. Input goes in by direct
 * calls, from another thread or through a FIFO, and must come out of PollEvent in order, with the
 * wait descriptor readable while something waits and quiet once all is taken. The other tests
 * cover the clipboard, the idle and clock hooks, the presented area and a picture saved and loaded
 * again.
 */
#include "platform/screen/headless_screen.h"
#include "platform/screen/png.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace {
bool Readable(int fd) {
    // A timeout of 0 only looks and never waits.
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
}
} // namespace

TEST(HeadlessScreen, InjectedInputComesOutInOrderThroughTheDescriptor) {
    pl::HeadlessScreen s(640, 480);
    EXPECT_EQ(s.Desktop().Width(), 640);
    pl::InputEvent e;
    EXPECT_FALSE(s.PollEvent(e));
    EXPECT_FALSE(Readable(s.WaitDescriptor()));
    s.InjectMouseMove(10, 20);
    // One click gives two events, the press and then the release, both polled below.
    s.InjectClick(30, 40);
    s.InjectKey(0x41, true, 0x1E);
    s.InjectChar('a');
    EXPECT_TRUE(Readable(s.WaitDescriptor()));
    ASSERT_TRUE(s.PollEvent(e));
    EXPECT_EQ(e.kind, pl::InputEvent::MouseMove);
    EXPECT_EQ(e.x, 10);
    ASSERT_TRUE(s.PollEvent(e));
    EXPECT_EQ(e.kind, pl::InputEvent::MouseButton);
    EXPECT_TRUE(e.down);
    ASSERT_TRUE(s.PollEvent(e));
    EXPECT_FALSE(e.down);
    EXPECT_EQ(e.y, 40);
    ASSERT_TRUE(s.PollEvent(e));
    EXPECT_EQ(e.kind, pl::InputEvent::Key);
    EXPECT_EQ(e.vk, 0x41u);
    EXPECT_EQ(e.x, 30); // keys carry the last mouse position
    ASSERT_TRUE(s.PollEvent(e));
    EXPECT_EQ(e.ch, 'a');
    EXPECT_FALSE(s.PollEvent(e));
    // A descriptor left readable with nothing to fetch would keep an event loop spinning.
    EXPECT_FALSE(Readable(s.WaitDescriptor()));
}

TEST(HeadlessScreen, WakeFromAnotherThreadEndsAWait) {
    pl::HeadlessScreen s(640, 480);
    std::thread t([&] { s.Wake(); });
    pollfd p{s.WaitDescriptor(), POLLIN, 0};
    // The wake may come before or during the poll; either must end it. The five seconds only bound
    // a failing run.
    EXPECT_EQ(poll(&p, 1, 5000), 1);
    t.join();
    pl::InputEvent e;
    // A wake carries no event, yet this poll must clear it.
    EXPECT_FALSE(s.PollEvent(e));
    EXPECT_FALSE(Readable(s.WaitDescriptor()));
}

TEST(HeadlessScreen, ClipboardHooksAndPresentedArea) {
    pl::HeadlessScreen s(640, 480);
    EXPECT_FALSE(s.GetClipboardText());
    s.SetClipboardText("caf\xE9");
    EXPECT_EQ(*s.GetClipboardText(), "caf\xE9");
    int idle = 0;
    uint32_t advanced = 0;
    s.SetIdleRunner([&] { ++idle; });
    s.SetClockAdvancer([&](uint32_t ms) { advanced += ms; });
    s.RunUntilIdle();
    s.AdvanceClock(250);
    EXPECT_EQ(idle, 1);
    EXPECT_EQ(advanced, 250u);
    s.Present(RECT{10, 10, 20, 20});
    s.Present(RECT{5, 15, 12, 30});
    RECT r = s.TakePresented();
    // Both values come from the second rectangle, which reaches further left and down than the
    // first.
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.bottom, 30);
    // Taking the area empties it.
    EXPECT_EQ(s.TakePresented().right, 0);
}

TEST(Png, SavesAndLoadsARectangleExactly) {
    pl::Surface s(20, 10);
    // The top colour byte is 10 * x + y, different for each pixel, so a crop off by one shows. The
    // largest low byte is 19 * 12 + 9 * 3 = 255, so nothing carries over.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            s.SetPixel(x, y, static_cast<uint32_t>(x * 0x0A0B0C + y * 0x010203) & 0xFFFFFF);
    std::string path = ::testing::TempDir() + "/png_roundtrip.png";
    // Right and bottom are exclusive: 12 - 2 = 10 wide, 9 - 3 = 6 high.
    ASSERT_TRUE(pl::SavePng(s, RECT{2, 3, 12, 9}, path));
    auto back = pl::LoadPng(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width(), 10);
    ASSERT_EQ(back->Height(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(back->Pixel(x, y), s.Pixel(x + 2, y + 3));
    EXPECT_FALSE(pl::LoadPng(::testing::TempDir() + "/no_such.png"));
    // Written beside and renamed: the name only ever holds a whole picture,
    // and a save that fails leaves nothing behind.
    EXPECT_NE(access((path + ".part").c_str(), F_OK), 0);
    const std::string missing = ::testing::TempDir() + "/no_such_folder/shot.png";
    EXPECT_FALSE(pl::SavePng(s, RECT{0, 0, 20, 10}, missing));
    EXPECT_NE(access((missing + ".part").c_str(), F_OK), 0);
    unlink(path.c_str());
}

TEST(HeadlessScreen, InputFromAnotherProgramThroughAFifo) {
    char dir[] = "/tmp/ov_fifo_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string fifo = std::string(dir) + "/input";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        pl::HeadlessScreen s(640, 480);
        EXPECT_FALSE(s.ReadInputFrom(std::string(dir) + "/missing"));
        ASSERT_TRUE(s.ReadInputFrom(fifo));
        EXPECT_FALSE(Readable(s.WaitDescriptor()));
        // Opening a FIFO for writing blocks until it has a reader, so ReadInputFrom comes first.
        const int w = open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(w, 0);
        // The unknown line must be skipped without losing the next, and "up 1" has no newline yet.
        const std::string lines = "move 5 6\nnonsense\nclick 7 8\nup 1";
        ASSERT_EQ(write(w, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
        EXPECT_TRUE(Readable(s.WaitDescriptor()));
        pl::InputEvent e;
        ASSERT_TRUE(s.PollEvent(e));
        EXPECT_EQ(e.kind, pl::InputEvent::MouseMove);
        EXPECT_EQ(e.y, 6);
        ASSERT_TRUE(s.PollEvent(e));
        EXPECT_TRUE(e.down);
        EXPECT_EQ(e.x, 7);
        ASSERT_TRUE(s.PollEvent(e));
        EXPECT_FALSE(e.down);
        // The unfinished line waits for the rest of it.
        EXPECT_FALSE(s.PollEvent(e));
        ASSERT_EQ(write(w, " 2\n", 3), 3);
        ASSERT_TRUE(s.PollEvent(e));
        // The two writes join into "up 1 2", hence y = 2.
        EXPECT_EQ(e.y, 2);
        // The writer going away does not leave the descriptor readable.
        close(w);
        EXPECT_FALSE(s.PollEvent(e));
        EXPECT_FALSE(Readable(s.WaitDescriptor()));
    }
    unlink(fifo.c_str());
    rmdir(dir);
}
