// The month calendar on the headless desktop: the sizes it takes, the
// months' first weekdays and lengths, where days lie, and stepping and
// picking by the mouse with the messages its parent hears.
#include "online/month/CalandarWin.h"
#include "online/month/MonthMessages.h"
#include "testing/ui_desktop.h"

#include <tuple>
#include <vector>

using ov::testing::UiTest;

namespace {

// The expected sizes follow a grid: each width is seven equal columns plus 1, each height seven
// equal rows plus 23. A request of 300 by 120 gives columns of 42 and rows of 13, so 295 by 114,
// which is also the floor that 200 by 100 is raised to.
TEST(CalendarGeometry, SizesMonthsAndWeekdays) {
    const struct {
        int cx, cy, wantX, wantY;
    } sizes[] = {{300, 120, 295, 114},
                 {400, 200, 400, 198},
                 {200, 100, 295, 114},
                 {295, 114, 295, 114},
                 {302, 121, 302, 121}};
    for (const auto& s : sizes)
        EXPECT_EQ(CCalandarWin::FitSize(s.cx, s.cy), CSize(s.wantX, s.wantY))
            << s.cx << "x" << s.cy;

    // Weekdays count from Sunday as 1, so Wednesday 1 March 2000 is 4. The February rows cover the
    // century rule: 2000 is a leap year, 1900 is not.
    const struct {
        int year, month, firstWeekday, days;
    } months[] = {{2000, 3, 4, 31}, {2000, 2, 3, 29},  {1999, 2, 2, 28}, {1900, 2, 5, 28},
                  {1997, 1, 4, 31}, {2001, 12, 7, 31}, {2026, 12, 3, 31}};
    for (const auto& m : months) {
        EXPECT_EQ(CCalandarWin::FirstWeekday(m.year, m.month), m.firstWeekday)
            << m.year << "-" << m.month;
        EXPECT_EQ(CCalandarWin::DaysInMonth(m.year, m.month), m.days) << m.year << "-" << m.month;
    }
    EXPECT_EQ(CCalandarWin::DaysInMonth(2000, 13), 0);
    EXPECT_STREQ(MonthName(13), "");
    EXPECT_STREQ(MonthName(0), "");
    EXPECT_STREQ(MonthName(3), "MARCH");
}

class Parent : public CWnd {
public:
    // Message, WPARAM and LPARAM in order of arrival, so tests can check both how many notices
    // came and which came first.
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> posted;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == g_nNewDaySelectedMsg || message == g_nNewMonthSelectedMsg)
            posted.emplace_back(message, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class Calendar : public UiTest {
protected:
    // The base sets up the desktop first, because the parent window is created inside its frame.
    // The calendar is asked for 300 by 120 but settles at 295 by 114.
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_CHILD | WS_VISIBLE,
                                    CRect(0, 0, 600, 400), &desk.frame, 50));
        ASSERT_TRUE(cal.Create(CRect(10, 10, 310, 130), &parent, 1));
        cal.SetMonth(3, 2000);
        desk.Run();
    }
    // Windows go down child first, then parent, and the desktop last.
    void TearDown() override {
        cal.DestroyWindow();
        parent.DestroyWindow();
        UiTest::TearDown();
    }
    void Click(CPoint at) { Press(at), Release(at); }
    void Press(CPoint at) {
        cal.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        desk.Run();
    }
    void Release(CPoint at) {
        cal.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        desk.Run();
    }
    // Samples two pixels in from the corner to read the cell's fill; the point is turned into
    // screen coordinates because the desktop is read as a whole.
    COLORREF PixelIn(const CRect& r) {
        CPoint p = r.TopLeft() + CSize(2, 2);
        cal.ClientToScreen(&p);
        return desk.Pixel(p.x, p.y);
    }
    Parent parent;
    CCalandarWin cal;
};

