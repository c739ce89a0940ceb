// The post office: routed requests reach their window on the disc it needs,
// and whatever cannot be delivered is deleted; the start screen's commands.
#include "program/frame/tests/FrameFixture.h"

using namespace frametest;

namespace {

class Routing : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        MakeFrame();
        desk.app->messages.clear();
        locator->asked.clear();
    }
    // The routed messages a window got, without the frame's own questions.
    static std::vector<UINT> Delivered(TestFeatureWin* w, UINT msg) {
        std::vector<UINT> out;
        for (auto& g : w->got)
            if (std::get<0>(g) == msg)
                out.push_back(static_cast<UINT>(std::get<1>(g)));
        return out;
    }
};

struct RouteCase {
    const char* name;
    UINT message;
    UINT target;
    LRESULT whichDisc; // MAKELONG(disc, kind) the target answers
    std::set<int> refused;
    bool delivered;
    std::vector<std::pair<int, int>> asked; // (kind, disc)
    std::vector<std::string> messages;
};

class Route : public Routing, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Route, ReachesItsWindowOnTheRightDiscOrIsDeleted) {
    const RouteCase& c = GetParam();
    locator->refused = c.refused;
    if (TestFeatureWin* w = Win(c.target))
        w->whichDisc = c.whichDisc;
    else if (c.target != 8012)
        frame->CreateMainWin(c.target), Win(c.target)->whichDisc = c.whichDisc;
    locator->asked.clear();
    desk.app->messages.clear();
    Post(c.message, c.target, reinterpret_cast<LPARAM>(new Routed(7)));
    Run();
    if (TestFeatureWin* w = Win(c.target)) {
        EXPECT_EQ(Delivered(w, c.message).size(), c.delivered ? 1u : 0u);
        // The question came before the delivery, about the very object.
        if (c.delivered && c.message != WM_OV_OPEN_MEDIA) {
            ASSERT_GE(w->got.size(), 2u);
            EXPECT_EQ(std::get<0>(w->got[w->got.size() - 2]), static_cast<UINT>(WM_OV_WHICH_DISC));
            EXPECT_EQ(std::get<2>(w->got[w->got.size() - 2]), std::get<2>(w->got.back()));
        }
    }
    EXPECT_EQ(locator->asked, c.asked);
    EXPECT_EQ(desk.app->messages, c.messages);
    EXPECT_EQ(Routed::alive, 0); // delivered and deleted by the window, or by the frame
}

const RouteCase kRoutes[] = {
    {"ArticleOnDisc1",
     WM_OV_OPEN_REFERENCE,
     idArticleWin,
     MAKELONG(1, 11),
     {},
     true,
     {{11, 1}},
     {}},
    {"DiscRefused", WM_OV_OPEN_REFERENCE, idArticleWin, MAKELONG(1, 1), {1}, false, {{1, 1}}, {}},
    // A disc this edition has not: the object is deleted and the reader told (mended).
    {"DiscTwoNotSupported",
     WM_OV_OPEN_REFERENCE,
     idArticleWin,
     MAKELONG(2, 1),
     {},
     false,
     {{1, 2}},
     {"An unsupported operation was attempted."}},
    {"UnknownWindow",
     WM_OV_OPEN_REFERENCE,
     8012,
     MAKELONG(1, 1),
     {},
     false,
     {{1, 1}},
     {"Cannot Create Unknown Main Window ID"}},
    {"SearchHit", WM_OV_OPEN_SEARCH_HIT, idArticleWin, MAKELONG(1, 2), {}, true, {{2, 1}}, {}},
    // Media items check their own disc: none is asked here.
    {"MediaWithoutDiscCheck", WM_OV_OPEN_MEDIA, idMediaWin, MAKELONG(1, 1), {1}, true, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Frame, Route, ::testing::ValuesIn(kRoutes),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Routing, StatusTextGoesToTheStatusLine) {
    Post(WM_OV_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(new CString("Rome")));
    Run();
    EXPECT_STREQ(frame->GetStatusWnd()->GetStatusText(), "Rome");
    Post(WM_OV_STATUS_TEXT, 0, 0);
    Run();
    EXPECT_STREQ(frame->GetStatusWnd()->GetStatusText(), "");
}

TEST_F(Routing, StartScreenCommands) {
    // 8009 with argument 2: the Plus hub is activated with 2 once; the next
    // activation command sends 0.
    EXPECT_EQ(frame->SendMessage(WM_OV_MAIN_MENU_COMMAND, 8009, 2), 1);
    ASSERT_NE(Win(idPlusWin), nullptr);
    EXPECT_EQ(Win(idPlusWin)->activations, std::vector<int>{2});
    EXPECT_EQ(frame->GetCurrentMainWin(), Win(idPlusWin));
    frame->SendMessage(WM_COMMAND, ID_OV_SHOW_PLUS, 0);
    EXPECT_EQ(Win(idPlusWin)->activations, (std::vector<int>{2, 0}));
    // The atlas and Erascope get argument 1; afterwards it is 0 again.
    frame->SendMessage(WM_OV_MAIN_MENU_COMMAND, 8003, 0);
    EXPECT_EQ(Win(idAtlasWin)->activations, std::vector<int>{1});
    EXPECT_EQ(frame->GetActivationArgument(), 0);
    frame->SendMessage(WM_OV_MAIN_MENU_COMMAND, 8006, 0);
    EXPECT_EQ(Win(idErascopeWin)->activations, std::vector<int>{1});
    // Brightmark: the article window with 1, then the search tab, which this
    // program has not yet: nothing is shown and nothing said.
    frame->SendMessage(WM_OV_MAIN_MENU_COMMAND, 9040, 0);
    EXPECT_EQ(Win(idArticleWin)->activations, std::vector<int>{1});
    desk.app->messages.clear();
    Run();
    EXPECT_TRUE(desk.app->messages.empty());
    EXPECT_EQ(frame->GetSearchTabWin(), nullptr);
    // The media browser opens without an item and without a disc.
    locator->asked.clear();
    frame->SendMessage(WM_OV_MAIN_MENU_COMMAND, 8005, 0);
    Run();
    ASSERT_NE(Win(idMediaWin), nullptr);
    EXPECT_EQ(Delivered(Win(idMediaWin), WM_OV_OPEN_MEDIA), std::vector<UINT>{idMediaWin});
    EXPECT_TRUE(locator->asked.empty());
    // Commands outside the table answer 1 and change nothing.
    COVMainWin* current = frame->GetCurrentFeatureWin();
    EXPECT_EQ(frame->SendMessage(WM_OV_MAIN_MENU_COMMAND, 8001, 0), 1);
    EXPECT_EQ(frame->GetCurrentFeatureWin(), current);
    // Wanderlane does not exist here: refused without a word.
    desk.app->messages.clear();
    frame->SendMessage(WM_OV_MAIN_MENU_COMMAND, 8002, 0);
    EXPECT_TRUE(desk.app->messages.empty());
    EXPECT_EQ(frame->GetCurrentFeatureWin(), current);
    EXPECT_TRUE(frame->IsWindowEnabled());
}

TEST_F(Routing, ExitHidesTheFrameAndClosesItTwoSecondsLater) {
    frame->SendMessage(WM_OV_MAIN_MENU_COMMAND, 9004, 0);
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_FALSE(frame->IsWindowEnabled());
    const HWND h = frame->m_hWnd;
    desk.Advance(1999);
    EXPECT_TRUE(::IsWindow(h));
    frame = nullptr; // the window deletes the object when it goes
    desk.Advance(2);
    EXPECT_FALSE(::IsWindow(h));
}

} // namespace
