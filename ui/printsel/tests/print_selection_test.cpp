// The print selection window: the result mask for clicks on its items, as a
// table of cases; the four exclusive items; items the caller rules out; the
// ways to end it; its size and place, and a picture of it.
#include "platform/kernel/clock.h"
#include "platform/user/desktop.h"
#include "testing/ui_desktop.h"
#include "ui/printsel/PrintSelectionWnd.h"

#include <functional>
#include <vector>

namespace {

using P = CPrintSelectionWnd;
using ov::testing::RunModalSteps;

// The ways a case can end the window: the two buttons, the two standard commands sent directly,
// and closing it.
enum class End { Print, Cancel, CommandOk, CommandCancel, Close };

// One run of the window. The result is what DoModal returns: the mask, 0 for a cancel, or IDCANCEL
// when the window is closed.
struct SelectionCase {
    const char* name;
    std::vector<int> clicks; // item indexes, in order
    End end;
    int result;
    BOOL selectedParagraphs = TRUE;
};

class PrintSelection : public ov::testing::UiTest,
                       public ::testing::WithParamInterface<SelectionCase> {
protected:
    // Returns a step to be run later, inside the modal loop, and does not click by itself.
    std::function<void()> ClickAt(CPoint p) {
        return [this, p] {
            desk.Screen().InjectClick(p.x, p.y);
            pl::clock::Advance(1000); // never a double click
        };
    }
    // The item is looked up when the step runs, not when it is built, because the controls do not
    // exist before OnInitDialog. The window is held by reference and must outlive the step.
    std::function<void()> ClickItem(P& w, int i) {
        return [this, &w, i] {
            CRect r;
            w.GetItem(i)->GetWindowRect(&r);
            ClickAt(CPoint(r.left + 6, r.CenterPoint().y))();
        };
    }
    // Takes the button pointer at once, so it can be called only when the window has made its
    // buttons.
    std::function<void()> ClickButton(CWnd* b) {
        return [this, b] {
            CRect r;
            b->GetWindowRect(&r);
            ClickAt(r.CenterPoint())();
        };
    }
};

TEST_P(PrintSelection, AnswersTheMaskOfTheCheckedItems) {
    const SelectionCase& c = GetParam();
    P w;
    w.m_bSelectedParagraphs = c.selectedParagraphs;
    std::vector<std::function<void()>> steps;
    for (int i : c.clicks)
        steps.push_back(ClickItem(w, i));
    switch (c.end) {
    case End::Print:
        // The outer lambda delays GetPrintButton until the window is up; called here directly it
        // would still return null.
        steps.push_back([&] { ClickButton(w.GetPrintButton())(); });
        break;
    case End::Cancel:
        steps.push_back([&] { ClickButton(w.GetCancelButton())(); });
        break;
    case End::CommandOk:
        steps.push_back([&] { w.SendMessage(WM_COMMAND, IDOK); });
        break;
    case End::CommandCancel:
        steps.push_back([&] { w.SendMessage(WM_COMMAND, IDCANCEL); });
        break;
    case End::Close:
        // Posted, not sent, so the step returns before the window handles the close.
        steps.push_back([&] { w.PostMessage(WM_CLOSE); });
        break;
    }
    EXPECT_EQ(RunModalSteps([&] { return w.DoModal(); }, steps), c.result);
    // A modal window disables its owner; the frame must be usable again however the window ended.
    EXPECT_TRUE(desk.frame.IsWindowEnabled());
}

// ENTIRE ARTICLE starts checked, so its 0x200 stays in a mask until another exclusive item is
// clicked or item 0 itself is clicked off. Clicks {4, 8} give 0x200 + 0x20 + 0x1 = 0x221, while
// {0, 6} first clears item 0 and leaves 0x4. All five others add 0x20 + 0x10 + 0x4 + 0x8 + 0x1 to
// make 0x23D. A click on the disabled paragraphs item changes nothing, so 0x200 remains.
INSTANTIATE_TEST_SUITE_P(
    Print, PrintSelection,
    ::testing::Values(SelectionCase{"DefaultIsTheEntireArticle", {}, End::Print, 0x200},
                      SelectionCase{"OutlineAndDictionaryBesideIt", {4, 8}, End::Print, 0x221},
                      SelectionCase{"CurrentPageTakesOverFromEntire", {2}, End::Print, 0x80},
                      SelectionCase{"CurrentPageClickedTwiceLeavesNothing", {2, 2}, End::Print, 0},
                      SelectionCase{"SectionThenParagraphs", {1, 3}, End::Print, 0x40},
                      SelectionCase{"RelatedOnlineAlone", {0, 6}, End::Print, 0x4},
                      SelectionCase{"SearchResultsAlone", {0, 7}, End::Print, 0x8},
                      SelectionCase{"RelatedCdRomAlone", {0, 5}, End::Print, 0x10},
                      SelectionCase{"EverythingOptional", {4, 5, 6, 7, 8}, End::Print, 0x23D},
                      SelectionCase{
                          "ParagraphsRuledOutCannotBeChosen", {3}, End::Print, 0x200, FALSE},
                      SelectionCase{"CommandOkPrintsToo", {8}, End::CommandOk, 0x201},
                      SelectionCase{"CancelIsNothing", {4}, End::Cancel, 0},
                      SelectionCase{"CommandCancelIsNothing", {}, End::CommandCancel, 0},
                      SelectionCase{"ClosingAnswersCancel", {4}, End::Close, IDCANCEL}),
    [](const ::testing::TestParamInfo<SelectionCase>& i) { return std::string(i.param.name); });

// Reuses the click helpers for plain tests; these have no parameter, so they must not call
// GetParam.
class PrintSelectionWindow : public PrintSelection {};

TEST_F(PrintSelectionWindow, ItsItemsButtonsSizeAndPlace) {
    P w;
    // Two items are ruled out so that the table below covers both enabled and disabled ones.
    w.m_bRelatedCdRom = FALSE;
    w.m_bDictionary = FALSE;
    CRect win;
    const int result = RunModalSteps(
        [&] { return w.DoModal(); }, {[&] {
            // The checks run as a step inside the modal loop, because the controls' windows are
            // gone once DoModal returns. The rectangle is kept in win for the check after it.
            w.GetWindowRect(&win);
            desk.Screen().SavePng("print_selection.png", win);
            const struct {
                const char* text;
                UINT id;
                CRect rect;
                BOOL checked, enabled;
            } items[] = {
                {" ENTIRE ARTICLE", 101, {25, 32, 230, 46}, TRUE, TRUE},
                {" CURRENT SECTION", 102, {25, 48, 230, 62}, FALSE, TRUE},
                {" CURRENT PAGE", 103, {25, 64, 230, 78}, FALSE, TRUE},
                {" SELECTED PARAGRAPHS", 104, {25, 80, 230, 94}, FALSE, TRUE},
                {" ARTICLE OUTLINE", 105, {25, 96, 230, 110}, FALSE, TRUE},
                {" RELATED INFO: CD-ROM", 106, {25, 112, 230, 126}, FALSE, FALSE},
                {" RELATED INFO: ONLINE", 108, {25, 128, 230, 142}, FALSE, TRUE},
                {" SEARCH RESULTS", 109, {25, 144, 230, 158}, FALSE, TRUE},
                {" DICTIONARY", 1001, {25, 160, 230, 174}, FALSE, FALSE},
            };
            ASSERT_EQ(w.GetItemList()->GetCount(), P::kItemCount);
            POSITION pos = w.GetItemList()->GetHeadPosition();
            for (int i = 0; i < P::kItemCount; ++i) {
                CRadioButton* item = w.GetItem(i);
                ASSERT_TRUE(item);
                // The list must hold the items in the same order as the array.
                EXPECT_EQ(w.GetItemList()->GetNext(pos), item);
                CString text;
                item->GetWindowText(text);
                EXPECT_EQ(text, items[i].text);
                EXPECT_EQ(static_cast<UINT>(item->GetDlgCtrlID()), items[i].id);
                CRect r;
                item->GetWindowRect(&r);
                // The table gives client coordinates, while GetWindowRect answers in screen
                // coordinates.
                w.ScreenToClient(&r);
                EXPECT_EQ(r, items[i].rect) << i;
                EXPECT_EQ(item->GetCheck(), items[i].checked) << i;
                EXPECT_EQ(item->IsWindowEnabled(), items[i].enabled) << i;
                EXPECT_FALSE(item->IsRadio());
            }
            // Both buttons take their size, 107 by 27, from their bitmaps.
            for (auto [button, at] : {std::pair{w.GetCancelButton(), CPoint(18, 213)},
                                      std::pair{w.GetPrintButton(), CPoint(130, 213)}}) {
                ASSERT_TRUE(button && button->m_hWnd);
                CRect r;
                button->GetWindowRect(&r);
                w.ScreenToClient(&r);
                EXPECT_EQ(r, CRect(at, CSize(107, 27)));
            }
            w.PostMessage(WM_CLOSE);
        }});
    // On a screen of 1024 by 768 the window's corner comes to (382, 239).
    EXPECT_EQ(result, IDCANCEL);
    // 260 by 290, centred over the frame, which fills the screen.
    EXPECT_EQ(win, CRect(CPoint((1024 - 260) / 2, (768 - 290) / 2), CSize(260, 290)));
    CRect r;
    P::GetBitmapRect(555, r);
    EXPECT_EQ(r, CRect(0, 0, 107, 27));
    // An unknown bitmap number gives an empty rectangle, not an error.
    P::GetBitmapRect(9999, r);
    EXPECT_TRUE(r.IsRectEmpty());
}

} // namespace