TEST_F(Calendar, TakesItsRoundedSizeAndPlacesTheDays) {
    CRect r;
    cal.GetClientRect(&r);
    EXPECT_EQ(r.Size(), CSize(295, 114));
    // March 2000 starts on a Wednesday: day 1 in the fourth column of the first week.
    const CRect first = cal.DayCell(1);
    // Weekday 4 means three columns of 42 to the left, so 126. The top is the 23 pixel header plus
    // the 13 pixel row of weekday letters, so 36.
    EXPECT_EQ(first.left, 3 * 42);
    EXPECT_EQ(first.top, 23 + 13);
    EXPECT_EQ(cal.DayAt(first.CenterPoint()), 1);
    EXPECT_EQ(cal.DayAt(cal.DayCell(31).CenterPoint()), 31);
    EXPECT_EQ(cal.DayAt(CPoint(5, 23 + 13 + 2)), -1) << "before the first";
    EXPECT_EQ(cal.DayAt(CPoint(100, 25)), -1) << "the weekday letters";
    cal.SetMonth(13, 2000);
    EXPECT_EQ(cal.GetShownMonth(), 3) << "a month out of range changes nothing";
    // A bad year rejects the whole call, even though month 2 is valid.
    cal.SetMonth(2, 99999);
    EXPECT_EQ(cal.GetShownYear(), 2000);
}

TEST_F(Calendar, PickingADayMarksItAndTellsTheParentOnce) {
    const CRect cell = cal.DayCell(5);
    Click(cell.CenterPoint());
    EXPECT_EQ(cal.GetSelectedDay(), 5);
    Click(cell.CenterPoint());
    // Height 25 lies between 23 and 36, in the weekday letters, so no day is hit and the selection
    // stays.
    Click(CPoint(100, 25));
    Click(CPoint(150, 10)); // the header between the labels
    ASSERT_EQ(parent.posted.size(), 1u);
    EXPECT_EQ(parent.posted[0], std::make_tuple(g_nNewDaySelectedMsg, WPARAM(5), LPARAM(0)));
    EXPECT_EQ(PixelIn(cell), RGB(255, 255, 0));
    EXPECT_EQ(PixelIn(cal.DayCell(6)), RGB(255, 255, 255));
}

TEST_F(Calendar, SideLabelsStepMonthsButNotBeforeJanuary1997) {
    const CPoint next = cal.GetNextRect().CenterPoint();
    const CPoint prev = cal.GetPrevRect().CenterPoint();
    // An unset, empty rectangle would make the clicks below miss the label.
    ASSERT_GT(cal.GetNextRect().Width(), 20);
    // This pick posts the first message, so the month notice is expected at index 1, with the
    // month in WPARAM and the year in LPARAM.
    Click(cal.DayCell(9).CenterPoint());
    Click(next);
    EXPECT_EQ(cal.GetShownMonth(), 4);
    EXPECT_EQ(cal.GetSelectedDay(), -1);
    ASSERT_EQ(parent.posted.size(), 2u);
    EXPECT_EQ(parent.posted[1], std::make_tuple(g_nNewMonthSelectedMsg, WPARAM(4), LPARAM(2000)));

    // Pressed, moved off and released elsewhere: the month stays.
    Press(next);
    cal.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 80));
    Release(CPoint(150, 80));
    EXPECT_EQ(cal.GetShownMonth(), 4);

    cal.SetMonth(12, 2001);
    desk.Run();
    Click(cal.GetNextRect().CenterPoint());
    EXPECT_EQ(std::make_pair(cal.GetShownMonth(), cal.GetShownYear()), std::make_pair(1, 2002));

    cal.SetMonth(2, 1997);
    desk.Run();
    Click(prev);
    EXPECT_EQ(std::make_pair(cal.GetShownMonth(), cal.GetShownYear()), std::make_pair(1, 1997));
    desk.Run();
    // Emptied so that the check below sees only what the refused step posts.
    parent.posted.clear();
    Click(cal.GetPrevRect().CenterPoint());
    EXPECT_EQ(cal.GetShownMonth(), 1) << "January 1997 is the earliest month";
    EXPECT_TRUE(parent.posted.empty());
    Click(cal.GetNextRect().CenterPoint());
    EXPECT_EQ(cal.GetShownMonth(), 2);
}

// Makes painting fail by throwing where the calendar asks for a font.
class FontlessCalendar : public CCalandarWin {
protected:
    void MakeFont(CFont&, int, int, int) override { AfxThrowResourceException(); }
};

TEST_F(Calendar, APaintFailureIsLoggedOnceAndShowsNoBox) {
    FontlessCalendar broken;
    // Placed below the first calendar, which ends at 124, so the two do not overlap.
    ASSERT_TRUE(broken.Create(CRect(10, 150, 310, 270), &parent, 2));
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        broken.Invalidate();
        desk.Run();
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Comparing the whole output proves that three failed paints logged one line.
    EXPECT_EQ(err, "ov01k7ms: Unable to update calender display: insufficient resources.\n");
    EXPECT_TRUE(desk.app->messages.empty());
    broken.DestroyWindow();
}

} // namespace
