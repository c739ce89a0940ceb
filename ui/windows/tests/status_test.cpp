// The status line: what WM_OV_STATUS_TEXT does with the strings it is given, how a
// text that does not fit is shortened, and the line as the reader sees it.
#include "core/mainwin/Messages.h"
#include "testing/ui_desktop.h"
#include "ui/windows/OVScrollWnd.h"
#include "ui/windows/StatusWnd.h"

using ov::testing::UiClassTest;
using ov::testing::UiTest;

namespace {

class Status : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(status.Create(&desk.frame));
    }
    // The heap string passes to the window with the message, so it is not deleted here. A null
    // text sends a zero lParam, the case that clears the line.
    void Send(const char* text) {
        status.SendMessage(WM_OV_STATUS_TEXT, 0,
                           reinterpret_cast<LPARAM>(text ? new CString(text) : nullptr));
    }
    CStatusWnd status;
};

TEST_F(Status, IsAHiddenLineAcrossTheScreen) {
    CRect r;
    status.GetWindowRect(&r);
    // The rectangle is in screen coordinates and equals the one given at creation because the
    // frame's client area starts at the screen's corner.
    EXPECT_EQ(r, CRect(0, 0, 1024, 16));
    EXPECT_FALSE(status.IsWindowVisible());
    EXPECT_EQ(status.GetDlgCtrlID(), 0);
    CString title;
    status.GetWindowText(title);
    EXPECT_EQ(title, "Status Window");
}

TEST_F(Status, TakesEachStringItIsGivenAndNullClears) {
    Send("Searching...");
    EXPECT_EQ(status.GetStatusText(), "Searching...");
    Send("Found 12 articles"); // the first string goes (the leak check sees it)
    EXPECT_EQ(status.GetStatusText(), "Found 12 articles");
    Send(nullptr);
    EXPECT_EQ(status.GetStatusText(), "");
    CRect update;
    // The window is shown first, since a hidden one gathers no update region.
    status.ShowWindow(SW_SHOW);
    Send("x");
    EXPECT_TRUE(::GetUpdateRect(status.m_hWnd, &update, FALSE));
}

TEST_F(Status, ATextThatDoesNotFitEndsInDotsFivePixelsShortOfTheEdge) {
    CClientDC dc(&status);
    CFont font;
    // The same font as OnPaint uses, because FitText measures with the DC it is given.
    font.CreatePointFont(90, "MS Sans Serif", &dc);
    dc.SelectObject(&font);
    const CString longText = "The quick brown fox jumps over the lazy dog again and again";
    // A null result means that the text is checked by its properties instead of against a fixed
    // string. The last case has negative room, 5 - 10 = -5, yet a single character is returned
    // without dots.
    const struct {
        CString text;
        int cx;
        const char* shown;
    } cases[] = {
        {"Ready", 300, "Ready"},
        {longText, 120, nullptr}, // some first characters and "..."
        {"Wanderlane", 20, "W..."},
        {"W", 5, "W"},
    };
    for (const auto& c : cases) {
        const CString shown = CStatusWnd::FitText(&dc, c.text, c.cx);
        if (c.shown) {
            EXPECT_EQ(shown, c.shown) << c.text;
            continue;
        }
        ASSERT_EQ(shown.Right(3), "...");
        EXPECT_EQ(longText.Left(shown.GetLength() - 3), shown.Left(shown.GetLength() - 3));
        EXPECT_LE(dc.GetTextExtent(shown).cx, c.cx - 10);
        // One character more than was kept: if 13 characters are shown, 10 come from the text, and
        // this takes 11 and adds the dots. It must be wider than 120 - 10 = 110 pixels, which
        // proves that the shortened text is the longest that fits.
        const CString oneMore = longText.Left(shown.GetLength() - 2) + "...";
        EXPECT_GT(dc.GetTextExtent(oneMore).cx, c.cx - 10);
    }
}

// No window is created, so the destructor runs on an object without a handle. The sizes equal the
// plain system metrics because no border is taken off outside Win32s.
TEST(ScrollWnd, ColoursAndScrollBarSizes) {
    COVScrollWnd w;
    EXPECT_EQ(w.GetBackgroundColor(), PALETTERGB(255, 255, 255));
    EXPECT_EQ(w.GetSecondaryColor(), PALETTERGB(195, 176, 108));
    EXPECT_EQ(COVScrollWnd::GetVScrollWidth(), ::GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(COVScrollWnd::GetHScrollHeight(), ::GetSystemMetrics(SM_CYHSCROLL));
}

class StatusLine : public UiClassTest {};

TEST_P(StatusLine, LooksRightAtEachScreenSize) {
    CStatusWnd status;
    ASSERT_TRUE(status.Create(&desk.frame));
    // Create leaves the line hidden at the top, so it is moved to the last 16 rows and shown. Its
    // size is kept, which means that the width chosen by Create has to match the desktop.
    status.SetWindowPos(nullptr, 0, desk.height - 16, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    // The text is long so that it has to be shortened at each screen size.
    status.SendMessage(
        WM_OV_STATUS_TEXT, 0,
        reinterpret_cast<LPARAM>(new CString(
            "Searching the encyclopedia for articles about rivers, lakes, seas and the oceans "
            "of the world, with maps, pictures and sounds of each, and a timeline of discovery")));
    // The line must be painted before pixels are read. The check below starts at height - 15
    // because the row above it holds the black rule, which runs the full width.
    desk.Run();
    // The line's right end stays clear of text.
    for (int x = desk.width - 5; x < desk.width; ++x)
        for (int y = desk.height - 15; y < desk.height; ++y)
            ASSERT_EQ(desk.Pixel(x, y), RGB(255, 255, 255)) << x << "," << y;
    EXPECT_TRUE(desk.MatchesGolden(UI_TEST_DIR, "status_" + SizeName(),
                                   CRect(0, desk.height - 16, desk.width, desk.height)));
}

INSTANTIATE_TEST_SUITE_P(ScreenClasses, StatusLine, OV_SCREEN_CLASSES,
                         ov::testing::ScreenClassName);

} // namespace
