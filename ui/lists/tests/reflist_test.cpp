// The search result list: a reference list as an outline, the first article,
// the keys it passes on and the request to open a double-clicked hit.
#include "core/mainwin/Messages.h"
#include "platform/print/print.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "testing/ui_desktop.h"
#include "ui/lists/OVRefListBox.h"

#include <cstdlib>
#include <string>
#include <vector>

using ov::testing::UiTest;

namespace {

// The base constructor is given just the number and the title, so the fields that the outline is
// built from (level, media type and kind) are set here, where a derived class can reach them. Kind
// defaults to a keyword hit, so a test names it when it wants something else.
class CTestReference : public CReference {
public:
    CTestReference(long rin, const char* title, int level, DWORD media, int kind = kindKeyword)
        : CReference(rin, title) {
        m_nRin = rin;
        m_nOutlineLevel = level;
        m_dwMediaType = media;
        m_nKind = kind;
    }
};

// Parent window of the list under test. It keeps the open requests and key messages that reach it,
// in order of arrival, so a test can check both what the list sends up and what it holds back.
class CSearchTab : public CWnd {
public:
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> got;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Other messages are left out of the record, because the tests compare its exact size and
        // index into it. Recorded messages still go on to CWnd, so recording changes nothing in
        // how the window behaves.
        if (message == WM_OV_LIST_OPEN_REFERENCE || message == WM_KEYDOWN || message == WM_KEYUP)
            got.emplace_back(message, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class RefList : public UiTest {
protected:
    // The order matters: the desk supplies the frame, the tab is a child of that frame and the
    // list a child of the tab. A failed ASSERT leaves SetUp at once, so the list is not created
    // under a tab that does not exist.
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(tab.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "tab", WS_CHILD | WS_VISIBLE,
                                 CRect(0, 0, 600, 500), &desk.frame, 0));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY,
                                CRect(10, 10, 350, 450), &tab, 500));
    }
    // Appends one reference and returns it, so that a test can later compare it with what the list
    // hands back. The tests do not delete these references or the reference lists themselves.
    CReference* Add(CReferenceList* l, long rin, const char* title, int level, DWORD media,
                    int kind = CReference::kindKeyword) {
        auto* r = new CTestReference(rin, title, level, media, kind);
        l->Add(r);
        return r;
    }
    struct Line {
        std::string text;
        int level;
        int image;
    };
    // Writes the tree as lines of text, two blanks for each level of depth and then title and
    // image number, as in "  Harbour article #323". It follows child and sibling links and not the
    // rows on show, so items under collapsed headings are included.
    std::vector<std::string> Outline() {
        std::vector<std::string> out;
        // The walk is held in a std::function because it has to call itself by name. A leaf yields
        // a null child handle, which ends the inner loop at once.
        std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM h, int depth) {
            for (; h; h = list.GetNextSiblingItem(h)) {
                out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') +
                              std::string(list.GetItemText(h)) + " #" +
                              std::to_string(list.GetItemImage(h)));
                walk(list.GetChildItem(h), depth + 1);
            }
        };
        walk(list.GetRootItem(), 0);
        return out;
    }
    // Members are destroyed in reverse order, so the list goes before the tab that is its parent
    // window.
    CSearchTab tab;
    COVRefListBox list;
};

