// The search tab on the headless desktop, over a searcher and a spelling
// source of the test's own: queries from the controls, the kind filters, the
// modes, the first article hit posted to the frame and the no-hits message.
#include "core/data/MediaDisplayRef.h"
#include "core/data/ReferenceList.h"
#include "core/mainwin/FeatureWindowId.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "search/keyword/query_parser.h"
#include "search/ui/SearchTabWin.h"
#include "search/ui/tests/fake_search.h"
#include "testing/ui_desktop.h"
#include "ui/windows/MessageBoxWin.h"

#include <gtest/gtest.h>

#include <memory>

using ov::testing::UiTest;

namespace {

// Table test of BuildWordQuery with no window. The last field is the scope: with 1 the count is
// glued to the operator, as in "and8", while 2 and 3 leave the operator bare, so those two give
// the same text.
TEST(SearchQueryText, WordQueriesFromTheFields) {
    struct Case {
        const char* name;
        SearchWordFields fields;
        const char* query;
    };
    // An empty first word empties the whole query even when later words are filled. When the
    // second word is empty, its operator goes with it: "cat", "", "fish" with "and", "not" gives
    // "cat not fish", since the second operator belongs to the third word.
    const Case cases[] = {
        {"first word alone", {{"cat", "", ""}, {"and", "or"}, "8", 2}, "cat"},
        {"no first word", {{"", "dog", "fish"}, {"and", "or"}, "8", 2}, ""},
        {"two words", {{"cat", "dog", ""}, {"and", "or"}, "8", 3}, "cat and dog"},
        {"within 8 words", {{"cat", "dog", ""}, {"and", "or"}, "8", 1}, "cat and8 dog"},
        {"third without second", {{"cat", "", "fish"}, {"and", "not"}, "8", 2}, "cat not fish"},
        {"three words", {{"a", "b", "c"}, {"or", "not"}, "12", 1}, "a or12 b not12 c"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(static_cast<LPCTSTR>(BuildWordQuery(c.fields)), c.query) << c.name;
}

// Fixture that drives a real tab through injected keys and clicks. What the tab asks for is read
// back from the fake searcher, what it opens from the messages recorded by the desktop's frame,
// and its message boxes from the list filled by the block handler.
class SearchTab : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        tab = std::make_unique<CSearchTabWin>(&searcher, &spell);
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(tab->Create(&desk.frame, CPoint(10, 16)));
        tab->SetWindowPos(nullptr, 10, 16, 292, 700, SWP_NOZORDER);
        tab->ShowWindow(SW_SHOW);
        desk.Run();
        AnswerMessages();
    }
    // The order matters. Pending messages are run first, so pointers still in the queue reach the
    // frame's list and a late box still gets its answer. The tab goes next, then the recorded
    // pointers are freed, and the base is torn down last because the list belongs to its desktop.
    void TearDown() override {
        desk.Run();
        // The handler captures this fixture, so it must not outlive it.
        pl::user::SetBlockHandler(nullptr);
        tab.reset();
        // Each recorded message is a tuple of message, wParam and lParam. The frame just stores
        // them, so the object behind the lParam is freed here, under the type its message implies.
        // A test that deleted one itself would cause a double delete.
        for (auto& m : desk.frame.userMessages)
            if (std::get<0>(m) == WM_OV_OPEN_SEARCH_HIT || std::get<0>(m) == WM_OV_OPEN_REFERENCE)
                delete reinterpret_cast<CReference*>(std::get<2>(m));
            else if (std::get<0>(m) == WM_OV_OPEN_MEDIA)
                delete reinterpret_cast<CMediaDisplayRef*>(std::get<2>(m));
        UiTest::TearDown();
    }
    // Takes no target: the characters go wherever the focus is, so a test clicks another field
    // first to redirect them. The BYTE cast keeps characters above 127 from being sign-extended.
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
    // Answers every message box of the tab with its OK button, noting it.
    void AnswerMessages() {
        pl::user::SetBlockHandler([this] {
            CWnd* popup = CWnd::FromHandle(::GetActiveWindow());
            // The cast gives null both for no active window and for a window of another kind, so
            // one test covers both cases.
            auto* box = dynamic_cast<CMessageBoxWin*>(popup);
            if (!box)
                return false;
            CString title;
            box->GetWindowText(title);
            CRect r;
            box->GetWindowRect(&r);
            boxes.push_back({static_cast<LPCTSTR>(title), r.TopLeft()});
            // Posted, not sent, so the box closes from its own message loop after the handler has
            // returned. The title and corner are noted beforehand, while the window still exists.
            box->PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        });
    }
    // Covers article and atlas opens but not WM_OV_OPEN_MEDIA, so an empty result does not rule
    // out a media open. The lParam is left out; tests that need the object read the frame's list.
    std::vector<std::pair<UINT, WPARAM>> Hits() {
        std::vector<std::pair<UINT, WPARAM>> hits;
        for (auto& m : desk.frame.userMessages)
            if (std::get<0>(m) == WM_OV_OPEN_SEARCH_HIT || std::get<0>(m) == WM_OV_OPEN_REFERENCE)
                hits.emplace_back(std::get<0>(m), std::get<1>(m));
        return hits;
    }

    // Declared before the tab, which is given pointers to both fakes, so that they are destroyed
    // after it.
    FakeSearcher searcher;
    FakeSpellSource spell;
    std::unique_ptr<CSearchTabWin> tab;
    std::vector<std::pair<std::string, CPoint>> boxes;
};

TEST_F(SearchTab, TypedTopicAndEnterSearchesAndPostsTheFirstArticleOnce) {
    // The row with id 0 and no media type is a heading. The hit to open is therefore 1001 in the
    // second row, and 1002, also an article, must not be posted. The heading still counts among
    // the 3 rows shown.
    searcher.results = {{0, "Volcanic glass", 0, 0},
                        {1001, "Obsidian", OV_MEDIA_ARTICLE, 3},
                        {1002, "Glass", OV_MEDIA_ARTICLE, 3}};
    Type("obsidian");
    Key(VK_RETURN);
    ASSERT_EQ(searcher.queries.size(), 1u);
    EXPECT_EQ(searcher.queries[0], "obsidian");
    EXPECT_TRUE(searcher.topics[0]);
    EXPECT_EQ(tab->GetTopicQuery(), "obsidian");
    ASSERT_EQ(Hits().size(), 1u);
    EXPECT_EQ(Hits()[0], std::make_pair(static_cast<UINT>(WM_OV_OPEN_SEARCH_HIT),
                                        static_cast<WPARAM>(idArticleWin)));
    // Relies on the hit being the last message the frame received. The pointer is only looked at
    // here, since TearDown frees it.
    const auto* posted = reinterpret_cast<CReference*>(std::get<2>(desk.frame.userMessages.back()));
    EXPECT_EQ(posted->GetRin(), 1001);
    EXPECT_EQ(tab->GetResultList()->GetReferenceList()->GetCount(), 3);
    // The query went into the entry's history.
    EXPECT_EQ(tab->GetTopicEntry()->GetList().GetItemCount(), 1);
}

TEST_F(SearchTab, AFirstHitThatIsAMapIsNotOpenedButPickingItGoesToTheAtlas) {
    searcher.results = {{3000258, "World map", OV_MEDIA_MAP, 3}};
    Type("world");
    Key(VK_RETURN);
    EXPECT_TRUE(Hits().empty());
    CReference* map = tab->GetResultList()->GetReferenceList()->GetAt(0);
    // Sends the tab the list's own message in place of a mouse pick. Hits() was empty just before,
    // so the single entry found afterwards comes from this pick.
    tab->SendMessage(WM_OV_LIST_OPEN_REFERENCE, 0, reinterpret_cast<LPARAM>(map));
    desk.Run();
    ASSERT_EQ(Hits().size(), 1u);
    EXPECT_EQ(Hits()[0], std::make_pair(static_cast<UINT>(WM_OV_OPEN_REFERENCE),
                                        static_cast<WPARAM>(idAtlasWin)));
}

TEST_F(SearchTab, PickingAMediaHitOpensItInTheMediaWindowWithTheHitsToBrowse) {
    searcher.results = {{1001, "Obsidian", OV_MEDIA_ARTICLE, 3},
                        {2000461, "Obsidian knife", OV_MEDIA_PICTURE, 3},
                        {4020019, "Lava flow", OV_MEDIA_VIDEO, 3}};
    Type("obsidian");
    Key(VK_RETURN);
    CReferenceList* shown = tab->GetResultList()->GetReferenceList();
    tab->SendMessage(WM_OV_LIST_OPEN_REFERENCE, 0, reinterpret_cast<LPARAM>(shown->GetAt(2)));
    desk.Run();
    // Gathered by hand because Hits() passes over media messages. The pointers stay in the frame's
    // list for TearDown to free.
    std::vector<CMediaDisplayRef*> states;
    for (auto& m : desk.frame.userMessages)
        if (std::get<0>(m) == WM_OV_OPEN_MEDIA) {
            EXPECT_EQ(std::get<1>(m), static_cast<WPARAM>(idMediaWin));
            states.push_back(reinterpret_cast<CMediaDisplayRef*>(std::get<2>(m)));
        }
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]->GetReference()->GetRin(), 4020019);
    // Its own copies: the tab's list goes on without it.
    EXPECT_NE(states[0]->GetReference(), shown->GetAt(2));
    // The media among the hits, to browse in the media window.
    ASSERT_TRUE(states[0]->GetMediaList());
    // Three hits less the article leave the picture and the video.
    EXPECT_EQ(states[0]->GetMediaList()->GetCount(), 2);
}

