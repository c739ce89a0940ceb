// The frame's creation, placement, factory and the showing of feature windows.
#include "platform/profile/profile.h"
#include "program/frame/tests/FrameFixture.h"
#include "testing/input_script.h"

#include <memory>

namespace frametest {

int Routed::alive = 0;
int TestState::alive = 0;

LRESULT TestFeatureWin::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER && message < 0x8000) {
        got.emplace_back(message, wParam, lParam);
        switch (message) {
        case WM_OV_WHICH_DISC:
            return whichDisc;
        case WM_OV_RESTORE_STATE: {
            auto* s = reinterpret_cast<TestState*>(lParam);
            shown.push_back(s->n);
            GetParent()->PostMessage(WM_OV_PUSH_STATE, WM_OV_RESTORE_STATE, lParam);
            return 0;
        }
        case WM_OV_ACTIVATE:
            activations.push_back(static_cast<int>(lParam));
            return COVMainWin::WindowProc(message, wParam, lParam);
        case WM_OV_OPEN_REFERENCE:
        case WM_OV_OPEN_MEDIA:
        case WM_OV_OPEN_SEARCH_HIT:
            delete reinterpret_cast<CObject*>(lParam);
            return 1;
        default:
            break;
        }
    }
    return COVMainWin::WindowProc(message, wParam, lParam);
}

void FrameTest::SetUp() {
    desk.Open(1024, 768);
    Routed::alive = 0;
    TestState::alive = 0;
    locator = std::make_unique<RecordingLocator>();
}

void FrameTest::TearDown() {
    if (frame && frame->m_hWnd)
        frame->DestroyWindow();
    desk.app->m_pMainWnd = nullptr;
    locator.reset();
    desk.Close();
}

void FrameTest::Register(CBaseWindow* f, UINT nId) {
    CBaseWindow::FeatureMaker maker;
    maker.construct = [this, nId]() -> COVMainWin* {
        auto* w = new TestFeatureWin;
        made[nId] = w;
        return w;
    };
    maker.create = [nId](COVMainWin* w, const RECT& r, CWnd* parent) {
        return w->Create(nullptr, "feature", r, parent, nId);
    };
    f->SetFeatureMaker(nId, maker);
}

CBaseWindow* FrameTest::MakeFrame(int cx, int cy, bool create) {
    if (cx != desk.width) {
        locator.reset();
        desk.Open(cx, cy);
        locator = std::make_unique<RecordingLocator>();
    }
    frame = new CBaseWindow;
    for (UINT id : registered)
        Register(frame, id);
    desk.app->m_pMainWnd = frame;
    if (create) {
        EXPECT_TRUE(frame->CreateFrame());
        frame->ShowWindow(SW_SHOW);
        Run();
    }
    return frame;
}

} // namespace frametest

using namespace frametest;