TEST_F(RefList, LevelsMakeTheOutline) {
    auto* refs = new CReferenceList;
    // A level 3 hit ahead of the first heading has nothing to hang under and must become a root
    // item of its own.
    Add(refs, 100, "Loose hit", 3, OV_MEDIA_PICTURE);
    Add(refs, 0, "Harbours", 0, 0);
    Add(refs, 101, "Harbour article", 3, OV_MEDIA_ARTICLE);
    Add(refs, 1000001, "Harbour picture", 3, OV_MEDIA_PICTURE);
    // Media type and kind disagree here on purpose: the expected image is 323, as for the plain
    // article, and not one that depends on the video type.
    Add(refs, 4020001, "Harbour video", 3, OV_MEDIA_VIDEO, CReference::kindTopic);
    Add(refs, 0, "Ships", 0, 0);
    // Depth does not simply follow the level number. Level 2 and level 4 both land directly under
    // "Ships", and the level 3 hits that come after the level 4 entry become its children, one
    // step deeper.
    Add(refs, 102, "Sub-entry", 2, OV_MEDIA_ARTICLE);
    Add(refs, 103, "Deep one", 4, OV_MEDIA_ARTICLE);
    Add(refs, 4010001, "Under the deep one", 3, OV_MEDIA_ANIMATION);
    Add(refs, 3000001, "A map", 3, OV_MEDIA_MAP);
    list.SetReferenceList(refs);
    EXPECT_EQ(Outline(),
              (std::vector<std::string>{
                  "Loose hit #4032", "Harbours #138", "  Harbour article #323",
                  "  Harbour picture #4032", "  Harbour video #323", "Ships #138", "  Sub-entry #0",
                  "  Deep one #0", "    Under the deep one #4030", "    A map #143"}));
    // Headings are bold; the values are the list's own references.
    const HTREEITEM harbours = list.GetNextSiblingItem(list.GetRootItem());
    // GetAt counts from zero and index 0 is the loose hit, so index 1 is the "Harbours" heading,
    // the same item as the second root of the tree.
    CReference* first = refs->GetAt(1);
    EXPECT_EQ(reinterpret_cast<CReference*>(list.GetItemData(harbours)), first);
    // The count covers the rows on show. Ten items were added, but with the headings closed just
    // "Loose hit", "Harbours" and "Ships" have a row.
    EXPECT_EQ(list.GetCount(), 3) << "headings start collapsed";
    list.Expand(harbours, TVE_EXPAND);
    desk.Run();
    desk.Screen().SavePng("reflist.png", CRect(0, 0, 360, 460));

    // Handing over null empties the list: the rows go and the getter returns null as well.
    list.SetReferenceList(nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetReferenceList(), nullptr);
}

TEST_F(RefList, SelectsTheFirstArticleOpeningItsHeading) {
    auto* refs = new CReferenceList;
    Add(refs, 0, "Pictures only", 0, 0);
    Add(refs, 1000001, "Picture one", 3, OV_MEDIA_PICTURE);
    Add(refs, 0, "Second heading", 0, 0);
    // This entry has the media type and level of an article but the number 0, and so must be
    // passed over in favour of the next one.
    Add(refs, 0, "Article without a number", 3, OV_MEDIA_ARTICLE);
    CReference* article = Add(refs, 104, "The article", 3, OV_MEDIA_ARTICLE);
    list.SetReferenceList(refs);
    EXPECT_EQ(list.SelectFirstArticle(), article);
    const HTREEITEM second = list.GetNextSiblingItem(list.GetRootItem());
    // Selecting has a side effect: the heading above the article was collapsed and is opened, as a
    // hidden item has no row that could be the current one.
    EXPECT_TRUE(list.IsItemExpanded(second));
    // GetCurSel gives a row number, which GetItemAt turns into an item handle before the text can
    // be asked for.
    EXPECT_EQ(list.GetItemText(list.GetItemAt(list.GetCurSel())), "The article");

    // A second list takes the place of the first. It holds a heading and a picture but no article,
    // so the result is null.
    auto* none = new CReferenceList;
    Add(none, 0, "Heading", 0, 0);
    Add(none, 1000001, "Picture", 3, OV_MEDIA_PICTURE);
    list.SetReferenceList(none);
    EXPECT_EQ(list.SelectFirstArticle(), nullptr);
}

