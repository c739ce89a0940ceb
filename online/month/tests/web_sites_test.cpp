// The Web Sites pane on the headless desktop: the query the three boxes
// make, what a box takes, a search typed and sent by input that unfolds the
// panel, a site opened through the leave notice, and the reset.
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "core/data/XDatabase.h"
#include "online/month/MonthMessages.h"
#include "online/month/WebSitesWnd.h"
#include "platform/fs/path.h"
#include "testing/fakes/FakeDataServices.h"
#include "testing/ui_desktop.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

using ov::testing::UiTest;

namespace {

// The first operator stands between boxes one and two, the second between two and three. A word
// brings along the operator just before its own box, unless it is the first word in the query:
// with box two empty, "gold" and "rush" are joined by the second operator.
TEST(WebSitesQuery, TheOperatorBeforeAWordIsTheListJustBeforeItsBox) {
    // The values 0, 1 and 2 are passed as the operator choices and come out as &, | and ! in the
    // query.
    enum { AND, OR, NOT };
    const struct {
        const char *w1, *w2, *w3;
        int op1, op2;
        const char* query;
    } cases[] = {
        {"gold", "", "rush", OR, AND, "gold & rush"},
        {"gold", "rush", "", NOT, OR, "gold ! rush"},
        {"a", "b", "c", AND, NOT, "a & b ! c"},
        {"", "", "c", OR, OR, "c"},
        {"", "b", "c", AND, OR, "b | c"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CWebSearchPanel::BuildQuery(c.w1, c.op1, c.w2, c.op2, c.w3), c.query)
            << c.query;
}

// Replaces the two steps that would leave the test: the notice is answered from a variable and
// counted, and an address is recorded instead of being opened.
class SitesPane : public CWebSitesWnd {
public:
    int AskLeave() override {
        ++asked;
        return answer;
    }
    void OpenSiteUrl(const CString& url) override { opened.push_back(std::string(url)); }
    int asked = 0;
    int answer = IDOK;
    std::vector<std::string> opened;
};

class WebSites : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The order matters: the database file is written before it is opened, and the services
        // point to it before the pane is created.
        ov::authoring::DbCorpus corpus = ov::authoring::GenerateCorpus(20);
        auto& flags = corpus["Flag File"].rows;
        const std::string longTitle =
            "A very long title of a site about the gold rush that runs on and on across the "
            "whole width of the list and further still";
        flags.push_back({"ws900001", "WS", "http://example.org/gold", "1", "Gold Rush Days", "HIS",
                         "Miners and their camps", "", "0"});
        flags.push_back(
            {"ws900002", "WS", "http://example.org/long", "1", longTitle, "HIS", "Long", "", "0"});
        flags.push_back({"ws900003", "WS", "http://example.org/harbour", "1", "O'Neil Harbour",
                         "GEO", "Tides", "", "0"});
        auto& keywords = corpus["Flag File Keyword"].rows;
        // "gold" belongs to two sites and "rush" to one of them, so adding the second word must
        // narrow the result. O'Neil is stored without its apostrophe, the form in which the search
        // box hands the word on.
        keywords.push_back({"ws900001", "gold"});
        keywords.push_back({"ws900001", "rush"});
        keywords.push_back({"ws900002", "gold"});
        keywords.push_back({"ws900003", "ONeil"});
        const std::string db = *pl::ToHostPath("C:\\OV01K7MS\\ov01k7.mdb");
        ov::authoring::WriteMainDatabase(db, corpus);
        services = std::make_unique<ov::testing::FakeDataServices>();
        services->programFolder = "C:\\OV01K7MS\\";
        services->database = &database;
        ASSERT_TRUE(database.Open());
        pane = std::make_unique<SitesPane>();
        ASSERT_TRUE(pane->Create(CRect(0, 0, 0, 0), &desk.frame, CWebSitesWnd::kPaneId));
        pane->SetWindowPos(nullptr, 0, 0, 800, 560, SWP_NOZORDER | SWP_SHOWWINDOW);
        desk.Run();
    }
    // Takes things down in the reverse order: the pane while its database and services still
    // exist, then the database, then the services, and the desktop last.
    void TearDown() override {
        pane.reset();
        database.Close();
        services.reset();
        UiTest::TearDown();
    }
    CWebSearchPanel& Panel() { return pane->GetPanel(); }
    int PanelHeight() {
        CRect r;
        Panel().GetWindowRect(&r);
        return r.Height();
    }
    // The click gives the box the focus, and the characters then go to whatever has it. Text
    // already in the box is not cleared, so a test that wants a fresh word empties the box first.
    void Type(CWnd& box, const std::string& text) {
        ClickIn(box, CPoint(5, 5));
        for (char c : text)
            desk.Screen().InjectChar(static_cast<BYTE>(c));
        desk.Run();
    }
    void ClickIn(CWnd& w, CPoint at) {
        w.ClientToScreen(&at);
        desk.Screen().InjectClick(at.x, at.y);
        desk.Run();
    }
    // Enter as the program's message loop hands it on: through the
    // windows' message pre-translation first.
    void PressEnter() {
        MSG m{};
        m.hwnd = ::GetFocus();
        m.message = WM_KEYDOWN;
        m.wParam = VK_RETURN;
        // A nonzero result means the key was used up on the way; only otherwise is it dispatched
        // to the focused window.
        if (!desk.app->PreTranslateMessage(&m))
            ::DispatchMessage(&m);
        desk.Run();
    }
    CString Text(CWnd& w) {
        CString s;
        w.GetWindowText(s);
        return s;
    }
    std::unique_ptr<ov::testing::FakeDataServices> services;
    COVDatabase database;
    std::unique_ptr<SitesPane> pane;
};

