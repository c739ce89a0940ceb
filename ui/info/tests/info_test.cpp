// The instruction window: PICTURES chosen at the start, each tab's help text,
// the radio-button message, its size and tab places for each screen class,
// sizing, and the notices to the current feature window; pictures of it.
#include "core/mainwin/Messages.h"
#include "platform/kernel/clock.h"
#include "testing/fakes/FakeMiniArticleView.h"
#include "testing/ui_desktop.h"
#include "ui/controls/RadioButton.h"
#include "ui/info/InfoWnd.h"

#include <algorithm>
#include <functional>

namespace {

using I = CInfoWnd;
using ov::testing::FakeMiniArticleView;

// Expected texts are read from the string resources, so the tests compare the pane with what the
// program ships and not with copied literals.
CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The current feature window: hears what the instruction window posts it.
class Feature : public CWnd {
public:
    // One pair per notice in order of arrival: wParam holds the shown flag and lParam the sender.
    std::vector<std::pair<WPARAM, LPARAM>> heard;

protected:
    // Each message still goes on to the base class, so listening doesn't change how the window
    // behaves.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_OV_INFO_SHOWN)
            heard.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Puts an instruction window under a feature window on the test desktop. The app's factory hands
// it a fake pane whose log the tests read.
class Info : public ov::testing::UiClassTest {
protected:
    // The factory has to be in place before a test calls Create, because the window gets its pane
    // from it.
    void SetUp() override {
        UiClassTest::SetUp();
        desk.app->makeMiniArticleView = [this](BOOL passive) {
            auto* v = new FakeMiniArticleView(views, passive);
            view = v;
            return v;
        };
        // It covers the whole desktop, which leaves room for the full height of each class in the
        // size test.
        ASSERT_TRUE(feature.CreateEx(0, AfxRegisterWndClass(0), "feature", WS_CHILD | WS_VISIBLE,
                                     CRect(0, 0, desk.width, desk.height), &desk.frame, 8005));
        desk.frame.current = &feature;
    }
    // The frame lets go of the feature window before the base class takes the desktop down, so it
    // keeps no pointer to a member of this fixture.
    void TearDown() override {
        desk.frame.current = nullptr;
        UiClassTest::TearDown();
    }
    // Clicks the centre of the button in screen coordinates, so the press takes the same route as
    // real input. Moving the clock on afterwards keeps successive presses apart in time.
    void Press(I& w, I::Tab t) {
        CRect r;
        w.GetTab(t)->GetWindowRect(&r);
        desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
        desk.Run();
        pl::clock::Advance(1000);
    }
    // The flags come in the order BUBBLE VIEWS, SOUNDS, VIDEO, PICTURES, which is not the order of
    // the enum. The simulations and animations tabs are left out because their pointers are null.
    std::vector<bool> Checks(I& w) {
        std::vector<bool> c;
        for (I::Tab t : {I::kBubbleViews, I::kSounds, I::kVideo, I::kPictures})
            c.push_back(w.GetTab(t)->IsChecked() != FALSE);
        return c;
    }
    // Indexes the per-class arrays of the tests, 0 to 2.
    int SizeClass() const { return desk.app->GetScreenSizeClass(); }
    FakeMiniArticleView::Log views;
    // The pane made last; creating a second window replaces the pointer.
    FakeMiniArticleView* view = nullptr;
    Feature feature;
};

TEST_P(Info, PicturesFirstThenEachTabWithItsText) {
    I info;
    ASSERT_TRUE(info.Create("INSTRUCTIONS", 20, 20, &feature, 15009));
    info.ShowWindow(SW_SHOW);
    desk.Run();
    ASSERT_TRUE(view);
    // A single entry shows that one pane was made, and that it was asked for as passive.
    EXPECT_EQ(views.passive, std::vector<BOOL>{TRUE});
    EXPECT_EQ(view->GetBackgroundColor(), PALETTEINDEX(10));
    EXPECT_EQ(Checks(info), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(view->GetText(), Text(114));
    EXPECT_TRUE(view->IsWindowVisible());
    CRect r;
    info.GetWindowRect(&r);
    desk.Screen().SavePng("instructions_" + SizeName() + ".png", r);

    Press(info, I::kSounds);
    EXPECT_EQ(Checks(info), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(view->GetText(), Text(119));
    Press(info, I::kBubbleViews);
    EXPECT_EQ(Checks(info), (std::vector<bool>{true, false, false, false}));
    // This tab's help is two strings joined, the others' a single text.
    EXPECT_EQ(view->GetText(), Text(117) + Text(118));
    Press(info, I::kVideo);
    EXPECT_EQ(Checks(info), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(view->GetText(), I::VideoText());
    EXPECT_EQ(info.GetCurrentText(), I::VideoText());
    // Each tab first blanks the pane, then gives it the text.
    ASSERT_GE(views.texts.size(), 2u);
    // The last entry is the video text itself, so the blank is the one before it.
    EXPECT_EQ(views.texts[views.texts.size() - 2], " ");
    // A radio button pressed elsewhere: the checked tab's text again (string 115 for VIDEO).
    info.SendMessage(CRadioButton::WM_RADIOCHECKED, 0, 0);
    EXPECT_EQ(view->GetText(), Text(115));
    // The simulations and animations commands change nothing.
    const size_t before = views.texts.size();
    info.SendMessage(WM_COMMAND, I::ID_SIMULATIONS);
    info.SendMessage(WM_COMMAND, I::ID_ANIMATIONS);
    // The log grows with each text given to the pane, so an equal size rules out even setting the
    // same text again.
    EXPECT_EQ(views.texts.size(), before);
    EXPECT_EQ(Checks(info), (std::vector<bool>{false, false, true, false}));
    info.DestroyWindow();
}

TEST_P(Info, SizeAndTabPlacesFollowTheScreenClass) {
    // Each array is indexed by screen class; widths are minimums, heights exact.
    const int width[3] = {174, 174, 218}, height[3] = {237, 297, 401};
    const int x1[3] = {8, 8, 10}, x2[3] = {108, 110, 131};
    const int k = SizeClass();
    I info;
    ASSERT_TRUE(info.Create("INSTRUCTIONS", 20, 20, &feature, 15009));
    info.ShowWindow(SW_SHOW);
    desk.Run();
    CRect r;
    info.GetWindowRect(&r);
    // At least the class's width: wider only as far as the captions need.
    EXPECT_EQ(r.TopLeft(), CPoint(20, 20));
    EXPECT_EQ(r.Height(), height[k]);
    EXPECT_GE(r.Width(), width[k]);
    EXPECT_LE(r.Width(), 230);
    CRect client;
    info.GetClientRect(&client);
    // The right edges of these captions decide the second column. In class 0, edges of 95 and 90
    // give max(108, 103) and leave it at 108, while an edge of 104 moves it to 112.
    const CRect bubble = info.GetCaptionRect(I::kBubbleViews);
    const CRect sounds = info.GetCaptionRect(I::kSounds);
    CRect video;
    info.GetTab(I::kVideo)->GetWindowRect(&video);
    info.ScreenToClient(&video);
    // The second column stands where the class puts it, or after the first's captions.
    const int second = std::max<int>(x2[k], std::max(bubble.right, sounds.right) + 8);
    struct {
        I::Tab tab;
        int x, y;
        UINT id;
    } const tabs[] = {{I::kBubbleViews, x1[k], 5, I::IDC_BUBBLE_VIEWS},
                      {I::kSounds, x1[k], 25, I::IDC_SOUNDS},
                      {I::kVideo, second, 5, I::IDC_VIDEO},
                      {I::kPictures, second, 25, I::IDC_PICTURES}};
    for (const auto& t : tabs) {
        CRect b;
        info.GetTab(t.tab)->GetWindowRect(&b);
        info.ScreenToClient(&b);
        // The buttons are 13 pixels square and their rows start 20 pixels apart, at 5 and 25.
        EXPECT_EQ(b, CRect(t.x, t.y, t.x + 13, t.y + 13)) << t.id;
        EXPECT_EQ(static_cast<UINT>(info.GetTab(t.tab)->GetDlgCtrlID()), t.id);
        // Each caption whole: inside the client, clear of the next column.
        const CRect caption = info.GetCaptionRect(t.tab);
        EXPECT_GT(caption.Width(), 20) << t.id;
        EXPECT_LE(caption.right, client.right - 2) << t.id;
        // Captions of the first column must end before the VIDEO button; those of the second are
        // bounded by the client edge alone.
        if (t.x == x1[k]) {
            EXPECT_LT(caption.right, video.left) << t.id;
        }
    }
    // The tab array has six places but four buttons, so callers of GetTab must expect null for
    // these two.
    EXPECT_EQ(info.GetTab(I::kSimulations), nullptr);
    EXPECT_EQ(info.GetTab(I::kAnimations), nullptr);
    info.DestroyWindow();
}

TEST_P(Info, TheBottomStaysTwelvePixelsAboveTheParents) {
    CWnd parent;
    // The parent is 200 pixels high, so the window must end at 200 - 12 = 188. From its top at 20
    // that leaves 168 pixels, less than the smallest class height of 237.
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE,
                                CRect(0, 0, 400, 200), &desk.frame, 0));
    I info;
    ASSERT_TRUE(info.Create("INSTRUCTIONS", 5, 20, &parent, 15009));
    CRect r;
    info.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    EXPECT_EQ(r.bottom, 188);
    // The shortened height must not cost any width.
    EXPECT_GE(r.Width(), SizeClass() == 2 ? 218 : 174);
    info.DestroyWindow();
    parent.DestroyWindow();
}

TEST_P(Info, SizingMovesThePaneOnlyForANewSize) {
    I info;
    ASSERT_TRUE(info.Create("INSTRUCTIONS", 20, 20, &feature, 15009));
    CRect client;
    info.GetClientRect(&client);
    CRect pane;
    view->GetWindowRect(&pane);
    info.ScreenToClient(&pane);
    // The pane keeps 10 pixels from the sides and the bottom, and starts at 50, below the tab
    // rows.
    EXPECT_EQ(pane, CRect(10, 50, client.right - 10, client.bottom - 10));
    // The pane is displaced by hand, so a layout run for the unchanged size would show by undoing
    // it.
    view->MoveWindow(0, 0, 5, 5);
    info.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    view->GetWindowRect(&pane);
    EXPECT_EQ(pane.Size(), CSize(5, 5));
    // This size differs from that of each class, so the resulting WM_SIZE must lay the pane out
    // again.
    info.SetWindowPos(nullptr, 0, 0, 300, 350, SWP_NOMOVE | SWP_NOZORDER);
    info.GetClientRect(&client);
    view->GetWindowRect(&pane);
    info.ScreenToClient(&pane);
    EXPECT_EQ(pane, CRect(10, 50, client.right - 10, client.bottom - 10));
    // A second window of the same size is laid out as well.
    I second;
    // The first window still exists here, which shows that the remembered size belongs to each
    // window and isn't shared. From now on view is the second window's pane.
    ASSERT_TRUE(second.Create("INSTRUCTIONS", 20, 20, &feature, 15010));
    second.GetClientRect(&client);
    view->GetWindowRect(&pane);
    second.ScreenToClient(&pane);
    EXPECT_EQ(pane.top, 50);
    second.DestroyWindow();
    info.DestroyWindow();
}

TEST_P(Info, ShowingAndHidingTellTheCurrentFeatureWindow) {
    I info;
    ASSERT_TRUE(info.Create("INSTRUCTIONS", 20, 20, &feature, 15009));
    info.ShowWindow(SW_HIDE);
    desk.Run();
    // Notices caused by creating and hiding the window are delivered first and then dropped, so
    // that just the next show and hide count.
    feature.heard.clear();
    info.ShowWindow(SW_SHOW);
    desk.Run();
    info.ShowWindow(SW_HIDE);
    desk.Run();
    // The sender is identified by the address of its C++ object, not by its window handle.
    const LPARAM me = reinterpret_cast<LPARAM>(&info);
    EXPECT_EQ(feature.heard, (std::vector<std::pair<WPARAM, LPARAM>>{{TRUE, me}, {FALSE, me}}));
    info.DestroyWindow();
}

TEST_P(Info, WithoutAPaneTheTabsStillWork) {
    // With no factory the window has to be created without a pane, and choosing a tab must still
    // check its button and record the text.
    desk.app->makeMiniArticleView = nullptr;
    I info;
    ASSERT_TRUE(info.Create("INSTRUCTIONS", 20, 20, &feature, 15009));
    EXPECT_EQ(info.GetPane(), nullptr);
    info.SendMessage(WM_COMMAND, I::ID_SOUNDS);
    EXPECT_EQ(Checks(info), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(info.GetCurrentText(), Text(119));
    info.DestroyWindow();
}

// Runs each test above once for each screen class.
INSTANTIATE_TEST_SUITE_P(ScreenClasses, Info, OV_SCREEN_CLASSES, ov::testing::ScreenClassName);

} // namespace
