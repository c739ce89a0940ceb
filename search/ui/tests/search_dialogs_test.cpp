// The spell check and the wildcard word list: which words are offered, how a
// replacement takes the case of the word it replaces, and the dialogs driven
// by clicks on the headless desktop.
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "search/ui/SpellCheckDlg.h"
#include "search/ui/WildDlg.h"
#include "search/ui/tests/fake_search.h"
#include "testing/input_script.h"
#include "testing/ui_desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

using ov::testing::UiTest;

namespace {

// Reduces the collected entries to their words, so the tests compare which words are offered and
// in what order, not the suggestions.
std::vector<std::string> Collected(const char* text, FakeSpellSource& source) {
    std::vector<CSpellCheckDlg::Word> words;
    CSpellCheckDlg::CollectWords(text, source, words);
    std::vector<std::string> out;
    for (const auto& w : words)
        out.emplace_back(static_cast<LPCTSTR>(w.word));
    return out;
}

TEST(SpellCheck, OffersTheUnknownWordsOfEveryOperandOnce) {
    FakeSpellSource source;
    // The fake source calls a word misspelt when it is a key of this map. XQZ is therefore
    // misspelt but has nothing to offer, while words such as GLASS count as known.
    source.suggestions = {{"COLOUR", {"COLOR"}}, {"OBSIDAN", {"OBSIDIAN"}}, {"XQZ", {}}};
    using V = std::vector<std::string>;
    EXPECT_EQ(Collected("obsidian glass", source), V{});
    EXPECT_EQ(Collected("colour of obsidan", source), (V{"COLOUR", "OBSIDAN"}));
    EXPECT_EQ(Collected("colour and obsidan", source), (V{"COLOUR", "OBSIDAN"}));
    // The comma is a delimiter, and the second "colour" is dropped as already offered.
    EXPECT_EQ(Collected("colour, colour", source), V{"COLOUR"});
    // Wildcard words are not looked at; a word without suggestions is not offered.
    source.asked.clear();
    EXPECT_EQ(Collected("colo*r obsid?n xqz", source), V{});
    // The two wildcard words are dropped before the source is asked; XQZ is asked about and then
    // left out for want of suggestions.
    EXPECT_EQ(source.asked, V{"XQZ"});
}

TEST(SpellCheck, AReplacementTakesTheCaseOfEachOccurrence) {
    struct Case {
        const char* query;
        const char* replacement;
        const char* result;
    };
    // The rows cover small, capitalised and upper-case words, a match in the middle of a text, a
    // longer word that merely begins with the searched one, brackets as word limits, removal by an
    // empty replacement and a query without a match.
    const Case cases[] = {
        {"colour", "COLOR", "color"},
        {"Colour", "COLOR", "Color"},
        {"COLOUR", "COLOR", "COLOR"},
        {"colour and Colour", "COLOR", "color and color"},
        {"deep colour of glass", "COLOR", "deep color of glass"},
        {"colourful colour", "COLOR", "colourful color"},
        {"(colour)", "HUE", "(hue)"},
        {"colour glass", "", " glass"},
        {"nothing here", "COLOR", "nothing here"},
    };
    for (const Case& c : cases) {
        CString q(c.query);
        // ReplaceWord edits q in place, hence a fresh copy of the query for every row.
        const BOOL replaced = CSpellCheckDlg::ReplaceWord(q, "COLOUR", c.replacement);
        EXPECT_STREQ(static_cast<LPCTSTR>(q), c.result) << c.query;
        // The return value must agree with whether the text changed; "nothing here" is the one row
        // that expects FALSE.
        EXPECT_EQ(replaced, std::strcmp(c.query, c.result) != 0 || *c.replacement == 0) << c.query;
    }
}

TEST(SpellCheck, LongQueriesAndManyWordsAreKept) {
    // No fixed buffers: a query of 2,000 characters with 30 misspelt words.
    FakeSpellSource source;
    std::string query;
    // The two added letters make each word different, from WORDAA for 0 to WORDCJ for 29. Equal
    // words would be merged and the count of 30 missed.
    for (int i = 0; i < 30; ++i) {
        std::string w = "WORD";
        w += static_cast<char>('A' + i / 10);
        w += static_cast<char>('A' + i % 10);
        source.suggestions[w] = {w + "S"};
        query += w + " ";
    }
    // The filler is a word the fake source does not list, so it lengthens the query without adding
    // to the count.
    while (query.size() < 2000)
        query += "glass ";
    EXPECT_EQ(Collected(query.c_str(), source).size(), 30u);
    CString q(query.c_str());
    const CString longReplacement(std::string(200, 'Z').c_str());
    // The map is sorted, so its first key is WORDAA, which also opens the query. As that word is
    // in capitals, the replacement keeps its own, and the search for 200 capital Zs below can
    // succeed.
    EXPECT_TRUE(
        CSpellCheckDlg::ReplaceWord(q, source.suggestions.begin()->first.c_str(), longReplacement));
    EXPECT_GE(q.Find(longReplacement), 0);
}

class SearchDialogs : public UiTest {
protected:
    void TearDown() override {
        // A handler may refer to local variables of the test that set it, so it is removed before
        // anything else is torn down.
        pl::user::SetBlockHandler(nullptr);
        UiTest::TearDown();
    }
    // Clicks at the middle of the window in screen coordinates, so the input takes the same way as
    // a real click and the window must be visible and uncovered.
    void Click(CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
    }
    void ClickLine(CListBox* list, int line, bool control) {
        CRect item, win;
        // The item rectangle is relative to the list and the window rectangle to the screen; their
        // sum gives the point to click.
        list->GetItemRect(line, &item);
        list->GetWindowRect(&win);
        // Holding Ctrl adds the line to an extended selection, where a plain click would replace
        // it.
        if (control)
            desk.Screen().InjectKey(VK_CONTROL, true);
        desk.Screen().InjectClick(win.left + item.CenterPoint().x, win.top + item.CenterPoint().y);
        if (control)
            desk.Screen().InjectKey(VK_CONTROL, false);
    }
};

TEST_F(SearchDialogs, TheSpellCheckReplacesTheChosenSuggestionOnGo) {
    FakeSpellSource source;
    source.suggestions = {{"OBSIDAN", {"OBSIDIAN", "OBSIDIANS"}}, {"GLAS", {"GLASS"}}};
    CSpellCheckDlg dlg(CPoint(300, 40), &desk.frame, source);
    CString query("Obsidan and glas");
    CString firstText, firstEdit;
    CRect placed;
    // The steps are handed over before RunSpellCheck is called, because that call does not return
    // until the dialog closes. They store what they see in the locals above, as the dialog's
    // window is gone when the expectations run.
    ov::testing::RunStepsWhileWaiting({[&] {
                                           dlg.GetWindowRect(&placed);
                                           firstText = dlg.GetText();
                                           dlg.GetReplacementEdit().GetWindowText(firstEdit);
                                           // The second suggestion, from the list.
                                           ClickLine(&dlg.GetSuggestionList(), 1, false);
                                       },
                                       [&] { Click(&dlg.GetGoButton()); },
                                       [&] { Click(&dlg.GetGoButton()); }});
    EXPECT_TRUE(dlg.RunSpellCheck(query));
    // The dialog gets its point in client coordinates of the frame, so this also relies on the
    // test frame's client area starting at the screen's origin.
    EXPECT_EQ(placed.TopLeft(), CPoint(300, 40));
    EXPECT_EQ(firstText, "Words that match: OBSIDAN");
    EXPECT_EQ(firstEdit, "OBSIDIAN");
    // The first Go takes the picked second suggestion and the other Go the default of the next
    // word. "Obsidan" has a capital first and gives "Obsidians"; "glas" is all small and gives
    // "glass".
    EXPECT_EQ(query, "Obsidians and glass");
}

TEST_F(SearchDialogs, CancelLeavesTheQueryAsTypedAndKnownWordsShowNoDialog) {
    FakeSpellSource source;
    source.suggestions = {{"OBSIDAN", {"OBSIDIAN"}}};
    {
        CSpellCheckDlg dlg(CPoint(300, 40), &desk.frame, source);
        CString query("obsidan");
        ov::testing::RunStepsWhileWaiting({[&] { Click(&dlg.GetCancelButton()); }});
        EXPECT_FALSE(dlg.RunSpellCheck(query));
        EXPECT_EQ(query, "obsidan");
    }
    {
        CSpellCheckDlg dlg(CPoint(300, 40), &desk.frame, source);
        CString query("obsidian");
        bool waited = false;
        pl::user::SetBlockHandler([&] {
            waited = true;
            return false;
        });
        // The word is not in the fake source's map, so CollectWords finds nothing and
        // RunSpellCheck returns before a window is created.
        EXPECT_FALSE(dlg.RunSpellCheck(query));
        EXPECT_EQ(dlg.m_hWnd, nullptr);
        EXPECT_EQ(query, "obsidian");
    }
}

TEST_F(SearchDialogs, TheWildcardListReportsTheChosenWordsAndClearsTheText) {
    // The text is an array and not a pointer to a literal, because the dialog overwrites it. The
    // apostrophe in the last word is no separator, so there are three rows.
    char words[] = "OBSIDIAN|OBSIDIANS|OBSIDIAN'S";
    DWORD flags[3] = {0, 0, 0};
    CWildDlg dlg;
    dlg.SetPosition(250, 30);
    dlg.SetWords(words, flags);
    int items = 0;
    std::string first;
    bool cleared = false, stayedOpen = false;
    CRect placed;
    ov::testing::RunStepsWhileWaiting(
        {[&] {
             dlg.GetWindowRect(&placed);
             items = dlg.GetWordList()->GetItemCount();
             first = static_cast<LPCTSTR>(
                 dlg.GetWordList()->GetItemText(dlg.GetWordList()->GetItemAt(0)));
             // Checked while the dialog is still open: the text is wiped as soon as the list is
             // filled, not at the end. The array's own terminator is left out of the range.
             cleared = std::all_of(words, words + sizeof words - 1, [](char c) { return !c; });
             Click(dlg.GetAcceptButton()); // nothing chosen yet
         },
         [&] {
             // The click on GO without a selection must have changed nothing; this is looked at
             // one step later, when that click has been handled.
             stayedOpen = dlg.m_hWnd && dlg.IsWindowVisible();
             ClickLine(dlg.GetWordList(), 0, false);
         },
         [&] { ClickLine(dlg.GetWordList(), 2, true); }, [&] { Click(dlg.GetAcceptButton()); }});
    EXPECT_EQ(dlg.DoModal(), 1);
    EXPECT_EQ(placed, CRect(250, 30, 250 + 208, 30 + 276));
    EXPECT_EQ(items, 3);
    EXPECT_EQ(first, "OBSIDIAN");
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(stayedOpen);
    // Row 0 was clicked and row 2 added with Ctrl, so the flag between them stays 0.
    EXPECT_EQ(flags[0], 1u);
    EXPECT_EQ(flags[1], 0u);
    EXPECT_EQ(flags[2], 1u);
}

TEST_F(SearchDialogs, TheWildcardListTakesMoreWordsThanTheOldTextAndSelectionLimits) {
    // 700 words of 20 letters: past 6,144 bytes of text and 500 selections.
    std::string text;
    for (int i = 0; i < 700; ++i) {
        char w[32];
        // Eight letters and twelve digits make 20 characters. With 699 separators the text is
        // 14,699 characters long.
        std::snprintf(w, sizeof w, "OBSIDIAN%012d", i);
        text += std::string(w) + (i + 1 < 700 ? "|" : "");
    }
    std::vector<DWORD> flags(700, 0);
    CWildDlg dlg;
    // The dialog works directly on the string's and the vector's memory, so neither may be resized
    // until DoModal has returned.
    dlg.SetWords(text.data(), flags.data());
    ov::testing::RunStepsWhileWaiting({[&] {
        CListBox* list = dlg.GetWordList();
        // The low word is the first row and the high word the last, both included: 0 to 699
        // selects all 700 rows.
        list->SendMessage(LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 699));
        Click(dlg.GetAcceptButton());
    }});
    EXPECT_EQ(dlg.DoModal(), 1);
    // Every selected row must have reached its own flag, so none was cut off by a limit on the
    // selection.
    EXPECT_EQ(std::count(flags.begin(), flags.end(), 1u), 700);
}

TEST_F(SearchDialogs, CancelEndsTheWildcardListWithTwo) {
    char words[] = "A|B";
    DWORD flags[2] = {0, 0};
    CWildDlg dlg;
    dlg.SetWords(words, flags);
    ov::testing::RunStepsWhileWaiting({[&] { Click(dlg.GetCancelButton()); }});
    EXPECT_EQ(dlg.DoModal(), 2);
    // Cancel ends the dialog without going through OnAccept, so the flags keep the zeros they came
    // with.
    EXPECT_EQ(flags[0] + flags[1], 0u);
}

} // namespace
