// The highlighter: marking and erasing by drag (the store's algebra as a
// table of cases), the selection marked at once, clearing, the date check.
#include "articles/notes/HiliteRecordSet.h"
#include "articles/textpane/tests/TextPaneFixture.h"
#include "ui/toolkit/Toolkit.h"

using namespace ov::testing;

namespace {

// Offsets: One 0-2, two 4-6, three 8-12, four 14-17, five 19-22, six 24-26, seven. 28-33.
const char* const kText = "One two three four five six seven.";

// Length is the last offset minus the first, not a count of characters: "three" at 8 to 12 is {0,
// 8, 4}, and a single character has length 0.
struct Span {
    int section;
    long start, length;
    bool operator==(const Span& o) const {
        return section == o.section && start == o.start && length == o.length;
    }
};

std::ostream& operator<<(std::ostream& os, const Span& s) {
    return os << "(" << s.section << "," << s.start << "," << s.length << ")";
}

class HighlightTest : public TextPaneTest {
protected:
    // The font size is set before Show, because Show lays the article out and CharPoint later
    // looks offsets up in those lines.
    void Open(const std::string& article) {
        LoadText(article);
        MakePane(600, 300);
        pane->SetFontSize(0);
        Show();
    }
    DWORD Rin() const { return static_cast<DWORD>(host.document->GetReference()->GetRin()); }
    // Reads the marks back from the store, so a test sees what was kept and not the pane's drag
    // state. The tests compare whole vectors, so the order of the store's list counts too.
    std::vector<Span> Marks() {
        std::vector<Span> out;
        CHiliteList* list = pane->GetHiliteStore()->GetHilites(Rin());
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            const CStoredHilite* m = list->GetAt(i);
            out.push_back({static_cast<int>(m->m_dwSection), static_cast<long>(m->m_dwStart),
                           static_cast<long>(m->m_dwLength)});
        }
        return out;
    }
    void On() {
        if (!pane->IsHighlighterOn())
            pane->ToggleHighlighter();
    }
};

} // namespace

TEST_F(HighlightTest, MarkingAndErasingAlgebra) {
    struct Case {
        const char* what;
        std::vector<Span> before;
        long from, to; // the drag over whole words, first and last character
        bool erase;
        std::vector<Span> after;
    };
    // Erasing 8 to 12 from a mark over 0 to 33 leaves 0 to 7 (length 7) and 13 to 33 (length 20).
    // Marking 4 to 12 replaces a mark that lies wholly inside; one over 0 to 6 begins outside, so
    // it stays and the two overlap.
    const Case cases[] = {
        {"a new mark", {}, 4, 12, false, {{0, 4, 8}}},
        {"an old mark inside is replaced", {{0, 8, 4}}, 4, 17, false, {{0, 4, 13}}},
        {"an old mark sticking out stays", {{0, 0, 6}}, 4, 12, false, {{0, 0, 6}, {0, 4, 8}}},
        {"erasing the middle leaves head and tail",
         {{0, 0, 33}},
         8,
         12,
         true,
         {{0, 0, 7}, {0, 13, 20}}},
        {"erasing the start leaves the tail", {{0, 4, 8}}, 4, 6, true, {{0, 7, 5}}},
        {"erasing a whole mark leaves none", {{0, 8, 4}}, 8, 12, true, {}},
    };
    Open(OneSection(kText));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one pane, so each starts by emptying the article. Clearing also switches
        // the highlighter off, which is why On is called again below.
        pane->ClearArticleHighlights();
        for (const Span& s : c.before)
            StoreMark(s.section, s.start, s.length);
        On();
        // Sets the drag state directly, with both ends on the same span, so adding and erasing are
        // tested without pointer input.
        TextPaneProbe::Mark(*pane, 0, c.from, c.to, c.erase);
        if (c.erase)
            pane->EraseHighlight();
        else
            pane->AddHighlight();
        EXPECT_EQ(Marks(), c.after);
        EXPECT_EQ(pane->HasHighlights(), !c.after.empty());
    }
}