TEST_F(RefList, ADoubleClickAsksToOpenAndOnlyEscAndF2GoToTheTab) {
    auto* refs = new CReferenceList;
    Add(refs, 105, "First hit", 3, OV_MEDIA_ARTICLE);
    CReference* second = Add(refs, 106, "Second hit", 3, OV_MEDIA_ARTICLE);
    list.SetReferenceList(refs);
    desk.Run();
    CRect r;
    // Row 1 is the second hit. Its rectangle is in the list's client coordinates, while clicks are
    // injected in screen coordinates, hence the conversion of the centre point.
    list.GetItemRect(1, &r);
    CPoint p = r.CenterPoint();
    list.ClientToScreen(&p);
    desk.Screen().InjectClick(p.x, p.y);
    desk.Run();
    desk.Screen().InjectClick(p.x, p.y);
    desk.Run();
    // Two clicks on the same point must yield a single request. A list that also asked on a plain
    // click would leave more than one entry here.
    ASSERT_EQ(tab.got.size(), 1u);
    EXPECT_EQ(std::get<0>(tab.got[0]), static_cast<UINT>(WM_OV_LIST_OPEN_REFERENCE));
    EXPECT_EQ(std::get<1>(tab.got[0]), 0u);
    // The request carries the reference itself in lParam, with wParam zero, so the tab needs no
    // lookup by row.
    EXPECT_EQ(std::get<2>(tab.got[0]), reinterpret_cast<LPARAM>(second));

    // Injected keys go to the window with the focus, so the list must have it before the first key
    // is sent.
    list.SetFocus();
    desk.Run();
    const int selected = list.GetCurSel();
    // The two keys the tab should see are mixed with two that would normally move a list's
    // selection, so that one loop checks both passing on and holding back.
    for (UINT vk : {static_cast<UINT>(VK_UP), static_cast<UINT>(VK_ESCAPE),
                    static_cast<UINT>(VK_F2), static_cast<UINT>(VK_HOME)}) {
        desk.Screen().InjectKey(vk, true);
        desk.Screen().InjectKey(vk, false);
        desk.Run();
    }
    EXPECT_EQ(list.GetCurSel(), selected) << "the keys do not move the list";
    // Five is the one open request plus a key down and a key up for Escape and again for F2; Up
    // and Home add nothing. The check is an ASSERT because the lines below index into the record.
    ASSERT_EQ(tab.got.size(), 5u);
    EXPECT_EQ(std::get<0>(tab.got[1]), static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(std::get<1>(tab.got[1]), static_cast<WPARAM>(VK_ESCAPE));
    EXPECT_EQ(std::get<0>(tab.got[2]), static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(std::get<1>(tab.got[3]), static_cast<WPARAM>(VK_F2));
}

// Printing: a recording printer answers the print dialog (no scheduler of
// the machine's is asked), pages are read back as the printer got them.
class RefListPrint : public RefList {
protected:
    // The recorder is installed after the base has set up the desk. The dialog log outlives a
    // single test, so it is cleared here; otherwise the checks on its size would count dialogs of
    // earlier tests.
    void SetUp() override {
        RefList::SetUp();
        // The last argument makes setenv replace a value already in the environment, so a real
        // print server configured on the machine is not used.
        setenv("CUPS_SERVER", (temp / "no-scheduler.sock").c_str(), 1);
        recorder = std::make_unique<pl::print::RecordingPrinter>();
        pl::print::ClearPrintDialogLog();
    }
    // A null value removes the key. One test ends with LPL set to "y", which would hold later
    // print tests to one page if it stayed. The settings are removed before the base tears down,
    // while the application object is still there to do it.
    void TearDown() override {
        desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "LPL", nullptr);
        desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "MP", nullptr);
        recorder.reset();
        RefList::TearDown();
    }
    // The printable area of the recorder's Letter page at 300 dpi, and the
    // page units scaled to it.
    static constexpr int kWidth = 2400, kHeight = 3150;
    // Multiplying before dividing matters with integers: dividing first would cut the scale down
    // to a whole number and shift the expected positions.
    static int X(int units) { return units * kWidth / COVRefListBox::kPageUnitsX; }
    static int Y(int units) { return units * kHeight / COVRefListBox::kPageUnitsY; }
    // The answer must be queued before PrintList is called, because the dialog is asked for inside
    // that call. The desk then runs so that pending work is done before the test looks at the
    // result.
    void Print(const char* query, int kind, pl::print::PrintDialogAnswer answer = {}) {
        pl::print::AnswerNextPrintDialog(answer);
        list.PrintList(query, kind);
        desk.Run();
    }
    // The texts of a page with where they start.
    struct Text {
        std::string text;
        int x, top, bottom, width;
    };
    // Copies what the checks need out of the page. A text's bottom is its baseline plus the
    // descent, so it includes the part of the letters below the line.
    static std::vector<Text> TextsOf(const pl::print::Page& page) {
        std::vector<Text> out;
        for (const auto* t : page.Texts())
            out.push_back(
                {t->run.text, t->run.x, t->Top(), t->run.baseline + t->run.descent, t->run.width});
        return out;
    }
    // Matches a whole text exactly and returns the first one, or null. A wrapped title is printed
    // as several texts and so is not found by its full wording. The pointer leads into the
    // caller's vector, which must stay alive and unchanged while it is used.
    static const Text* Find(const std::vector<Text>& texts, const std::string& text) {
        for (const Text& t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
    ov::testing::TempDir temp;
    std::unique_ptr<pl::print::RecordingPrinter> recorder;
};

TEST_F(RefListPrint, OnePageInThePagesUnits) {
    auto* refs = new CReferenceList;
    Add(refs, 0, "Volcanoes", 0, 0);
    Add(refs, 100005, "Lava", 3, OV_MEDIA_ARTICLE);
    Add(refs, 100006,
        "Magma, the molten rock beneath the crust of the Earth from which every igneous rock "
        "forms, rising through cracks and chambers until it cools",
        3, OV_MEDIA_ARTICLE);
    Add(refs, 2000461, "A column of basalt", 3, OV_MEDIA_PICTURE);
    // Level 2 entries show in the list but are left off the page; the check further down expects
    // no such text.
    Add(refs, 102, "A sub-entry is not printed", 2, OV_MEDIA_ARTICLE);
    Add(refs, 0,
        "Unbrokenwordthatistoowidetofitanylineofthepagewhateverfontitisprintedinatall"
        "becauseitgoesonandonandonwithoutasinglebreak",
        0, 0);
    list.SetReferenceList(refs);
    Print("lava flows", 1);
    ASSERT_EQ(recorder->Documents().size(), 1u);
    const auto& doc = recorder->Documents()[0];
    EXPECT_EQ(doc.name, "Orvalen Multimedia Encyclopedia Topic Search");
    ASSERT_EQ(doc.pages.size(), 1u);
    const std::vector<Text> texts = TextsOf(doc.pages[0]);

    // Header, centred: the query in capitals.
    const Text* header = Find(texts, "Printed from Orvalen");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->top, Y(100));
    // Halving whole numbers drops a fraction on either side, so the centre may be off by one
    // pixel.
    EXPECT_NEAR(header->x + header->width / 2, kWidth / 2, 1);
    const Text* query = Find(texts, "LAVA FLOWS");
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->top, Y(200));
    EXPECT_NEAR(query->x + query->width / 2, kWidth / 2, 1);

    // The heading's box is 160 units (x-scaled) from the top of the list; an
    // article that fits stands at 700 units; a picture hit at 880 with its
    // icon at 700.
    const int box = X(160);
    const Text* heading = Find(texts, "Volcanoes");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->x, X(500));
    // The heading stands at the bottom of its box: the text may end up to three pixels above the
    // lower edge but not below it.
    EXPECT_LE(heading->bottom, Y(500) + box);
    EXPECT_GE(heading->bottom, Y(500) + box - 3);
    const Text* lava = Find(texts, "Lava");
    ASSERT_NE(lava, nullptr);
    EXPECT_EQ(lava->x, X(700));
    EXPECT_GT(lava->top, heading->bottom);
    // A split article title: the first line from 600, the rest from 650.
    int magmaFirst = -1, magmaRest = 0;
    // Where the title breaks depends on the font, so the first line is known by how it begins and
    // the others by their left edge.
    for (const Text& t : texts) {
        if (t.text.rfind("Magma,", 0) == 0)
            magmaFirst = t.x;
        else if (t.x == X(650))
            ++magmaRest;
    }
    EXPECT_EQ(magmaFirst, X(600));
    EXPECT_GE(magmaRest, 1);
    const Text* picture = Find(texts, "A column of basalt");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->x, X(880));
    const auto pictures = doc.pages[0].Pictures();
    // One picture on the whole page means that headings and articles are printed without an icon.
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->dst.left, X(700));
    EXPECT_EQ(pictures[0]->dst.right - pictures[0]->dst.left, box);
    EXPECT_EQ(Find(texts, "A sub-entry is not printed"), nullptr);
    // A heading with no blank: an empty first line, the whole title wrapped below from 550.
    bool unbroken = false;
    // The flag is needed because a loop that met no such text would pass without having checked a
    // position.
    for (const Text& t : texts)
        if (t.text.rfind("Unbrokenword", 0) == 0) {
            unbroken = true;
            EXPECT_EQ(t.x, X(550));
        }
    EXPECT_TRUE(unbroken);
    // The footer near the bottom.
    EXPECT_GT(texts.back().top, kHeight - Y(100) - 2);
}