TEST_F(SearchTab, NothingFoundSaysSoBesideTheTabInEachMode) {
    Type("zzz");
    Key(VK_RETURN);
    // Switching modes searches again with the carried "zzz", which also finds nothing and raises
    // the second box.
    Click(tab->GetSwitchButton());
    ASSERT_TRUE(tab->IsWordMode());
    Type("qqq");
    Key(VK_RETURN);
    ASSERT_EQ(boxes.size(), 3u); // topic, the carried query in word mode, and the word search
    EXPECT_EQ(boxes[0].first, "TOPIC SEARCH");
    EXPECT_EQ(boxes[2].first, "WORD SEARCH");
    CRect tabRect;
    tab->GetWindowRect(&tabRect);
    // The box opens 7 pixels right of the tab and a caption plus two borders below its top. With
    // the tab's right edge at 302, for example, its left edge is at 309.
    EXPECT_EQ(boxes[0].second.x, tabRect.right + 7);
    EXPECT_EQ(boxes[0].second.y,
              tabRect.top + ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYBORDER));
}

TEST_F(SearchTab, WordModeBuildsItsQueryAndHandsTheScopeToTheParser) {
    Click(tab->GetSwitchButton());
    ASSERT_TRUE(tab->IsWordMode());
    CString caption;
    tab->GetWindowText(caption);
    EXPECT_EQ(caption, "Search by Word");
    // No click is needed first: after the switch the focus is in the first word field, as the
    // query expected below shows.
    Type("cat");
    Click(tab->GetWordEdit(1));
    Type("dog");
    // Within a paragraph: the scope list's second item.
    tab->GetScopeList()->SetCurSel(1);
    // BuildQuery comes before GetQueryScope because building also sets the parser's scope. The
    // second list item becomes scope 3, which leaves no trace in the query text.
    EXPECT_EQ(tab->BuildQuery(), "cat and dog");
    EXPECT_EQ(GetQueryScope(), 3);
    Click(tab->GetWordsOption());
    // The 8 was not typed here; it is what the count field already holds. Choosing the words
    // option overrides the list selection and turns the scope to 1.
    EXPECT_EQ(tab->BuildQuery(), "cat and8 dog");
    EXPECT_EQ(GetQueryScope(), 1);
    Key(VK_RETURN);
    ASSERT_FALSE(searcher.queries.empty());
    EXPECT_EQ(searcher.queries.back(), "cat and8 dog");
    EXPECT_FALSE(searcher.topics.back());
}

