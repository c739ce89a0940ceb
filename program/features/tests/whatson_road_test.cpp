// What's Online by input alone on the headless desktop, over the sample
// disc: Topics, "obsidian" typed and Enter, the article window's tab button
// clicked, its tree with the article's special report and its updates from
// the download folder, a double click on an update showing it in the update
// pane below the tree; then the hub from the toolbar, its Special Reports
// and Olden Days panes, Month In Brief with the month before the newest
// chosen in its calendar and a day picked, Web Sites with a word typed and
// Enter, the Article Updates pane, and an update of the last opening its
// article with the update shown.
#include "articles/panes/ArticleUpdateWin.h"
#include "articles/window/ArticleMainWin.h"
#include "authoring/articleupdate/ArticleUpdateWriter.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "authoring/onlineservice/MonthInBriefFile.h"
#include "online/hub/PlusMainWin.h"
#include "online/month/MonthInBriefWnd.h"
#include "online/month/WebSitesWnd.h"
#include "online/whatson/ArticleUpdatesWnd.h"
#include "online/whatson/EldertideWnd.h"
#include "online/whatson/OnlineExtrasWin.h"
#include "online/whatson/OnlineLibraryWnd.h"
#include "program/app/OVApp.h"
#include "program/features/ArticleWindows.h"
#include "program/features/PlusWindows.h"
#include "program/features/SearchWindows.h"
#include "program/features/tests/RoadProgram.h"
#include "program/frame/BaseWindow.h"
#include "program/toolbar/OVToolbar.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace {

namespace fs = std::filesystem;
using ov::testing::RoadScreen;

using RoadApp = ov::testing::RoadAppOf<ov::testing::kRoadSearch | ov::testing::kRoadPlus>;

class WhatsOnRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ov::testing::OpenRoadDesktop(1024, 768);
        const std::string disc = drives.discRoot();
        ov::testing::BuildSampleDisc(disc, drives.dir() / "scratch");
        ov::testing::InstallRoadProgramFiles(drives, "ov_res2.dll");
        // Obsidian (100003) has a special report and two updates.
        ov::authoring::DbCorpus db = ov::authoring::GenerateCorpus(20);
        auto& flags = db["Flag File"];
        // A flag row of the columns given, the others empty.
        auto addFlag = [&flags](const std::map<std::string, std::string>& values) {
            std::vector<std::string> row;
            for (const std::string& c : flags.columns)
                row.push_back(values.count(c) ? values.at(c) : "");
            flags.rows.push_back(row);
        };
        addFlag({{"RIT", "sy000777"},
                 {"Type", "OL"},
                 {"Title", "Volcanic Glass Through the Ages"},
                 {"Year", "2001"},
                 {"Category", "PHY"}});
        db["Flag File MTL"].rows.push_back({"100003", "sy000777"});
        // Olden Days on one topic.
        for (const char* title : {"Eruptions (1980)", "Eruptions (1991)"})
            addFlag({{"RIT", title[13] == '8' ? "sy000778" : "sy000779"},
                     {"Type", "ET"},
                     {"Title", title},
                     {"Year", "2001"},
                     {"Category", "HIS"},
                     {"Description", "The year's great eruptions, looked back on."}});
        db["Eldertide List"].columns = {"Item"};
        db["Eldertide List"].rows = {{"Eruptions"}};
        // A web site found by its keyword.
        addFlag({{"RIT", "ws000900"},
                 {"Type", "WS"},
                 {"Title", "The Knappers' Obsidian Guild"},
                 {"URL", "http://example.org/knappers"},
                 {"Year", "2001"},
                 {"Description", "Stone tools worked by hand, with lessons."},
                 {"Category", "HUM"}});
        db["Flag File Keyword"].rows.push_back({"ws000900", "obsidian"});
        ov::authoring::WriteMainDatabase(drives.programFolder() + "/ov01k7.mdb", db);
        ov::authoring::ArticleUpdateSource s;
        s.articles = {{"Obsidian", "100003", {"up000101", "up000102"}}};
        s.updates = {{"up000101", "New finds in Anatolia",
                      "<P><STRONG>New finds.</STRONG> Obsidian blades from a newly dug site "
                      "were traced to a volcano two hundred kilometres away.<P>"},
                     {"up000102", "A revised date", "<P>The eruption is now dated later.<P>"}};
        drives.File('C', "OV01K7MS/download/up200101.001", ov::authoring::ArticleUpdateText(s));
        // Two months in brief, the newer with its picture.
        using ov::authoring::MonthInBriefFileName;
        std::vector<ov::authoring::BriefEntry> january = {
            {3, "Glass beads found at a {\\b lakeside} dig."}};
        for (int day = 5; day <= 29; day += 4)
            january.push_back({day, "Day " + std::to_string(day) +
                                        ": a survey of the old quarries goes on, field by field."});
        drives.File('C', "OV01K7MS/download/" + MonthInBriefFileName(2001, 1),
                    ov::authoring::MonthInBriefFileText("", january, "Month In Brief 200101"));
        const std::string picture = ov::authoring::MonthInBriefPictureName(2001, 2);
        drives.File('C', "OV01K7MS/download/" + picture, ov::authoring::MonthInBriefPicture());
        drives.File('C', "OV01K7MS/download/" + MonthInBriefFileName(2001, 2),
                    ov::authoring::MonthInBriefFileText(picture, {{9, "A volcano wakes."}},
                                                        "Month In Brief 200102"));
    }
    void TearDown() override {
        ov::testing::CloseRoadDesktop(app.get());
        app.reset();
        ov::testing::FinishRoadDesktop();
    }
    void Run() { pl::user::RunUntilIdle(); }
    void Click(int x, int y, bool twice = false) {
        ov::testing::RoadPacedClickAt(CPoint(x, y));
        if (twice) {
            RoadScreen().InjectClick(x, y);
            Run();
        }
    }
    void ClickIn(CWnd& w, CPoint at) {
        w.ClientToScreen(&at);
        Click(at.x, at.y);
    }
    static void ClickOn(CWnd* w) { ov::testing::RoadPacedClickOn(w); }
    // Saves the desktop when OV_WHATSON_SHOTS names a folder (for looking at).
    static void Shot(const char* name) { ov::testing::RoadShot("OV_WHATSON_SHOTS", name); }
    COVPlusMainWin* Hub() {
        return dynamic_cast<COVPlusMainWin*>(app->GetMainWindow()->GetPlusMainWin());
    }
    // An entry of the hub's page: its pane comes up over the page.
    COnlinePaneWnd* OpenPane(UINT nEntry) {
        ClickOn(&Hub()->GetEntryButton(nEntry));
        pl::user::AdvanceTime(100);
        Run();
        return Hub()->GetVisiblePane();
    }
    void Back() {
        // The drop-down list a pane opened goes first.
        RoadScreen().InjectKey(VK_ESCAPE, true);
        RoadScreen().InjectKey(VK_ESCAPE, false);
        Run();
        ClickOn(app->GetMainWindow()->GetToolbar()->GetButton(COVToolbar::idGoBack));
        pl::user::AdvanceTime(100);
        Run();
    }
    CArticleMainWin* Article() {
        return dynamic_cast<CArticleMainWin*>(app->GetMainWindow()->GetArticleMainWin());
    }
    // The program started on Topics, a word typed and Enter: its article opens.
    void StartAndFind(const char* word) {
        app = std::make_unique<RoadApp>();
        app->SetCurrentHandles();
        ASSERT_TRUE(app->InitInstance());
        Run();
        ov::testing::RoadType(word);
        ov::testing::RoadKey(VK_RETURN);
    }

    ov::testing::DriveFixture drives;
    std::unique_ptr<RoadApp> app;
};

