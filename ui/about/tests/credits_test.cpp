// The About window: the band centred on the screen, the two pages from the
// disc's data folder, stretching and shrinking, the button row that keeps its
// place, the ways it ends, and no window at all when a page cannot be shown.
#include "platform/kernel/clock.h"
#include "platform/user/desktop.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeMiniArticleView.h"
#include "testing/temp_dir.h"
#include "testing/ui_desktop.h"
#include "ui/about/CreditsWin.h"
#include "ui/dib/Dib.h"

#include <filesystem>
#include <functional>

namespace {

using C = CCreditsWin;
using ov::testing::FakeMiniArticleView;
using ov::testing::RunModalSteps;

// Runs the About window over a fake D drive and fake article views. The log in views counts the
// views made and deleted and keeps the texts they were given, so a test can check them after the
// window is gone.
class About : public ov::testing::UiTest {
protected:
    // The real page files are put on the fake disc and also kept in members, because a test later
    // compares the views' texts with them and one puts a removed page back.
    void SetUp() override {
        credits = ov::testing::ReadHostFile(OV_TEXT_DIR "/ov01crd.htm");
        acknowledgments = ov::testing::ReadHostFile(OV_TEXT_DIR "/ov01ack.htm");
        drives.File('D', "INFO_DAT/OV01CRD.HTM", credits);
        drives.File('D', "INFO_DAT/OV01ACK.HTM", acknowledgments);
        UiTest::SetUp();
        desk.app->makeMiniArticleView = [this](BOOL passive) {
            return new FakeMiniArticleView(views, passive);
        };
    }
    // Returns a step to run later, inside the modal loop. The button's rectangle is looked up only
    // when the step runs, since the buttons do not exist until DoModal has made the window. The
    // window is held by reference and must outlive the step.
    std::function<void()> Click(C& w, UINT id) {
        return [this, &w, id] {
            CRect r;
            w.GetButton(id)->GetWindowRect(&r);
            desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
            pl::clock::Advance(1000);
        };
    }
    static CRect Rect(CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        return r;
    }
    // Client coordinates let the button row be compared before and after stretching, when the
    // window itself has moved on the screen.
    static CRect InClient(C& w, CWnd* child) {
        CRect r = Rect(child);
        w.ScreenToClient(&r);
        return r;
    }
    ov::testing::DriveFixture drives;
    FakeMiniArticleView::Log views;
    std::string credits, acknowledgments;
};

TEST_F(About, TheBandIsCentredWithItsThreeButtonsInARow) {
    // Held by pointer so that the window can be destroyed in the middle of the test and the
    // deleted views counted afterwards.
    auto owned = std::make_unique<C>();
    C& about = *owned;
    CRect band, client;
    CRect buttons[4];
    bool backShown = true;
    const int result =
        RunModalSteps([&] { return about.DoModal(); },
                      {[&] {
                           // Everything is measured while the modal loop runs, because the window
                           // and its buttons are gone once DoModal returns.
                           band = Rect(&about);
                           about.GetClientRect(&client);
                           // Relies on the four ids being consecutive: 11041 to 11044 fill
                           // buttons[0] to buttons[3], with the back button last.
                           for (UINT id = C::IDC_ACKNOWLEDGMENTS; id <= C::IDC_BACK; ++id)
                               buttons[id - C::IDC_ACKNOWLEDGMENTS] =
                                   InClient(about, about.GetButton(id));
                           backShown = about.GetButton(C::IDC_BACK)->IsWindowVisible();
                           desk.Screen().SavePng("about_band.png", band);
                       },
                       Click(about, C::IDC_CLOSE)});
    EXPECT_EQ(result, IDCANCEL);
    // The divisions are whole-number ones: 512 - 283 = 229 and 384 - 80 = 304, so the band's
    // corner is at (229, 304).
    EXPECT_EQ(band, CRect(CPoint(1024 / 2 - 567 / 2, 768 / 2 - 160 / 2), CSize(567, 160)));
    // The expected button size is read from bitmap 189 rather than from the buttons being tested.
    CDib size(189);
    const int w = size.GetWidth(), h = size.GetHeight();
    // Three buttons leave four equal gaps, and the division drops any remainder. With a client
    // width of 567 and buttons 100 wide, the gap is 267 / 4 = 66 and the buttons start at 66, 232
    // and 398. Their bottom edge is at 160 - 25 - 15 = 120 whatever their height.
    const int gap = (client.Width() - 3 * w) / 4;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buttons[i], CRect(CPoint(gap + i * (w + gap), 160 - h - 25 - 15), CSize(w, h)))
            << i;
    EXPECT_FALSE(backShown);
    // Both pages were read whole from the data folder into passive views.
    ASSERT_EQ(views.made, 2);
    // The order matters in the text check: the view for the credits is filled first, the one for
    // the acknowledgments second.
    EXPECT_EQ(views.passive, (std::vector<BOOL>{TRUE, TRUE}));
    EXPECT_EQ(views.texts, (std::vector<std::string>{credits, acknowledgments}));
    // The views belong to the window, so destroying it must delete both. The frame must also be
    // enabled again after the modal loop.
    owned.reset();
    EXPECT_EQ(views.deleted, 2);
    EXPECT_TRUE(desk.frame.IsWindowEnabled());
}