TEST_F(RefListPrint, PagesFollowOneAnotherAndStopAtTheLimit) {
    auto* refs = new CReferenceList;
    for (int i = 0; i < 130; ++i)
        Add(refs, 100100 + i, ("Article number " + std::to_string(i)).c_str(), 3, OV_MEDIA_ARTICLE);
    list.SetReferenceList(refs);
    Print("river", 0);
    ASSERT_EQ(recorder->Documents().size(), 1u);
    const auto& doc = recorder->Documents()[0];
    EXPECT_EQ(doc.name, "Orvalen Multimedia Encyclopedia Word Search");
    // Three pages or more are needed for what follows: with two, a limit of two pages could not be
    // told from no limit.
    ASSERT_GE(doc.pages.size(), 3u);
    // Every article once, in order, each page below the header and above the footer.
    int next = 0;
    for (const auto& page : doc.pages)
        for (const Text& t : TextsOf(page))
            if (t.text.rfind("Article number ", 0) == 0) {
                // The counter runs on across the pages, so a title lost, repeated or out of order
                // at a page break shows up right there.
                EXPECT_EQ(t.text, "Article number " + std::to_string(next));
                EXPECT_GE(t.top, Y(500));
                EXPECT_LE(t.bottom, kHeight - Y(500));
                ++next;
            }
    EXPECT_EQ(next, 130);
    const size_t all = doc.pages.size();

    desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "LPL", "Y");
    desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "MP", "2");
    Print("river", 0);
    // The recorder keeps the earlier documents, so each run adds one and the newest is the last.
    ASSERT_EQ(recorder->Documents().size(), 2u);
    EXPECT_EQ(recorder->Documents()[1].pages.size(), 2u);
    // A page limit only counts when LPL says so.
    desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "LPL", "n");
    Print("river", 0);
    ASSERT_EQ(recorder->Documents().size(), 3u);
    // MP still says 2 here, so the full number of pages shows that LPL decides whether it is
    // looked at.
    EXPECT_EQ(recorder->Documents()[2].pages.size(), all);
    // With the limit on and no maximum, one page.
    desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "LPL", "y");
    desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "MP", nullptr);
    Print("river", 0);
    ASSERT_EQ(recorder->Documents().size(), 4u);
    EXPECT_EQ(recorder->Documents()[3].pages.size(), 1u);
}

