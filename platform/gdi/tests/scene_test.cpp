// The scene compared pixel for pixel with its golden picture. Set
// OV_UPDATE_GOLDEN=1 to write the picture anew, then look at it.
#include "platform/gdi/device.h"
#include "platform/gdi/tests/scene.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(Scene, MatchesTheGoldenPicture) {
    pl::HeadlessScreen screen(640, 480);
    pl::Surface& desk = screen.Desktop();
    RECT area{20, 30, 20 + kSceneWidth, 30 + kSceneHeight};
    HDC dc = pl::CreateDeviceDC(desk, POINT{area.left, area.top}, pl::Region(area));
    DrawScene(dc);
    pl::DeleteDeviceDC(dc);
    const std::string golden = std::string(OV_GOLDEN_DIR) + "/scene.png";
    if (const char* u = std::getenv("OV_UPDATE_GOLDEN"); u && *u == '1') {
        ASSERT_TRUE(screen.SavePng(golden, area));
        GTEST_SKIP() << "wrote " << golden;
    }
    std::optional<pl::Surface> want = pl::LoadPng(golden);
    ASSERT_TRUE(want) << "missing " << golden;
    ASSERT_EQ(want->Width(), kSceneWidth);
    ASSERT_EQ(want->Height(), kSceneHeight);
    int differ = 0;
    for (int y = 0; y < kSceneHeight; ++y)
        for (int x = 0; x < kSceneWidth; ++x)
            if (want->Pixel(x, y) != desk.Pixel(area.left + x, area.top + y))
                ++differ;
    EXPECT_EQ(differ, 0) << "pixels differ from " << golden;
    // Nothing outside the DC's visible region was touched.
    EXPECT_EQ(desk.Pixel(area.left - 1, area.top), 0u);
    EXPECT_EQ(desk.Pixel(area.right, area.bottom - 1), 0u);
}
