// The scene compared pixel for pixel with its golden picture. Set
// OV_UPDATE_GOLDEN=1 to write the picture anew, then look at it.
#include "platform/gdi/device.h"
#include "platform/gdi/tests/scene.h"
#include "platform/screen/headless_screen.h"
#include "testing/golden.h"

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
    pl::Surface got(kSceneWidth, kSceneHeight);
    got.Copy(0, 0, desk, area);
    EXPECT_TRUE(ov::testing::MatchesGolden(got, std::string(OV_GOLDEN_DIR) + "/scene.png", ""));
    // Nothing outside the DC's visible region was touched.
    EXPECT_EQ(desk.Pixel(area.left - 1, area.top), 0u);
    EXPECT_EQ(desk.Pixel(area.right, area.bottom - 1), 0u);
}