// Goes from band to credits, to acknowledgments, back to the band and to credits again. The
// stretched window keeps its left edge at 229 and runs from 30 down to 738, which is 708 high.
TEST_F(About, APageStretchesTheWindowAndTheOtherPageSwapsInPlace) {
    C about;
    CRect band, stretched, again, row[2];
    bool creditsShown = false, acksHidden = false, swapped = false, backShown = false;
    CString title1, title2;
    const int result = RunModalSteps(
        [&] { return about.DoModal(); },
        {[&] { row[0] = InClient(about, about.GetButton(C::IDC_CREDITS)); },
         Click(about, C::IDC_CREDITS),
         [&] {
             stretched = Rect(&about);
             title1 = about.GetPageTitle();
             creditsShown = about.GetCreditsView()->GetWindow()->IsWindowVisible();
             acksHidden = !about.GetAcknowledgmentsView()->GetWindow()->IsWindowVisible();
             backShown = about.GetButton(C::IDC_BACK)->IsWindowVisible();
             row[1] = InClient(about, about.GetButton(C::IDC_CREDITS));
             desk.Screen().SavePng("about_credits.png", stretched);
         },
         Click(about, C::IDC_ACKNOWLEDGMENTS),
         [&] {
             title2 = about.GetPageTitle();
             swapped = about.GetAcknowledgmentsView()->GetWindow()->IsWindowVisible() &&
                       !about.GetCreditsView()->GetWindow()->IsWindowVisible();
             // Changing from one page to the other must leave the window's rectangle alone; only
             // the visible view and the title change.
             EXPECT_EQ(Rect(&about), stretched);
             desk.Screen().SavePng("about_acknowledgments.png", stretched);
         },
         Click(about, C::IDC_BACK),
         [&] {
             band = Rect(&about);
             EXPECT_FALSE(about.IsStretched());
             // The flag and the band's rectangle are read straight after the click, the visibility
             // of the views and the back button only after this run of the desktop.
             desk.Run();
             EXPECT_FALSE(about.GetCreditsView()->GetWindow()->IsWindowVisible());
             EXPECT_FALSE(about.GetAcknowledgmentsView()->GetWindow()->IsWindowVisible());
             EXPECT_FALSE(about.GetButton(C::IDC_BACK)->IsWindowVisible());
         },
         Click(about, C::IDC_CREDITS),
         [&] {
             again = Rect(&about);
             // Ends the window by WM_CLOSE instead of its close button; DoModal must return
             // IDCANCEL either way.
             about.PostMessage(WM_CLOSE);
         }});
    EXPECT_EQ(result, IDCANCEL);
    // Almost the screen's height, the width kept, centred.
    EXPECT_EQ(stretched, CRect(CPoint(1024 / 2 - 567 / 2, 30), CSize(567, 768 - 60)));
    EXPECT_EQ(title1, "Credits");
    EXPECT_EQ(title2, "Acknowledgments");
    EXPECT_TRUE(creditsShown);
    EXPECT_TRUE(acksHidden);
    EXPECT_TRUE(swapped);
    EXPECT_TRUE(backShown);
    // The window's top moves from 304 to 30, so the row moves on the screen, but its client
    // coordinates must stay equal.
    EXPECT_EQ(row[0], row[1]) << "the button row stays where it was";
    EXPECT_EQ(band, CRect(CPoint(1024 / 2 - 567 / 2, 768 / 2 - 160 / 2), CSize(567, 160)));
    // Stretching a second time must give the same rectangle, so nothing may add up over a stretch
    // and shrink.
    EXPECT_EQ(again, stretched);
}

