// The dictionary tab on the headless desktop over a small dictionary written
// by the real writer: look-ups from the word box and from elsewhere, the two
// views starting at the same headword, scrolling, selecting, copying,
// hiding and showing, and printing either pane.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/mainwin/FeatureWindowId.h"
#include "dictionary/engine/DictionaryDoc.h"
#include "dictionary/engine/DictionarySearch.h"
#include "dictionary/engine/tests/DictionaryFixture.h"
#include "dictionary/window/DictionaryTabWin.h"
#include "platform/print/print.h"
#include "platform/screen/headless_screen.h"
#include "testing/ui_desktop.h"

using namespace ov::testing;

namespace {

// Headwords in alphabetical order: seven short ones, m000 to m119 and zebra, 128 in all. The
// three-digit padding keeps the m words in order as text, and their number gives the list several
// pages to scroll.
std::vector<std::string> Words() {
    std::vector<std::string> words = {"a", "aardvark", "abacus", "baby", "cat", "catch", "dog"};
    for (int i = 0; i < 120; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "m%03d", i);
        words.push_back(buf);
    }
    words.push_back("zebra");
    return words;
}

class DictionaryTab : public UiTest {
protected:
    // The dictionary is written before the engine and the tab are made over it, and the tab gets a
    // raw pointer to the engine; TearDown goes in the opposite order for the same reason.
    void SetUp() override {
        UiTest::SetUp();
        dictionary = std::make_unique<DictionaryFixture>();
        dictionary->Write(Words());
        engine = std::make_unique<CDictionarySearch>();
        tab = std::make_unique<CDictionaryTabWin>(engine.get());
        ASSERT_TRUE(tab->Create(CPoint(10, 10), &desk.frame));
        tab->SetWindowPos(nullptr, 10, 10, 260, 460, SWP_NOZORDER);
        tab->ShowWindow(SW_SHOW);
        desk.Run();
    }
    void TearDown() override {
        tab.reset();
        engine.reset();
        dictionary.reset();
        UiTest::TearDown();
    }
    void Type(const char* text) {
        for (const char* p = text; *p; ++p)
            desk.Screen().InjectChar(static_cast<BYTE>(*p));
        desk.Run();
    }
    void Key(UINT vk) {
        desk.Screen().InjectKey(vk, true);
        desk.Screen().InjectKey(vk, false);
        desk.Run();
    }
    void Click(CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
        desk.Run();
    }
    // The headword of the first entry line on view in the definitions.
    std::string TopDefinition() {
        // Grow runs first so that the display texts are there to search. FindDefinitionHeadword
        // leaves its answer in the document's shared top headword, which the last line reads;
        // asking therefore also overwrites that value.
        CDictionaryDefnWin* pane = tab->GetDefinitionPane();
        pane->Grow();
        CDictionaryDoc::FindDefinitionHeadword(pane->GetDisplayTexts(), pane->GetTopLine());
        return std::string(CDictionaryDoc::GetTopHeadword());
    }
    std::string BoxText() {
        CString text;
        tab->GetWordBox()->GetEdit().GetWindowText(text);
        return std::string(text);
    }
    std::unique_ptr<DictionaryFixture> dictionary;
    std::unique_ptr<CDictionarySearch> engine;
    std::unique_ptr<CDictionaryTabWin> tab;
};

TEST_F(DictionaryTab, OpensOnAAndLooksUpTheTypedWord) {
    EXPECT_EQ(BoxText(), "a");
    EXPECT_TRUE(CDictionaryTabWin::IsDefinitionsOnView());
    EXPECT_EQ(TopDefinition(), "a");
    Type("cats");
    Key(VK_RETURN);
    // CATS is not there, CAT is: the look-up takes the stem.
    EXPECT_EQ(TopDefinition(), "cat");
    EXPECT_EQ(BoxText(), "cats");
    // Go with an empty box looks up "a", which then stands in the box.
    tab->GetWordBox()->Clear();
    Click(tab->GetGoButton());
    EXPECT_EQ(BoxText(), "a");
    EXPECT_EQ(TopDefinition(), "a");
}

// The typed dog is left in the box without Return, so a pass shows that LookUpWord replaced it.
TEST_F(DictionaryTab, AHandedInWordWinsOverTheBoxAndTheViewsFollowEachOther) {
    Type("dog");
    tab->LookUpWord("catch");
    desk.Run();
    EXPECT_EQ(BoxText(), "catch");
    EXPECT_EQ(TopDefinition(), "catch");
    // The word list starts at the headword that topped the definitions...
    Click(tab->GetViewButton());
    ASSERT_FALSE(CDictionaryTabWin::IsDefinitionsOnView());
    CDictionaryWordListWin* list = tab->GetWordListPane();
    list->Grow();
    auto rows = list->GetRowsOnView();
    EXPECT_EQ(rows[0], "catch");
    EXPECT_EQ(rows[1], "dog");
    // ...Page Down moves it on, and back in the definitions the top headword
    // of the list stands at the top.
    Key(VK_NEXT);
    rows = list->GetRowsOnView();
    // The top moves by one full page. Row 0 is catch, row 1 dog and row 2 m000, so the row just
    // past the page has the number of visible rows less 2: with 20 visible rows the new top is
    // m018.
    char expected[16];
    std::snprintf(expected, sizeof expected, "m%03d", list->GetVisibleRows() - 2);
    EXPECT_EQ(rows[0], expected);
    const std::string top = rows[0];
    // Page Up must undo Page Down exactly; the second Page Down then gives the definitions a top
    // headword that no look-up has set.
    Key(VK_PRIOR);
    EXPECT_EQ(list->GetRowsOnView()[0], "catch");
    Key(VK_NEXT);
    Click(tab->GetViewButton());
    EXPECT_TRUE(CDictionaryTabWin::IsDefinitionsOnView());
    EXPECT_EQ(TopDefinition(), top);
}