TEST_F(SearchTab, SwitchingCarriesTheWordQueryBeforeItsOperatorIntoTopicMode) {
    Click(tab->GetSwitchButton());
    Type("sandy");
    Click(tab->GetWordEdit(1));
    Type("dog");
    Key(VK_RETURN);
    EXPECT_EQ(tab->GetWordQuery(), "sandy and dog");
    Click(tab->GetSwitchButton());
    ASSERT_FALSE(tab->IsWordMode());
    // Of "sandy and dog" just the part before the operator is searched as a topic, while the word
    // query itself stays whole.
    EXPECT_EQ(searcher.queries.back(), "sandy");
    EXPECT_EQ(tab->GetTopicQuery(), "sandy");
    EXPECT_EQ(tab->GetWordQuery(), "sandy and dog");

    // A word query with a wildcard is not searched as a topic.
    Click(tab->GetSwitchButton());
    tab->GetWordEdit(0)->SetWindowText("obsid*");
    tab->GetWordEdit(1)->SetWindowText("");
    Key(VK_RETURN);
    // Counted after Enter and before the switch, so an unchanged count shows that the switch
    // itself ran no search. The result list is then null, not merely empty.
    const size_t searched = searcher.queries.size();
    Click(tab->GetSwitchButton());
    EXPECT_EQ(searcher.queries.size(), searched);
    EXPECT_EQ(tab->GetResultList()->GetReferenceList(), nullptr);
}

