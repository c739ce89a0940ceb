// The mini-article view: layout and its switch for long texts, scrolling,
// selecting with the mouse, the dictionary look-up and the passive view.
#include "core/mainwin/FeatureQueries.h"
#include "media/thumbs/MiniArtThumb.h"
#include "testing/ui_desktop.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Takes the place of the dictionary tab and keeps the words it is asked for in order, so a test
// can compare the whole list.
class Dictionary : public CWnd, public IDictionaryLookUp {
public:
    void LookUpWord(const CString& word) override { words.emplace_back(word); }
    BOOL IsOwnWindow(HWND) override { return FALSE; }
    std::vector<std::string> words;
};

class MiniArt : public ov::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "pane", WS_CHILD | WS_VISIBLE,
                                  CRect(0, 0, 600, 400), &desk.frame, 0));
        desk.frame.dictionaryTab = &dictionary;
    }
    void TearDown() override {
        // The frame must not keep a pointer to the dictionary, which is a member of this fixture.
        // The view is destroyed while the desktop is still up.
        desk.frame.dictionaryTab = nullptr;
        view.reset();
        UiTest::TearDown();
    }
    // Each call replaces the view, so a reference from an earlier call is dead once the next one
    // is made.
    CMiniArtThumb& Make(const char* text, int cx = 300, int cy = 150, BOOL passive = FALSE) {
        view = std::make_unique<CMiniArtThumb>(passive);
        EXPECT_TRUE(view->Create(0, CRect(0, 0, cx, cy), &pane));
        view->SetText(text, FALSE, nullptr);
        return *view;
    }
    // Word boxes are laid out from the top of the whole text. The lines scrolled off above are
    // subtracted to get the client point: with two lines scrolled away, y drops by twice the line
    // height.
    CPoint At(int word) {
        CRect box = view->GetWords()[static_cast<size_t>(word)].box;
        return CPoint(box.CenterPoint().x,
                      box.CenterPoint().y - view->GetFirstVisibleLine() * view->GetLineHeight());
    }
    void Send(UINT msg, WPARAM flags, CPoint p) {
        view->SendMessage(msg, flags, MAKELPARAM(p.x, p.y));
    }
    // The moves with the button held are what set this apart from a click: Drag(4, 4) selects word
    // 4, while a press and release alone clears the selection.
    void Drag(int from, int to) {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, At(from));
        Send(WM_MOUSEMOVE, MK_LBUTTON, At(from));
        Send(WM_MOUSEMOVE, MK_LBUTTON, At(to));
        Send(WM_LBUTTONUP, 0, At(to));
    }
    CWnd pane;
    Dictionary dictionary;
    std::unique_ptr<CMiniArtThumb> view;
};

TEST_F(MiniArt, WordsWrapWithinTheWidth) {
    CMiniArtThumb& v = Make("The Moon is the only natural satellite of the Earth and the fifth "
                            "largest moon in the whole of the solar system.",
                            200, 300);
    ASSERT_GT(v.GetLineCount(), 2);
    for (int line = 0; line < v.GetLineCount(); ++line) {
        const auto [first, last] = v.GetLine(line);
        EXPECT_EQ(v.GetWords()[static_cast<size_t>(first)].box.left, CMiniArtThumb::kLeftMargin);
        // For a width of 200 the right-hand limit is 196.
        EXPECT_LE(v.GetWords()[static_cast<size_t>(last)].box.right, 200 * 0.98);
        if (line + 1 < v.GetLineCount()) {
            EXPECT_EQ(v.GetWords()[static_cast<size_t>(last)].brk, MiniArtWord::kWrap);
        }
    }
    // Everything fits: no scrolling.
    EXPECT_EQ(v.GetLastVisibleLine(), v.GetLineCount() - 1);
}

TEST_F(MiniArt, AWideWordStandsAloneAndParagraphsBreak) {
    CMiniArtThumb& v = Make("a Pneumonoultramicroscopicsilicovolcanoconiosis b<P>c d", 120, 200);
    // The paragraph tag leaves an empty word of its own at index 3, so "c " is word 4 and "d" is
    // word 5.
    ASSERT_EQ(v.GetLineCount(), 4);
    EXPECT_EQ(v.GetLine(0), std::make_pair(0, 0));
    EXPECT_EQ(v.GetLine(1), std::make_pair(1, 1));
    EXPECT_EQ(v.GetLine(2), std::make_pair(2, 2));
    EXPECT_EQ(std::string(v.GetWords()[4].text), "c ");
    EXPECT_EQ(v.GetLine(3).second, 5);
    // A first word wider than the view starts its line and ends it.
    CMiniArtThumb& w = Make("Pneumonoultramicroscopicsilicovolcanoconiosis x", 60, 200);
    EXPECT_EQ(w.GetLine(0), std::make_pair(0, 0));
    EXPECT_EQ(w.GetLineCount(), 2);
}

// Lays the same text out afresh at 400 and at 120, then resizes one view to both widths. Wrap
// marks left over from the previous width would show up in the comparison.
TEST_F(MiniArt, ALayoutAtANewWidthBreaksAsAFreshOne) {
    const char* text = "The Moon is the <B>only natural</B> satellite of the Earth<P>and the "
                       "fifth largest moon in the solar system.";
    // Without a scroll bar, whose room would differ between the two.
    auto layOut = [&](int cx) {
        view = std::make_unique<CMiniArtThumb>();
        EXPECT_TRUE(view->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, 300), &pane));
        view->SetText(text, FALSE, nullptr);
    };
    auto lines = [&] {
        std::vector<std::pair<int, int>> out;
        for (int line = 0; line < view->GetLineCount(); ++line)
            out.push_back(view->GetLine(line));
        std::string breaks;
        // Writes the break kind of each word as one digit, so that two layouts compare as strings.
        for (const MiniArtWord& w : view->GetWords())
            breaks += static_cast<char>('0' + w.brk);
        return std::make_pair(out, breaks);
    };
    layOut(400);
    const auto wide = lines();
    layOut(120);
    const auto narrow = lines();
    // If both widths broke the text alike, the comparisons below would prove nothing.
    ASSERT_GT(narrow.first.size(), wide.first.size());
    view->MoveWindow(0, 0, 400, 300);
    EXPECT_EQ(lines(), wide);
    view->MoveWindow(0, 0, 120, 300);
    EXPECT_EQ(lines(), narrow);
}

