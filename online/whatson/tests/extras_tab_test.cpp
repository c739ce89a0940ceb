// The article window's What's Online tab over a database written by the
// writer and update files in the download folder: the branches in order,
// what a double click opens, the rebuild on the online change messages, and
// the tree printed through the recording printer and once as a PDF.
#include "authoring/articleupdate/ArticleUpdateWriter.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceList.h"
#include "core/data/XDatabase.h"
#include "core/mainwin/Messages.h"
#include "online/cloud/OnlineMessages.h"
#include "online/cloud/OnlineReference.h"
#include "online/whatson/OnlineExtrasWin.h"
#include "platform/print/print.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeDataServices.h"
#include "testing/temp_dir.h"
#include "testing/ui_desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace ov::testing {
namespace {

using authoring::ArticleUpdateSource;

// Stands in for the notice and the browser: it counts the notices, keeps the addresses launched
// and gives the answer the test has set.
class Opener : public IWebSiteOpener {
public:
    int RunLeaveNotice(CWnd*) override {
        ++notices;
        return answer;
    }
    BOOL LaunchBrowser(const CString& strUrl) override {
        launched.push_back(std::string(strUrl));
        return TRUE;
    }
    // By default the reader agrees to leave; a test sets another value to refuse.
    int answer = 1, notices = 0;
    std::vector<std::string> launched;
};

// The article window as the tab sees it: it records the items asked for.
class Parent : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> items;

protected:
    // Records the message and still passes it on, so the window otherwise behaves as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_OV_PANE_ITEM)
            items.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The flag rows and the table that assigns them to articles. The rows mix type and category case,
// leave one web site without a URL, and include a type the tab has no branch for.
authoring::DbCorpus Corpus() {
    authoring::DbCorpus c;
    auto& flags = c["Flag File"];
    flags.columns = {"RIT", "Type", "URL", "Title", "Category", "Description"};
    flags.rows = {{"sy000001", "ET", "", "beta", "HIS", "b"},
                  {"sy000002", "et", "", "Alpha", "HIS", "a"},
                  {"sy000003", "OL", "", "Same", "phy", "first"},
                  {"sy000004", "OL", "", "Same", "PHY", "later"},
                  {"ws000001", "WS", "http://example.org/", "Site", "GEO", ""},
                  {"ws000002", "WS", "", "Bare site", "GEO", ""},
                  {"sy000005", "XX", "", "Other kind", "GEO", ""},
                  {"sy000006", "OL", "", "Elsewhere", "GEO", ""}};
    auto& mtl = c["Flag File MTL"];
    mtl.columns = {"MTL Number", "RIT"};
    // Article 123 gets every row but sy000006. The XX row is listed for it on purpose: being
    // listed is not enough, the type must be known as well.
    for (const char* rit :
         {"sy000001", "sy000002", "sy000003", "sy000004", "ws000001", "ws000002", "sy000005"})
        mtl.rows.push_back({"000123", rit});
    // A valid report of another article, which must not show up under 123.
    mtl.rows.push_back({"000124", "sy000006"});
    return c;
}

class ExtrasTab : public UiTest {
protected:
    // The steps build on each other: the database is written before it is opened, and the parent
    // window must exist before CreateTab. A failed assertion here skips the test body, but
    // TearDown still runs.
    void SetUp() override {
        UiTest::SetUp();
        OVRegisterOnlineMessages();
        const std::string path = drives.programFolder() + "/ov01k7.mdb";
        authoring::WriteMainDatabase(path, Corpus());
        database.OpenHostPath(path, FALSE, FALSE);
        services.database = &database;
        ArticleUpdateSource s;
        s.articles = {{"Comets", "000123", {"up000001", "up000002"}}};
        s.updates = {{"up000001", "First update", "<P>One.<P>"},
                     {"up000002", "Second update", "<P>Two.<P>"}};
        drives.File('C', "OV01K7MS/download/up200101.001", authoring::ArticleUpdateText(s));
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE,
                                    CRect(0, 0, 500, 600), &desk.frame, 1));
        tab = std::make_unique<COnlineExtrasWin>(&opener);
        ASSERT_TRUE(tab->CreateTab(CRect(10, 10, 310, 500), &parent));
        // IsWindowVisible also looks at the ancestors, so the tree could not count as visible in a
        // hidden tab.
        tab->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // The tab goes first, while its parent window still exists.
        tab.reset();
        parent.DestroyWindow();
        // The frame only records the posted messages, so nobody has taken over the references they
        // carry. They are deleted here, whatever their wParam.
        for (auto& [msg, w, l] : desk.frame.userMessages)
            if (msg == WM_OV_OPEN_REFERENCE)
                delete reinterpret_cast<CReference*>(l);
        database.Close();
        UiTest::TearDown();
    }
    // The tree as "heading" and "  item" lines.
    std::vector<std::string> Tree() {
        std::vector<std::string> out;
        COVListWindow& t = tab->GetTree();
        for (HTREEITEM h = t.GetRootItem(); h; h = t.GetNextSiblingItem(h)) {
            out.push_back(std::string(t.GetItemText(h)));
            for (HTREEITEM c = t.GetChildItem(h); c; c = t.GetNextSiblingItem(c))
                out.push_back("  " + std::string(t.GetItemText(c)));
        }
        return out;
    }
    // Searches headings and items from top to bottom; nth counts the matches from 0. The decrement
    // happens only when the text matches: for Find("Same", 1) the first match lowers nth to 0 and
    // the second is returned.
    HTREEITEM Find(const char* text, int nth = 0) {
        COVListWindow& t = tab->GetTree();
        for (HTREEITEM h = t.GetRootItem(); h; h = t.GetNextSiblingItem(h)) {
            if (t.GetItemText(h) == text && nth-- == 0)
                return h;
            for (HTREEITEM c = t.GetChildItem(h); c; c = t.GetNextSiblingItem(c))
                if (t.GetItemText(c) == text && nth-- == 0)
                    return c;
        }
        return nullptr;
    }
    // Calls OpenItem directly instead of sending the tree's notification, then runs the message
    // loop so that posted messages arrive. A failed assertion leaves only this helper, not the
    // test that called it.
    void Open(const char* text, int nth = 0) {
        HTREEITEM h = Find(text, nth);
        ASSERT_NE(h, nullptr) << text;
        tab->OpenItem(h);
        desk.Run();
    }
    // The pointers are borrowed: TearDown deletes the references, so a test must not.
    std::vector<CReference*> Posted() {
        std::vector<CReference*> out;
        for (auto& [msg, w, l] : desk.frame.userMessages)
            if (msg == WM_OV_OPEN_REFERENCE && w == 8001)
                out.push_back(reinterpret_cast<CReference*>(l));
        return out;
    }

    DriveFixture drives;
    FakeDataServices services;
    COVDatabase database;
    Parent parent;
    // The tab keeps a plain pointer to the opener, so the opener is declared before it and
    // destroyed after it.
    Opener opener;
    std::unique_ptr<COnlineExtrasWin> tab;
    CReferenceList refs;
};