TEST_F(WhatsOnRoad, TheTabAndEachPaneOfTheHubShowWhatIsOnline) {
    ASSERT_NO_FATAL_FAILURE(StartAndFind("obsidian"));
    CArticleMainWin* article = Article();
    ASSERT_NE(article, nullptr);
    ASSERT_EQ(article->GetArticleRin(), 100003);

    CRollOverButton* button = article->GetTabButton(CArticleMainWin::kTabOnline);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsWindowVisible());
    ClickOn(button);
    auto* tab = dynamic_cast<COnlineExtrasWin*>(article->GetTabPane(CArticleMainWin::kTabOnline));
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->IsWindowVisible());
    COVListWindow& tree = tab->GetTree();
    ASSERT_EQ(tree.GetCount(), 5); // two headings, a report, two updates
    EXPECT_EQ(std::string(tree.GetItemText(tree.GetItemAt(0))), "Special Reports");
    EXPECT_EQ(std::string(tree.GetItemText(tree.GetItemAt(4))), "A revised date");
    ASSERT_EQ(article->GetOnlineReferences().GetCount(), 2);
    Shot("whatson-1-tab");

    // A double click on the first update: the update pane shows its text.
    CRect line;
    tree.GetItemRect(3, &line);
    tree.ClientToScreen(&line);
    Click(line.left + 40, line.CenterPoint().y, true);
    CArticleUpdateWin* pane = article->GetUpdatePane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->IsWindowVisible());
    ASSERT_NE(pane->GetView(), nullptr);
    CRect tabRect, paneRect;
    tab->GetWindowRect(&tabRect);
    pane->GetWindowRect(&paneRect);
    EXPECT_LE(tabRect.bottom, paneRect.top + 1);
    EXPECT_EQ(article->GetShownUpdate(), 0);
    Shot("whatson-2-update");

    // The hub from the toolbar's Plus button, and each of its three panes.
    ClickOn(app->GetMainWindow()->GetToolbar()->GetButton(COVToolbar::idPlus));
    pl::user::AdvanceTime(100);
    Run();
    ASSERT_NE(Hub(), nullptr);

    auto* library = dynamic_cast<COnlineLibraryWnd*>(OpenPane(COVPlusMainWin::idSpecialReports));
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->GetPanel().GetCombo().GetCount(), 9);
    Shot("whatson-3-special-reports");
    Back();
    auto* olden = dynamic_cast<CEldertideWnd*>(OpenPane(COVPlusMainWin::idOldenDays));
    ASSERT_NE(olden, nullptr);
    EXPECT_EQ(olden->GetPanel().GetCombo().GetCount(), 1);
    Shot("whatson-4-olden-days");
    Back();

    // Month In Brief: the newest month with its picture; the month before
    // chosen in the calendar, and a day of it picked.
    auto* month = dynamic_cast<CMonthInBriefWnd*>(OpenPane(COVPlusMainWin::idMonthInBrief));
    ASSERT_NE(month, nullptr);
    CCalandarWin& calendar = month->GetCalendar();
    EXPECT_EQ(calendar.GetShownMonth(), 2);
    EXPECT_EQ(calendar.GetShownYear(), 2001);
    EXPECT_NE(month->GetPicture(), nullptr);
    CString text;
    month->GetTextBox().GetWindowText(text);
    EXPECT_GE(text.Find("FEBRUARY 9"), 0) << static_cast<LPCSTR>(text);
    ClickIn(calendar, calendar.GetPrevRect().CenterPoint());
    EXPECT_EQ(calendar.GetShownMonth(), 1);
    month->GetTextBox().GetWindowText(text);
    EXPECT_GE(text.Find("JANUARY 3"), 0) << static_cast<LPCSTR>(text);
    EXPECT_GE(text.Find("Glass beads found at a lakeside dig."), 0);
    EXPECT_TRUE(month->GetTextBox().IsWindowVisible());
    EXPECT_EQ(month->GetPicture(), nullptr) << "January has no picture";
    ClickIn(calendar, calendar.DayCell(17).CenterPoint());
    EXPECT_EQ(calendar.GetSelectedDay(), 17);
    char first[64] = {};
    month->GetTextBox().GetLine(month->GetTextBox().GetFirstVisibleLine(), first, 60);
    EXPECT_EQ(std::string(first).rfind("JANUARY 17", 0), 0u) << first;
    Shot("whatson-5-month-in-brief");
    Back();

    // Web Sites: a word typed in the first box and Enter.
    auto* sites = dynamic_cast<CWebSitesWnd*>(OpenPane(COVPlusMainWin::idWebSites));
    ASSERT_NE(sites, nullptr);
    CWebSearchPanel& panel = sites->GetPanel();
    ClickIn(panel.GetWord(0), CPoint(5, 5));
    for (const char* p = "obsidian"; *p; ++p)
        RoadScreen().InjectChar(static_cast<BYTE>(*p));
    RoadScreen().InjectKey(VK_RETURN, true);
    RoadScreen().InjectKey(VK_RETURN, false);
    ov::testing::RoadRunThroughApp();
    Shot("whatson-6-web-sites");
    EXPECT_FALSE(panel.IsCollapsed());
    ASSERT_EQ(panel.GetList().GetCount(), 1);
    EXPECT_STREQ(panel.GetList().GetItem(0).title, "The Knappers' Obsidian Guild");
    Back();
    auto* updates = dynamic_cast<CArticleUpdatesWnd*>(OpenPane(COVPlusMainWin::idArticleUpdates));
    ASSERT_NE(updates, nullptr);
    COnlineTextListBox& list = updates->GetList();
    ASSERT_EQ(list.GetCount(), 3); // Obsidian and its two updates
    Shot("whatson-7-article-updates");

    // The second update, double-clicked: its article opens with the update shown.
    list.GetItemRect(2, &line);
    list.ClientToScreen(&line);
    Click(line.left + 40, line.CenterPoint().y, true);
    pl::user::AdvanceTime(100);
    Run();
    EXPECT_EQ(app->GetMainWindow()->GetCurrentFeatureWin(), article);
    EXPECT_EQ(article->GetArticleRin(), 100003);
    pane = article->GetUpdatePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_EQ(article->GetShownUpdate(), 1);
    EXPECT_EQ(article->GetOpenTab(), static_cast<int>(CArticleMainWin::kTabOnline));
    Shot("whatson-8-update-opened");
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

TEST_F(WhatsOnRoad, AnArticleWithNothingOnlineSaysHowToGetIt) {
    // As on a fresh install: nothing downloaded yet.
    fs::remove_all(drives.programFolder() + "/download");
    ASSERT_NO_FATAL_FAILURE(StartAndFind("granite"));
    CArticleMainWin* article = Article();
    ASSERT_NE(article, nullptr);
    ASSERT_EQ(article->GetArticleRin(), 100002);
    ClickOn(article->GetTabButton(CArticleMainWin::kTabOnline));
    auto* tab = dynamic_cast<COnlineExtrasWin*>(article->GetTabPane(CArticleMainWin::kTabOnline));
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->IsWindowVisible());
    // The notice in place of an empty tree.
    EXPECT_TRUE(tab->IsShowingEmptyNotice());
    EXPECT_FALSE(tab->GetTree().IsWindowVisible());
    CRect r;
    tab->GetClientRect(&r);
    tab->ClientToScreen(&r);
    int ink = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            ink += (RoadScreen().Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(ink, 200);
    Shot("whatson-9-empty-tab");
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

} // namespace