// Sends WM_COMMAND directly, so the layout is tested without mouse clicks.
TEST_F(About, TheTextAndBackButtonTakeTheStretchedWindowsBottom) {
    C about;
    CRect client, text, back, view;
    RunModalSteps([&] { return about.DoModal(); },
                  {[&] { about.SendMessage(WM_COMMAND, C::IDC_CREDITS); },
                   [&] {
                       about.GetClientRect(&client);
                       text = about.GetTextRect();
                       back = InClient(about, about.GetButton(C::IDC_BACK));
                       view = InClient(about, about.GetCreditsView()->GetWindow());
                       about.SendMessage(WM_COMMAND, C::IDC_CLOSE);
                   }});
    const int h = back.Height(), w = back.Width();
    // The back button sits on the client's bottom edge, 25 from the right. In a client area of 567
    // by 708 with a 100 by 20 button, it starts at (442, 688) and the text rectangle is (27, 145,
    // 540, 686), ending 2 pixels above it.
    EXPECT_EQ(back.TopLeft(), CPoint(client.right - 25 - w, client.bottom - h));
    EXPECT_EQ(text, CRect(27, 160 - 15, client.right - 27, client.bottom - h - 2));
    EXPECT_EQ(view, text);
}

class AboutSmallScreen : public About {
protected:
    // The view factory is set again after the desktop is opened at 800 by 600, so the window finds
    // it whatever Open does to desk.app.
    void SetUp() override {
        About::SetUp();
        desk.Open(800, 600);
        desk.app->makeMiniArticleView = [this](BOOL passive) {
            return new FakeMiniArticleView(views, passive);
        };
    }
};

// The margins of 30 above and below stay fixed: 600 - 60 = 540, from 30 down to 570.
TEST_F(AboutSmallScreen, OnAScreen600HighTheStretchedWindowIs540High) {
    C about;
    CRect stretched;
    RunModalSteps([&] { return about.DoModal(); },
                  {[&] { about.SendMessage(WM_COMMAND, C::IDC_ACKNOWLEDGMENTS); },
                   [&] {
                       stretched = Rect(&about);
                       about.PostMessage(WM_CLOSE);
                   }});
    EXPECT_EQ(stretched.Height(), 540);
    EXPECT_EQ(stretched.top, 30);
}

// Each case sets up one more reason why a page cannot be shown and expects DoModal to come back by
// itself, with the frame enabled and no window handle left.
TEST_F(About, WithoutAPageThereIsNoWindow) {
    struct Fault {
        const char* name;
        std::function<void()> make, undo;
    };
    const std::string ack = drives.discRoot() + "/INFO_DAT/OV01ACK.HTM";
    const Fault faults[] = {
        {"a page missing", [&] { ASSERT_TRUE(std::filesystem::remove(ack)); },
         [&] { drives.File('D', "INFO_DAT/OV01ACK.HTM", acknowledgments); }},
        {"a view that cannot be made", [&] { views.failCreate = TRUE; },
         [&] { views.failCreate = FALSE; }},
        {"no mini-article views yet", [&] { desk.app->makeMiniArticleView = nullptr; }, [] {}},
        {"the disc refused",
         [&] {
             // Both pages stay on the disc here; what changes is the label of drive D.
             pl::DriveEntry d = *drives.table().Find('D');
             d.label = "ELSEWHERE";
             drives.table().Set(d);
             drives.Apply();
         },
         [] {}},
    };
    for (const Fault& f : faults) {
        f.make();
        // A new object for each case, so no view or state is carried over from the one before.
        C about;
        // Nothing is shown, so the loop never waits for the reader.
        EXPECT_EQ(RunModalSteps([&] { return about.DoModal(); }, {}), IDCANCEL) << f.name;
        EXPECT_TRUE(desk.frame.IsWindowEnabled()) << f.name;
        EXPECT_FALSE(about.m_hWnd) << f.name;
        f.undo();
    }
}

} // namespace