// The bold tag does not count as a word, so the argument is the exact word count. At 999 words the
// last one is measured in bold; at 1000 it is measured plain and comes out narrower.
TEST_F(MiniArt, LongTextsAreMeasuredWithoutStyles) {
    auto boldWidth = [&](int words) {
        std::string text;
        for (int i = 0; i < words - 1; ++i)
            text += "a ";
        text += "<B>mmmm";
        Make(text.c_str(), 400, 100);
        return view->GetWords().back().box.Width();
    };
    EXPECT_GT(boldWidth(999), boldWidth(1000));
}

TEST_F(MiniArt, ScrollingMovesByLinesAndTopReturns) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "line" + std::to_string(i) + "<P>";
    CMiniArtThumb& v = Make(text.c_str(), 200, 100);
    ASSERT_GT(v.GetLineCount(), 30);
    const int span = v.GetLastVisibleLine() - v.GetFirstVisibleLine();
    v.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    v.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(v.GetFirstVisibleLine(), 2);
    v.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    // A page moves by the distance between the first and last visible lines, so the line that was
    // last in view becomes the first.
    EXPECT_EQ(v.GetFirstVisibleLine(), 2 + span);
    v.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(v.GetFirstVisibleLine(), 1 + span);
    v.SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(v.GetFirstVisibleLine(), 0);
    EXPECT_EQ(v.GetLastVisibleLine(), span);
}

// Both end words belong to the selection, and the text comes out in reading order although the
// drag ran backwards. At 15 characters it is short enough for the short form to equal the full
// one.
TEST_F(MiniArt, ADragUpwardSelectsTheWordsBetween) {
    Make("w0 w1 w2 w3 w4 w5 w6 w7 w8 w9", 400, 100);
    Drag(7, 3);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(view->IsWordSelected(i), i >= 3 && i <= 7) << i;
    EXPECT_EQ(std::string(view->GetSelectedText()), "w3 w4 w5 w6 w7 ");
    EXPECT_EQ(view->GetSelectedText(), view->GetShortSelectedText());
    // A plain click clears it.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(1));
    Send(WM_LBUTTONUP, 0, At(1));
    EXPECT_TRUE(view->GetSelectedText().IsEmpty());
    EXPECT_FALSE(view->IsWordSelected(5));
}

TEST_F(MiniArt, TheShortTextEndsAtAWordBoundary) {
    Make("alpha beta gamma delta epsilon zeta eta theta iota kappa", 600, 100);
    Drag(0, 9);
    // The ten words make 56 characters. The short form stops after 40, since "theta " would bring
    // it to 46.
    EXPECT_EQ(view->GetSelectedText().GetLength(), 56);
    EXPECT_EQ(std::string(view->GetShortSelectedText()),
              "alpha beta gamma delta epsilon zeta eta ");
}

TEST_F(MiniArt, ADoubleClickLooksTheWholeWordUp) {
    Make("The <B>Moon</B> shines on Earth", 400, 100);
    // The word before a tag and the last word end without a delimiter.
    for (int word : {1, 5}) {
        Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(word));
        Send(WM_LBUTTONUP, 0, At(word));
    }
    // Word 0 is stored as "The " with its space; the look-up must receive it without.
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(0));
    EXPECT_EQ(dictionary.words, (std::vector<std::string>{"Moon", "Earth", "The"}));
}

// Sends the same gestures that select and look up words in the tests above.
TEST_F(MiniArt, APassiveViewIgnoresTheMouse) {
    Make("w0 w1 w2 w3 w4", 400, 100, TRUE);
    Drag(0, 3);
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, At(2));
    EXPECT_FALSE(view->IsWordSelected(1));
    EXPECT_TRUE(view->GetShortSelectedText().IsEmpty());
    EXPECT_TRUE(dictionary.words.empty());
}

TEST_F(MiniArt, RedWordsAndTheSelectionShowInTheirColours) {
    Make("plain <RED>WWWW</RED> text WWWW", 400, 100);
    Drag(4, 4);
    // Lets the desktop handle the pending painting before pixels are read.
    desk.Run();
    auto count = [&](int word, auto near) {
        CRect box = view->GetWords()[static_cast<size_t>(word)].box;
        view->ClientToScreen(&box);
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x)
                n += near(desk.Pixel(x, y));
        return n;
    };
    // Thresholds let blended shades at the letter edges count as red, while the selection is
    // matched by its exact colour.
    auto red = [](COLORREF c) {
        return GetRValue(c) > 200 && GetGValue(c) < 90 && GetBValue(c) < 90;
    };
    auto selected = [](COLORREF c) { return c == RGB(218, 200, 230); };
    EXPECT_GT(count(1, red), 10);
    EXPECT_GT(count(4, selected), 10);
    // The cross-checks show that each colour stays on its own word.
    EXPECT_EQ(count(0, red), 0);
    EXPECT_EQ(count(1, selected), 0);
}

} // namespace
