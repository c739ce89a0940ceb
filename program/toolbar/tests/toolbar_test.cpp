// The toolbar: its layout in each screen class, its commands to the frame,
// and the press, release and latch messages the frame sends it.
#include "core/mainwin/FeatureWindowId.h"
#include "program/toolbar/OVToolbar.h"
#include "testing/ui_desktop.h"

#include <string>
#include <vector>

using ov::testing::UiClassTest;

namespace {

// Windows append here from their window procedures, in the order messages arrive; a test clears it
// just before the action whose effects it reads.
std::vector<std::string> g_log;

class Logged : public CWnd {
public:
    explicit Logged(const char* name) : m_name(name) {}
    BOOL Make(CWnd* parent, const CRect& r, DWORD style = WS_CHILD | WS_VISIBLE) {
        return CreateEx(0, AfxRegisterWndClass(0), m_name, style, r, parent, 0);
    }

protected:
    // A command is logged by its identifier alone. Messages from WM_USER up to 0x7FFF appear as an
    // offset and their lParam, so WM_USER + 56 with 0 reads "user+56 0"; registered messages, from
    // 0xC000 up, are not logged.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND)
            g_log.push_back(std::string(m_name) + " command " + std::to_string(LOWORD(wParam)));
        else if (message == WM_CLOSE)
            g_log.push_back(std::string(m_name) + " close");
        else if (message >= WM_USER && message < 0x8000)
            g_log.push_back(std::string(m_name) + " user+" + std::to_string(message - WM_USER) +
                            " " + std::to_string(lParam));
        // Default handling would destroy the window; swallowing the message lets a test see the
        // request and go on using the window.
        if (message == WM_CLOSE)
            return 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    const char* m_name;
};

// The frame as the toolbar sees it.
class Frame : public Logged, public IToolbarFrame, public IFeatureFrame {
public:
    Frame() : Logged("frame") {}
    CWnd* GetSearchTabWin() const override { return search; }
    CWnd* GetDictionaryTabWin() const override { return dictionary; }
    CWnd* GetCurrentMainWin() const override { return current; }
    LRESULT ShowMainWin(UINT, BOOL) override { return TRUE; }
    void CollapseToolkit() override {}
    void StopMediaForHome() override { g_log.push_back("frame stops media"); }
    CWnd* search = nullptr;
    CWnd* dictionary = nullptr;
    CWnd* current = nullptr;
};

class Toolbar : public UiClassTest {
protected:
    // The bar is created inside the frame and may ask it for the current main window, so frame and
    // feature come first. The second clearing of the log drops what creation and the first layout
    // wrote.
    void SetUp() override {
        UiClassTest::SetUp();
        CRollOverButton::StartHoverTimer();
        g_log.clear();
        ASSERT_TRUE(
            frame.Make(nullptr, CRect(0, 0, desk.width, desk.height), WS_POPUP | WS_VISIBLE));
        desk.app->m_pMainWnd = &frame;
        ASSERT_TRUE(feature.Make(&frame, CRect(0, 76, 300, 300)));
        frame.current = &feature;
        ASSERT_TRUE(bar.Create(&frame));
        static const int heights[3] = {50, 58, 76};
        height = heights[desk.app->GetScreenSizeClass()];
        bar.MoveWindow(0, 0, desk.width, height);
        Run();
        g_log.clear();
    }
    void TearDown() override {
        bar.DestroyWindow();
        feature.DestroyWindow();
        frame.DestroyWindow();
        // The app's main window must not keep pointing at the fixture's frame once that is gone,
        // so the desk's own frame goes back before the base class tears down.
        desk.app->m_pMainWnd = &desk.frame;
        UiClassTest::TearDown();
    }
    void Run() { desk.Run(); }
    CRect Rect(UINT id) {
        CRect r;
        bar.GetButton(id)->GetWindowRect(&r);
        bar.ScreenToClient(&r);
        return r;
    }
    BOOL Checked(UINT id) { return bar.GetButton(id)->IsChecked(); }
    // The pointer moves onto the button before the click, and Run then handles the queued input,
    // so the effects are in place on return.
    void Click(UINT id) {
        CRect r;
        bar.GetButton(id)->GetWindowRect(&r);
        desk.Screen().InjectMouseMove(r.CenterPoint().x, r.CenterPoint().y);
        desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
        Run();
    }