TEST_F(ExtrasTab, BranchesComeInOrderWithTheirTitlesSorted) {
    // Two Olden Days, two Special Reports, two Web Sites and two updates make 8; headings are not
    // counted.
    EXPECT_EQ(tab->LoadForArticle(123, &refs), 8);
    EXPECT_EQ(Tree(),
              (std::vector<std::string>{"Olden Days", "  Alpha", "  beta", "Special Reports",
                                        "  Same", "  Same", "Web Sites", "  Bare site", "  Site",
                                        "Article Updates", "  First update", "  Second update"}));
    // The row count does include the four headings.
    EXPECT_EQ(tab->GetRowCount(), 8 + 4);
    // Item n of the updates is element n of the list.
    ASSERT_EQ(refs.GetCount(), 2);
    EXPECT_STREQ(refs.GetAt(1)->GetTitle(), "Second update");
    EXPECT_STREQ(refs.GetAt(1)->GetLinkText(), "<P>Two.<P>");
    EXPECT_EQ(refs.GetAt(1)->GetMediaType(), 0x80000u);
    EXPECT_EQ(refs.GetAt(1)->GetRin(), CRin("up000002", TRUE).GetNumber());
    // Both items of one title open the later record.
    COVListWindow& t = tab->GetTree();
    EXPECT_EQ(t.GetItemData(Find("Same", 0)), t.GetItemData(Find("Same", 1)));
    EXPECT_EQ(static_cast<long>(t.GetItemData(Find("Same"))), CRin("sy000004", TRUE).GetNumber());

    // An article without extras or updates: an empty tree and an empty list.
    EXPECT_EQ(tab->LoadForArticle(125, &refs), 0);
    EXPECT_TRUE(Tree().empty());
    // The two references of article 123 are gone, so each load empties the list before filling it.
    EXPECT_EQ(refs.GetCount(), 0);
    // Not an article: no branches from the database, the updates still read.
    EXPECT_EQ(tab->LoadForArticle(2000461, &refs), 0);
    EXPECT_TRUE(Tree().empty());
}

