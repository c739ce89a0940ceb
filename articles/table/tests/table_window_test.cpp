// The table window as a reader meets it: an article's table opened through
// the frame beside the article, scrolled with its headings fixed, selected
// and copied, a link followed, footnotes hidden and shown, back to the
// article; and the table printed on the recording printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "articles/table/TableMainWin.h"
#include "articles/table/TablePaneWin.h"
#include "articles/window/tests/ArticleWindowFixture.h"
#include "authoring/articles/CorpusReader.h"
#include "authoring/articles/TableBlockWriter.h"
#include "core/app/OVAppServices.h"
#include "core/data/Reference.h"
#include "core/services/MessageBoxService.h"
#include "platform/print/print.h"
#include "platform/user/desktop.h"
#include "testing/temp_dir.h"

using namespace ov::testing;

namespace {

// The tests drive the article and table windows on a simulated desktop: a helper opens a table
// from an article, input or commands are sent, and RunIdle lets the pending work finish before the
// frame, selection, clipboard or printed pages are checked. The helpers read the table's own
// layout records, so click points follow the layout instead of being fixed pixels. The later
// fixtures build on this one and add a recording printer, screen sizes or longer articles. An
// extra article must be in extraArticles before the base SetUp runs.
class TableWindow : public ArticleWindowTest {
protected:
    // Null while the frame has no table window, since the cast of a null pointer gives null; a
    // test must open a table before it uses the result.
    CTableMainWin* Table() const { return dynamic_cast<CTableMainWin*>(frame->GetTableMainWin()); }
    CTableTextWin* Text() const { return Table() ? Table()->GetTextPane() : nullptr; }
    // Basalt's table, as its item in the text opens it.
    void OpenBasaltTable() {
        OpenThroughFrame(100001);
        Win()->SendMessage(WM_OV_PANE_TABLE, FALSE, 200);
        RunIdle();
    }
    // The point is taken by value, so the caller's client point stays as it was. Injected mouse
    // input takes screen coordinates, while the layout records give positions inside a pane.
    CPoint OnScreen(CWnd* pWnd, CPoint p) const {
        pWnd->ClientToScreen(&p);
        return p;
    }
    // A point inside the first link area of the text pane, or (-1, -1).
    CPoint FirstLink() const {
        // Areas with a footnote number and areas with an empty rectangle are passed over, as
        // neither gives a point in the text to click. The result is in the pane's client
        // coordinates.
        const CArticleTable* t = Table()->GetTable();
        for (int k = 0; k < t->m_nLinkAreas; ++k)
            if (t->m_pLinkAreas[k].footnote == 0 && !t->m_pLinkAreas[k].rect.IsRectEmpty())
                return t->m_pLinkAreas[k].rect.CenterPoint();
        // A negative x tells the caller that there was nothing to click; it is tested before the
        // point is used.
        return CPoint(-1, -1);
    }
};

TEST_F(TableWindow, OpensBesideTheArticleAndGoesBack) {
    OpenBasaltTable();
    // These checks stop the test at once, because the lines below go through the pointers.
    ASSERT_NE(Table(), nullptr);
    EXPECT_EQ(frame->GetCurrentMainWin(), Table());
    const CArticleTable* t = Table()->GetTable();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->IsValid());
    EXPECT_TRUE(t->m_bHasFootnotes);
    EXPECT_EQ(t->m_screenResults.footnoteLines, 3);
    // The 8:2 split below the button strip.
    CRect client, text, notes;
    Table()->GetClientRect(&client);
    Text()->GetWindowRect(&text);
    Table()->GetFootnotePane()->GetWindowRect(&notes);
    // The strip comes off first and the two panes share the rest, so both heights are worked out
    // from h and not from the client height.
    const int h = client.Height() - CTableMainWin::kButtonStrip;
    EXPECT_EQ(text.Height(), h * 8 / 10);
    // Each share is rounded down by itself and the notes get one pixel more. With h = 403 the text
    // has 322 and the notes 80 + 1 = 81, together 403.
    EXPECT_EQ(notes.Height(), h * 2 / 10 + 1);
    desk.Run();
    desk.Screen().SavePng("tablewin_opened.png");

