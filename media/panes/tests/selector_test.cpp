// The group slider: its positions for a group's size, the arrows, the track
// and dragging, and what it draws.
#include "media/panes/MediaPaneOwner.h"
#include "media/panes/MediaSlidingSelector.h"
#include "testing/ui_desktop.h"

#include <memory>

namespace {

class Owner : public CWnd, public IMediaPaneOwner {
public:
    BOOL ShowGroupPicture(int nIndex) override {
        chosen.push_back(nIndex);
        return TRUE;
    }
    std::vector<int> chosen;
};

class Selector : public ov::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_CHILD | WS_VISIBLE,
                                   CRect(0, 0, 400, 100), &desk.frame, 0));
        made = std::make_unique<CMediaSlidingSelector>();
        slider = made.get();
        ASSERT_TRUE(made->Create(&owner, 10, 10));
        made->ShowWindow(SW_SHOW);
    }
    void Press(int x, UINT flags = MK_LBUTTON) {
        slider->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(x, 12));
    }
    void Move(int x) { slider->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 12)); }
    void Release(int x) { slider->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 12)); }
    void Click(int x) {
        Press(x);
        Release(x);
    }
    void TearDown() override {
        made.reset();
        UiTest::TearDown();
    }
    Owner owner;
    std::unique_ptr<CMediaSlidingSelector> made;
    CMediaSlidingSelector* slider = nullptr;
};

TEST_F(Selector, PositionsSpreadOverTheTrack) {
    struct Case {
        int count, step;
        std::vector<int> lefts;
    } cases[] = {
        {5, 30, {30, 59, 89, 119, 149}},
        {7, 20, {30, 49, 69, 89, 109, 129, 149}},
        {2, 120, {30, 149}},
        {1, 0, {30}}, // one fixed position
    };
    for (const Case& c : cases) {
        slider->SetRange(c.count, 1);
        EXPECT_EQ(slider->GetStep(), c.step) << c.count;
        EXPECT_EQ(slider->GetLastIndex(), c.count - 1);
        for (size_t i = 0; i < c.lefts.size(); ++i) {
            EXPECT_EQ(slider->GetPosition(static_cast<int>(i)).left, c.lefts[i]) << c.count;
            EXPECT_EQ(slider->GetPosition(static_cast<int>(i)).Width(), 14);
        }
    }
    // A group larger than the old table of 20 gets a position for each item.
    slider->SetRange(40, 40);
    EXPECT_EQ(slider->GetCurrentIndex(), 39);
    EXPECT_EQ(slider->GetPosition(39).left, 29 + 3 * 39);
}

TEST_F(Selector, ArrowsAndTrackStepThroughTheGroup) {
    slider->SetRange(5, 3);
    Click(166); // right arrow
    EXPECT_EQ(slider->GetCurrentIndex(), 3);
    Click(158); // track right of the thumb at 119
    EXPECT_EQ(slider->GetCurrentIndex(), 4);
    Click(166); // already last
    Click(24);  // left arrow
    Click(40);  // track left of the thumb at 119
    Click(5);   // outside the slider
    EXPECT_EQ(slider->GetCurrentIndex(), 2);
    EXPECT_EQ(owner.chosen, (std::vector<int>{3, 4, 3, 2}));
    slider->SendMessage(WM_COMMAND, CMediaSlidingSelector::ID_PREVIOUS, 0);
    slider->SendMessage(WM_COMMAND, CMediaSlidingSelector::ID_NEXT, 0);
    EXPECT_EQ(owner.chosen, (std::vector<int>{3, 4, 3, 2, 1, 2}));
}

TEST_F(Selector, DraggingMovesOnePositionAtATime) {
    slider->SetRange(5, 1);
    Press(37); // on the thumb at 30
    Move(67);  // to the second position
    Move(127); // on to the fourth
    EXPECT_EQ(slider->GetCurrentIndex(), 3);
    Release(126); // inside the fourth position: kept
    EXPECT_EQ(slider->GetCurrentIndex(), 3);
    EXPECT_EQ(owner.chosen, (std::vector<int>{1, 2, 3}));
    // Released away from the new position: back where it was pressed.
    owner.chosen.clear();
    Press(126);
    Move(96);
    ASSERT_EQ(slider->GetCurrentIndex(), 2);
    slider->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(96, 40));
    EXPECT_EQ(slider->GetCurrentIndex(), 3);
    EXPECT_EQ(owner.chosen, (std::vector<int>{2, 3}));
}

TEST_F(Selector, AGroupOfOneStaysPut) {
    slider->SetRange(1, 1);
    Press(37);
    Move(120);
    Release(120);
    Click(166);
    Click(24);
    EXPECT_EQ(slider->GetCurrentIndex(), 0);
    EXPECT_TRUE(owner.chosen.empty());
}

TEST_F(Selector, TheThumbShowsItsNumberAtItsPosition) {
    slider->SetRange(5, 4);
    desk.Run();
    CRect thumb = slider->GetPosition(3);
    slider->ClientToScreen(&thumb);
    EXPECT_EQ(desk.Pixel(thumb.left + 2, thumb.top + 2), RGB(255, 255, 255));
    int dark = 0;
    for (int y = thumb.top + 1; y < thumb.bottom - 1; ++y)
        for (int x = thumb.left + 1; x < thumb.right - 1; ++x)
            dark += GetRValue(desk.Pixel(x, y)) < 128;
    EXPECT_GT(dark, 5); // the "4"
    // The first position is track again.
    CRect first = slider->GetPosition(0);
    slider->ClientToScreen(&first);
    EXPECT_NE(desk.Pixel(first.left + 2, first.top + 2), RGB(255, 255, 255));
}

} // namespace
