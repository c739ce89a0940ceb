// The hub's Special Reports, Olden Days and Article Updates panes over a
// database written by the writer and update files in the download folder:
// what the lists hold, the panel opening on the first choice, new rows after
// a load message, and what a double click posts to the main window.
#include "authoring/articleupdate/ArticleUpdateWriter.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "core/data/Reference.h"
#include "core/data/Rin.h"
#include "core/data/XDatabase.h"
#include "core/mainwin/Messages.h"
#include "online/cloud/OnlineMessages.h"
#include "online/cloud/OnlineReference.h"
#include "online/whatson/ArticleUpdatesWnd.h"
#include "online/whatson/EldertideWnd.h"
#include "online/whatson/OnlineLibraryWnd.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeDataServices.h"
#include "testing/ui_desktop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ov::testing {
namespace {

// The rows are picked so that each one meets a different rule of the panes. The lower-case "ol",
// "et" and "phy" must match as their upper-case forms do, XYZ is a category with no other row, and
// the War titles differ only in what follows the topic. Changing a row changes the expected lists
// in several tests.
authoring::DbCorpus Corpus() {
    authoring::DbCorpus c;
    auto& flags = c["Flag File"];
    flags.columns = {"RIT", "Type", "Title", "Category", "Description"};
    flags.rows = {{"sy000010", "OL", "volcanoes", "GEO", "Fire"},
                  {"sy000011", "OL", "Comets", "phy", "Ice"},
                  {"sy000012", "ol", "Comets", "HIS", "Dust"},
                  {"bad'rit", "OL", "Broken", "GEO", ""},
                  {"sy000013", "OL", "Tides", "XYZ", "Sea"},
                  {"sy000020", "ET", "War (1944)", "HIS", "a"},
                  {"sy000021", "ET", "War (Europe) (1945)", "HIS", "b"},
                  {"sy000022", "ET", "War Games (1950)", "REC", "c"},
                  {"sy000023", "et", "Warfare (1930)", "HIS", "d"},
                  {"sy000024", "ET", "War 1951", "HIS", "e"},
                  {"sy000025", "ET", "Children's Crusade (1212)", "HIS", "f"}};
    c["Eldertide List"].columns = {"Item"};
    c["Eldertide List"].rows = {{"War"}, {"Children's Crusade"}};
    return c;
}

class PaneTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        OVRegisterOnlineMessages();
        Open(Corpus());
    }
    // Can be called again after SetUp to swap in another corpus. The old database is closed first
    // because the new one is written to the same path. A test that does this must do so before
    // Make, since panes read their data from services.database.
    void Open(const authoring::DbCorpus& corpus) {
        database.Close();
        const std::string path = drives.programFolder() + "/ov01k7.mdb";
        authoring::WriteMainDatabase(path, corpus);
        database.OpenHostPath(path, FALSE, FALSE);
        services.database = &database;
    }
    // The lParam of each recorded open message is a heap CReference that nobody else frees here,
    // so they are deleted whatever their wParam. Pointers returned by Posted are therefore
    // borrowed and end with the test.
    void TearDown() override {
        for (auto& [msg, w, l] : desk.frame.userMessages)
            if (msg == WM_OV_OPEN_REFERENCE)
                delete reinterpret_cast<CReference*>(l);
        database.Close();
        UiTest::TearDown();
    }
    // The pane starts with an empty rectangle and gets its real size afterwards, then the queue is
    // run so that the test sees a settled window. The caller owns the pane, and as a local it is
    // destroyed before TearDown closes the database.
    template <class Pane> std::unique_ptr<Pane> Make() {
        auto pane = std::make_unique<Pane>();
        EXPECT_TRUE(pane->Create(CRect(0, 0, 0, 0), &desk.frame, 1));
        pane->MoveWindow(0, 0, 900, 700);
        pane->ShowWindow(SW_SHOW);
        desk.Run();
        return pane;
    }
    // An entry holds title and description parted by a line break, which becomes a slash:
    // "Comets\nDust" reads as "Comets/Dust".
    static std::vector<std::string> Items(COnlineArticleListbox& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            text.Replace('\n', '/');
            out.push_back(std::string(text));
        }
        return out;
    }
    // As in Windows, SetCurSel sends no selection notification, so the handler is called by hand.
    void Choose(COnlineArticlePanel& panel, int nSel) {
        panel.GetCombo().SetCurSel(nSel);
        panel.OnTopicChosen();
        desk.Run();
    }
    // Counts only open messages with 8001 in wParam; one posted with another value would be
    // missing here, though TearDown still frees it.
    std::vector<CReference*> Posted() {
        std::vector<CReference*> out;
        for (auto& [msg, w, l] : desk.frame.userMessages)
            if (msg == WM_OV_OPEN_REFERENCE && w == 8001)
                out.push_back(reinterpret_cast<CReference*>(l));
        return out;
    }
    static int Height(CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        return r.Height();
    }

    // Members are destroyed in reverse order, so the database goes before the drives whose program
    // folder holds its file.
    DriveFixture drives;
    FakeDataServices services;
    COVDatabase database;
};