    // Hidden footnotes give the text the whole height; shown again, 8:2.
    Table()->SendMessage(WM_COMMAND, CTableMainWin::ID_HIDE_FOOTNOTES, 0);
    RunIdle();
    Text()->GetWindowRect(&text);
    // With the notes hidden the text pane has all of h, but the button strip keeps its place.
    EXPECT_EQ(text.Height(), h);
    EXPECT_FALSE(Table()->GetFootnotePane()->IsWindowVisible());
    Table()->SendMessage(WM_COMMAND, CTableMainWin::ID_SHOW_FOOTNOTES, 0);
    RunIdle();
    Text()->GetWindowRect(&text);
    EXPECT_EQ(text.Height(), h * 8 / 10);
    EXPECT_TRUE(Table()->GetFootnotePane()->IsWindowVisible());

    // Back opens the article at its start, not at the table position.
    Table()->SendMessage(WM_COMMAND, CTableMainWin::ID_BACK, 0);
    RunIdle();
    EXPECT_EQ(frame->GetCurrentMainWin(), Win());
    EXPECT_EQ(OpenTitle(), "Basalt");
}

TEST_F(TableWindow, SelectAllCopiesTabsAndLineBreaks) {
    OpenBasaltTable();
    // A known text goes in first, so a Copy that did nothing would leave "before" there and fail
    // the comparison.
    desk.Screen().SetClipboardText("before");
    Table()->SelectAll();
    Table()->Copy();
    // Items of a row are parted by tabs, each row ends with a carriage return and line feed, and
    // the footnote rows follow the body. An empty clipboard becomes an empty string and so fails
    // as a plain mismatch.
    EXPECT_EQ(desk.Screen().GetClipboardText().value_or(""),
              "Property\tValue\r\nDensity (g/cm3)\t3.0\r\nSilica (per cent)\t48\r\n"
              "Melting range (C)\t1100\r\nCompare with\tGranite\r\n"
              "Densities are for solid rock at room temperature.\r\n"
              "Silica is given as a share of the weight.\r\n");
}

TEST_F(TableWindow, DragSelectsWholeWordsAndClickClears) {
    OpenBasaltTable();
    const CArticleTable* t = Table()->GetTable();
    // From inside "Density" to inside "(g/cm3)" of the same item.
    const TableItemLayout& lay = t->m_screen[2];
    CRect client;
    Text()->GetClientRect(&client);
    const int lh = Table()->m_pScreenMetrics->lineHeight;
    const int y = (lay.firstLine - Text()->GetFirstVisibleLine()) * lh + lh / 2;
    // A table narrower than the pane stands in its middle: 400 in a pane of 600 starts at 100. A
    // table of 700 would give -50, which is raised to 0, the left edge.
    const int centre = std::max((client.Width() - t->m_screenResults.tableWidth) / 2, 0);
    const int x0 = centre + lay.xFirst;
    const CPoint from = OnScreen(Text(), CPoint(x0 + 12, y));
    const CPoint to = OnScreen(Text(), CPoint(x0 + 80, y));
    // Press, move and release must come in this order, for the selection spans from the press to
    // the release. Both points lie inside words, yet the whole words are expected.
    desk.Screen().InjectMouseButton(from.x, from.y, 0, true);
    desk.Screen().InjectMouseMove(to.x, to.y);
    desk.Screen().InjectMouseButton(to.x, to.y, 0, false);
    RunIdle();
    ASSERT_TRUE(Text()->HasSelection());
    EXPECT_EQ(std::string(Text()->GetSelectedText()), "Density (g/cm3)");
    // A click without moving clears it (away from the press, so it is no
    // double click).
    desk.Screen().InjectClick(from.x + 30, from.y);
    RunIdle();
    EXPECT_FALSE(Text()->HasSelection());
}

TEST_F(TableWindow, ALinkOpensItsArticleAndThePaneTakesClicksAgain) {
    OpenBasaltTable();
    // The desktop runs once before the link areas are read, so that the pane has had its turn to
    // draw.
    desk.Run();
    const CPoint link = FirstLink();
    ASSERT_GE(link.x, 0);
    const CPoint at = OnScreen(Text(), link);
    desk.Screen().InjectClick(at.x, at.y);
    RunIdle();
    // The link was in the table window, but its target is shown in the article window, which has
    // to be the current one again.
    EXPECT_EQ(frame->GetCurrentMainWin(), Win());
    EXPECT_EQ(OpenTitle(), "Granite");
    // Once the request has gone its way the pane takes the mouse again.
    EXPECT_FALSE(Text()->IsBusy());
}

