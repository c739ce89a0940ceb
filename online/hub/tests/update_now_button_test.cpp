// The Update Now button turns through its four frames every 200 ms from its
// creation, pressed or not, and draws the frame it is at.
#include "online/hub/UpdateNowButton.h"
#include "testing/ui_desktop.h"

using ov::testing::UiTest;

namespace {

class UpdateNow : public UiTest {
protected:
    // A signature of the button's pixels on the desktop.
    std::vector<COLORREF> Pixels() {
        std::vector<COLORREF> out;
        for (int y = 0; y < 54; y += 3)
            for (int x = 0; x < 54; x += 3)
                out.push_back(desk.Pixel(100 + x, 100 + y));
        return out;
    }
};

TEST_F(UpdateNow, FramesTurnEvery200MsAlsoWhilePressed) {
    CUpdateNowButton b;
    ASSERT_TRUE(b.Create("Update Now", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                         CRect(100, 100, 154, 154), &desk.frame, 1));
    ASSERT_TRUE(b.LoadImages(579, 0, 0, 0));
    desk.Run();
    std::vector<std::vector<COLORREF>> seen{Pixels()};
    EXPECT_EQ(b.GetFrameIndex(), 0);
    desk.Advance(199);
    EXPECT_EQ(b.GetFrameIndex(), 0);
    for (int expected : {1, 2, 3, 0}) {
        desk.Advance(200);
        EXPECT_EQ(b.GetFrameIndex(), expected);
        seen.push_back(Pixels());
    }
    // Four different pictures, the fifth the first again.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(seen[i], seen[j]) << i << " " << j;
    EXPECT_EQ(seen[4], seen[0]);

    // Held down, it keeps turning and shows the same pictures.
    desk.Screen().InjectMouseButton(127, 127, 0, true);
    desk.Run();
    for (int expected : {1, 2}) {
        desk.Advance(200);
        EXPECT_EQ(b.GetFrameIndex(), expected);
        EXPECT_EQ(Pixels(), seen[static_cast<size_t>(expected)]);
    }
    desk.Screen().InjectMouseButton(127, 127, 0, false);
    desk.Run();
}

} // namespace