TEST_F(PaneTest, SpecialReportsListACategorySortedAndOpenOnceChosen) {
    auto pane = Make<COnlineLibraryWnd>();
    COnlineArticlePanel& panel = pane->GetPanel();
    EXPECT_EQ(panel.GetCombo().GetCount(), 9);
    EXPECT_TRUE(panel.IsCollapsed());
    // The full size must exceed the same 70 that bounds the collapsed panel, or the height check
    // after the choice would prove nothing.
    EXPECT_LE(Height(panel), 70);
    EXPECT_GT(panel.GetFullSize().cy, 70);

    // Written before the choice, so the file is already there when the list is filled.
    drives.File('C', "OV01K7MS/download/sy000011.rcv", "x");
    Choose(panel, 0);
    EXPECT_FALSE(panel.IsCollapsed());
    EXPECT_EQ(Height(panel), panel.GetFullSize().cy);
    // Entry 0 lists all categories, XYZ included. The two Comets rows are ordered by description:
    // Dust (sy000012) comes before Ice (sy000011), the reverse of their table order. The row with
    // the bad code is left out and reported instead.
    EXPECT_EQ(Items(panel.GetList()), (std::vector<std::string>{"Comets/Dust", "Comets/Ice",
                                                                "Tides/Sea", "volcanoes/Fire"}));
    ASSERT_EQ(desk.app->messages.size(), 1u);
    EXPECT_EQ(desk.app->messages[0],
              "Invalid data discovered in Special Reports data: bad RIT code 'bad'rit'.");
    // The first report is selected; only the downloaded one has no marker.
    EXPECT_EQ(panel.GetList().GetCurSel(), 0);
    const long ice = CRin("sy000011", TRUE).GetNumber();
    const long fire = CRin("sy000010", TRUE).GetNumber();
    EXPECT_TRUE(panel.GetList().IsDownloaded(ice));
    EXPECT_FALSE(panel.GetList().IsDownloaded(fire));
    // SendMessage returns only after the list has handled it, so the new state can be checked
    // without running the queue.
    panel.GetList().SendMessage(g_nArticleDownloadedMsg, static_cast<WPARAM>(fire), 0);
    EXPECT_TRUE(panel.GetList().IsDownloaded(fire));

    Choose(panel, 6); // Physical Science and Math: the lower-case code counts
    EXPECT_EQ(Items(panel.GetList()), (std::vector<std::string>{"Comets/Ice"}));
    panel.GetList().SetCurSel(0);
    panel.OpenSelection();
    desk.Run();
    ASSERT_EQ(Posted().size(), 1u);
    auto* ref = dynamic_cast<COnlineReference*>(Posted()[0]);
    ASSERT_NE(ref, nullptr);
    // The object name is the report's code plus ".rcv", the same name as the file placed in the
    // download folder above.
    EXPECT_STREQ(ref->GetObjectName(), "sy000011.rcv");
    EXPECT_EQ(ref->GetDiscMask(), 0x20u);
    EXPECT_EQ(ref->GetMediaType(), 0x100u);
}

TEST_F(PaneTest, ALoadMessageShowsNewRecordsOfTheChosenCategory) {
    auto pane = Make<COnlineLibraryWnd>();
    COnlineArticlePanel& panel = pane->GetPanel();
    Choose(panel, 1);
    EXPECT_EQ(Items(panel.GetList()), (std::vector<std::string>{"volcanoes/Fire"}));
    // The row goes straight into the table, so the pane has no notice of it until the load
    // message.
    database.Execute("INSERT INTO [Flag File] (RIT, Type, Title, Category, Description) "
                     "VALUES ('sy000014', 'OL', 'Atlas', 'GEO', 'Maps')",
                     0);
    // The same category again does nothing; the load message reads it anew.
    Choose(panel, 1);
    EXPECT_EQ(panel.GetList().GetCount(), 1);
    pane->SendMessage(g_nOnlineLibraryLoadMsg, 0, 0);
    desk.Run();
    EXPECT_EQ(panel.GetCombo().GetCurSel(), 1);
    EXPECT_EQ(Items(panel.GetList()), (std::vector<std::string>{"Atlas/Maps", "volcanoes/Fire"}));
}