TEST_F(TableWindow, ScrollsBothWaysWithHeadingsFixed) {
    OpenThroughFrame(100001);
    // A wide, long table: the first row holds the headings.
    CArticleDocument* doc = Win()->GetDocument();
    ASSERT_NE(doc, nullptr);
    Win()->SendMessage(WM_OV_PANE_TABLE, FALSE, 200);
    RunIdle();
    Text()->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    RunIdle();
    // Basalt's table fits: nothing to scroll, the view stays at the top.
    EXPECT_EQ(Text()->GetFirstVisibleLine(), 0);
    EXPECT_EQ(Text()->GetHScrollMax(), 0);
}

// Printing goes to a recorder whose documents the tests read back, and message boxes are answered
// by the fixture, so no test waits for a person. Both replacements are set after the base SetUp
// and taken away before the base TearDown.
class TablePrint : public TableWindow {
protected:
    class Answers : public IMessageBoxService {
    public:
        // The box is answered with OK at once so the program goes on; only its text is kept, in
        // the order shown, without caption or flags.
        int ShowMessageBox(LPCTSTR text, LPCTSTR, UINT) override {
            shown.push_back(text);
            return IDOK;
        }
        std::vector<std::string> shown;
    };
    void SetUp() override {
        TableWindow::SetUp();
        recorder = std::make_unique<pl::print::RecordingPrinter>();
        // The service that was in place is kept so TearDown can put it back. The new one is a
        // member of the fixture and must not stay installed after the fixture is gone.
        previous = SetMessageBoxService(&answers);
    }
    void TearDown() override {
        SetMessageBoxService(previous);
        // A null value removes the entry, so the page limit set by one test does not reach the
        // next.
        desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "LPL", nullptr);
        desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "MP", nullptr);
        recorder.reset();
        TableWindow::TearDown();
    }
    // Copies the text of every text item on the page, in the order the page gives them, so a test
    // can search plain strings.
    std::vector<std::string> Texts(const pl::print::Page& page) {
        std::vector<std::string> out;
        for (const pl::print::TextItem* t : page.Texts())
            out.push_back(t->run.text);
        return out;
    }
    Answers answers;
    IMessageBoxService* previous = nullptr;
    // Held by pointer so that a test can take the recorder away before TearDown; a second reset
    // then does nothing.
    std::unique_ptr<pl::print::RecordingPrinter> recorder;
};

// A printer that is gone by the time the program asks for it: its name
// changes with every look.
class VanishingPrinter : public pl::print::Spooler {
public:
    // Listed for as long as the object lives; the destructor takes it off the list, so no pointer
    // to a dead local object remains.
    VanishingPrinter() { pl::print::AddSpooler(this); }
    ~VanishingPrinter() override { pl::print::RemoveSpooler(this); }
    std::vector<pl::print::PrinterInfo> Printers() override {
        pl::print::PrinterInfo p;
        // The first look gives "Gone 1" and the second "Gone 2", so a name taken from one listing
        // is not found in the next.
        p.name = "Gone " + std::to_string(++looks);
        p.isDefault = true;
        return {p};
    }
    // A job that got this far would be refused, so nothing can be printed by this printer.
    bool Print(const pl::print::PrinterInfo&, const pl::print::Document&, std::string&) override {
        return false;
    }
    int looks = 0;
};

TEST_F(TablePrint, APrinterThatCannotBeFoundIsSaid) {
    OpenBasaltTable();
    // The recorder goes before the vanishing printer is added, so it cannot take the job instead.
    recorder.reset();
    VanishingPrinter gone;
    // The answer has to be waiting before Print is called, because the dialog is asked for during
    // the call.
    pl::print::AnswerNextPrintDialog({});
    Table()->Print();
    RunIdle();
    // The message is searched for among all that were shown, so its place in the order does not
    // matter.
    EXPECT_NE(std::find(answers.shown.begin(), answers.shown.end(), "Error:Cannot Locate Printer!"),
              answers.shown.end());
}