TEST_F(ExtrasTab, ADoubleClickOpensWhatTheItemIs) {
    tab->LoadForArticle(123, &refs);
    Open("Olden Days");
    Open("Second update");
    // The single pair shows that the heading sent nothing. Its values are 2, equal to kTreeId, and
    // 1, the place of "Second update" in refs.
    EXPECT_EQ(parent.items, (std::vector<std::pair<WPARAM, LPARAM>>{{2, 1}}));

    Open("Same");
    ASSERT_EQ(Posted().size(), 1u);
    auto* report = dynamic_cast<COnlineReference*>(Posted()[0]);
    ASSERT_NE(report, nullptr);
    // The object name is the record's code with ".rcv" added.
    EXPECT_STREQ(report->GetObjectName(), "sy000004.rcv");
    EXPECT_STREQ(report->GetTitle(), "Same");
    EXPECT_EQ(report->GetMediaType(), 0x100u);
    EXPECT_EQ(report->GetDiscMask(), 0x20u);

    // A site opens only when the reader agrees to leave; one without an
    // address says so and shows no notice.
    opener.answer = 2;
    Open("Site");
    opener.answer = 1;
    Open("Site");
    Open("Bare site");
    // One notice for the refusal and one for the consent; the site without a URL adds none.
    EXPECT_EQ(opener.notices, 2);
    EXPECT_EQ(opener.launched, (std::vector<std::string>{"http://example.org/"}));
    ASSERT_EQ(desk.app->messages.size(), 1u);
    EXPECT_EQ(desk.app->messages[0],
              "The selected resource cannot be displayed: No URL specified in database.");

    // A record gone since the tree was built.
    database.Execute("DELETE FROM [Flag File] WHERE RIT = 'sy000002'", 0);
    Open("Alpha");
    ASSERT_EQ(desk.app->messages.size(), 2u);
    EXPECT_EQ(desk.app->messages[1], "The selected resource is no longer available.");
    // Still the one report opened above: neither the sites nor the missing record posted anything.
    EXPECT_EQ(Posted().size(), 1u);
}

TEST_F(ExtrasTab, OnlineChangesRebuildTheTreeAndLeaveTheListAlone) {
    tab->LoadForArticle(123, &refs);
    drives.File('C', "OV01K7MS/download/up200102.001",
                authoring::ArticleUpdateText(
                    {{}, {{"Comets", "000123", {"up000003"}}}, {{"up000003", "Third", ""}}}));
    // SendMessage returns only after the handler has run, so the tree can be checked without
    // running the message loop.
    tab->SendMessage(g_nUpdateMiniArticlesMsg, 0, 0);
    EXPECT_EQ(Tree().back(), "  Third");
    // The tree now shows three updates, but refs keeps the two of the last LoadForArticle.
    EXPECT_EQ(refs.GetCount(), 2);
}

