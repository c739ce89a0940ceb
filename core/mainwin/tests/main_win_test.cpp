// The feature window base: creation, the default answers to the frame's
// messages, ownership of routed objects and the palette messages.
#include "core/mainwin/Messages.h"
#include "core/mainwin/OVMainWin.h"
#include "testing/ui_desktop.h"

using ov::testing::UiTest;

namespace {

// Counts Routed destructions; being global it outlives a test, so SetUp resets it.
int g_deleted = 0;
class Routed : public CObject {
public:
    ~Routed() override { ++g_deleted; }
};

// Print is the base's only pure virtual, so overriding it is enough to create a window whose other
// answers are all the base's own.
class PlainMainWin : public COVMainWin {
public:
    void Print() override { ++prints; }
    int prints = 0;
};

class Recorder : public CCmdUI {
public:
    void Enable(BOOL bOn) override { enabled = bOn; }
    // -1 tells "Enable was not called" from a recorded FALSE.
    int enabled = -1;
};

class MainWin : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_deleted = 0;
        // A fatal failure here skips the test body, so the tests can rely on a live window.
        ASSERT_TRUE(win.Create(nullptr, "feature", CRect(0, 40, 300, 240), &desk.frame, 8004));
    }
    // GetUpdateRect only looks: the update region stays pending, and FALSE keeps it from erasing
    // the background, so repeated checks don't disturb each other.
    bool Invalid(CWnd& w) {
        CRect r;
        return ::GetUpdateRect(w.m_hWnd, &r, FALSE) && !r.IsRectEmpty();
    }
    PlainMainWin win;
};

TEST_F(MainWin, IsAHiddenChildWithItsIdentifierAndTheDefaultAnswers) {
    EXPECT_EQ(win.GetDlgCtrlID(), 8004);
    EXPECT_FALSE(win.IsWindowVisible());
    EXPECT_EQ(win.GetStyle() & (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
              static_cast<DWORD>(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    char cls[64] = {};
    ::GetClassName(win.m_hWnd, cls, sizeof cls);
    WNDCLASS wc{};
    ASSERT_TRUE(::GetClassInfo(nullptr, cls, &wc));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS));
    EXPECT_EQ(wc.hbrBackground, nullptr);
    EXPECT_TRUE(win.IsKindOf(RUNTIME_CLASS(COVMainWin)));
    EXPECT_FALSE(win.CanPrint());
    EXPECT_FALSE(win.OnIdle(0));
    Recorder copy, all;
    win.OnUpdateCopy(&copy);
    win.OnUpdateSelectAll(&all);
    EXPECT_EQ(copy.enabled, FALSE);
    EXPECT_EQ(all.enabled, FALSE);
    EXPECT_EQ(win.SendMessage(WM_OV_WHICH_DISC), MAKELONG(1, 1));
}

// Three messages but two deletions: the last one carries NULL, which the handler must accept. The
// wParam differs between the calls because the handler ignores it.
TEST_F(MainWin, RoutedObjectsItHasNoUseForAreDeleted) {
    EXPECT_EQ(win.SendMessage(WM_OV_OPEN_REFERENCE, 0, reinterpret_cast<LPARAM>(new Routed)), 0);
    EXPECT_EQ(win.SendMessage(WM_OV_RESTORE_STATE, WM_OV_RESTORE_STATE,
                              reinterpret_cast<LPARAM>(new Routed)),
              0);
    EXPECT_EQ(win.SendMessage(WM_OV_OPEN_REFERENCE, 0, 0), 0);
    EXPECT_EQ(g_deleted, 2);
}

// The frame's list holds 8004 as well as 8002, so the window asks even when the answer is FALSE
// and doesn't decide for itself that it is current.
TEST_F(MainWin, ActivationAsksTheFrameAndAnswersItsAnswer) {
    desk.frame.showAnswer = FALSE; // the window is current already
    EXPECT_EQ(win.SendMessage(WM_OV_ACTIVATE, 8004, 0), FALSE);
    desk.frame.showAnswer = TRUE;
    EXPECT_EQ(win.SendMessage(WM_OV_ACTIVATE, 8002, 7), TRUE);
    EXPECT_EQ(desk.frame.shown, (std::vector<UINT>{8004, 8002}));
}

TEST_F(MainWin, AdoptedChildrenMoveOverAndTheOldParentIsAnswered) {
    CWnd tab;
    ASSERT_TRUE(tab.CreateEx(0, AfxRegisterWndClass(0), "tab", WS_CHILD, CRect(0, 0, 10, 10),
                             &desk.frame, 8007));
    // Handles are compared, not CWnd pointers, since two wrappers may stand for one window.
    EXPECT_EQ(win.AdoptChild(&tab)->m_hWnd, desk.frame.m_hWnd);
    EXPECT_EQ(tab.GetParent()->m_hWnd, win.m_hWnd);
}

// The other window starts at x 400 and the feature window ends at 300, so they don't overlap; an
// update region in the other one must come from the redraw of all children.
TEST_F(MainWin, PaletteChangesRedrawTheWholeFrameUnlessTheStartScreenIsOpen) {
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_CHILD | WS_VISIBLE,
                               CRect(400, 0, 500, 100), &desk.frame, 1));
    // A hidden window collects no update region, so it has to be shown or the checks on it would
    // prove nothing.
    win.ShowWindow(SW_SHOW);
    // The paints that creating and showing the windows left pending must be done first, or the
    // checks for a valid frame below would fail.
    desk.Run();
    EXPECT_TRUE(win.SendMessage(WM_QUERYNEWPALETTE));
    // Its own change: nothing to do.
    win.SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(win.m_hWnd));
    EXPECT_FALSE(Invalid(desk.frame));
    desk.app->startScreenOpen = TRUE;
    // The sender is another window, so the handler gets past its own-change test and only the open
    // start screen holds back the redraw.
    win.SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(other.m_hWnd));
    EXPECT_FALSE(Invalid(desk.frame));
    EXPECT_FALSE(Invalid(win));
    desk.app->startScreenOpen = FALSE;
    // The same message as before, now with the start screen closed: the handler forces the redraw,
    // so it happens even when no palette entry changed.
    win.SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(other.m_hWnd));
    EXPECT_TRUE(Invalid(desk.frame));
    EXPECT_TRUE(Invalid(other)); // all children of the top-level window
}

} // namespace