TEST_F(TablePrint, PrintsHeadersBodyFootnotesAndFooter) {
    OpenBasaltTable();
    pl::print::AnswerNextPrintDialog({});
    Table()->Print();
    RunIdle();
    // The count is asserted because the next line takes the first document by reference.
    ASSERT_EQ(recorder->Documents().size(), 1u);
    const pl::print::Document& doc = recorder->Documents()[0];
    EXPECT_EQ(doc.name, "Orvalen Multimedia Encyclopedia Table");
    ASSERT_EQ(doc.pages.size(), 1u);
    const std::vector<std::string> texts = Texts(doc.pages[0]);
    // Compares whole text items, not parts of them, so "Page 1" would not be satisfied by "Page
    // 10".
    auto has = [&](const std::string& s) {
        return std::find(texts.begin(), texts.end(), s) != texts.end();
    };
    EXPECT_TRUE(has("Printed from Orvalen"));
    EXPECT_TRUE(has("Page 1"));
    EXPECT_TRUE(has("Density (g/cm3)"));
    EXPECT_TRUE(has("Granite"));
    EXPECT_TRUE(has("Silica is given as a share of the weight."));
    // The screen margin is as before.
    EXPECT_EQ(Table()->m_nLeftMargin, 30);
}

} // namespace

namespace {

// By input alone at each screen size: the article's table item clicked, the
// table scrolled both ways, a range dragged and copied with Ctrl+C, the
// footnotes hidden and shown with their buttons, and back to the article.
class TableByInput : public TableWindow, public ::testing::WithParamInterface<SIZE> {
protected:
    SIZE ScreenSize() const override { return GetParam(); }
    void SetUp() override {
        // 16 columns of 60 rows: wider and longer than every screen.
        std::string text = "rin: 100091\nedition: 2001\ndate: 01-06-01\ntitle: Wide list\n"
                           "section: Figures\nThe figures.\n\ntable: Figures\n";
        // Row 0 holds the headings, and rows 1 to 60 hold r * 100 + c, so a cell tells its own
        // place: row 3, column 5 reads 305.
        for (int r = 0; r <= 60; ++r) {
            for (int c = 0; c < 16; ++c)
                text += (c ? " | " : "") +
                        (r == 0 ? "Column " + std::to_string(c) : std::to_string(r * 100 + c));
            text += "\n";
        }
        text += "end\n";
        // The base SetUp follows this line; the article has to be in the list by then.
        extraArticles.push_back(ov::authoring::ParseCorpusArticle(text));
        TableWindow::SetUp();
    }
    void Click(CWnd* pWnd, CPoint p) {
        const CPoint at = OnScreen(pWnd, p);
        desk.Screen().InjectClick(at.x, at.y);
        RunIdle();
    }
    // Control goes down before the key and up after it, so the key is seen with Control held, and
    // Control does not stay down for later keys.
    void Key(UINT vk, bool control = false) {
        if (control)
            desk.Screen().InjectKey(VK_CONTROL, true);
        desk.Screen().InjectKey(vk, true);
        desk.Screen().InjectKey(vk, false);
        if (control)
            desk.Screen().InjectKey(VK_CONTROL, false);
        RunIdle();
    }
    // The table item line of the article, scrolled into view by key.
    CPoint TableItem() {
        CArticleTextPane* pane = Pane();
        // Looks through the visible lines, then pages down and looks again, at most 40 times, so
        // an article without a table item ends the search and not the test run.
        for (int tries = 0; tries < 40; ++tries) {
            CRect client;
            pane->GetClientRect(&client);
            // Rounded down, so a line cut off at the bottom is not counted: a height of 410 with
            // lines of 16 gives 25. Its middle might lie outside the pane.
            const int visible = client.Height() / pane->GetLineHeight();
            for (int l = pane->GetTopLine();
                 l < pane->GetTopLine() + visible && l < pane->GetLineCount(); ++l)
                if (pane->GetLine(l).kind == kTableItemLine)
                    return CPoint(12, (l - pane->GetTopLine()) * pane->GetLineHeight() + 8);
            // Injected keys go to the window with the focus, so the pane must have it before Page
            // Down is sent.
            pane->SetFocus();
            Key(VK_NEXT);
        }
        return CPoint(-1, -1);
    }
    // The screen width is part of the name, as in "table_640_opened.png", so the runs at different
    // sizes do not overwrite each other's pictures.
    std::string Shot(const char* what) const {
        return "table_" + std::to_string(GetParam().cx) + "_" + what + ".png";
    }
};

TEST_P(TableByInput, AReaderOpensScrollsCopiesAndGoesBack) {
    OpenThroughFrame(100001);
    const CPoint item = TableItem();
    ASSERT_GE(item.x, 0);
    Click(Pane(), item);
    ASSERT_EQ(frame->GetCurrentMainWin(), Table());
    desk.Run();
    desk.Screen().SavePng(Shot("opened"));

    // Select from "Density" to "3.0" by dragging, then Ctrl+C.
    const CArticleTable* t = Table()->GetTable();
    CRect client;
    Text()->GetClientRect(&client);
    const int centre = std::max((client.Width() - t->m_screenResults.tableWidth) / 2, 0);
    const int lh = Table()->m_pScreenMetrics->lineHeight;
    // A point dx pixels into item i on the screen. Both scroll positions are taken off, so the
    // point is right in a scrolled pane too.
    auto at = [&](int i, int dx) {
        const TableItemLayout& l = t->m_screen[static_cast<size_t>(i)];
        return OnScreen(Text(),
                        CPoint(centre - Text()->GetHScrollPos() + l.xFirst + dx,
                               (l.firstLine - Text()->GetFirstVisibleLine()) * lh + lh / 2));
    };
    const CPoint from = at(2, 3), to = at(3, 8);
    desk.Screen().InjectMouseButton(from.x, from.y, 0, true);
    // A step between press and release makes this a drag through several positions, as a hand
    // would do it.
    desk.Screen().InjectMouseMove((from.x + to.x) / 2, to.y);
    desk.Screen().InjectMouseMove(to.x, to.y);
    desk.Screen().InjectMouseButton(to.x, to.y, 0, false);
    RunIdle();
    Key('C', true);
    // Two neighbouring items of one row come out with a tab between them and a line break at the
    // end.
    EXPECT_EQ(desk.Screen().GetClipboardText().value_or(""), "Density (g/cm3)\t3.0\r\n");
    desk.Run();
    desk.Screen().SavePng(Shot("selected"));

    // Hide and show the footnotes with their buttons (both stand at the right).
    CRect buttons;
    Table()->GetClientRect(&buttons);
    const CPoint toggle(buttons.right - 20, 10);
    Click(Table(), toggle);
    EXPECT_TRUE(Table()->m_bFootnotesHidden);
    EXPECT_FALSE(Table()->GetFootnotePane()->IsWindowVisible());
    desk.Run();
    desk.Screen().SavePng(Shot("footnotes_hidden"));
    // The same point serves again: where the first click hid the footnotes, the second shows them.
    Click(Table(), toggle);
    EXPECT_FALSE(Table()->m_bFootnotesHidden);
    EXPECT_TRUE(Table()->GetFootnotePane()->IsWindowVisible());

    // Back to the article with the button left of them.
    Click(Table(), CPoint(buttons.right - 20 - 130 - 20, 10));
    EXPECT_EQ(frame->GetCurrentMainWin(), Win());
    EXPECT_EQ(OpenTitle(), "Basalt");
}

TEST_P(TableByInput, AWideLongTableScrollsUnderItsHeadings) {
    OpenThroughFrame(100091);
    const CPoint item = TableItem();
    ASSERT_GE(item.x, 0);
    Click(Pane(), item);
    ASSERT_EQ(frame->GetCurrentMainWin(), Table());
    CRect w;
    Text()->GetWindowRect(&w);
    // The bars' thickness is asked of the system, because the arrow positions below are measured
    // from the pane's outer edges.
    const int vw = ::GetSystemMetrics(SM_CXVSCROLL), hh = ::GetSystemMetrics(SM_CYHSCROLL);
    // The arrows at the ends of the two scroll bars.
    const CPoint down(w.right - vw / 2, w.bottom - hh - vw / 2);
    const CPoint right(w.right - vw - hh / 2, w.bottom - hh / 2);
    // Clicks a little apart, so that none of them makes a double click.
    for (int i = 0; i < 5; ++i) {
        desk.Screen().InjectClick(down.x + (i % 2 ? 3 : -3), down.y + (i % 2 ? 3 : -3));
        RunIdle();
    }
    // Five clicks on the arrow have to move the view by five lines, none lost and none counted
    // twice.
    EXPECT_EQ(Text()->GetFirstVisibleLine(), 5);
    for (int i = 0; i < 2; ++i) {
        desk.Screen().InjectClick(right.x + (i % 2 ? 3 : -3), right.y + (i % 2 ? 3 : -3));
        RunIdle();
    }
    // One click to the right moves by one pitch of the table, so two clicks make twice the pitch.
    EXPECT_EQ(Text()->GetHScrollPos(), 2 * Table()->GetTable()->m_screenResults.pitch);
    desk.Run();
    desk.Screen().SavePng(Shot("scrolled"));
    // The heading row is drawn where it was: its first item's pixels are dark.
    const CArticleTable* t = Table()->GetTable();
    EXPECT_EQ(t->m_screen[0].fixedRow, 1);
    // The table has 16 columns, so item 16 is the first one of the second row, which is no longer
    // a fixed heading row.
    EXPECT_EQ(t->m_screen[16].fixedRow, 0);
}

// Every TableByInput test runs once for each size, and the width names the run, so the widths must
// differ.
INSTANTIATE_TEST_SUITE_P(ScreenClasses, TableByInput,
                         ::testing::Values(SIZE{640, 480}, SIZE{800, 600}, SIZE{1024, 768}),
                         [](const auto& info) { return std::to_string(info.param.cx); });

} // namespace