TEST_F(PaneTest, OldenDaysListTheYearsOfATopic) {
    auto pane = Make<CEldertideWnd>();
    COnlineArticlePanel& panel = pane->GetPanel();
    // Topics keep the table's order: War is entry 0 although Children's Crusade would sort before
    // it.
    ASSERT_EQ(panel.GetCombo().GetCount(), 2);
    Choose(panel, 0);
    // "War (1944)" gives 1944 and "War (Europe) (1945)" gives Europe. War Games and Warfare are
    // other topics, and "War 1951" has no parentheses.
    EXPECT_EQ(Items(panel.GetList()), (std::vector<std::string>{"1944/a", "Europe/b"}));
    // Unlike Special Reports, nothing is selected for the reader.
    EXPECT_EQ(panel.GetList().GetCurSel(), -1);
    Choose(panel, 1);
    // The topic contains an apostrophe, the quote mark of SQL strings, and its row must still be
    // found.
    EXPECT_EQ(Items(panel.GetList()), (std::vector<std::string>{"1212/f"}));
    EXPECT_TRUE(desk.app->messages.empty());
}

TEST_F(PaneTest, OldenDaysWithoutTopicsComeBackWhenTopicsArrive) {
    authoring::DbCorpus corpus = Corpus();
    // Only the rows go; the table and its column stay, so the later INSERT has somewhere to write.
    corpus["Eldertide List"].rows.clear();
    Open(corpus);
    auto pane = Make<CEldertideWnd>();
    COnlineArticlePanel& panel = pane->GetPanel();
    ASSERT_EQ(desk.app->messages.size(), 1u);
    EXPECT_EQ(desk.app->messages[0], "No 'Olden Days' articles available.");
    EXPECT_FALSE(panel.GetCombo().IsWindowEnabled());
    EXPECT_EQ(panel.GetCombo().GetCount(), 0);
    database.Execute("INSERT INTO [Eldertide List] (Item) VALUES ('War')", 0);
    pane->SendMessage(g_nEldertideLoadMsg, 0, 0);
    desk.Run();
    EXPECT_TRUE(panel.GetCombo().IsWindowEnabled());
    EXPECT_EQ(panel.GetCombo().GetCount(), 1);
}

TEST(EldertideTitles, TheItemIsTheFirstParenthesisedTextAfterTheTopic) {
    const struct {
        const char* topic;
        const char* title;
        const char* item; // nullptr: not listed
    } cases[] = {{"War", "War (1944)", "1944"},         {"War", "War (Europe) (1945)", "Europe"},
                 {"War", "War Games (1950)", nullptr},  {"War", "Warfare (1930)", nullptr},
                 {"War", "war (1946)", "1946"},         {"War", "War (1947", nullptr},
                 {"O'Brien", "O'Brien (1960)", "1960"}, {"50% [a]", "50% [a] (1970)", "1970"}};
    // Case is ignored in the topic ("war (1946)"), an unclosed parenthesis is refused, and
    // characters special in SQL LIKE patterns, as in "50% [a]", count as plain text. For refused
    // titles the content of item is not checked.
    for (const auto& c : cases) {
        CString item;
        const BOOL listed = CEldertideChildWnd::TopicItemTitle(c.topic, c.title, item);
        EXPECT_EQ(listed != FALSE, c.item != nullptr) << c.title;
        if (c.item) {
            EXPECT_STREQ(item, c.item) << c.title;
        }
    }
}

TEST_F(PaneTest, ArticleUpdatesOpenTheArticleAndTheUpdate) {
    authoring::ArticleUpdateSource s;
    // up000004 has no entry in s.updates, so its line in the list is a tab with no title.
    s.articles = {{"Comets", "000123", {"up000001", "up000002", "up000003"}},
                  {"alpha", "000124", {"up000004"}}};
    s.updates = {{"up000001", "One", ""}, {"up000002", "Two", ""}, {"up000003", "Three", ""}};
    drives.File('C', "OV01K7MS/download/up200101.001", authoring::ArticleUpdateText(s));
    services.AddRomLink(123, "1001", 1000, 2);
    auto pane = Make<CArticleUpdatesWnd>();
    COnlineTextListBox& list = pane->GetList();
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        lines.push_back(std::string(text));
    }
    // Articles are sorted without regard to case, alpha before Comets, while updates keep the
    // order given in the article: sorting would put Three before Two.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"alpha", "\t", "Comets", "\tOne", "\tTwo", "\tThree"}));
    list.SetCurSel(2);
    pane->OnArticleDblClk();
    list.SetCurSel(5);
    pane->OnArticleDblClk();
    desk.Run();
    ASSERT_EQ(Posted().size(), 2u);
    EXPECT_EQ(Posted()[0]->GetRin(), 123);
    EXPECT_EQ(Posted()[0]->GetUpdateRin(), 0);
    EXPECT_EQ(Posted()[1]->GetRin(), 123);
    EXPECT_EQ(Posted()[1]->GetUpdateRin(), CRin("up000003", TRUE).GetNumber());
    EXPECT_EQ(Posted()[1]->GetMediaType(), 0x100u);
}

} // namespace
} // namespace ov::testing
