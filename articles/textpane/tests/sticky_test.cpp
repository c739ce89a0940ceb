// Sticky-note icons in the text: placed on the last blank line of their
// gap, opened by a click, moved by a drag to the nearest gap, at most
// eleven to a gap.
#include "articles/notes/StickyNoteFrame.h"
#include "articles/notes/StickyNoteWnd.h"
#include "articles/notes/StickyRecordSet.h"
#include "articles/textpane/tests/TextPaneFixture.h"
#include "ui/controls/DibButton.h"

using namespace ov::testing;

namespace {

// Lines: 0 "Alpha beta." 1 blank (gap of paragraph 0), 2 "Gamma delta." 3 blank,
// 4 "Epsilon zeta." 5 blank.
const char* const kText = "Alpha beta.\n\nGamma delta.\n\nEpsilon zeta.";

class StickyIconTest : public TextPaneTest {
protected:
    void SetUp() override {
        TextPaneTest::SetUp();
        store = std::make_unique<CStickyRecordSet>("C:\\OV01K7MS\\sticky.nte");
        desk.app->stickyStore = store.get();
    }
    void TearDown() override {
        pane.reset();
        desk.app->stickyStore = nullptr;
        store.reset();
        TextPaneTest::TearDown();
    }
    CStickyNote* Add(std::array<WORD, 4> at) {
        auto* n = new CStickyNote;
        n->m_strTitle = "Case";
        n->m_dwRin = 0; // the article's, once it is loaded
        n->m_wPosition = at;
        n->m_dwStored = 1;
        store->Add(n);
        return n;
    }
    void Open() {
        LoadText(OneSection(kText));
        for (INT_PTR i = 0; i < store->GetSize(); ++i)
            store->GetNote(i)->m_dwRin =
                static_cast<DWORD>(host.document->GetReference()->GetRin());
        MakePane(500, 300);
        pane->SetFontSize(0);
        Show();
        desk.Run();
    }
    // The middle of icon i on the desktop.
    CPoint IconPoint(int i) {
        CRect r;
        pane->GetStickyButton(i)->GetWindowRect(&r);
        return r.CenterPoint();
    }
    CPoint LinePoint(int line, int x = 200) {
        return OnDesktop(CPoint(x, line * pane->GetLineHeight() + pane->GetLineHeight() / 2));
    }
    std::unique_ptr<CStickyRecordSet> store;
};

} // namespace

TEST_F(StickyIconTest, IconsStandOnTheirGapsAndAGoneGapShowsNone) {
    Add({0, 1, 1, 0});
    Add({0, 1, 0, 0});
    Add({0, 7, 0, 0}); // no such paragraph any more
    Open();
    ASSERT_EQ(pane->GetStickyIconCount(), 3);
    const int lh = pane->GetLineHeight();
    CRect r;
    pane->GetStickyButton(0)->GetWindowRect(&r);
    pane->ScreenToClient(&r);
    EXPECT_EQ(r, CRect(0, 3 * lh, 27, 3 * lh + 17));
    pane->GetStickyButton(1)->GetWindowRect(&r);
    pane->ScreenToClient(&r);
    EXPECT_EQ(r.left, 27);
    EXPECT_FALSE(pane->GetStickyButton(2)->IsWindowVisible());
    EXPECT_EQ(pane->HitTestStickyIcon(5, 3 * lh + 5), 0);
    EXPECT_EQ(pane->HitTestStickyIcon(30, 3 * lh + 5), 1);
    EXPECT_EQ(pane->HitTestStickyIcon(5, 1 * lh + 5), -1);
}

TEST_F(StickyIconTest, AClickOpensTheNoteAndTheIconStays) {
    CStickyNote* note = Add({0, 0, 0, 11});
    Open();
    ASSERT_EQ(pane->GetStickyIconCount(), 1);
    const CPoint at = IconPoint(0);
    RunModalSteps(
        [&] {
            desk.Screen().InjectClick(at.x, at.y);
            desk.Run();
            return 0;
        },
        {[&] {
            auto* w = dynamic_cast<CStickyNoteWnd*>(CWnd::GetActiveWindow());
            ASSERT_TRUE(w) << "the note window is up";
            EXPECT_EQ(w->GetCurrentNote(), note);
            w->OnSNCancel();
        }});
    EXPECT_EQ(note->m_wPosition, (std::array<WORD, 4>{0, 0, 0, 11}));
}

TEST_F(StickyIconTest, ADropMovesTheNoteToTheNearestGap) {
    CStickyNote* moved = Add({0, 0, 0, 11});
    Add({0, 2, 0, 0});
    Add({0, 2, 1, 0});
    Open();
    // Dropped on "Epsilon zeta." (line 4): the gaps above and below are as
    // near, and the one above wins.
    Drag(IconPoint(0), LinePoint(4));
    desk.Run();
    EXPECT_EQ(moved->m_wPosition[1], 1);
    // Into a gap that holds two: renumbered 0, 1, 2 in array order.
    Drag(IconPoint(0), LinePoint(5, 300));
    desk.Run();
    std::vector<int> columns;
    for (INT_PTR i = 0; i < store->GetSize(); ++i)
        if (store->GetNote(i)->m_wPosition[1] == 2)
            columns.push_back(store->GetNote(i)->m_wPosition[2]);
    std::sort(columns.begin(), columns.end());
    EXPECT_EQ(columns, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(moved->m_wPosition[1], 2);
    EXPECT_EQ(moved->m_wPosition[3], pane->GetLine(5).offset & 0xFFFF); // the gap line's offset
    // Saved as it moved.
    CStickyRecordSet again("C:\\OV01K7MS\\sticky.nte");
    EXPECT_EQ(again.GetSize(), 3);
}

TEST_F(StickyIconTest, NearestGapTable) {
    Open();
    const int lh = pane->GetLineHeight();
    struct Case {
        int line, want;
    } const cases[] = {{0, 1}, {1, 1}, {2, 1}, {4, 3}, {5, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(pane->FindNearestGapLine(10, c.line * lh + 2), c.want) << "line " << c.line;
}

TEST_F(StickyIconTest, TheTwelfthNoteOfAGapIsNotMade) {
    for (WORD k = 0; k < 11; ++k)
        Add({0, 0, k, 11});
    Open();
    pane->AddStickyNoteHere(); // no window opens: the gap is full
    EXPECT_EQ(store->GetSize(), 11);
}