TEST_F(RefListPrint, NothingForOneItemOrACancelledDialog) {
    auto* refs = new CReferenceList;
    Add(refs, 100005, "Lava", 3, OV_MEDIA_ARTICLE);
    list.SetReferenceList(refs);
    // Called directly and not through Print, since no dialog is expected and a queued answer would
    // be left over.
    list.PrintList("lava", 1);
    EXPECT_TRUE(pl::print::PrintDialogLog().empty()) << "no dialog for a single item";
    Add(refs, 100006, "Magma", 3, OV_MEDIA_ARTICLE);
    list.SetReferenceList(nullptr);
    auto* two = new CReferenceList;
    Add(two, 100005, "Lava", 3, OV_MEDIA_ARTICLE);
    Add(two, 100006, "Magma", 3, OV_MEDIA_ARTICLE);
    list.SetReferenceList(two);
    pl::print::PrintDialogAnswer cancel;
    cancel.result = IDCANCEL;
    Print("lava", 1, cancel);
    // The dialog was shown once and answered with Cancel, and no document may have been started by
    // then.
    EXPECT_EQ(pl::print::PrintDialogLog().size(), 1u);
    EXPECT_TRUE(recorder->Documents().empty());
}

TEST_F(RefListPrint, PrintedToAPdfFileTheListReadsBack) {
    auto* refs = new CReferenceList;
    Add(refs, 0, "Volcanoes", 0, 0);
    Add(refs, 100005, "Lava", 3, OV_MEDIA_ARTICLE);
    Add(refs, 2000461, "A column of basalt", 3, OV_MEDIA_PICTURE);
    list.SetReferenceList(refs);
    pl::print::PrintDialogAnswer toFile;
    toFile.printer = pl::print::kFilePrinterName;
    toFile.file = temp / "results.pdf";
    Print("volcano", 1, toFile);
    ASSERT_TRUE(ov::testing::HostFileExists(temp / "results.pdf"));
    // The "-" sends the extracted text to standard output, where RunProgram collects it; -layout
    // keeps the lines in the order they have on the page.
    const ov::testing::ProgramRun text =
        ov::testing::RunProgram(OV_PDFTOTEXT, {"-layout", temp / "results.pdf", "-"}, temp.path());
    ASSERT_EQ(text.code, 0) << text.err;
    std::vector<std::string> lines;
    std::string line;
    // The added line end makes sure the last line is stored even if the output does not end with
    // one.
    for (char c : text.out + "\n") {
        if (c != '\n') {
            line += c;
            continue;
        }
        // pdftotext marks a page end with a form feed, which then stands at the front of the next
        // line, so it is trimmed there with the blanks. A line with nothing else in it is dropped.
        const size_t a = line.find_first_not_of(" \f"), b = line.find_last_not_of(" \r");
        if (a != std::string::npos)
            lines.push_back(line.substr(a, b - a + 1));
        line.clear();
    }
    // Header, query, three entries and a footer make six. The check comes first because the lines
    // below read fixed indexes.
    ASSERT_GE(lines.size(), 6u) << text.out;
    EXPECT_EQ(lines[0], "Printed from Orvalen");
    EXPECT_EQ(lines[1], "VOLCANO");
    EXPECT_EQ(lines[2], "Volcanoes");
    EXPECT_EQ(lines[3], "Lava");
    EXPECT_EQ(lines[4], "A column of basalt");
    // The last line holds the footer, of which just this part is compared.
    EXPECT_NE(lines.back().find("All rights reserved."), std::string::npos);
}

} // namespace