TEST_F(SearchTab, KindButtonsAllAndTheLastReleasedOne) {
    Click(tab->GetSwitchButton());
    CRadioButton* all = tab->GetKindButton(CSearchTabWin::idKindAll);
    CRadioButton* videos = tab->GetKindButton(CSearchTabWin::idKindVideos);
    CRadioButton* atlas = tab->GetKindButton(CSearchTabWin::idKindAtlas);
    EXPECT_TRUE(all->GetCheck());
    Click(videos);
    Click(atlas);
    EXPECT_FALSE(all->GetCheck());
    // The same choice is kept in two encodings: the mask of media types, and the buttons' own
    // bits, here 1 and 128, together 129.
    EXPECT_EQ(tab->GetTypeMask(), static_cast<DWORD>(OV_MEDIA_VIDEO | OV_MEDIA_MAP));
    EXPECT_EQ(tab->GetKindBits(), 1u | 128u);
    EXPECT_TRUE(tab->IsFilterShown());
    Click(all);
    EXPECT_TRUE(all->GetCheck());
    EXPECT_FALSE(videos->GetCheck());
    EXPECT_FALSE(atlas->GetCheck());
    EXPECT_EQ(tab->GetTypeMask(), static_cast<DWORD>(CSearchTabWin::kAllTypes));
    EXPECT_FALSE(tab->IsFilterShown());
    // The second click releases the only pressed button. With none left the tab falls back to All
    // and its full mask, not to a mask of 0 that would hide every kind.
    Click(videos);
    Click(videos);
    EXPECT_TRUE(all->GetCheck());
    EXPECT_EQ(tab->GetTypeMask(), static_cast<DWORD>(CSearchTabWin::kAllTypes));
}

TEST_F(SearchTab, TheTypeMaskMessageRefiltersTheShownHitsWithTheirHeadings) {
    searcher.results = {{0, "Glass", 0, 0},
                        {1001, "Obsidian", OV_MEDIA_ARTICLE, 3},
                        {4020019, "Lava flow", OV_MEDIA_VIDEO, 3},
                        {2000461, "Obsidian knife", OV_MEDIA_PICTURE, 3}};
    Click(tab->GetSwitchButton());
    Type("obsidian");
    Key(VK_RETURN);
    // The mask travels in the lParam, and no new search is made. Of four rows two stay: the video,
    // and the heading, which has no type bit to match the mask and so must be let through
    // separately.
    tab->SendMessage(WM_OV_SET_TYPE_MASK, 0, OV_MEDIA_VIDEO);
    CReferenceList* shown = tab->GetResultList()->GetReferenceList();
    ASSERT_EQ(shown->GetCount(), 2);
    EXPECT_EQ(shown->GetAt(0)->GetTitle(), "Glass");
    EXPECT_EQ(shown->GetAt(1)->GetTitle(), "Lava flow");
    EXPECT_TRUE(tab->SendMessage(WM_OV_HAS_RESULTS));
}

TEST_F(SearchTab, SearchForTakesTheQueryIntoTheModeAsked) {
    searcher.results = {{1001, "Obsidian", OV_MEDIA_ARTICLE, 3}};
    // The string is made with new and handed over; the test does not delete it. TRUE asks for word
    // mode, and the tab, which starts in topic mode, must switch before it searches, with a single
    // query as the result.
    tab->SearchFor(new CString("obsidian"), TRUE);
    ASSERT_TRUE(tab->IsWordMode());
    ASSERT_EQ(searcher.queries.size(), 1u);
    EXPECT_EQ(searcher.queries[0], "obsidian");
    EXPECT_FALSE(searcher.topics[0]);
    tab->SearchFor(new CString("glass"), FALSE);
    EXPECT_FALSE(tab->IsWordMode());
    EXPECT_EQ(searcher.queries.back(), "glass");
    EXPECT_TRUE(searcher.topics.back());
    // The entry's inner edit window and the tab itself both count as search controls; the frame
    // around them does not.
    EXPECT_TRUE(tab->IsSearchControl(tab->GetTopicEntry()->GetEdit().m_hWnd));
    EXPECT_TRUE(tab->IsSearchControl(tab->m_hWnd));
    EXPECT_FALSE(tab->IsSearchControl(desk.frame.m_hWnd));
}

TEST_F(SearchTab, EscapeHidesTheTabAndReleasesItsButton) {
    Key(VK_ESCAPE);
    EXPECT_FALSE(tab->IsWindowVisible());
    bool released = false;
    // Other messages may have reached the frame too, so the loop looks for one release message
    // whose lParam is 1, wherever it stands in the list.
    for (auto& m : desk.frame.userMessages)
        released = released || (std::get<0>(m) == WM_OV_BUTTON_RELEASED && std::get<2>(m) == 1);
    EXPECT_TRUE(released);
}

} // namespace