TEST_F(DictionaryTab, PageUpThroughTheListReadsTheEntriesBefore) {
    tab->LookUpWord("zebra");
    desk.Run();
    Click(tab->GetViewButton());
    CDictionaryWordListWin* list = tab->GetWordListPane();
    list->Grow();
    EXPECT_EQ(list->GetRowsOnView()[0], "zebra");
    // At the end the top still moves; the last headword stays on view.
    Key(VK_NEXT);
    EXPECT_EQ(list->GetRowsOnView()[0], "zebra");
    // Zebra stands 127 rows below a, so thirty pages are enough as long as a page moves at least
    // five rows.
    for (int i = 0; i < 30; ++i)
        Key(VK_PRIOR);
    EXPECT_EQ(list->GetRowsOnView()[0], "a");
    // Line up at the first entry leaves the list where it is.
    Key(VK_UP);
    EXPECT_EQ(list->GetRowsOnView()[0], "a");
}

TEST_F(DictionaryTab, AResizeStartsAgainAtTheHeadwordOnTopNotAStaleOne) {
    tab->LookUpWord("dog");
    desk.Run();
    // Plants a wrong shared headword after the look-up. The resize has to read the headword from
    // the pane's own lines; taking the shared value would give zebra.
    CDictionaryDoc::SetTopHeadword("zebra");
    tab->SetWindowPos(nullptr, 0, 0, 280, 500, SWP_NOMOVE | SWP_NOZORDER);
    desk.Run();
    EXPECT_EQ(TopDefinition(), "dog");
    EXPECT_TRUE(CDictionaryTabWin::IsDefinitionsOnView());
}

TEST_F(DictionaryTab, HidingClosesTheFilesAndShowingKeepsTheWord) {
    tab->LookUpWord("baby");
    desk.Run();
    tab->ShowWindow(SW_HIDE);
    desk.Run();
    // Hiding must let go of both the document and the engine's main index; the word lives on in
    // the box, and showing opens the files again and returns to its entry.
    EXPECT_FALSE(CDictionaryDoc::IsOpen());
    EXPECT_FALSE(engine->IsMainIndexOpen());
    tab->ShowWindow(SW_SHOW);
    desk.Run();
    EXPECT_TRUE(CDictionaryDoc::IsOpen());
    EXPECT_TRUE(engine->IsMainIndexOpen());
    EXPECT_EQ(BoxText(), "baby");
    EXPECT_EQ(TopDefinition(), "baby");
}

TEST_F(DictionaryTab, DoubleClickLooksUpAndCopyTakesTheSelection) {
    CDictionaryDefnWin* pane = tab->GetDefinitionPane();
    tab->LookUpWord("aardvark");
    desk.Run();
    // Ctrl+C with nothing selected leaves the clipboard as it was.
    ASSERT_TRUE(::OpenClipboard(tab->m_hWnd));
    ::EmptyClipboard();
    ::CloseClipboard();
    tab->CopySelection();
    // The clipboard was emptied just above, so text here could only come from CopySelection.
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_TEXT));
    // The second display line reads "The word aardvark."; its third word
    // is looked up on a double-click.
    pane->Grow();
    ASSERT_GE(pane->GetDisplayLines().size(), 2u);
    CRect r;
    pane->GetWindowRect(&r);
    // One and a half line heights below the top falls in the middle of the second display line.
    const int y = r.top + pane->GetLineHeight() * 3 / 2;
    const std::string line1 = PlainDictionaryText(pane->GetDisplayTexts()[1]);
    ASSERT_EQ(line1, "The word aardvark.");
    // Two clicks on one spot, with no run of the queue or step of the clock between them, count as
    // a double-click. The full stop goes into the box with the word, and the look-up still finds
    // aardvark.
    desk.Screen().InjectClick(r.left + 2 + 90, y);
    desk.Screen().InjectClick(r.left + 2 + 90, y);
    desk.Run();
    EXPECT_EQ(BoxText(), "aardvark.");
    EXPECT_EQ(TopDefinition(), "aardvark");
    // A drag over the first words selects them; Copy puts them on the clipboard.
    desk.Advance(1000);
    // Button down, a move of two pixels, then one of thirty-two, all on the same line, before the
    // release; the Advance above keeps this press from joining the double-click.
    desk.Screen().InjectMouseButton(r.left + 6, y, 0, true);
    desk.Screen().InjectMouseMove(r.left + 8, y);
    desk.Screen().InjectMouseMove(r.left + 40, y);
    desk.Screen().InjectMouseButton(r.left + 40, y, 0, false);
    desk.Run();
    ASSERT_TRUE(pane->HasSelection());
    tab->CopySelection();
    ASSERT_TRUE(::OpenClipboard(tab->m_hWnd));
    HANDLE h = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(h, nullptr);
    const std::string copied(static_cast<const char*>(::GlobalLock(h)));
    ::GlobalUnlock(h);
    ::CloseClipboard();
    EXPECT_EQ(copied.rfind("The", 0), 0u) << copied;
}

