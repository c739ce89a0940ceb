// The start screen: opening with its splash, the fades, its buttons at each
// screen class, hover, clicks, the registered messages and the hand-over to
// the frame.
#include "core/mainwin/Messages.h"
#include "platform/kernel/clock.h"
#include "platform/screen/png.h"
#include "platform/user/desktop.h"
#include "program/mainmenu/MainMenu.h"
#include "program/mainmenu/MainMenuWnd.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/input_script.h"
#include "testing/ui_desktop.h"

#include <fstream>

namespace {

using ov::testing::UiClassTest;

// The desktop, a disc with splash.bmp, and no start screen left from before.
class StartScreen : public UiClassTest {
protected:
    void SetUp() override {
        UiClassTest::SetUp();
        ResetMainMenuState();
        std::ifstream in(std::string(OV_RESOURCE_DIR) + "/splash.bmp", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        drives.File('D', "INFO_DAT/splash.bmp", bytes);
        desk.app->SetProfilePath();
        // The frame of the desktop is not a main window while the start screen runs alone.
        desk.app->m_pMainWnd = nullptr;
    }
    void TearDown() override {
        ResetMainMenuState();
        desk.app->m_pMainWnd = &desk.frame;
        UiClassTest::TearDown();
    }
    CMainMenuWnd* Menu() { return GetMainMenu(); }
    // Client point of the menu to screen.
    CPoint Screen(int x, int y) {
        CPoint p(x, y);
        Menu()->ClientToScreen(&p);
        return p;
    }
    CPoint CentreOf(int button) {
        const MenuButtonRecord& r = Menu()->GetRecord(button);
        return Screen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Move(CPoint p) {
        desk.Screen().InjectMouseMove(p.x, p.y);
        PumpMessagesFor(10);
    }
    void Click(CPoint p) {
        desk.Screen().InjectClick(p.x, p.y);
        PumpMessagesFor(10);
    }
    void OpenAndFadeIn(BOOL bOverFrame = FALSE) {
        ControlMainMenu(5, 15, bOverFrame);
        ASSERT_NE(Menu(), nullptr);
        FadeMainMenu(0, 15, FALSE);
        desk.Run();
    }

    ov::testing::DriveFixture drives;
    ov::testing::FakeLocator locator{"D:\\INFO_DAT\\"};
};

TEST_P(StartScreen, SplashThenMenuWithItsButtonsForTheScreenClass) {
    ControlMainMenu(5, 15, FALSE);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(IsMainMenuOpen());
    // The splash shows, centred; choices are refused meanwhile.
    EXPECT_TRUE(MainMenuSplashShown());
    ASSERT_NE(Menu()->GetSplashPicture(), nullptr);
    CString title;
    Menu()->GetWindowText(title);
    EXPECT_STREQ(title, "Main Menu Orvalen 2001");
    EXPECT_EQ(Menu()->SendMessage(MainMenuMessages()[12]), 0);
    EXPECT_EQ(GetMainMenuCommand(), 0);
    EXPECT_NE(desk.Pixel(desk.width / 2, desk.height / 2 + 20), RGB(0, 0, 0));
    // The splash goes; the start screen's picture fades in over the screen.
    FadeMainMenu(0, 15, FALSE);
    EXPECT_FALSE(MainMenuSplashShown());
    EXPECT_TRUE(MainMenuSplashDone());
    CRect r;
    Menu()->GetWindowRect(&r);
    EXPECT_EQ(r, CRect(0, 0, desk.width, desk.height));
    desk.Run();
    EXPECT_TRUE(desk.MatchesGolden(MAINMENU_TEST_DIR, "start_" + SizeName(),
                                   CRect(0, 0, desk.width, desk.height)));
    // Thirteen records: right and bottom from the picture sizes.
    const int sc = desk.app->GetScreenSizeClass();
    const int exitLeft[3] = {535, 669, 855};
    EXPECT_EQ(Menu()->GetRecord(12).left, exitLeft[sc]);
    for (int i = 0; i < kMainMenuButtons; ++i) {
        const MenuButtonRecord& b = Menu()->GetRecord(i);
        ASSERT_NE(b.pPicture, nullptr) << i;
        EXPECT_EQ(b.right - b.left, b.pPicture->GetWidth());
        EXPECT_EQ(b.bottom - b.top, b.pPicture->GetHeight());
        CWnd* hidden = Menu()->GetDlgItem(100 + i);
        ASSERT_NE(hidden, nullptr);
        CRect hr;
        hidden->GetWindowRect(&hr);
        EXPECT_TRUE(hr.IsRectEmpty());
    }
    // Button 11's picture hits nothing.
    const MenuButtonRecord& tmv = Menu()->GetRecord(11);
    EXPECT_EQ(Menu()->HitTest(CPoint(tmv.left + 2, tmv.top + 2)), 0u);
    EXPECT_EQ(
        Menu()->HitTest(CPoint(Menu()->GetRecord(12).left + 2, Menu()->GetRecord(12).top + 2)),
        7930u);
}

INSTANTIATE_TEST_SUITE_P(MainMenu, StartScreen, OV_SCREEN_CLASSES, ov::testing::ScreenClassName);

class StartScreen1024 : public StartScreen {};

TEST_P(StartScreen1024, HoverShowsTheButtonAndItsGroupCaption) {
    OpenAndFadeIn();
    // A move over any window counts by its screen point.
    const MenuButtonRecord& topics = Menu()->GetRecord(3);
    const COLORREF restingTopics = desk.Pixel(Screen(topics.left + 5, topics.top + 5).x,
                                              Screen(topics.left + 5, topics.top + 5).y);
    Move(CentreOf(3));
    EXPECT_EQ(Menu()->GetHighlighted(), 8006u);
    EXPECT_NE(desk.Pixel(Screen(topics.left + 5, topics.top + 5).x,
                         Screen(topics.left + 5, topics.top + 5).y),
              restingTopics);
    // Straight on to a Browse button: the Search caption goes, the Browse one comes.
    Move(CentreOf(0));
    EXPECT_EQ(Menu()->GetHighlighted(), 7877u);
    EXPECT_EQ(desk.Pixel(Screen(topics.left + 5, topics.top + 5).x,
                         Screen(topics.left + 5, topics.top + 5).y),
              restingTopics);
    Move(Screen(5, desk.height - 10));
    EXPECT_EQ(Menu()->GetHighlighted(), 0u);
}

TEST_P(StartScreen1024, AtStartUpAClickEndsTheWaitWithItsCommand) {
    OpenAndFadeIn();
    Click(CentreOf(8)); // Update Now: no notice due, argument 1
    int argument = -1;
    EXPECT_EQ(RunMainMenu(&argument), cmdWhatsOnline);
    EXPECT_EQ(argument, 1);
    // Once a command is pending further clicks give the same one; the
    // registered messages overwrite it.
    Click(CentreOf(12));
    EXPECT_EQ(GetMainMenuCommand(), cmdWhatsOnline);
    EXPECT_EQ(Menu()->SendMessage(MainMenuMessages()[12]), 1);
    EXPECT_EQ(RunMainMenu(&argument), cmdExit);
    // The start-up closes it; after Exit it leaves the palette alone.
    ControlMainMenu(0, 15, TRUE);
    EXPECT_FALSE(IsMainMenuOpen());
}

TEST_P(StartScreen1024, TheWaitActsOnAChoiceAtOnce) {
    OpenAndFadeIn();
    DWORD clickedAt = 0;
    ov::testing::RunStepsWhileWaiting({[&] {
        clickedAt = ::GetTickCount();
        desk.Screen().InjectClick(CentreOf(3).x, CentreOf(3).y);
    }});
    int argument = -1;
    EXPECT_EQ(RunMainMenu(&argument), cmdSearchTopics);
    pl::user::SetBlockHandler(nullptr);
    // Well within a frame of the click, not at the end of the wait's slice.
    EXPECT_LT(::GetTickCount() - clickedAt, 16u);
}

TEST_P(StartScreen1024, HiddenButtonsAndMessagesReachTheHandlers) {
    OpenAndFadeIn();
    for (int i = 0; i < kMainMenuButtons; ++i) {
        SetMainMenuCommand(0);
        if (i == 11)
            continue; // the suite menu starts a program
        Menu()->SendMessage(WM_COMMAND, static_cast<WPARAM>(100 + i), 0);
        EXPECT_EQ(GetMainMenuCommand(), CMainMenuWnd::kButtonCommands[i]) << i;
        SetMainMenuCommand(0);
        EXPECT_EQ(Menu()->SendMessage(MainMenuMessages()[i]), 1) << MainMenuMessageName(i);
        EXPECT_EQ(GetMainMenuCommand(), CMainMenuWnd::kButtonCommands[i]) << i;
    }
    // The suite menu: no dismissal, the command stays 203 on this path.
    SetMainMenuCommand(0);
    EXPECT_EQ(Menu()->SendMessage(MainMenuMessages()[11]), 1);
    EXPECT_EQ(GetMainMenuCommand(), cmdSuiteMenu);
    EXPECT_TRUE(IsMainMenuOpen());
}

TEST_P(StartScreen1024, OverTheFrameTheChoiceGoesToTheFrameAfterTheBlankWindow) {
    desk.app->m_pMainWnd = &desk.frame;
    OpenAndFadeIn(TRUE);
    EXPECT_EQ(Menu()->GetOwner(), &desk.frame);
    desk.frame.userMessages.clear();
    Click(CentreOf(4)); // Search Maps
    EXPECT_FALSE(IsMainMenuOpen());
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> want = {{WM_OV_MAIN_MENU_COMMAND, 8015, 0},
                                                          {WM_OV_MAIN_MENU_COMMAND, 8015, 0},
                                                          {WM_OV_MAIN_MENU_COMMAND, 8003, 0}};
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> got;
    for (auto& m : desk.frame.userMessages)
        if (std::get<0>(m) == WM_OV_MAIN_MENU_COMMAND)
            got.push_back(m);
    EXPECT_EQ(got, want);
}

TEST_P(StartScreen1024, TheWaitEndsWhenTheStartScreenIsGone) {
    OpenAndFadeIn();
    Menu()->DestroyWindow();
    EXPECT_FALSE(IsMainMenuOpen());
    int argument = -1;
    EXPECT_EQ(RunMainMenu(&argument), cmdExit);
    // A second opening in the same run shows no splash.
    ControlMainMenu(5, 15, FALSE);
    EXPECT_FALSE(MainMenuSplashShown());
    EXPECT_EQ(Menu()->GetSplashPicture(), nullptr);
}

TEST(UpdateNoticeText, PeriodByMonths) {
    EXPECT_STREQ(CMainMenuWnd::UpdateNoticeText(1),
                 "You haven't updated in\n1 month.Click here to");
    EXPECT_STREQ(CMainMenuWnd::UpdateNoticeText(11),
                 "You haven't updated in\n11 months.Click here to");
    EXPECT_STREQ(CMainMenuWnd::UpdateNoticeText(12),
                 "You haven't updated in\nover a year.Click here to");
}

TEST_P(StartScreen1024, UpdateNoticeDueOnlyWithMonthsAndAfterItsSleep) {
    const struct {
        int months;
        long long sleepFromNow; // 0: no value
        bool due;
    } cases[] = {{3, 0, true}, {3, -60, true}, {3, 86400, false}, {0, 0, false}, {-1, 0, false}};
    desk.app->ispNotConnected = FALSE;
    for (const auto& c : cases) {
        ResetMainMenuState();
        desk.app->monthsSinceUpdate = c.months;
        CString sleep;
        if (c.sleepFromNow)
            sleep.Format("%lld", static_cast<long long>(ov_time(nullptr)) + c.sleepFromNow);
        desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "Update Notice Sleep",
                                                     c.sleepFromNow ? static_cast<LPCTSTR>(sleep)
                                                                    : nullptr);
        OpenAndFadeIn();
        EXPECT_EQ(Menu()->IsUpdateNoticeDue(), c.due) << c.months << " " << c.sleepFromNow;
        Menu()->SendMessage(MainMenuMessages()[8]);
        EXPECT_EQ(GetMainMenuArgument(), c.due ? 2 : 1);
    }
    // Due and connected: the notice is drawn in red in its rectangle.
    ResetMainMenuState();
    desk.app->monthsSinceUpdate = 14;
    desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "Update Notice Sleep", nullptr);
    OpenAndFadeIn();
    Menu()->Invalidate();
    desk.Run();
    int red = 0;
    for (int y = 64; y < 124; ++y)
        for (int x = 676; x < 984; ++x) {
            CPoint p = Screen(x, y);
            red += desk.Pixel(p.x, p.y) == RGB(247, 0, 49);
        }
    EXPECT_GT(red, 50);
}

INSTANTIATE_TEST_SUITE_P(MainMenu, StartScreen1024, ::testing::Values(SIZE{1024, 768}),
                         ov::testing::ScreenClassName);

} // namespace
