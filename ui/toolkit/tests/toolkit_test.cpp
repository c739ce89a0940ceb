// The ToolKit panel: rolling open and shut in virtual time on its multimedia
// timer, closing at once, the commands that wait for the rolling, the buttons
// that feature windows enable, and the tips beside the buttons.
#include "core/mainwin/Messages.h"
#include "testing/ui_desktop.h"
#include "ui/toolkit/Toolkit.h"

#include <string>
#include <vector>

using ov::testing::UiTest;

namespace {

std::vector<std::string> g_log;

// The main window and the current feature window in one: both write what the
// panel sends them into one log, so their order shows.
class Recorder : public CWnd, public IFeatureFrame {
public:
    explicit Recorder(const char* name) : m_name(name) {}
    BOOL Make(CWnd* parent) {
        return CreateEx(0, AfxRegisterWndClass(0), m_name,
                        parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE,
                        parent ? CRect(0, 100, 400, 500) : CRect(0, 0, 1024, 768), parent, 0);
    }
    CWnd* GetCurrentMainWin() const override { return current; }
    LRESULT ShowMainWin(UINT, BOOL) override { return TRUE; }
    void CollapseToolkit() override {}
    CWnd* current = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND)
            g_log.push_back(std::string(m_name) + " command " + std::to_string(LOWORD(wParam)));
        else if (message >= WM_USER && message < 0x8000)
            g_log.push_back(std::string(m_name) + " user+" + std::to_string(message - WM_USER) +
                            " " + std::to_string(static_cast<long>(wParam)) + " " +
                            std::to_string(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    const char* m_name;
};

class Owner : public IToolkitOwner {
public:
    void ReleaseToolKitButton() override { ++releases; }
    int releases = 0;
};

class Toolkit : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        CRollOverButton::StartHoverTimer();
        g_log.clear();
        ASSERT_TRUE(main.Make(nullptr));
        ASSERT_TRUE(feature.Make(&main));
        main.current = &feature;
        desk.app->m_pMainWnd = &main;
        // Made once the screen's library is there: it measures its pictures.
        kit = std::make_unique<CToolkit>();
        kit->SetOwner(&owner);
        ASSERT_TRUE(kit->Create(&main, 0, 0));
        kit->MoveWindow(10, 70, 51, 0);
        Run();
        g_log.clear();
        h = kit->GetButtonHeight();
    }
    void TearDown() override {
        kit.reset();
        feature.DestroyWindow();
        main.DestroyWindow();
        desk.app->m_pMainWnd = &desk.frame;
        UiTest::TearDown();
    }
    void Run() { desk.Run(); }
    int Height() {
        CRect r;
        kit->GetClientRect(&r);
        return r.Height();
    }
    // A button's top in the panel's client area.
    int Top(UINT id) {
        CRect r;
        kit->GetButton(id)->GetWindowRect(&r);
        kit->ScreenToClient(&r);
        return r.top;
    }
    // Ticks until the rolling ends (at most n); the heights after each.
    std::vector<int> Roll(int n = 40) {
        std::vector<int> heights;
        for (int i = 0; i < n && kit->IsAnimating(); ++i) {
            desk.Advance(15);
            heights.push_back(Height());
        }
        return heights;
    }

    Recorder main{"main"};
    Recorder feature{"feature"};
    Owner owner;
    std::unique_ptr<CToolkit> kit;
    int h = 0;
};

TEST_F(Toolkit, RollsOpenAndShutSixteenPixelsATickOnTheMultimediaTimer) {
    ASSERT_EQ(h, 46); // the buttons of the largest screen class
    const int full = 4 * h;
    EXPECT_EQ(kit->GetState(), CFilmStripScrollWnd::kNeverOpened);
    EXPECT_EQ(Height(), 0);
    // Print lowest, the others above it, all above the panel's top edge.
    EXPECT_EQ(Top(CToolkit::idPrint), -52);
    EXPECT_EQ(Top(CToolkit::idTaskcraft), -52 - 3 * h);

    kit->Toggle();
    EXPECT_EQ(kit->GetState(), CFilmStripScrollWnd::kOpen);
    EXPECT_TRUE(kit->IsAnimating());
    EXPECT_EQ(CWnd::GetCapture(), kit.get());
    EXPECT_TRUE(CTKRollOverButton::AreTipsSuppressed());
    EXPECT_EQ(kit->GetPendingScroll(), full);
    desk.Advance(14);
    EXPECT_EQ(Height(), 0) << "no step before the first 15 ms";
    std::vector<int> want;
    for (int y = 16; y < full; y += 16)
        want.push_back(y);
    want.push_back(full); // the remainder, 8 pixels
    want.push_back(full); // the tick that finds nothing left ends the rolling
    std::vector<int> got{};
    desk.Advance(1);
    got.push_back(Height());
    for (int y : Roll())
        got.push_back(y);
    EXPECT_EQ(got, want);
    EXPECT_FALSE(kit->IsAnimating());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_FALSE(CTKRollOverButton::AreTipsSuppressed());
    // From the top: Taskcraft, highlighter, Sticky Note, Print.
    EXPECT_EQ(Top(CToolkit::idTaskcraft), full - 52 - 3 * h);
    EXPECT_EQ(Top(CToolkit::idHighlighter), full - 52 - 2 * h);
    EXPECT_EQ(Top(CToolkit::idStickyNote), full - 52 - h);
    EXPECT_EQ(Top(CToolkit::idPrint), full - 52);
    EXPECT_TRUE(g_log.empty()) << "an opening tells nobody";
    desk.Advance(100);
    EXPECT_EQ(Height(), full) << "the timer has stopped";

    kit->Toggle();
    EXPECT_EQ(kit->GetState(), CFilmStripScrollWnd::kClosed);
    EXPECT_EQ(owner.releases, 1) << "the ToolKit button goes up as the closing starts";
    const std::vector<int> closing = Roll();
    ASSERT_EQ(closing.size(), 13u);
    EXPECT_EQ(closing[0], full - 16);
    EXPECT_EQ(closing[11], 0);
    EXPECT_EQ(Top(CToolkit::idPrint), -52);
    // And again when it has closed, through the main window.
    EXPECT_EQ(g_log, (std::vector<std::string>{"main user+17 0 5"}));
}

