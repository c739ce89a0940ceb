// The film strip base: the cell grows to its controls, the strip owns them,
// and every strip shares one window class.
#include "testing/ui_desktop.h"
#include "ui/windows/FilmStripScrollWnd.h"

using ov::testing::UiTest;

namespace {

// Counts destroyed controls, so a test can tell whether the strip freed them; SetUp resets it.
int g_deleted = 0;
class Control : public CWnd {
public:
    ~Control() override { ++g_deleted; }
};

// The smallest concrete strip: opening and closing just set the state and ignore their argument.
class Strip : public CFilmStripScrollWnd {
public:
    BOOL Create(CWnd* pParent, int x, int y) override {
        // The window starts empty, so any size a test sees later comes from adding controls.
        return CreateEx(0, GetClassName(), "strip", WS_CHILD | WS_VISIBLE, CRect(x, y, x, y),
                        pParent, 1);
    }
    void Close(int) override { m_nState = kClosed; }
    void Open(int) override { m_nState = kOpen; }
};

class FilmStrip : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_deleted = 0;
        ASSERT_TRUE(strip.Create(&desk.frame, 10, 20));
    }
    // The strip owns the control once AddControl succeeds, so tests must not delete the returned
    // pointer, which dies with the strip or in RemoveAllControls.
    Control* Add(int cx, int cy) {
        auto* c = new Control;
        c->CreateEx(0, AfxRegisterWndClass(0), "c", WS_CHILD, CRect(0, 0, cx, cy), &strip, 0);
        EXPECT_TRUE(strip.AddControl(c, cx, cy));
        return c;
    }
    CSize WindowSize() {
        CRect r;
        strip.GetWindowRect(&r);
        return r.Size();
    }
    Strip strip;
};

TEST_F(FilmStrip, TheCellGrowsToTheLargestControl) {
    EXPECT_EQ(strip.GetState(), CFilmStripScrollWnd::kNeverOpened);
    for (int i = 0; i < 3; ++i)
        Add(40, 20);
    // Controls of 40 by 20 leave the cell at 44 by 32, and the window is 44 + 6 = 50 wide.
    EXPECT_EQ(strip.GetCellSize(), CSize(44, 32));
    EXPECT_EQ(WindowSize(), CSize(50, 70)); // 32 x 2 + 6: the rows before the last one added
    EXPECT_EQ(strip.GetControlCount(), 3);
    // A 60-pixel control gives a cell of exactly 60, so no padding is added to a control's width;
    // the window follows with 60 + 6 = 66.
    Add(60, 20);
    EXPECT_EQ(strip.GetCellSize(), CSize(60, 32));
    EXPECT_EQ(WindowSize().cx, 66);
}

TEST_F(FilmStrip, RemovingDeletesTheControlsAndForgetsTheState) {
    for (int i = 0; i < 4; ++i)
        Add(40, 20);
    strip.Open(0);
    EXPECT_EQ(strip.GetState(), CFilmStripScrollWnd::kOpen);
    // The return value is the number of controls removed. The open state set above is forgotten as
    // well, and a second call on the empty strip returns 0.
    EXPECT_EQ(strip.RemoveAllControls(), 4);
    EXPECT_EQ(g_deleted, 4);
    EXPECT_EQ(WindowSize().cy, 0);
    EXPECT_EQ(strip.GetState(), CFilmStripScrollWnd::kNeverOpened);
    EXPECT_EQ(strip.GetControlCount(), 0);
    EXPECT_EQ(strip.RemoveAllControls(), 0);
}

TEST_F(FilmStrip, TheStripDeletesItsControlsAndStripsShareTheirClass) {
    {
        Strip other;
        ASSERT_TRUE(other.Create(&desk.frame, 100, 20));
        // This control never gets a window of its own, and the strip still takes it and deletes
        // it.
        auto* c = new Control;
        ASSERT_TRUE(other.AddControl(c, 10, 10));
        char a[64] = {}, b[64] = {};
        ::GetClassName(other.m_hWnd, a, sizeof a);
        ::GetClassName(strip.m_hWnd, b, sizeof b);
        EXPECT_STREQ(a, b);
        WNDCLASS wc{};
        ASSERT_TRUE(::GetClassInfo(nullptr, a, &wc));
        EXPECT_EQ(wc.style, static_cast<UINT>(CS_BYTEALIGNCLIENT | CS_PARENTDC | CS_DBLCLKS |
                                              CS_HREDRAW | CS_VREDRAW));
        EXPECT_EQ(wc.hbrBackground, nullptr);
    }
    // Read after the inner block so that the other strip is already destroyed. The fixture's strip
    // has no controls here, so the one deletion is the other's.
    EXPECT_EQ(g_deleted, 1);
}

} // namespace
