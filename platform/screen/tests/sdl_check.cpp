// Under a virtual X server: the SDL window shows the same pixels as the
// headless desktop of the same scene.
#include "platform/gdi/desktop_size.h"
#include "platform/gdi/device.h"
#include "platform/gdi/tests/scene.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/src/sdl_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <poll.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {
void Draw(pl::Surface& desk) {
    desk.Fill(desk.Bounds(), 0x008080);
    RECT area{40, 30, 40 + kSceneWidth, 30 + kSceneHeight};
    HDC dc = pl::CreateDeviceDC(desk, POINT{area.left, area.top}, pl::Region(area));
    DrawScene(dc);
    pl::DeleteDeviceDC(dc);
}

// Lets the window settle: waits on the descriptor (never spinning), takes
// what came, presents the whole desktop and reads the window back, until
// done says so of what it shows (or five seconds pass).
pl::Surface ShownOnceSettled(pl::Screen& sdl, const std::function<bool(const pl::Surface&)>& done) {
    pl::Surface shown;
    for (int i = 0; i < 50; ++i) {
        pollfd p{sdl.WaitDescriptor(), POLLIN, 0};
        poll(&p, 1, 100);
        pl::InputEvent e;
        while (sdl.PollEvent(e)) {
        }
        sdl.Present(sdl.Desktop().Bounds());
        shown = pl::ReadSdlWindowPixels(sdl);
        if (done(shown))
            break;
    }
    return shown;
}
} // namespace

// Run alone (the size is the process's, settled on first use) under a
// display of the size OV_EXPECT_DESKTOP names.
TEST(SdlScreen, TheDesktopIsTheLargestSizeThatFitsTheDisplay) {
    const char* expect = std::getenv("OV_EXPECT_DESKTOP");
    if (!std::getenv("DISPLAY") || !expect)
        GTEST_SKIP() << "no display of a known size";
    ::unsetenv("OV_SCREEN_SIZE");
    ::setenv("OV_SCREEN", "sdl", 1);
    const SIZE s = pl::DesktopSize();
    EXPECT_EQ(std::to_string(s.cx) + "x" + std::to_string(s.cy), expect);
    EXPECT_EQ(pl::SdlDisplayFit().cx, s.cx);
}

TEST(SdlScreen, WindowShowsTheHeadlessPixels) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    pl::SetDesktopSize(640, 480);
    auto sdl = pl::OpenScreen("sdl");
    ASSERT_TRUE(sdl) << "cannot open the SDL screen";
    pl::HeadlessScreen headless(640, 480);
    Draw(headless.Desktop());
    Draw(sdl->Desktop());
    sdl->Present(sdl->Desktop().Bounds());
    auto same = [&](const pl::Surface& s) { return s.SamePixels(headless.Desktop()); };
    pl::Surface shown = ShownOnceSettled(*sdl, same);
    ASSERT_FALSE(shown.Empty()) << "not an X11 window";
    int differ = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            differ += shown.Pixel(x, y) != headless.Pixel(x, y);
    EXPECT_EQ(differ, 0);

    // A wake-up from the program makes the descriptor readable.
    sdl->Wake();
    pollfd p{sdl->WaitDescriptor(), POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 1000), 1);
    sdl->SetClipboardText("Orvalen \xE9");
    auto clip = sdl->GetClipboardText();
    ASSERT_TRUE(clip);
    EXPECT_EQ(*clip, "Orvalen \xE9");

    // Pointer shapes go to the host pointer, old ones freed; the picture stays.
    auto pic = std::make_shared<pl::PointerImage>();
    pic->width = pic->height = 16;
    pic->hotSpot = {3, 4};
    pic->argb.assign(256, 0xFF102030u);
    for (int idc : {32513, 32642, 32516, 32649})
        sdl->SetPointer(pl::PointerShape{idc, nullptr});
    sdl->SetPointer(pl::PointerShape{0, pic});
    sdl->ShowPointer(false);
    sdl->ShowPointer(true);
    sdl->SetPointer(pl::PointerShape{});
    sdl->Present(sdl->Desktop().Bounds());
    EXPECT_TRUE(pl::ReadSdlWindowPixels(*sdl).SamePixels(headless.Desktop()));

    // A window half as large again shows every second desktop pixel at every third place.
    ASSERT_TRUE(pl::ResizeSdlWindow(*sdl, 960, 720));
    int wrong = -1;
    ShownOnceSettled(*sdl, [&](const pl::Surface& scaled) {
        if (scaled.Width() != 960 || scaled.Height() != 720)
            return false;
        wrong = 0;
        for (int y = 0; y < 480; y += 2)
            for (int x = 0; x < 640; x += 2)
                wrong += scaled.Pixel(x * 3 / 2, y * 3 / 2) != headless.Pixel(x, y);
        return wrong == 0;
    });
    EXPECT_EQ(wrong, 0);

    // Back at the desktop's size the window shows it one to one again, and a
    // change shows once the part it is in is presented.
    ASSERT_TRUE(pl::ResizeSdlWindow(*sdl, 640, 480));
    EXPECT_TRUE(same(ShownOnceSettled(*sdl, same)));
    const RECT part{250, 100, 330, 170};
    for (pl::Surface* desk : {&headless.Desktop(), &sdl->Desktop()})
        desk->Fill(part, 0xC03010);
    sdl->Present(part);
    EXPECT_TRUE(pl::ReadSdlWindowPixels(*sdl).SamePixels(headless.Desktop()));
}