TEST_F(Toolkit, CollapseShutsAtOnceAndTheNextTickEndsTheRolling) {
    kit->Toggle();
    desk.Advance(30);
    EXPECT_EQ(Height(), 32);
    kit->Collapse();
    EXPECT_EQ(owner.releases, 1);
    EXPECT_EQ(Height(), 0);
    EXPECT_EQ(kit->GetState(), CFilmStripScrollWnd::kClosed);
    EXPECT_EQ(kit->GetPendingScroll(), 0);
    EXPECT_EQ(Top(CToolkit::idPrint), -52) << "the buttons are back above the edge";
    EXPECT_TRUE(kit->IsAnimating());
    desk.Advance(15);
    EXPECT_FALSE(kit->IsAnimating());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"main user+17 0 5"}));
    g_log.clear();
    desk.Advance(200);
    EXPECT_TRUE(g_log.empty()) << "the timer has stopped";
    // Closed, not never opened: the next toggle opens it again.
    kit->Toggle();
    EXPECT_EQ(kit->GetState(), CFilmStripScrollWnd::kOpen);
    EXPECT_EQ(Roll().back(), 4 * h);
}

TEST_F(Toolkit, TurningRoundMidwayKeepsOneTimer) {
    kit->Toggle();
    desk.Advance(45); // three steps down
    kit->Toggle();    // and back up from there
    EXPECT_EQ(kit->GetPendingScroll(), 4 * h - 48 - 4 * h);
    const std::vector<int> heights = Roll();
    EXPECT_EQ(heights[0], 32);
    EXPECT_EQ(heights.back(), 0);
    EXPECT_EQ(heights.size(), 4u);
    g_log.clear();
    desk.Advance(300);
    EXPECT_TRUE(g_log.empty()) << "no second timer ticks on";
}

TEST_F(Toolkit, PrintAndStickyNoteWaitForTheRollingTheHighlighterDoesNot) {
    kit->Toggle();
    desk.Advance(15);
    // The mouse is the panel's while it rolls: these come from the keyboard.
    for (UINT id : {CToolkit::idPrint, CToolkit::idStickyNote, CToolkit::idHighlighter,
                    CToolkit::idTaskcraft})
        kit->SendMessage(WM_COMMAND, id, 0);
    Run();
    EXPECT_EQ(g_log, (std::vector<std::string>{"feature user+44 -1 0", "main user+49 -1 0"}));
    g_log.clear();
    Roll();
    EXPECT_EQ(g_log, (std::vector<std::string>{"main command 9002", "feature user+45 -1 0"}));
    g_log.clear();
    // At rest they go at once; a disabled button posts nothing.
    kit->SendMessage(WM_COMMAND, CToolkit::idStickyNote, 0);
    kit->EnableButtons(FALSE, TRUE, TRUE, TRUE, TRUE);
    kit->SendMessage(WM_COMMAND, CToolkit::idPrint, 0);
    Run();
    EXPECT_EQ(g_log, (std::vector<std::string>{"feature user+45 -1 0"}));
}