TEST_F(ExtrasTab, AnEmptyTabSaysWhyAndHowToGetMore) {
    // Months win over days when both are given: 3 months and 95 days read as "3 months", while 0
    // months and 16 days read as "16 days". With nothing downloaded, the age is not what the text
    // ends on.
    const struct {
        const char* name;
        BOOL downloaded;
        int months, days;
        const char* heading;
        const char* ending;
    } cases[] = {
        {"nothing downloaded", FALSE, 0, 3, "No online information yet",
         "on the What's Online screen."},
        {"updated today", TRUE, 0, 0, "No online information for this article", "get the newest."},
        {"days ago", TRUE, 0, 16, "No online information for this article",
         "You have not updated in 16 days."},
        {"months ago", TRUE, 3, 95, "No online information for this article",
         "You have not updated in 3 months."},
    };
    for (const auto& c : cases) {
        CString heading, text;
        COnlineExtrasWin::EmptyNotice(c.downloaded, c.months, c.days, heading, text);
        EXPECT_STREQ(heading, c.heading) << c.name;
        const std::string t(text);
        // Every variant has to name the button that gets more.
        EXPECT_NE(t.find("Update Now"), std::string::npos) << c.name;
        EXPECT_EQ(t.substr(t.size() - std::string(c.ending).size()), c.ending) << c.name;
    }

    // The notice stands where the tree would, and goes when items come.
    auto inked = [&] {
        desk.Run();
        CRect r;
        tab->GetClientRect(&r);
        tab->ClientToScreen(&r);
        int n = 0;
        for (int y = r.top; y < r.top + 60; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += desk.Pixel(x, y) != RGB(255, 255, 255);
        return n;
    };
    tab->LoadForArticle(125, &refs);
    EXPECT_TRUE(tab->IsShowingEmptyNotice());
    EXPECT_FALSE(tab->GetTree().IsWindowVisible());
    // The tree is hidden at this point, so the ink can only come from the notice.
    EXPECT_GT(inked(), 100);
    tab->LoadForArticle(123, &refs);
    EXPECT_FALSE(tab->IsShowingEmptyNotice());
    EXPECT_TRUE(tab->GetTree().IsWindowVisible());
}

class ExtrasPrint : public ExtrasTab {
protected:
    // A null value removes the entry, so a page limit set by one test does not reach the next.
    // This runs before the base TearDown, while the application object is still in use.
    void TearDown() override {
        for (const char* key : {"LPL", "MP"})
            desk.app->COVAppServices::WriteProfileString("Orvalen 2001", key, nullptr);
        ExtrasTab::TearDown();
    }
    // A text item must equal the text as a whole, so "Update 1" does not also count "Update 119".
    static int Count(const pl::print::Document& doc, const std::string& text) {
        int n = 0;
        for (const pl::print::Page& page : doc.pages)
            for (const pl::print::TextItem* t : page.Texts())
                n += t->run.text == text;
        return n;
    }
    // The dialog's answer is set before Print(), which asks for it. The result is null when no new
    // document was recorded; otherwise it points into the recorder's own list, so callers copy out
    // what they need before printing again.
    const pl::print::Document* Print() {
        const size_t before = recorder.Documents().size();
        pl::print::AnswerNextPrintDialog({});
        tab->Print();
        desk.Run();
        return recorder.Documents().size() > before ? &recorder.Documents().back() : nullptr;
    }
    pl::print::RecordingPrinter recorder;
};

TEST_F(ExtrasPrint, TheTreePrintsAsAnOutlineUnderThePageLimit) {
    // Enough updates for several pages, one of them longer than any page.
    ArticleUpdateSource s;
    // Adds 120 updates, up100000 to up100119, to the two from SetUp. Update 3 has a title of 1200
    // words, about 7200 characters, which no page can hold.
    s.articles = {{"Comets", "000123", {}}};
    std::string words;
    for (int i = 0; i < 1200; ++i)
        words += "wordy ";
    for (int i = 0; i < 120; ++i) {
        const std::string code = "up" + std::to_string(100000 + i);
        s.articles[0].updateCodes.push_back(code);
        s.updates.push_back({code, i == 3 ? words : "Update " + std::to_string(i), ""});
    }
    drives.File('C', "OV01K7MS/download/up200102.001", authoring::ArticleUpdateText(s));
    // Wide and hidden: the list wraps the long line in few lines, once.
    tab->ShowWindow(SW_HIDE);
    tab->MoveWindow(0, 0, 6000, 300, FALSE);
    tab->LoadForArticle(123, &refs);
    const pl::print::Document* doc = Print();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->name, "Orvalen Multimedia Encyclopedia Article Outline");
    const int pages = static_cast<int>(doc->pages.size());
    EXPECT_GT(pages, 3);
    // The line appears once on each page.
    EXPECT_EQ(Count(*doc, "Printed from Orvalen"), pages);
    // Each row is printed exactly once, so none is lost or repeated where a page ends or after the
    // overlong row.
    for (const char* text : {"Olden Days", "Alpha", "Article Updates", "Update 0", "Update 119"})
        EXPECT_EQ(Count(*doc, text), 1) << text;

    // LPL switches the limit on, in either case, and MP gives the number of pages. In the last row
    // LPL is removed, so MP of 1 has no effect and all pages come out.
    const struct {
        const char* lpl;
        const char* mp;
        int pages;
    } limits[] = {{"Y", "1", 1}, {"y", "2", 2}, {nullptr, "1", pages}};
    for (const auto& l : limits) {
        desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "LPL", l.lpl);
        desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "MP", l.mp);
        doc = Print();
        ASSERT_TRUE(doc);
        EXPECT_EQ(static_cast<int>(doc->pages.size()), l.pages) << (l.lpl ? l.lpl : "-");
    }

    // An empty tree: a document without pages.
    tab->LoadForArticle(125, &refs);
    // The loop ended with the limit off, so the missing pages are due to the empty tree alone.
    doc = Print();
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->pages.empty());
}

TEST_F(ExtrasPrint, TheTreePrintsToPdfAndReadsBack) {
    tab->LoadForArticle(123, &refs);
    TempDir scratch;
    const std::string pdf = scratch / "online.pdf";
    pl::print::PrintDialogAnswer answer;
    // Choosing the file printer sends the output to the named file, which the rest of the test
    // reads back.
    answer.printer = pl::print::kFilePrinterName;
    answer.file = pdf;
    pl::print::AnswerNextPrintDialog(answer);
    tab->Print();
    desk.Run();
    const std::string txt = pdf + ".txt";
    // Needs the pdftotext tool on the machine; a missing tool or an unreadable PDF gives a nonzero
    // status and fails here. The quotes keep a path with blanks in one piece.
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + txt + "'").c_str()), 0);
    std::ifstream in(txt);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Looks for the strings anywhere in the text, because the extraction may order or break lines
    // differently from the page.
    for (const char* want :
         {"Printed from Orvalen", "Special Reports", "Bare site", "Second update"})
        EXPECT_NE(text.find(want), std::string::npos) << want;
}

} // namespace
} // namespace ov::testing