    Frame frame;
    Logged feature{"feature"};
    COVToolbar bar;
    int height = 0;
};

TEST_P(Toolbar, LaysTheButtonsOutForItsScreenClass) {
    struct Want {
        int rightLeft, nominal, panelWidth, overlap;
    };
    // One row per screen class: the least left edge of the right group, a button's nominal width,
    // the ToolKit panel's width and how far the panel reaches up over its button.
    static const Want wants[3] = {{240, 44, 38, 11}, {333, 44, 42, 15}, {422, 47, 51, 19}};
    const Want& w = wants[desk.app->GetScreenSizeClass()];
    EXPECT_EQ(bar.GetRightGroupLeft(), w.rightLeft) << "35 % of the width is less";
    const CRect kit = Rect(COVToolbar::idToolKit);
    EXPECT_EQ(kit.left, 5);
    EXPECT_EQ(kit.top, (height - kit.Height()) / 2);
    const CRect search = Rect(COVToolbar::idSearch);
    // The ToolKit button starts at 5, so 11 leaves 6 pixels between its right edge and Search.
    EXPECT_EQ(search.left, kit.Width() + 11);
    EXPECT_EQ(Rect(COVToolbar::idDictionary).left, search.right + 1);
    CRect panel;
    bar.GetToolkit()->GetWindowRect(&panel);
    frame.ScreenToClient(&panel);
    EXPECT_EQ(panel.Width(), w.panelWidth);
    EXPECT_EQ(panel.left, 5 + (kit.Width() - w.panelWidth) / 2);
    EXPECT_EQ(panel.top, kit.bottom + 1 - w.overlap);
    // The right group in its order, spread by one gap.
    const int gap = std::max(0, (desk.width - w.rightLeft - 9 * w.nominal) / 8);
    // x follows each button's actual right edge, while the gap came from nominal widths: in class
    // 2 a width of 1024 would give (1024 - 422 - 9 * 47) / 8 = 22.
    int x = w.rightLeft;
    for (UINT id : {COVToolbar::idGoBack, COVToolbar::idGoForward, COVToolbar::idHome,
                    COVToolbar::idArticle, COVToolbar::idWanderlane, COVToolbar::idAtlas,
                    COVToolbar::idErascope, COVToolbar::idPlus, COVToolbar::idStop}) {
        const CRect r = Rect(id);
        EXPECT_EQ(r.left, x) << id;
        EXPECT_EQ(r.top, (height - r.Height()) / 2) << id;
        EXPECT_TRUE(bar.GetButton(id)->IsWindowVisible()) << id;
        x = r.right + gap;
    }
}

TEST_P(Toolbar, AWideFrameStartsTheRightGroupAtAThirdAndANarrowOneLeavesNoGap) {
    bar.MoveWindow(0, 0, 1280, height);
    EXPECT_EQ(bar.GetRightGroupLeft(), 448); // 35 % of 1280
    // 35 % of 600 is 210, below the floor in all three classes, so the floor holds. In class 0
    // that leaves 360 pixels for nine buttons of nominally 44, 396 in all, and the negative gap is
    // cut to 0.
    bar.MoveWindow(0, 0, 600, height);
    EXPECT_EQ(bar.GetRightGroupLeft(),
              std::max(210, std::vector<int>{240, 333, 422}[desk.app->GetScreenSizeClass()]));
    // Nine buttons do not fit beside the left group: they touch.
    EXPECT_EQ(Rect(COVToolbar::idGoForward).left, Rect(COVToolbar::idGoBack).right);
    EXPECT_EQ(Rect(COVToolbar::idStop).left, Rect(COVToolbar::idPlus).right);
}

TEST_P(Toolbar, PressReleaseAndLatchMessages) {
    struct Case {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        std::vector<UINT> checked; // the buttons shown pressed afterwards
    };
    const UINT S = COVToolbar::idSearch, D = COVToolbar::idDictionary, K = COVToolbar::idToolKit,
               A = COVToolbar::idArticle;
    // The rows run in sequence on one bar, each starting from the state the row before left. Press
    // codes 1, 2 and 4 mean Search, Dictionary and ToolKit; on release 1 is Search, 5 the ToolKit
    // and 3 both tabs. Feature rows move a single latch: the table window shares the article's
    // button, and the media window has none.
    const Case cases[] = {
        {WM_OV_BUTTON_PRESSED, 0, 1, {S}},
        {WM_OV_BUTTON_PRESSED, 0, 2, {S, D}},
        {WM_OV_BUTTON_PRESSED, 0, 4, {S, D, K}},
        {WM_OV_BUTTON_PRESSED, 0, 3, {S, D, K}}, // no such code
        {WM_OV_BUTTON_RELEASED, 0, 1, {D, K}},
        {WM_OV_BUTTON_RELEASED, 0, 5, {D}},
        {WM_OV_BUTTON_PRESSED, 0, 1, {S, D}},
        {WM_OV_BUTTON_RELEASED, 0, 3, {}},
        {WM_OV_BUTTON_RELEASED, 0, 4, {}}, // no such code
        {WM_OV_TOOLBAR_FEATURE, idArticleWin, 0, {A}},
        {WM_OV_TOOLBAR_FEATURE, idTableWin, 0, {A}},
        {WM_OV_TOOLBAR_FEATURE, idAtlasWin, 0, {COVToolbar::idAtlas}},
        {WM_OV_TOOLBAR_FEATURE, idWanderlaneWin, 0, {COVToolbar::idWanderlane}},
        {WM_OV_TOOLBAR_FEATURE, idErascopeWin, 0, {COVToolbar::idErascope}},
        {WM_OV_TOOLBAR_FEATURE, idPlusWin, 0, {COVToolbar::idPlus}},
        {WM_OV_TOOLBAR_FEATURE, idMediaWin, 0, {}},
        {WM_OV_TOOLBAR_FEATURE, idArticleWin, 0, {A}},
        {WM_OV_TOOLBAR_FEATURE, 9999, 0, {}}, // not in the table: released
        {WM_OV_MEDIA_PLAY_STATE, 0, 1, {COVToolbar::idStop}},
        {WM_OV_MEDIA_PLAY_STATE, 0, 0, {}},
    };
    int step = 0;
    for (const Case& c : cases) {
        bar.SendMessage(c.msg, c.wParam, c.lParam);
        std::vector<UINT> checked;
        // Identifiers run without a gap from 1 to 12 and the vector fills in that order, so the
        // expected lists must ascend too: ToolKit (10) after Dictionary (2).
        for (UINT id = COVToolbar::idSearch; id <= COVToolbar::idStop; ++id)
            if (Checked(id))
                checked.push_back(id);
        EXPECT_EQ(checked, c.checked) << "step " << step;
        ++step;
    }
    EXPECT_FALSE(bar.GetButton(COVToolbar::idStop)->IsWindowEnabled());
    bar.SendMessage(WM_OV_MEDIA_PLAY_STATE, 0, 1);
    EXPECT_TRUE(bar.GetButton(COVToolbar::idStop)->IsWindowEnabled());
    // The latch survives a repaint of the toolbar.
    bar.SendMessage(WM_OV_TOOLBAR_FEATURE, idAtlasWin, 0);
    // Cleared directly on the button, past the toolbar. UpdateWindow then paints at once instead
    // of waiting for the message loop, so the check below sees the result of the repaint.
    bar.GetButton(COVToolbar::idAtlas)->SetCheck(FALSE);
    bar.Invalidate(TRUE);
    bar.UpdateWindow();
    EXPECT_TRUE(Checked(COVToolbar::idAtlas));
}

TEST_P(Toolbar, ALatchChangeAndTheFeatureButtonsCloseTheToolKit) {
    Click(COVToolbar::idToolKit);
    EXPECT_TRUE(Checked(COVToolbar::idToolKit));
    EXPECT_EQ(bar.GetToolkit()->GetState(), CFilmStripScrollWnd::kOpen);
    // Lets the panel finish opening, for at most 30 steps of 15 ms (450 ms), so that an endless
    // animation cannot hang the test.
    for (int i = 0; i < 30 && bar.GetToolkit()->IsAnimating(); ++i)
        desk.Advance(15);
    bar.SendMessage(WM_OV_TOOLBAR_FEATURE, idAtlasWin, 0); // nothing latched before
    EXPECT_EQ(bar.GetToolkit()->GetState(), CFilmStripScrollWnd::kOpen);
    // Here Atlas gives way to Article, a change from one latched button to another, and that does
    // close the panel; the first latch above did not.
    bar.SendMessage(WM_OV_TOOLBAR_FEATURE, idArticleWin, 0);
    EXPECT_EQ(bar.GetToolkit()->GetState(), CFilmStripScrollWnd::kClosed);
    EXPECT_FALSE(Checked(COVToolbar::idToolKit));
}

TEST_P(Toolbar, ButtonsTurnIntoFrameCommands) {
    struct Case {
        UINT button;
        const char* said;
    } const cases[] = {
        {COVToolbar::idGoBack, "frame command 40016"},
        {COVToolbar::idGoForward, "frame command 40017"},
        {COVToolbar::idArticle, "frame command 40007"},
        {COVToolbar::idErascope, "frame command 40010"},
        {COVToolbar::idAtlas, "frame command 40009"},
        {COVToolbar::idWanderlane, "frame command 40008"},
        {COVToolbar::idPlus, "frame command 40011"},
        {COVToolbar::idStop, "feature user+56 0"},
        {COVToolbar::idSearch, ""}, // no search tab in this program
    };
    bar.SendMessage(WM_OV_MEDIA_PLAY_STATE, 0, 1); // so that Stop can be pressed
    for (const Case& c : cases) {
        g_log.clear();
        Click(c.button);
        // Matching log entries are run together, so a second command or a stray logged message to
        // the feature makes the comparison fail.
        std::string said;
        for (auto& l : g_log)
            if (l.rfind("frame command", 0) == 0 || l.rfind("feature", 0) == 0)
                said += l;
        EXPECT_EQ(said, c.said) << c.button;
    }
}

TEST_P(Toolbar, SearchAndDictionaryShowTheirTabOrCloseIt) {
    Logged search("search"), dictionary("dictionary");
    // Both tabs start hidden, without WS_VISIBLE: a click shows a hidden tab through a frame
    // command and closes a visible one.
    ASSERT_TRUE(search.Make(&feature, CRect(10, 10, 100, 100), WS_CHILD));
    ASSERT_TRUE(dictionary.Make(&feature, CRect(10, 10, 100, 100), WS_CHILD));
    frame.search = &search;
    frame.dictionary = &dictionary;
    // Dictionary and ToolKit are pressed first so that the click on Search can be seen to release
    // them.
    bar.SendMessage(WM_OV_BUTTON_PRESSED, 0, 2);
    bar.SendMessage(WM_OV_BUTTON_PRESSED, 0, 4);
    g_log.clear();
    Click(COVToolbar::idSearch);
    EXPECT_TRUE(Checked(COVToolbar::idSearch));
    EXPECT_FALSE(Checked(COVToolbar::idDictionary));
    EXPECT_FALSE(Checked(COVToolbar::idToolKit));
    EXPECT_EQ(g_log, (std::vector<std::string>{"frame command 40014"}));
    // The tab is up now: pressing again closes it.
    search.ShowWindow(SW_SHOW);
    // The frame here merely logs the command, so the test had to show the tab itself.
    g_log.clear();
    Click(COVToolbar::idSearch);
    EXPECT_FALSE(Checked(COVToolbar::idSearch));
    EXPECT_EQ(g_log, (std::vector<std::string>{"search close"}));
    g_log.clear();
    Click(COVToolbar::idDictionary);
    EXPECT_TRUE(Checked(COVToolbar::idDictionary));
    EXPECT_EQ(g_log, (std::vector<std::string>{"frame command 40015"}));
    // The tab codes run opposite to the identifiers: Dictionary gives 1 and Search 2, while Home
    // and a null handle give -1.
    EXPECT_EQ(bar.HitTestTabButton(bar.GetButton(COVToolbar::idDictionary)->m_hWnd), 1);
    EXPECT_EQ(bar.HitTestTabButton(bar.GetButton(COVToolbar::idSearch)->m_hWnd), 2);
    EXPECT_EQ(bar.HitTestTabButton(bar.GetButton(COVToolbar::idHome)->m_hWnd), -1);
    EXPECT_EQ(bar.HitTestTabButton(nullptr), -1);
    // The fixture's frame outlives these two local windows, so it must forget them first.
    frame.search = frame.dictionary = nullptr;
    search.DestroyWindow();
    dictionary.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Classes, Toolbar, OV_SCREEN_CLASSES, ov::testing::ScreenClassName);

} // namespace
