// Tab windows and their dialog form on the headless desktop: the border and
// caption sizes, the title shortened to fit, the close button, showing and
// the modal run; the message box; pictures of each at the three screen sizes.
#include <vector>

#include "core/mainwin/Messages.h"
#include "platform/user/desktop.h"
#include "testing/ui_desktop.h"
#include "ui/dib/Dib.h"
#include "ui/windows/GenericTabWinDialog.h"
#include "ui/windows/MessageBoxWin.h"

using ov::testing::UiClassTest;
using ov::testing::UiTest;

namespace {

// A pane that paints its client area white, as the real panes fill theirs.
class Pane : public CGenericTabWin {
protected:
    BOOL OnEraseBkgnd(CDC* pDC) {
        CRect r;
        GetClientRect(&r);
        pDC->FillSolidRect(&r, RGB(255, 255, 255));
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Pane, CGenericTabWin)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class TabWindows : public UiTest {
protected:
    BOOL MakePane(Pane& p, const char* title, const CRect& r, UINT icon = 0) {
        return p.Create(nullptr, title, WS_VISIBLE, r, &desk.frame, 8007, icon);
    }
    // The client rectangle in window coordinates.
    CRect ClientInWindow(CWnd& w) {
        CRect wr, cr;
        w.GetWindowRect(&wr);
        w.GetClientRect(&cr);
        w.ClientToScreen(&cr);
        cr.OffsetRect(-wr.left, -wr.top);
        return cr;
    }
    CPoint CloseCentre(Pane& p) {
        CRect wr;
        p.GetWindowRect(&wr);
        return p.GetCloseRect().CenterPoint() + wr.TopLeft();
    }
    bool Got(UINT message, WPARAM w, LPARAM l) {
        for (const auto& m : desk.frame.userMessages)
            if (m == std::make_tuple(message, w, l))
                return true;
        return false;
    }
};

TEST_F(TabWindows, TheBorderAndCaptionTakeTheirRoomAndNeverMore) {
    Pane p;
    ASSERT_TRUE(MakePane(p, "Search", CRect(10, 10, 310, 210)));
    // Borders are 2 x 2 + 1 = 5 pixels, the caption 27 below the top border.
    EXPECT_EQ(ClientInWindow(p), CRect(5, 32, 295, 195));
    // The size calculation itself, for rectangles smaller than the system lets a pane be.
    const struct {
        CRect proposed;
        CRect client;
    } cases[] = {
        {{10, 10, 310, 210}, {15, 42, 305, 205}},
        {{10, 10, 18, 210}, {15, 42, 15, 205}}, // narrower than both borders: no width
        {{10, 10, 310, 30}, {15, 30, 305, 30}}, // lower than the caption: no height
        {{10, 10, 13, 13}, {13, 13, 13, 13}},
    };
    for (const auto& c : cases) {
        NCCALCSIZE_PARAMS params{};
        params.rgrc[0] = c.proposed;
        EXPECT_EQ(p.SendMessage(WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params)), 0);
        EXPECT_EQ(CRect(params.rgrc[0]), c.client);
        params.rgrc[0] = c.proposed;
        p.SendMessage(WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        EXPECT_EQ(CRect(params.rgrc[0]), c.client);
    }
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = CRect(10, 10, 310, 210);
    p.SendMessage(WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params));
    // The close button (23 x 23 at this size) sits 2 pixels in from the right border.
    CDib close(7556);
    const CSize b(close.GetWidth(), close.GetHeight());
    EXPECT_EQ(b, CSize(23, 23));
    EXPECT_EQ(p.GetCloseRect(), CRect(CPoint(300 - 5 - 2 - b.cx, 5 + (27 - b.cy) / 2 - 1), b));
    EXPECT_EQ(p.GetStyle() & (WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_CLIPSIBLINGS),
              static_cast<DWORD>(WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_CLIPSIBLINGS));
}

TEST_F(TabWindows, ATitleThatDoesNotFitEndsInDotsTwoPixelsBeforeTheButton) {
    CClientDC dc(&desk.frame);
    CFont font;
    font.CreatePointFont(100, "Arial Bold");
    dc.SelectObject(&font);
    const CString title = "Distance calculator for the atlas";
    const CString upper = "DISTANCE CALCULATOR FOR THE ATLAS";
    EXPECT_EQ(CGenericTabWin::FitTitle(&dc, title, 10, 1000), upper);
    const CString shown = CGenericTabWin::FitTitle(&dc, title, 10, 150);
    ASSERT_EQ(shown.Right(3), "...");
    const int n = shown.GetLength() - 3;
    EXPECT_EQ(shown.Left(n), upper.Left(n));
    EXPECT_LE(10 + dc.GetTextExtent(shown).cx + 2, 150);
    EXPECT_GT(10 + dc.GetTextExtent(upper.Left(n + 1) + "...").cx + 2, 150);
    EXPECT_EQ(CGenericTabWin::FitTitle(&dc, title, 10, 12), "DI...");
    EXPECT_EQ(CGenericTabWin::FitTitle(&dc, "Ab", 10, 12), "AB");
}

TEST_F(TabWindows, TheCaptionShowsWhatChangedAndWhatTheSystemAsksFor) {
    Pane p;
    ASSERT_TRUE(MakePane(p, "Search", CRect(10, 10, 310, 210)));
    desk.Run();
    auto caption = [&] {
        CRect wr;
        p.GetWindowRect(&wr);
        std::vector<COLORREF> px;
        for (int y = wr.top + 5; y < wr.top + 32; ++y)
            for (int x = wr.left + 5; x < wr.right - 5; ++x)
                px.push_back(desk.Pixel(x, y));
        return px;
    };
    const auto search = caption();
    p.SetWindowText("Dictionary");
    p.RedrawCaption();
    desk.Run();
    const auto dictionary = caption();
    EXPECT_NE(dictionary, search) << "a new title";
    // Drawn over behind the pane's back, then asked for by the system.
    {
        CWindowDC dc(&p);
        dc.FillSolidRect(CRect(0, 0, 300, 40), RGB(255, 0, 0));
    }
    p.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    desk.Run();
    EXPECT_EQ(caption(), dictionary);
}

TEST_F(TabWindows, TheCloseButtonHidesThePaneOnlyWhenReleasedOnIt) {
    Pane p;
    ASSERT_TRUE(MakePane(p, "Search", CRect(100, 100, 400, 300)));
    desk.Run();
    // Press, move off, release: the pane stays and the flag clears.
    CPoint c = CloseCentre(p);
    desk.Screen().InjectMouseButton(c.x, c.y, 0, true);
    desk.Run();
    EXPECT_TRUE(p.IsClosePressed());
    desk.Screen().InjectMouseMove(c.x - 60, c.y);
    desk.Screen().InjectMouseButton(c.x - 60, c.y, 0, false);
    desk.Run();
    EXPECT_FALSE(p.IsClosePressed());
    EXPECT_TRUE(p.IsWindowVisible());
    EXPECT_FALSE(Got(WM_OV_BUTTON_RELEASED, 0, 3));
    // Press and release on it: hidden (not destroyed), the toolbar's buttons go up.
    desk.Advance(1000);
    desk.Screen().InjectClick(c.x, c.y);
    desk.Run();
    EXPECT_FALSE(p.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(p.m_hWnd));
    EXPECT_TRUE(Got(WM_OV_BUTTON_RELEASED, 0, 3));
}

TEST_F(TabWindows, ShowingAPaneCollapsesTheToolkitAndAClickBringsItForward) {
    Pane a, b;
    ASSERT_TRUE(MakePane(a, "A", CRect(100, 100, 400, 300)));
    EXPECT_EQ(desk.frame.collapses, 1);
    ASSERT_TRUE(b.Create(nullptr, "B", WS_CHILD, CRect(150, 150, 450, 350), &desk.frame, 8008, 0u));
    EXPECT_EQ(desk.frame.collapses, 1); // made hidden
    b.ShowWindow(SW_SHOW);
    EXPECT_EQ(desk.frame.collapses, 2);
    b.ShowWindow(SW_HIDE);
    EXPECT_EQ(desk.frame.collapses, 2);
    b.ShowWindow(SW_SHOW);
    b.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    desk.Run();
    EXPECT_EQ(desk.frame.GetTopWindow()->m_hWnd, b.m_hWnd);
    desk.Screen().InjectClick(120, 200); // in a's client area, clear of b
    desk.Run();
    EXPECT_EQ(desk.frame.GetTopWindow()->m_hWnd, a.m_hWnd);
    EXPECT_EQ(CWnd::GetFocus()->m_hWnd, a.m_hWnd);
}

class TestDialog : public CGenericTabWinDialog {
public:
    TestDialog() : CGenericTabWinDialog("Spelling") {}
    BOOL OnInitDialog() override {
        CGenericTabWinDialog::OnInitDialog();
        ++inits;
        return TRUE;
    }
    int inits = 0;
};

TEST_F(TabWindows, ADialogRunsModallyOverTheMainWindowAndItsCloseButtonCancels) {
    // The reader was typing in a field of the main window.
    CEdit field;
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &desk.frame, 300));
    field.SetFocus();
    TestDialog dlg;
    CRect placed;
    bool mainDisabled = false;
    int step = 0;
    pl::user::SetBlockHandler([&] {
        if (step++ > 0)
            return false;
        dlg.GetWindowRect(&placed);
        mainDisabled = !desk.frame.IsWindowEnabled();
        CRect wr;
        dlg.GetWindowRect(&wr);
        const CPoint c = dlg.GetCloseRect().CenterPoint() + wr.TopLeft();
        desk.Screen().InjectClick(c.x, c.y);
        return true;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    pl::user::SetBlockHandler(nullptr);
    EXPECT_EQ(dlg.inits, 1);
    EXPECT_EQ(placed, CRect(0, 0, 100, 150));
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(desk.frame.IsWindowEnabled());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_TRUE(Got(WM_OV_BUTTON_RELEASED, 0, 3));
    EXPECT_EQ(::GetFocus(), field.m_hWnd) << "the typing goes on where it was";
}

TEST_F(TabWindows, TheMessageBoxEndsWithOkFromItsButton) {
    CMessageBoxWin box("No Matches Found.", "WORD SEARCH", CPoint(300, 200));
    CRect placed, ok;
    pl::user::SetBlockHandler([&] {
        if (!placed.IsRectEmpty())
            return false;
        box.GetWindowRect(&placed);
        box.GetOkButton().GetWindowRect(&ok);
        desk.Screen().InjectClick(ok.CenterPoint().x, ok.CenterPoint().y);
        return true;
    });
    EXPECT_EQ(box.DoModal(), IDOK);
    pl::user::SetBlockHandler(nullptr);
    EXPECT_EQ(placed, CRect(300, 200, 520, 350));
    EXPECT_EQ(ok.Size(), CSize(60, 24));
    EXPECT_EQ(ok.left - placed.left, (220 - 60) / 2 + 5); // in the client area, past the border
}

class TabPictures : public UiClassTest {};

TEST_P(TabPictures, APaneAndTheMessageBoxLookRight) {
    // A pane with an icon and a title too long for it, the focus inside, over
    // a message box waiting for its OK.
    Pane pane;
    ASSERT_TRUE(pane.Create(nullptr, "Distance calculator between two places", WS_VISIBLE,
                            CRect(10, 10, 250, 130), &desk.frame, 8007, 442));
    pane.SetFocus();
    desk.Run();
    EXPECT_TRUE(desk.MatchesGolden(UI_TEST_DIR, "tab_" + SizeName(), CRect(10, 10, 250, 130)));
    // Pressed, the close button shows its other picture at once.
    CRect wr;
    pane.GetWindowRect(&wr);
    const CPoint c = pane.GetCloseRect().CenterPoint() + wr.TopLeft();
    desk.Screen().InjectMouseButton(c.x, c.y, 0, true);
    desk.Run();
    const CRect closeArea = pane.GetCloseRect() + wr.TopLeft();
    EXPECT_TRUE(desk.MatchesGolden(UI_TEST_DIR, "tab_close_pressed_" + SizeName(), closeArea));
    desk.Screen().InjectMouseMove(c.x - 100, c.y + 60);
    desk.Screen().InjectMouseButton(c.x - 100, c.y + 60, 0, false);
    desk.Run();

    CMessageBoxWin box("No Matches Found.", "WORD SEARCH", CPoint(20, 150));
    bool matched = false;
    pl::user::SetBlockHandler([&] {
        if (matched)
            return false;
        matched = true;
        EXPECT_TRUE(
            desk.MatchesGolden(UI_TEST_DIR, "message_box_" + SizeName(), CRect(20, 150, 240, 300)));
        box.PostMessage(WM_CLOSE);
        return true;
    });
    EXPECT_EQ(box.DoModal(), IDCANCEL);
    pl::user::SetBlockHandler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(ScreenClasses, TabPictures, OV_SCREEN_CLASSES,
                         ov::testing::ScreenClassName);

} // namespace