TEST_F(Toolkit, FeatureWindowsSetTheButtonsTheyAllow) {
    // What each feature window gives when it becomes current.
    struct Row {
        const char* feature;
        BOOL print, sticky, highlighter, taskcraft;
    } const rows[] = {
        {"article of the discs", TRUE, TRUE, TRUE, TRUE},
        {"downloaded article", TRUE, FALSE, TRUE, TRUE},
        {"article table", TRUE, TRUE, FALSE, TRUE},
        {"atlas that prints", TRUE, TRUE, FALSE, TRUE},
        {"Browse Media", FALSE, FALSE, FALSE, TRUE},
        {"Wanderlane, Erascope, Plus", FALSE, FALSE, FALSE, TRUE},
    };
    for (const Row& r : rows) {
        kit->EnableButtons(r.print, r.sticky, r.highlighter, r.taskcraft, TRUE);
        EXPECT_EQ(kit->GetButton(CToolkit::idPrint)->IsWindowEnabled(), r.print) << r.feature;
        EXPECT_EQ(kit->GetButton(CToolkit::idStickyNote)->IsWindowEnabled(), r.sticky) << r.feature;
        EXPECT_EQ(kit->GetButton(CToolkit::idHighlighter)->IsWindowEnabled(), r.highlighter)
            << r.feature;
        EXPECT_EQ(kit->GetButton(CToolkit::idTaskcraft)->IsWindowEnabled(), r.taskcraft)
            << r.feature;
        const BOOL* kept = kit->GetRememberedSettings();
        EXPECT_EQ(kept[0], r.print);
        EXPECT_EQ(kept[1], r.sticky);
        EXPECT_EQ(kept[2], r.highlighter);
        EXPECT_EQ(kept[3], r.taskcraft);
    }
    // Without bRemember the buttons change and the remembered settings stay.
    kit->EnableButtons(TRUE, TRUE, TRUE, TRUE, FALSE);
    EXPECT_FALSE(kit->GetRememberedSettings()[0]);
    // The article switches the highlighter on; the next enabling resets it.
    kit->SetHighlighterState(TRUE);
    EXPECT_STREQ(kit->GetButton(CToolkit::idHighlighter)->GetTip()->GetText(),
                 "Turn Highlighter Off");
    kit->EnableButtons(TRUE, TRUE, TRUE, TRUE, TRUE);
    EXPECT_FALSE(kit->IsHighlighterOn());
    EXPECT_STREQ(kit->GetButton(CToolkit::idHighlighter)->GetTip()->GetText(),
                 "Turn Highlighter On");
}

TEST_F(Toolkit, TheHoverButtonShowsItsTipBesideItButNotWhileRolling) {
    kit->Toggle();
    Roll();
    CWnd* print = kit->GetButton(CToolkit::idPrint);
    CWnd* note = kit->GetButton(CToolkit::idStickyNote);
    CRect pr, nr;
    print->GetWindowRect(&pr);
    note->GetWindowRect(&nr);
    desk.Screen().InjectMouseMove(pr.CenterPoint().x, pr.CenterPoint().y);
    Run();
    CTipWnd* tip = kit->GetButton(CToolkit::idPrint)->GetTip();
    ASSERT_TRUE(tip && tip->IsWindowVisible());
    CRect tr;
    tip->GetWindowRect(&tr);
    EXPECT_EQ(tr.left, pr.right - 4);
    EXPECT_EQ(tr.top, pr.top + (pr.Height() - tr.Height()) / 2);
    // Every tip has the size of the largest text made so far.
    EXPECT_EQ(tr.Width(), CTipWnd::GetLargestSize().cx + 4);
    EXPECT_EQ(tr.Height(), CTipWnd::GetLargestSize().cy);
    // Onto the next button: its tip shows, the first one goes.
    desk.Screen().InjectMouseMove(nr.CenterPoint().x, nr.CenterPoint().y);
    Run();
    EXPECT_FALSE(tip->IsWindowVisible());
    CTipWnd* noteTip = kit->GetButton(CToolkit::idStickyNote)->GetTip();
    EXPECT_TRUE(noteTip->IsWindowVisible());
    CRect nt;
    noteTip->GetWindowRect(&nt);
    EXPECT_EQ(nt.Size(), tr.Size()) << "a shorter text, the same size";
    EXPECT_EQ(nt.left, nr.right - 4);
    // Away from the panel: within a hover-timer tick the tip is hidden.
    desk.Screen().InjectMouseMove(600, 600);
    desk.Advance(500);
    EXPECT_FALSE(noteTip->IsWindowVisible());
    // While the panel rolls, the hover button shows no tip.
    kit->Toggle();
    desk.Screen().InjectMouseMove(nr.CenterPoint().x, nr.CenterPoint().y);
    desk.Advance(15);
    EXPECT_FALSE(noteTip->IsWindowVisible());
}

TEST(MultimediaTimer, PostsItsTicksToItsWindowAndRefusesAPeriodItCannotDo) {
    ov::testing::UiDesktop desk;
    desk.Open(640, 480);
    CMultimediaTimer timer;
    EXPECT_GE(timer.GetDevCaps().wPeriodMin, 1u);
    EXPECT_FALSE(timer.Start(0, 5, 7, desk.frame.m_hWnd));
    EXPECT_FALSE(timer.IsRunning());
    ASSERT_TRUE(timer.Start(15, 5, 7, desk.frame.m_hWnd));
    desk.Advance(46);
    timer.Stop();
    desk.Advance(100);
    int ticks = 0;
    for (auto& [m, w, l] : desk.frame.userMessages)
        if (m == WM_OV_TICK && l == 7)
            ++ticks;
    EXPECT_EQ(ticks, 3);
    desk.Close();
}

} // namespace