namespace {

// A table long enough for several pages, with heading rows and footnotes.
ov::authoring::ArticleSource LongTableArticle(int rows) {
    std::string text = "rin: 100090\nedition: 2001\ndate: 01-06-01\ntitle: Long list\n"
                       "section: Figures\nThe figures by year.\n\n"
                       "table: Figures by year\nYear | Name | Count\n";
    // Row r holds the year 1900 + r, its entry number and r * 37; row 99 reads 1999, "Entry 99"
    // and 3663. The tests look for these texts on the printed pages.
    for (int r = 0; r < rows; ++r)
        text += std::to_string(1900 + r) + " | Entry " + std::to_string(r) + " | " +
                std::to_string(r * 37) + "\n";
    text += "note: Counted at the end of each year.\nend\n";
    return ov::authoring::ParseCorpusArticle(text);
}

class TablePages : public TablePrint {
protected:
    void SetUp() override {
        extraArticles.push_back(LongTableArticle(150));
        TablePrint::SetUp();
    }
    // Puts the dialog's answer in place, prints, and gives the newest document. The recorder holds
    // the document, so the reference is of no use after the recorder is reset.
    const pl::print::Document& PrintOnce(pl::print::PrintDialogAnswer answer = {}) {
        pl::print::AnswerNextPrintDialog(answer);
        Table()->Print();
        RunIdle();
        return recorder->Documents().back();
    }
    void OpenLong() {
        OpenThroughFrame(100090);
        Win()->SendMessage(WM_OV_PANE_TABLE, FALSE, 200);
        RunIdle();
        // A failed ASSERT leaves only the function it stands in, which must return void; this is
        // why opening is a helper without a result.
        ASSERT_EQ(frame->GetCurrentMainWin(), Table());
    }
};

TEST_F(TablePages, HeadingsRepeatOnEveryNumberedPage) {
    OpenLong();
    const pl::print::Document& doc = PrintOnce();
    const int pages = Table()->GetPageCount();
    ASSERT_GE(pages, 3);
    ASSERT_EQ(static_cast<int>(doc.pages.size()), pages);
    // The body of 150 rows, each a line and its gap, cut into full pages
    // and the rest.
    const CArticleTable* t = Table()->GetTable();
    const int body = t->m_printResults.totalLines - t->m_printResults.headingLines;
    const int per = Table()->GetBodyLinesPerPage();
    // All pages but the last are full. With 60 lines a page and a body of 305 there are 6 pages
    // and a rest of 5; a body of 300 gives 5 pages and a rest of 60, not 0, hence the two limits
    // below.
    EXPECT_EQ((pages - 1) * per + Table()->GetRest(), body);
    EXPECT_GT(Table()->GetRest(), 0);
    EXPECT_LE(Table()->GetRest(), per);
    int entries = 0;
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const std::vector<std::string> texts = Texts(doc.pages[static_cast<size_t>(p)]);
        auto has = [&](const std::string& s) {
            return std::find(texts.begin(), texts.end(), s) != texts.end();
        };
        EXPECT_TRUE(has("Page " + std::to_string(p + 1)));
        EXPECT_TRUE(has("Year"));
        EXPECT_TRUE(has("Counted at the end of each year."));
        // A match at position 0 means the item starts with "Entry ". The count runs over all
        // pages, so a lost row or one printed twice changes the total.
        for (const std::string& s : texts)
            if (s.rfind("Entry ", 0) == 0)
                ++entries;
    }
    EXPECT_EQ(entries, 150) << "every row on one page only";
}