TEST_F(WebSites, BoxesTakeLettersDigitsAndThreeMarksOnly) {
    CSearchWordEdit& box = Panel().GetWord(0);
    Type(box, "O'Ne, il\"-5.x");
    // The comma, the space and the double quote are dropped as they are typed. The apostrophe,
    // hyphen and full stop stay visible but are left out of the search word, which gives
    // "ONeil5x".
    EXPECT_STREQ(Text(box), "O'Neil-5.x");
    CString word;
    box.GetSearchWord(word);
    EXPECT_STREQ(word, "ONeil5x");
}

TEST_F(WebSites, ASearchByInputUnfoldsThePanelAndListsTheSites) {
    EXPECT_EQ(PanelHeight(), CWebSearchPanel::kCollapsedHeight);
    // Nothing typed: a beep, nothing else.
    ClickIn(Panel().GetGoButton(), CPoint(5, 5));
    EXPECT_TRUE(Panel().IsCollapsed());

    Type(Panel().GetWord(0), "gold");
    PressEnter();
    EXPECT_FALSE(Panel().IsCollapsed());
    EXPECT_GT(PanelHeight(), 145);
    CWebSitesListWnd& list = Panel().GetList();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_STREQ(list.GetItem(0).title, "Gold Rush Days");
    // The long title wraps; each of its lines is a link.
    int longLines = 0;
    // Item 0 fills the list down to its height, so a link rectangle that starts at or below that
    // belongs to the second site. Each such comparison adds 1.
    for (const CRect& r : list.GetLinkRects())
        longLines += r.top >= list.GetItem(0).height;
    EXPECT_GE(longLines, 2);

    // gold and rush: one site.
    Type(Panel().GetWord(2), "rush");
    ClickIn(Panel().GetGoButton(), CPoint(5, 5));
    ASSERT_EQ(list.GetCount(), 1);

    // O'Neil is searched as ONeil; no hit leaves the list empty.
    Panel().GetWord(0).SetWindowText("");
    Panel().GetWord(2).SetWindowText("");
    Type(Panel().GetWord(1), "O'Neil");
    ClickIn(Panel().GetGoButton(), CPoint(5, 5));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_STREQ(list.GetItem(0).title, "O'Neil Harbour");
    Panel().GetWord(1).SetWindowText("nothing");
    ClickIn(Panel().GetGoButton(), CPoint(5, 5));
    // A search without hits must also clear away the site found before it.
    EXPECT_EQ(list.GetCount(), 0);

    // After an update the panel folds and empties; the words stay.
    pane->SendMessage(g_nWebSitesLoadMsg, 0, 0);
    desk.Run();
    EXPECT_TRUE(Panel().IsCollapsed());
    EXPECT_EQ(PanelHeight(), CWebSearchPanel::kCollapsedHeight);
    EXPECT_STREQ(Text(Panel().GetWord(1)), "nothing");
}

TEST_F(WebSites, ATitleOpensItsSiteAfterTheNoticeOnlyWhenReleasedOnIt) {
    Type(Panel().GetWord(0), "gold");
    PressEnter();
    CWebSitesListWnd& list = Panel().GetList();
    ASSERT_FALSE(list.GetLinkRects().empty());
    // The point is in the list's client coordinates and lies on the first line of "Gold Rush
    // Days", the first site listed.
    const CPoint title = list.GetLinkRects()[0].CenterPoint();

    // Pressed, moved off and released elsewhere: nothing.
    CPoint at = title;
    list.ClientToScreen(&at);
    desk.Screen().InjectMouseButton(at.x, at.y, 0, true);
    // The button goes down on the title and comes up 200 pixels lower, so no click on the link is
    // completed and the notice is not asked for.
    desk.Screen().InjectMouseMove(at.x, at.y + 200);
    desk.Screen().InjectMouseButton(at.x, at.y + 200, 0, false);
    desk.Run();
    EXPECT_EQ(pane->asked, 0);

    pane->answer = IDCANCEL;
    ClickIn(list, title);
    EXPECT_EQ(pane->asked, 1);
    EXPECT_TRUE(pane->opened.empty()) << "Cancel leaves the browser closed";

    // The same title is clicked again after the refusal, which shows that Cancel is not
    // remembered.
    pane->answer = IDOK;
    ClickIn(list, title);
    ASSERT_EQ(pane->opened.size(), 1u);
    EXPECT_EQ(pane->opened[0], "http://example.org/gold");

    // A row removed since the search.
    database.Execute("DELETE FROM [Flag File] WHERE [RIT]='ws900001'");
    ClickIn(list, title);
    EXPECT_EQ(pane->opened.size(), 1u);
    ASSERT_FALSE(desk.app->messages.empty());
    EXPECT_EQ(desk.app->messages.back(), "The selected web site is no longer available.");
}

} // namespace
