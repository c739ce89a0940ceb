// Command updates, notifications reflected to the control, and the handle map.
#include "platform/afx/win/tests/afx_desktop.h"

using namespace afxtest;

namespace {

// Handlers append here as they run, so a test can compare the exact sequence. It is shared by the
// whole file, which is why SetUp empties it.
std::vector<std::string> g_calls;

class ParentWnd : public CWnd {
public:
    // With a parent this is a visible child whose control id is 60, the id ParentWnd's click entry
    // is mapped to. Without one it is a popup, for which the last argument means a menu and must
    // be 0.
    BOOL Make(CWnd* parent = nullptr) {
        return CreateEx(0, AfxRegisterWndClass(0), "w", parent ? WS_CHILD | WS_VISIBLE : WS_POPUP,
                        CRect(0, 0, 100, 80), parent, parent ? 60 : 0);
    }

protected:
    void OnChildClicked() { g_calls.push_back("parent saw the click"); }
    void OnUpdate(CCmdUI* ui) {
        ui->Enable(ui->m_nID != 201);
        ui->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ParentWnd, CWnd)
ON_BN_CLICKED(60, OnChildClicked)
ON_UPDATE_COMMAND_UI_RANGE(200, 202, OnUpdate)
END_MESSAGE_MAP()

// A button that takes its own clicks.
class SelfButton : public CButton {
public:
    bool takeClicks = true;

protected:
    // The _EX form of the reflect macro looks at this result: TRUE ends the routing at the button,
    // FALSE lets the notification go on to the parent's own map.
    BOOL OnReflectedClick() {
        g_calls.push_back("button took its click");
        return takeClicks; // FALSE lets the parent see it too
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfButton, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnReflectedClick)
END_MESSAGE_MAP()

// Records what a command update asked for.
class RecordingCmdUI : public CCmdUI {
public:
    int enabled = -1, checked = -1;
    // The base version is not called, so the flag has to be set here. DoUpdate reads it to learn
    // that a handler chose the state; left clear, it would disable 200 after OnUpdate had enabled
    // it.
    void Enable(BOOL on) override {
        enabled = on;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int n) override { checked = n; }
};

class MsgMapTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        g_calls.clear();
    }
};

TEST_F(MsgMapTest, UpdateHandlersSetTheStateOfTheirCommands) {
    ParentWnd w;
    ASSERT_TRUE(w.Make());
    // 203 lies just past the mapped range 200 to 202, so OnUpdate never runs for it: DoUpdate
    // itself calls Enable(FALSE), and checked keeps its initial -1.
    struct Case {
        UINT id;
        int enabled, checked;
    } cases[] = {{200, TRUE, 1}, {201, FALSE, 1}, {203, FALSE, -1}};
    for (const Case& c : cases) {
        RecordingCmdUI ui;
        ui.m_nID = c.id;
        ui.DoUpdate(&w, TRUE); // without a handler the command is disabled
        EXPECT_EQ(ui.enabled, c.enabled) << c.id;
        EXPECT_EQ(ui.checked, c.checked) << c.id;
    }
}

TEST_F(MsgMapTest, ControlNotificationsAreReflectedToTheControlFirst) {
    ParentWnd parent;
    ASSERT_TRUE(parent.Make());
    ParentWnd raw;
    ASSERT_TRUE(raw.Make(&parent));
    // Detach gives up the handle but leaves the window alive, so that SelfButton can take it over;
    // a handle may belong to only one permanent CWnd.
    HWND child = raw.Detach();
    SelfButton button;
    ASSERT_TRUE(button.SubclassWindow(child));

    parent.SendMessage(WM_COMMAND, MAKEWPARAM(60, BN_CLICKED), reinterpret_cast<LPARAM>(child));
    button.takeClicks = false;
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(60, BN_CLICKED), reinterpret_cast<LPARAM>(child));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"button took its click", "button took its click",
                                                 "parent saw the click"}));

    // The window must be let go before it is destroyed, since the button object lives on until the
    // end of the test.
    button.UnsubclassWindow();
    ::DestroyWindow(child);
}

TEST_F(MsgMapTest, TheHandleMapKnowsItsOwnObjectsAndLendsTemporariesForOthers) {
    HWND foreign = ::CreateWindowEx(0, AfxRegisterWndClass(0), "foreign", WS_POPUP, 0, 0, 10, 10,
                                    nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(foreign);
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
    CWnd* temp = CWnd::FromHandle(foreign);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp, CWnd::FromHandle(foreign));
    EXPECT_EQ(temp->m_hWnd, foreign);
    // This deletes the temporary objects, so temp dangles from here on and only the raw handle may
    // be used.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(::IsWindow(foreign)); // the temporary never owned the window

    CWnd own;
    ASSERT_TRUE(own.Attach(foreign));
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), &own);
    // FromHandle looks for a permanent object first and makes a temporary only when there is none.
    EXPECT_EQ(CWnd::FromHandle(foreign), &own);
    EXPECT_EQ(own.Detach(), foreign);
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
    ::DestroyWindow(foreign);
}

} // namespace