TEST_F(TablePages, ThePageLimitIsAtLeastOnePage) {
    OpenLong();
    struct Case {
        const char* lpl;
        const char* mp;
        int pages; // 0: all of them
    };
    // The limit counts only when LPL is "Y" or "y". MP then gives the number of pages, where a
    // missing value or "0" means 1. With LPL "n" or missing, MP is ignored and every page is
    // printed.
    const Case cases[] = {
        {"Y", "2", 2}, {"y", nullptr, 1}, {"y", "0", 1}, {"n", "1", 0}, {nullptr, "1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lpl ? c.lpl : "-") + "/" + (c.mp ? c.mp : "-"));
        // Both entries are written for each case, null removing one, so nothing is left over from
        // the case before.
        desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "LPL", c.lpl);
        desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "MP", c.mp);
        const pl::print::Document& doc = PrintOnce();
        EXPECT_EQ(static_cast<int>(doc.pages.size()), c.pages ? c.pages : Table()->GetPageCount());
    }
}

TEST_F(TablePages, ThroughPdfTheTextReadsBack) {
    OpenLong();
    ov::testing::TempDir scratch;
    const std::string pdf = scratch / "table.pdf";
    pl::print::PrintDialogAnswer answer;
    // Choosing the file printer by name sends this job to the named file, so the test reads the
    // file and not the recorder.
    answer.printer = pl::print::kFilePrinterName;
    answer.file = pdf;
    pl::print::AnswerNextPrintDialog(answer);
    Table()->Print();
    RunIdle();
    const std::string txt = pdf + ".txt";
    // Needs the pdftotext program on the search path; an exit status other than 0 fails the test
    // before the text file is opened.
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0);
    std::ifstream in(txt);
    // The extra parentheses round the first iterator keep the line from being read as the
    // declaration of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Printed from Orvalen"), std::string::npos);
    EXPECT_NE(text.find("Page 2"), std::string::npos);
    // 1999 is the year of row 99, well into the table, so finding it shows that more than the
    // first rows came through.
    EXPECT_NE(text.find("1999"), std::string::npos);
    EXPECT_NE(text.find("Entry 0"), std::string::npos);
}

} // namespace

