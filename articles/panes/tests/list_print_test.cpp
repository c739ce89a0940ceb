// Printing the outline and related lists: pages under the program's one page
// limit, an entry too tall for a page cut off at its foot instead of a
// printout that never ends, and a title without blanks wrapped below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "articles/panes/ListPrint.h"
#include "platform/print/print.h"
#include "testing/ui_desktop.h"

using namespace ov::testing;

namespace {

class ListPrintTest : public UiTest {
protected:
    // Writing a null value removes the key, so a page limit set by one test does not reach the
    // next. It comes before the base's TearDown because it goes through desk.app.
    void TearDown() override {
        for (const char* key : {"LPL", "MP"})
            desk.app->COVAppServices::WriteProfileString("Orvalen 2001", key, nullptr);
        UiTest::TearDown();
    }
    // Queues the dialog's answer before printing, since the dialog asks for it during Print. The
    // document count taken beforehand tells a new document from an earlier one; null means nothing
    // was printed.
    const pl::print::Document* Print(const std::vector<ListPrintEntry>& entries,
                                     CListPrint::Kind kind = CListPrint::kOutline) {
        const size_t before = recorder.Documents().size();
        pl::print::AnswerNextPrintDialog({});
        CListPrint(kind, entries, "Basalt").Print(&desk.frame, "Outline");
        desk.Run();
        return recorder.Documents().size() > before ? &recorder.Documents().back() : nullptr;
    }
    static std::vector<ListPrintEntry> Lines(int n, const std::string& text = "Line") {
        std::vector<ListPrintEntry> entries;
        for (int i = 0; i < n; ++i)
            entries.push_back({(text + " " + std::to_string(i)).c_str(), i % 3 ? 0 : 201, i % 3});
        return entries;
    }
    static int Count(const pl::print::Document& doc, const std::string& text) {
        int n = 0;
        for (const pl::print::Page& page : doc.pages)
            for (const pl::print::TextItem* t : page.Texts())
                n += t->run.text == text;
        return n;
    }
    pl::print::RecordingPrinter recorder;
};

TEST_F(ListPrintTest, PagesFollowThePageLimit) {
    struct Case {
        const char* lpl;
        const char* mp;
        int pages; // -1: all of them
    };
    // The limit works only with LPL set to "Y" or "y": "n" with MP 2 still prints everything, and
    // "y" without MP gives one page.
    const Case cases[] = {{nullptr, nullptr, -1}, {"Y", "2", 2}, {"y", nullptr, 1}, {"n", "2", -1}};
    int all = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lpl ? c.lpl : "-") + "/" + (c.mp ? c.mp : "-"));
        // Both keys are written in every case, null included, so no case inherits the settings of
        // the one before.
        desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "LPL", c.lpl);
        desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "MP", c.mp);
        const pl::print::Document* doc = Print(Lines(200));
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->name, "Outline");
        if (c.pages < 0) {
            all = static_cast<int>(doc->pages.size());
            // The full printout must exceed two pages, or the case limited to 2 would prove
            // nothing.
            EXPECT_GT(all, 2);
            // Every line printed once, on some page.
            for (int i : {0, 99, 199})
                EXPECT_EQ(Count(*doc, "Line " + std::to_string(i)), 1) << i;
        } else {
            EXPECT_EQ(static_cast<int>(doc->pages.size()), c.pages);
        }
        EXPECT_EQ(Count(*doc, "Printed from Orvalen"), static_cast<int>(doc->pages.size()));
        // The title was given as "Basalt" but is printed in capitals, once on each page.
        EXPECT_EQ(Count(*doc, "BASALT"), static_cast<int>(doc->pages.size()));
    }
}

TEST_F(ListPrintTest, AnEntryTallerThanAPageIsCutOffAndPrintingEnds) {
    std::string words;
    // Five characters a round make 30,000 in all, far more than a page holds even when wrapped.
    for (int i = 0; i < 6000; ++i)
        words += "word ";
    for (CListPrint::Kind kind : {CListPrint::kOutline, CListPrint::kRelated}) {
        std::vector<ListPrintEntry> entries = Lines(3);
        entries.insert(entries.begin() + 1, ListPrintEntry{words.c_str(), 0, 1});
        const pl::print::Document* doc = Print(entries, kind);
        ASSERT_TRUE(doc);
        // The tall entry has a page of its own; the lines before and after it print.
        ASSERT_EQ(doc->pages.size(), 3u);
        EXPECT_EQ(Count(*doc, "Line 0"), 1);
        EXPECT_EQ(Count(*doc, "Line 2"), 1);
        for (const pl::print::TextItem* t : doc->pages[1].Texts())
            EXPECT_LT(t->run.baseline, 3150) << "nothing below the page";
    }
}

TEST_F(ListPrintTest, ATitleWithoutBlanksGoesWhollyBelowAnEmptyFirstLine) {
    CClientDC dc(&desk.frame);
    CFont font;
    font.CreatePointFont(110, "Arial", &dc);
    // CutToFit measures with the font selected in the context, so the widths below hold for this
    // font only.
    CFont* old = dc.SelectObject(&font);
    CString rest;
    EXPECT_EQ(std::string(CListPrint::CutToFit(&dc, "alpha beta gamma", 10000, &rest)),
              "alpha beta gamma");
    EXPECT_TRUE(rest.IsEmpty());
    const int twoWords = dc.GetTextExtent("alpha beta").cx;
    // The room is measured in the same font with 2 units to spare, so the cut falls at the blank
    // before "gamma", and that blank is dropped from the rest.
    EXPECT_EQ(std::string(CListPrint::CutToFit(&dc, "alpha beta gamma", twoWords + 2, &rest)),
              "alpha beta");
    EXPECT_EQ(std::string(rest), "gamma");
    // With no blank to cut at, the first part becomes empty and the whole word is handed on in the
    // rest.
    EXPECT_EQ(std::string(CListPrint::CutToFit(&dc, "Pneumonoultramicroscopic", 20, &rest)), "");
    EXPECT_EQ(std::string(rest), "Pneumonoultramicroscopic");
    // The font is destroyed before the context, being declared after it, so it must be deselected
    // first.
    dc.SelectObject(old);
}

TEST_F(ListPrintTest, NoLinesStartAndEndADocumentWithoutPages) {
    // An empty list still yields a document, so the result is not null although it has no pages.
    const pl::print::Document* doc = Print({}, CListPrint::kRelated);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->pages.empty());
}

TEST_F(ListPrintTest, ACancelledDialogPrintsNothing) {
    const size_t before = recorder.Documents().size();
    pl::print::PrintDialogAnswer cancel;
    cancel.result = IDCANCEL;
    pl::print::AnswerNextPrintDialog(cancel);
    // Calls CListPrint directly because the fixture's Print would queue an accepting answer of its
    // own.
    CListPrint(CListPrint::kOutline, Lines(3), "Basalt").Print(&desk.frame, "Outline");
    desk.Run();
    EXPECT_EQ(recorder.Documents().size(), before);
}

} // namespace