namespace {

class Frame : public FrameTest {};

TEST_F(Frame, CreationMakesTheBandsAndTheWindowsThatExist) {
    MakeFrame();
    EXPECT_STREQ(CString([&] {
                     CString t;
                     frame->GetWindowText(t);
                     return t;
                 }()),
                 "Orvalen 2001");
    ASSERT_TRUE(frame->GetStatusWnd()->m_hWnd);
    EXPECT_TRUE(frame->GetStatusWnd()->IsWindowVisible());
    // The article window is made at once (asking for disc 1); the blank and
    // table windows do not exist in this program and are refused silently,
    // as windows whose creation failed.
    ASSERT_NE(Win(idArticleWin), nullptr);
    EXPECT_EQ(frame->GetArticleMainWin(), Win(idArticleWin));
    EXPECT_FALSE(Win(idArticleWin)->IsWindowVisible());
    EXPECT_EQ(frame->GetClearWin(), nullptr);
    EXPECT_EQ(frame->GetTableMainWin(), nullptr);
    EXPECT_EQ(frame->GetSearchTabWin(), nullptr);
    EXPECT_TRUE(desk.app->messages.empty());
    // The toolbar across the top, as high as the screen class wants (76 at 1024).
    ASSERT_TRUE(frame->GetToolbar()->m_hWnd);
    CRect client, content, status, toolbar;
    frame->GetClientRect(&client);
    frame->GetToolbar()->GetWindowRect(&toolbar);
    frame->ScreenToClient(&toolbar);
    EXPECT_EQ(toolbar, CRect(0, 0, client.Width(), 76));
    ASSERT_NE(frame->GetToolkit(), nullptr);
    EXPECT_EQ(frame->GetToolkit()->GetParent(), frame) << "the panel is the frame's child";
    // The content area lies between the toolbar and the status line.
    frame->GetContentRect(content);
    frame->GetStatusWnd()->GetWindowRect(&status);
    EXPECT_EQ(content, CRect(0, 76, client.Width(), client.Height() - status.Height()));
    // Nothing covers it yet: it shows the blank colour.
    CPoint mid = content.CenterPoint();
    frame->ClientToScreen(&mid);
    EXPECT_EQ(desk.Pixel(mid.x, mid.y), RGB(255, 255, 231));
}

struct PlacementCase {
    const char* name;
    int cx, cy;
    CRect saved; // -1s: nothing saved
    CRect want;
};

class Placement : public FrameTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, SavedOrDefault) {
    const PlacementCase& c = GetParam();
    MakeFrame(c.cx, c.cy, false);
    desk.app->SetProfilePath();
    static_cast<CWinApp*>(desk.app.get())->WriteProfileString("Screen", nullptr, nullptr);
    if (c.saved.left != -1) {
        desk.app->WriteProfileInt("Screen", "left", c.saved.left);
        desk.app->WriteProfileInt("Screen", "top", c.saved.top);
        desk.app->WriteProfileInt("Screen", "right", c.saved.right);
        desk.app->WriteProfileInt("Screen", "bottom", c.saved.bottom);
    }
    ASSERT_TRUE(frame->CreateFrame());
    CRect r;
    frame->GetWindowRect(&r);
    EXPECT_EQ(r, c.want);
    // Destroying the frame saves its placement for the next run.
    frame->DestroyWindow();
    frame = nullptr;
    EXPECT_EQ(desk.app->GetProfileInt("Screen", "right", -5), static_cast<UINT>(c.want.right));
    EXPECT_EQ(desk.app->GetProfileInt("Screen", "max", -5), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Frame, Placement,
    ::testing::Values(
        PlacementCase{"Default1024", 1024, 768, {-1, -1, -1, -1}, {114, 86, 910, 682}},
        PlacementCase{"Default640", 640, 480, {-1, -1, -1, -1}, {2, 2, 638, 478}},
        PlacementCase{"Saved", 1024, 768, {10, 20, 500, 400}, {10, 20, 500, 400}},
        PlacementCase{"WiderThanTheScreen", 800, 600, {100, 50, 1500, 500}, {0, 50, 800, 500}},
        PlacementCase{"FromALargerDesktop", 640, 480, {600, 400, 1000, 700}, {240, 180, 640, 480}},
        PlacementCase{"AboveAndLeftOfTheScreen", 800, 600, {-100, -50, 400, 300}, {0, 0, 500, 350}},
        PlacementCase{"OffTheScreen", 800, 600, {900, 700, 1000, 800}, {2, 2, 798, 598}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Frame, WithoutItsOwnMenuTheFrameTakesTheScreenLibrarysMenu) {
    MakeFrame(1024, 768, false);
    // The screen-size library has no menu 264, only "OVMENU".
    const HINSTANCE own = AfxGetResourceHandle();
    AfxSetResourceHandle(OVGetResolutionLibrary());
    const BOOL made = frame->CreateFrame();
    AfxSetResourceHandle(own);
    ASSERT_TRUE(made);
    HMENU menu = ::GetMenu(frame->m_hWnd);
    ASSERT_NE(menu, nullptr);
    CString file;
    ::GetMenuString(menu, 0, file.GetBuffer(64), 64, MF_BYPOSITION);
    file.ReleaseBuffer();
    EXPECT_STREQ(file, "&File");
}

TEST_F(Frame, ShowingAFeatureWindowHidesTheOldOneAndRunsOnceForTheCurrent) {
    MakeFrame();
    EXPECT_TRUE(frame->ShowMainWin(idArticleWin, FALSE)); // force-show after creation
    TestFeatureWin* article = Win(idArticleWin);
    EXPECT_TRUE(article->IsWindowVisible());
    EXPECT_EQ(frame->GetCurrentMainWin(), article);
    // The font size goes to the article window the first time only.
    ASSERT_FALSE(article->got.empty());
    EXPECT_EQ(std::get<0>(article->got.back()), static_cast<UINT>(WM_OV_FONT_SIZE));
    EXPECT_EQ(std::get<2>(article->got.back()), 2); // the screen class
    EXPECT_FALSE(frame->ShowMainWin(idArticleWin, FALSE));
    EXPECT_TRUE(frame->ShowMainWin(idAtlasWin, FALSE));
    EXPECT_FALSE(article->IsWindowVisible());
    EXPECT_TRUE(Win(idAtlasWin)->IsWindowVisible());
    const size_t before = article->got.size();
    EXPECT_TRUE(frame->ShowMainWin(idArticleWin, FALSE));
    for (size_t i = before; i < article->got.size(); ++i)
        EXPECT_NE(std::get<0>(article->got[i]), static_cast<UINT>(WM_OV_FONT_SIZE));
    // The factory refuses identifiers of no feature window, after disc 1.
    desk.app->messages.clear();
    locator->asked.clear();
    EXPECT_EQ(frame->CreateMainWin(idSearchTab), nullptr);
    EXPECT_EQ(locator->asked, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(desk.app->messages, std::vector<std::string>{"Cannot Create Unknown Main Window ID"});
    // A refused disc makes no window and says nothing more.
    locator->refused.insert(1);
    desk.app->messages.clear();
    EXPECT_EQ(frame->CreateMainWin(idErascopeWin), nullptr);
    EXPECT_TRUE(desk.app->messages.empty());
    // The media display needs no disc.
    EXPECT_NE(frame->CreateMainWin(idMediaWin), nullptr);
    // The tab factory knows only the two tabs; this program has neither yet.
    EXPECT_EQ(frame->CreateTabWin(idSearchTab), nullptr);
    EXPECT_TRUE(desk.app->messages.empty());
    EXPECT_EQ(frame->CreateTabWin(idArticleWin), nullptr);
    EXPECT_EQ(desk.app->messages, std::vector<std::string>{"Cannot Create Unknown Tab Window ID"});
}

TEST_F(Frame, AClosePostedWhileTheFrameIsBeingMadeWaitsUntilItIsWhole) {
    // The article window's disc prompt runs a message loop inside the
    // frame's creation; a close that arrives then must not pull the frame
    // away from under it.
    MakeFrame(1024, 768, false);
    CBaseWindow* f = frame;
    CBaseWindow::FeatureMaker maker;
    maker.construct = [f]() -> COVMainWin* {
        f->PostMessage(WM_CLOSE);
        MSG m;
        while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessage(&m);
        return new TestFeatureWin;
    };
    maker.create = [](COVMainWin* w, const RECT& r, CWnd* parent) {
        return w->Create(nullptr, "feature", r, parent, idArticleWin);
    };
    frame->SetFeatureMaker(idArticleWin, maker);
    ASSERT_TRUE(frame->CreateFrame());
    const HWND h = frame->m_hWnd;
    EXPECT_TRUE(::IsWindow(h));
    EXPECT_NE(frame->GetArticleMainWin(), nullptr);
    frame = nullptr; // the close, run now, deletes it
    Run();
    EXPECT_FALSE(::IsWindow(h));
}

TEST_F(Frame, ACloseFromOutsideWhileAMenuIsOpenShutsTheMenuAndTheFrame) {
    // Nobody may ever click again (another program asks the frame to
    // close): the open menu must not keep the frame up.
    MakeFrame();
    const HWND h = frame->m_hWnd;
    ASSERT_NE(::GetMenu(h), nullptr);
    bool posted = false;
    // Still open when the loop waits again: shut here, or the test would never end.
    auto leftOpen = std::make_shared<bool>(false);
    ov::testing::RunStepsWhileWaiting({[&] { posted = ::PostMessage(h, WM_CLOSE, 0, 0) != FALSE; },
                                       [leftOpen] { *leftOpen = ::EndMenu() != FALSE; }});
    ::SendMessage(h, WM_SYSCOMMAND, SC_KEYMENU, 0);
    EXPECT_TRUE(posted) << "the menu's loop waited for input";
    EXPECT_FALSE(*leftOpen);
    frame = nullptr; // the close deletes it
    desk.Advance(200);
    EXPECT_FALSE(::IsWindow(h));
}

} // namespace