class DictionaryTabPrint : public DictionaryTab {
protected:
    void SetUp() override {
        DictionaryTab::SetUp();
        // Points printing at a socket path in the test's own folder, so that the host's printers
        // take no part.
        setenv("CUPS_SERVER", (dictionary->drives.dir() / "no-scheduler.sock").c_str(), 1);
        recorder = std::make_unique<pl::print::RecordingPrinter>();
    }
    void TearDown() override {
        // The two settings limit printing through the profile, so they are cleared here and do not
        // reach the next test.
        desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "LPL", nullptr);
        desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "MP", nullptr);
        recorder.reset();
        DictionaryTab::TearDown();
    }
    void Print() {
        // The answer is queued before Print is called, because Print asks for it while it runs.
        pl::print::AnswerNextPrintDialog({});
        tab->Print();
        desk.Run();
    }
    static std::string TextOf(const pl::print::Page& page) {
        std::string out;
        // The bar after each run keeps a search from matching across two neighbouring runs.
        for (const auto* t : page.Texts())
            out += t->run.text + "|";
        return out;
    }
    std::unique_ptr<pl::print::RecordingPrinter> recorder;
};

TEST_F(DictionaryTabPrint, EachViewPrintsItsOwnPagesWithinTheLimit) {
    tab->LookUpWord("m000");
    desk.Run();
    // The definitions read so far: scroll far enough for three pages.
    for (int i = 0; i < 40; ++i)
        Key(VK_NEXT);
    Print();
    ASSERT_EQ(recorder->Documents().size(), 1u);
    // Copied, not referenced: a later print adds to the recorder's list, which may move its
    // elements.
    const pl::print::Document defs = recorder->Documents()[0];
    EXPECT_EQ(defs.name, "Orvalen Dictionary");
    ASSERT_GE(defs.pages.size(), 2u);
    const std::string first = TextOf(defs.pages[0]);
    EXPECT_NE(first.find("Printed from Orvalen"), std::string::npos);
    EXPECT_NE(first.find("m000"), std::string::npos);
    EXPECT_NE(first.find("Collaborative International Dictionary"), std::string::npos);

    desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "LPL", "Y");
    desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "MP", "2");
    Print();
    ASSERT_EQ(recorder->Documents().size(), 2u);
    // The first print had at least two pages, so min gives 2 here and the check shows the limit at
    // work.
    EXPECT_EQ(recorder->Documents()[1].pages.size(), std::min<size_t>(2, defs.pages.size()));

    Click(tab->GetViewButton());
    Print();
    ASSERT_EQ(recorder->Documents().size(), 3u);
    const pl::print::Document list = recorder->Documents()[2];
    EXPECT_EQ(list.name, "Orvalen Multimedia Encyclopedia Dictionary");
    ASSERT_EQ(list.pages.size(), 1u);
    const std::string rows = TextOf(list.pages[0]);
    // Definition text begins with "The word", so its absence shows that the headword list was
    // printed.
    EXPECT_EQ(rows.find("The word"), std::string::npos);
    EXPECT_NE(rows.find("m0"), std::string::npos);
}

TEST_F(DictionaryTabPrint, PrintedToAPdfFileTheDefinitionsReadBack) {
    if (!HostFileExists("/usr/bin/pdftotext"))
        GTEST_SKIP() << "no pdftotext";
    tab->LookUpWord("baby");
    desk.Run();
    const std::string pdf = dictionary->drives.dir() / "dictionary.pdf";
    pl::print::PrintDialogAnswer answer;
    answer.printer = pl::print::kFilePrinterName;
    answer.file = pdf;
    pl::print::AnswerNextPrintDialog(answer);
    tab->Print();
    desk.Run();
    ASSERT_TRUE(HostFileExists(pdf));
    const std::string text = dictionary->drives.dir() / "dictionary.txt";
    // Single quotes keep a path with blanks in one piece for the shell.
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + text + "'").c_str()), 0);
    const std::string read = ReadHostFile(text);
    EXPECT_NE(read.find("Printed from Orvalen"), std::string::npos) << read;
    EXPECT_NE(read.find("The word baby."), std::string::npos) << read;
    EXPECT_NE(read.find("GNU General Public License"), std::string::npos) << read;
}

} // namespace