TEST_F(HighlightTest, ADragMarksAndAPressOnAMarkErasesTheWord) {
    Open(OneSection(kText));
    On();
    Drag(CharPoint(5), CharPoint(10));
    EXPECT_EQ(Marks(), (std::vector<Span>{{0, 4, 8}}));
    // Pressed and released on "two" without moving: the word leaves the mark.
    Click(CharPoint(5));
    // Taking out 4 to 6 leaves 7 to 12, so the space after the erased word stays marked.
    EXPECT_EQ(Marks(), (std::vector<Span>{{0, 7, 5}}));
}

TEST_F(HighlightTest, ADragOverTwoSectionsMakesTwoMarks) {
    Open("rin: 100900\nedition: 2001\ntitle: Case\nsection: One\n" + std::string(kText) +
         "\n\nsection: Two\nEight nine ten.\n");
    On();
    // Offsets start again at 0 in each section: character 6 of the second is the start of "nine",
    // so the mark there runs from 0 to 9.
    Drag(CharPoint(8), CharPoint(6, 1));
    std::unique_ptr<CArticleSection> first(host.document->GetSection(0));
    EXPECT_EQ(Marks(), (std::vector<Span>{{0, 8, first->GetTextLength()}, {1, 0, 9}}));
}

TEST_F(HighlightTest, TurningTheHighlighterOnMarksTheSelection) {
    Open(OneSection(kText));
    TextPaneProbe::Select(*pane, 0, 4, 0, 12);
    pane->ToggleHighlighter();
    EXPECT_TRUE(pane->IsHighlighterOn());
    EXPECT_FALSE(pane->HasSelection());
    EXPECT_EQ(Marks(), (std::vector<Span>{{0, 4, 8}}));
}

TEST_F(HighlightTest, OpeningMediaTurnsTheHighlighterOffOnTheToolkitToo) {
    Open(OneSection(kText));
    // The frame with its ToolKit as the program's main window.
    CToolkit kit;
    ASSERT_TRUE(kit.Create(&desk.frame, 0, 0));
    desk.frame.toolkit = &kit;
    desk.app->m_pMainWnd = &desk.frame;
    pane->ToggleHighlighter();
    ASSERT_TRUE(kit.IsHighlighterOn());
    auto picture = std::make_unique<CReference>(2000461, "Obsidian knife");
    picture->SetMediaType(OV_MEDIA_PICTURE);
    pane->OpenMedia(picture.release());
    desk.Run();
    EXPECT_FALSE(pane->IsHighlighterOn());
    EXPECT_FALSE(kit.IsHighlighterOn());
    desk.app->m_pMainWnd = &host;
    // The frame holds a plain pointer to a ToolKit that is local to this test, so it is cleared
    // before the ToolKit goes.
    desk.frame.toolkit = nullptr;
    kit.DestroyWindow();
}

TEST_F(HighlightTest, ClearingOneArticleOrAll) {
    Open(OneSection(kText));
    CHiliteRecordSet* store = pane->GetHiliteStore();
    store->GetHilites(7);
    // A mark under another RIN shows that clearing the open article leaves the marks of others
    // alone.
    store->AddHilite(7, 0, 1, 2, 3);
    StoreMark(0, 4, 2);
    pane->ToggleHighlighter();
    pane->ClearArticleHighlights();
    EXPECT_FALSE(pane->IsHighlighterOn());
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(store->GetHilites(7)->GetCount(), 1u);
    pane->ClearAllHighlights();
    EXPECT_EQ(store->GetHilites(7)->GetCount(), 0u);
}

TEST_F(HighlightTest, MarksOfAnEarlierEditionOfTheArticleGo) {
    Open(OneSection(kText));
    StoreMark(0, 4, 2);
    pane->CheckHighlightDates();
    EXPECT_EQ(Marks().size(), 1u);
    CHiliteRecordSet* store = pane->GetHiliteStore();
    // One mark whose date differs from the document's is enough: the check then drops the earlier
    // mark as well, though it passed the first time.
    store->AddHilite(Rin(), 0, 8, 4, static_cast<DWORD>(host.document->GetDate()) + 1);
    pane->CheckHighlightDates();
    EXPECT_TRUE(Marks().empty());
}