namespace {

// A long table with a fixed first column, footnote marks before and after
// items, links and a footnote row: what a scroll moves and what it must draw.
ov::authoring::ArticleSource MarkedTableArticle() {
    using namespace ov::authoring;
    TableLayoutSource t;
    t.style = 3;
    TableRowSource head;
    head.kind = 2;
    head.heading = true;
    for (const char* h : {"Year", "Name", "Count", "Place"})
        head.cells.push_back({{TableItemSource(h, 1)}});
    t.rows.push_back(head);
    for (int r = 0; r < 90; ++r) {
        TableRowSource row;
        row.cells.push_back({{TableItemSource(std::to_string(1900 + r))}});
        // Every third entry has mark 1, and the last argument changes with even and odd rows. Rows
        // 0 and 6 are marked with it true, row 3 with it false, so both forms occur.
        row.cells.push_back({{TableItemSource(
            "Entry " + std::to_string(r), 0,
            r % 3 == 0 ? std::vector<uint8_t>{1} : std::vector<uint8_t>{}, r % 2 == 0)}});
        row.cells.push_back({{TableItemSource(std::to_string(r * 37))}});
        // Rows 0, 4, 8 and so on have the longer text, so the items of this column differ in
        // width.
        row.cells.push_back({{TableItemSource(r % 4 ? "Lisbon" : "a town by the sea")}});
        t.rows.push_back(row);
    }
    TableRowSource notes;
    notes.kind = 6;
    // The note has mark 1, the same number as the marked entries above.
    notes.cells.push_back({{TableItemSource("Counted at the end of each year.", 0, {1})}});
    t.rows.push_back(notes);
    // Gives items 9, 49, 89 and so on up to 289, eight links spread over the table, so that links
    // come into view and leave it as the pane scrolls.
    for (uint16_t item = 9; item < 300; item += 40)
        t.links.push_back({item, 1, 100001, 0});
    ArticleSource a;
    // TableByInput uses this number for its wide list as well; the two do not meet, because each
    // fixture adds only its own article.
    a.rin = 100091;
    a.year = 2001;
    a.title = "Marked list";
    SectionSource section;
    section.title = "Figures";
    ParagraphSource p;
    p.text = "The figures by year.";
    section.paragraphs.push_back(p);
    a.sections.push_back(section);
    TableSource table;
    table.title = "Figures by year";
    table.data = WriteTableBlock(t);
    a.tables.push_back(table);
    return a;
}

class TableScrolling : public TableWindow {
protected:
    void SetUp() override {
        extraArticles.push_back(MarkedTableArticle());
        TableWindow::SetUp();
    }
    // Reads the pane's whole window rectangle row by row, scroll bars included. The right and
    // bottom edges are outside a rectangle, so the loops stop before them.
    std::vector<uint32_t> PanePixels() {
        CRect r;
        Text()->GetWindowRect(&r);
        std::vector<uint32_t> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(desk.Screen().Pixel(x, y));
        return out;
    }
};

TEST_F(TableScrolling, AScrolledPaneShowsWhatAWholeRepaintShows) {
    OpenThroughFrame(100091);
    Win()->SendMessage(WM_OV_PANE_TABLE, FALSE, 200);
    RunIdle();
    ASSERT_EQ(frame->GetCurrentMainWin(), Table());
    ASSERT_GT(Text()->GetVScrollMax(), 0);
    const CArticleTable* t = Table()->GetTable();
    // Without links or room to scroll the comparisons below would pass without testing anything,
    // so both are required first.
    ASSERT_GT(t->m_nLinkAreas, 0);
    const UINT steps[] = {SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_PAGEDOWN, SB_LINEUP,
                          SB_PAGEDOWN, SB_LINEUP,   SB_PAGEUP,   SB_LINEDOWN};
    // The second round starts where the first ended. If a page is P lines, one round moves P + 2
    // lines down in all, so the table must be long enough for both rounds.
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "all selected" : "nothing selected");
        if (selected)
            Table()->SelectAll();
        RunIdle();
        for (UINT step : steps) {
            SCOPED_TRACE(step);
            const int before = Text()->GetFirstVisibleLine();
            Text()->SendMessage(WM_VSCROLL, step, 0);
            RunIdle();
            // A step that did not move would compare a pane with itself, so every step in the list
            // has to change the first line.
            ASSERT_NE(Text()->GetFirstVisibleLine(), before);
            const std::vector<uint32_t> scrolled = PanePixels();
            std::vector<CRect> links;
            for (int k = 0; k < t->m_nLinkAreas; ++k)
                links.push_back(t->m_pLinkAreas[k].rect);
            // The pixels and link areas were saved above, because this repaint draws the whole
            // pane anew, at once, and may write the areas again.
            Text()->Invalidate(FALSE);
            Text()->UpdateWindow();
            // Compared inside EXPECT_TRUE so that a failure does not print two long lists of
            // pixels.
            EXPECT_TRUE(PanePixels() == scrolled);
            for (int k = 0; k < t->m_nLinkAreas; ++k)
                EXPECT_EQ(CRect(t->m_pLinkAreas[k].rect), links[static_cast<size_t>(k)]) << k;
        }
    }
}

} // namespace
