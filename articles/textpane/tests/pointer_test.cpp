// The mouse and the keys over the pane: following links (and not staying
// busy when nothing opens), the status preview, word selection by dragging,
// double-click look-up, dragging words onto the dictionary and the search
// tab, item clicks, copying, and the anchor table's bound.
#include "articles/textpane/tests/TextPaneFixture.h"
#include "authoring/articles/CorpusReader.h"
#include "core/mainwin/Messages.h"
#include "platform/screen/headless_screen.h"
#include "testing/fakes/FakeDataServices.h"

using namespace ov::testing;

namespace {

// Sends mouse and key input at desktop points and checks what reached the host window and the fake
// dictionary and search tab. A test opens an article first, because the points are worked out from
// the laid-out pane: a link's from its hot area, a character's from its place in the text. The
// host keeps its messages through a test, so a count of 2 after a second click includes the first
// click's message. The two anchor table tests at the end need no pointer and use the base fixture.
class PointerTest : public TextPaneTest {
protected:
    // Shows the article in a 500 by 300 pane at 10 points.
    void Open(const std::string& body) {
        LoadText(OneSection(body));
        MakePane(500, 300);
        pane->SetFontSize(0);
        Show();
    }
    // The middle of the hot area of link anchor a, in desktop coordinates.
    CPoint LinkPoint(int anchor) {
        // A link that wraps has several hot areas under one anchor, and the first one found
        // serves. The centre is used because a point on an area's edge counts as outside it.
        for (int i = 0; i < TextPaneProbe::HotAreaCount(*pane); ++i)
            if (TextPaneProbe::HotAnchor(*pane, i) == anchor)
                return OnDesktop(TextPaneProbe::HotArea(*pane, i).CenterPoint());
        // ADD_FAILURE records the failure without stopping the test, so a point must still be
        // returned.
        ADD_FAILURE() << "no hot area for anchor " << anchor;
        return CPoint(0, 0);
    }
    std::string Selected() {
        // The caller owns the returned string. Null means no selection, which "(none)" keeps apart
        // from an empty text.
        std::unique_ptr<CString> text(pane->GetSelectedText(-1));
        return text ? std::string(*text) : "(none)";
    }
};

} // namespace

TEST_F(PointerTest, AnArticleLinkGoesToTheFrameAndThePaneTakesClicksAgainWhenNothingOpens) {
    Open("Basalt is heavier than [[100002(3)|granite]] and weathers into soil.");
    ASSERT_EQ(TextPaneProbe::AnchorCount(*pane), 1);
    // The target holds only the number; the "(3)" after it survives in the text sent to the host,
    // checked below.
    EXPECT_EQ(TextPaneProbe::Anchor(*pane, 0).targetRin, 100002);
    Click(LinkPoint(0));
    const auto opens = host.Received(WM_OV_OPEN_REFERENCE);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].wParam, 8001u);
    EXPECT_EQ(opens[0].text, "ov://100002(3)");
    // The frame dropped it (the recording window opens nothing).
    EXPECT_FALSE(pane->IsBusy());
}

TEST_F(PointerTest, AfterALinkOpensAnArticleClicksWaitForItsLayout) {
    Open("Basalt is heavier than [[100002|granite]] and weathers into soil.");
    // Taken while the first layout stands. The same document comes back later, so this point fits
    // all three clicks.
    const CPoint link = LinkPoint(0);
    // The window starts the new article; it is not loaded yet.
    std::unique_ptr<CArticleDocument> next;
    // Runs as the host takes the open message. Moving the document out leaves the host without
    // one, as between two articles, while `next` keeps it alive to be handed back.
    host.onOpen = [&](CReference&) {
        pane->ResetForArticle();
        next = std::move(host.document);
    };
    Click(link);
    ASSERT_EQ(host.Received(WM_OV_OPEN_REFERENCE).size(), 1u);
    EXPECT_TRUE(pane->IsBusy());
    // The document is back before the second click, so a loaded document alone does not end the
    // wait; the pane must also have laid it out.
    host.document = std::move(next);
    Click(link); // the new article is not laid out yet: ignored
    EXPECT_EQ(host.Received(WM_OV_OPEN_REFERENCE).size(), 1u);
    // Painting lays the article out, and that ends the busy state.
    pane->Invalidate(FALSE);
    desk.Run();
    EXPECT_FALSE(pane->IsBusy());
    Click(link);
    EXPECT_EQ(host.Received(WM_OV_OPEN_REFERENCE).size(), 2u);
}

TEST_F(PointerTest, TimelineLinksGoToTheTimelineWhateverTheirCase) {
    Open("The [[es:Gold rush|gold rush]] and the [[ES:Iron age|iron age]].");
    ASSERT_EQ(TextPaneProbe::AnchorCount(*pane), 2);
    EXPECT_EQ(TextPaneProbe::Anchor(*pane, 1).kind, kTimelineLink);
    Click(LinkPoint(0));
    Click(LinkPoint(1));
    const auto items = host.Received(WM_OV_OPEN_TIMELINE_ITEM);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].wParam, 8006u);
    EXPECT_EQ(items[0].text, "es:Gold rush");
    // The prefix is matched without regard to case, but the text is passed on as written.
    EXPECT_EQ(items[1].text, "ES:Iron age");
    EXPECT_TRUE(host.Received(WM_OV_OPEN_REFERENCE).empty());
    EXPECT_FALSE(pane->IsBusy());
}

TEST_F(PointerTest, ALinkThatIsNoArticleFormPostsNothingAndLeavesThePaneFree) {
    ov::authoring::ArticleSource a =
        ov::authoring::ParseCorpusArticle(OneSection("See the rocks here."), "case");
    // Offset 8 and length 5 cover "rocks". The link is set on the parsed article directly, so its
    // target can be a form other than an article's; it still gets a hot area to click.
    a.links = {{"mailto:someone", {CTextLocation(0, 8, 5).GetPacked()}}};
    Load(a);
    MakePane(500, 300);
    Show();
    Click(LinkPoint(0));
    EXPECT_TRUE(host.Received(WM_OV_OPEN_REFERENCE).empty());
    EXPECT_FALSE(pane->IsBusy());
}

TEST_F(PointerTest, PointingAtALinkPreviewsItsFirstLineAndLeavingClearsItOnce) {
    thumbnails.firstLines[100002] = "Granite is a coarse rock of the continents.";
    Open("Basalt is heavier than [[100002|granite]] and weathers into soil.");
    // Drops what arrived while the article opened, so the count below starts from nothing.
    host.Forget();
    Move(LinkPoint(0));
    Move(OnDesktop(CPoint(400, 200)));
    // Still off the link: the status was cleared by the move before, so this one adds no third
    // message.
    Move(OnDesktop(CPoint(410, 210)));
    const auto status = host.Received(WM_OV_STATUS_TEXT);
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0].text, "Granite is a coarse rock of the continents.");
    EXPECT_EQ(status[1].text, "");
}

TEST_F(PointerTest, AClickSelectsNothingAndClearsASelection) {
    Open("Alpha beta gamma delta epsilon.");
    Click(CharPoint(7));
    EXPECT_FALSE(pane->HasSelection());
    // Offset 7 is the "e" of "beta" and 13 an "m" of "gamma". Both ends widen to whole words,
    // giving offsets 6 to 15.
    Drag(CharPoint(7), CharPoint(13));
    EXPECT_EQ(Selected(), "beta gamma");
    Click(CharPoint(20)); // elsewhere
    EXPECT_EQ(Selected(), "(none)");
    Drag(CharPoint(7), CharPoint(13));
    Click(CharPoint(8)); // on the selection
    EXPECT_EQ(Selected(), "(none)");
}

TEST_F(PointerTest, ADragAcrossALineBreakSelectsWholeWordsAndCopies) {
    Open("The first line of the paragraph runs on, and on, and on until it wraps onto "
         "the second line of the pane.");
    ASSERT_GE(pane->GetLineCount(), 3);
    const TextLineRecord& second = pane->GetLine(1);
    // Starts on the "i" of "first" and ends one character past the start of the second line, so
    // the selection spans the break and its start widens back to the "f".
    Drag(CharPoint(5), CharPoint(static_cast<long>(second.offset) + 1));
    std::unique_ptr<CString> text(pane->GetSelectedText(-1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Left(10), CString("first line"));
    // Ctrl+C: the article window's copy puts the selection on the clipboard.
    desk.Screen().InjectKey(VK_CONTROL, true);
    desk.Screen().InjectKey('C', true);
    desk.Screen().InjectKey('C', false);
    desk.Screen().InjectKey(VK_CONTROL, false);
    // The injected keys are handled here, so the clipboard is read only afterwards.
    desk.Run();
    EXPECT_EQ(desk.Screen().GetClipboardText().value_or(""), std::string(*text));
}

TEST_F(PointerTest, ADoubleClickLooksUpAtMostFortyCharactersOfTheWord) {
    Open("A word, punctuation and all, then "
         "averyveryverylongcompoundwordthatgoesonandonandon here.");
    // Offset 3 is the "o" of "word", not the comma. A word runs to the next blank, so the comma
    // after it is looked up too.
    const CPoint comma = CharPoint(3);
    Click(comma);
    Press(comma, true);
    Press(comma, false); // the second click of a double-click
    // The long word starts at offset 34, so 40 lies inside it. It has 49 characters, of which the
    // first 40 are looked up.
    const CPoint lengthy = CharPoint(40);
    Click(lengthy);
    Press(lengthy, true);
    Press(lengthy, false);
    ASSERT_EQ(dictionary.words.size(), 2u);
    EXPECT_EQ(dictionary.words[0], "word,");
    EXPECT_EQ(dictionary.words[1], "averyveryverylongcompoundwordthatgoesona");
}

TEST_F(PointerTest, DraggedWordsGoToTheSearchTabOrTheDictionaryButtonAndStayElsewhere) {
    Open("Alpha beta gamma delta epsilon.");
    CWnd searchWnd, button, elsewhere;
    LPCTSTR cls = AfxRegisterWndClass(0);
    // Children of the window, as the frame's tab and toolbar are of the frame.
    ASSERT_TRUE(searchWnd.CreateEx(0, cls, "Search", WS_CHILD | WS_VISIBLE,
                                   CRect(700, 100, 900, 300), &host, 2));
    ASSERT_TRUE(button.CreateEx(0, cls, "Dictionary", WS_CHILD | WS_VISIBLE,
                                CRect(700, 400, 760, 430), &host, 3));
    ASSERT_TRUE(elsewhere.CreateEx(0, cls, "Other", WS_CHILD | WS_VISIBLE,
                                   CRect(700, 500, 800, 600), &host, 4));
    search.window = searchWnd.GetSafeHwnd();
    toolbar.dictionaryButton = button.GetSafeHwnd();

    // An ASSERT inside a lambda leaves only the lambda, so after a failed selection the test would
    // still go on to the drop.
    auto selectBetaGamma = [&] {
        Drag(CharPoint(7), CharPoint(13));
        ASSERT_EQ(Selected(), "beta gamma");
    };
    selectBetaGamma();
    // Pressing inside the selection picks up its words instead of starting a new selection; where
    // the button is released decides who gets them.
    Drag(CharPoint(8), CPoint(800, 200));
    ASSERT_EQ(search.queries.size(), 1u);
    EXPECT_EQ(search.queries[0], "beta gamma");
    EXPECT_EQ(Selected(), "(none)");

    // The drop on the search tab cleared the selection, so the words are selected afresh.
    selectBetaGamma();
    Drag(CharPoint(8), CPoint(720, 415));
    ASSERT_EQ(dictionary.words.size(), 1u);
    EXPECT_EQ(dictionary.words[0], "beta gamma");

    selectBetaGamma();
    Drag(CharPoint(8), CPoint(750, 550));
    EXPECT_EQ(Selected(), "beta gamma");
}

TEST_F(PointerTest, ATableItemClickAsksTheWindowToOpenTheTable) {
    Open("table: Figures\nA | B\n1 | 2\nend\n");
    const int lh = pane->GetLineHeight();
    ASSERT_EQ(pane->GetLine(0).kind, kTableItemLine);
    Move(OnDesktop(CPoint(40, 5)));
    Click(OnDesktop(CPoint(40, 5)));
    const auto tables = host.Received(WM_OV_PANE_TABLE);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].wParam, 0u);
    EXPECT_EQ(tables[0].rin, 0);
    // Beyond the title's 17 pixels the line is not the item.
    Click(OnDesktop(CPoint(40, std::min(lh, 17) + 1)));
    EXPECT_EQ(host.Received(WM_OV_PANE_TABLE).size(), 1u);
}

TEST_F(PointerTest, TheLeadPictureOpensInTheMediaDisplayWithTheArticlesMedia) {
    // The link table knows the article's picture.
    ov::testing::FakeDataServices services;
    services.folders[11] = "D:\\INFO_DAT\\";
    services.AddRomLink(2000475, "1301", 0, 0);
    LoadFromSampleDisc(100037);
    MakePane(600, 400);
    Show();
    const CRect lead = TextPaneProbe::LeadPictureRect(*pane);
    // An empty rectangle would mean no lead picture, and the edge click below would then prove
    // nothing.
    ASSERT_FALSE(lead.IsRectEmpty());
    Click(OnDesktop(CPoint(lead.left, lead.top + 5))); // on the edge: outside it
    EXPECT_TRUE(host.Received(WM_OV_OPEN_MEDIA).empty());
    Click(OnDesktop(lead.CenterPoint()));
    const auto opened = host.Received(WM_OV_OPEN_MEDIA);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].wParam, 8005u);
    EXPECT_EQ(opened[0].rin, 2000475);
    EXPECT_EQ(opened[0].text, "2000475");
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(TextPaneTest, MoreThanAThousandLinkOccurrencesKeepTheFirstThousand) {
    std::string body;
    // Each round adds 20 words in 101 characters, so 60 rounds give about 6060. The last of the
    // 1200 positions below, 5 * 1199 = 5995 with length 4, still falls inside the text.
    for (int i = 0; i < 60; ++i)
        body += "word word word word word word word word word word word word word word word "
                "word word word word word. ";
    ov::authoring::ArticleSource a = ov::authoring::ParseCorpusArticle(OneSection(body), "case");
    std::vector<uint32_t> positions;
    for (int i = 0; i < 1200; ++i)
        positions.push_back(CTextLocation(0, 5L * i, 4).GetPacked());
    // One link with 1200 places: the bound counts occurrences, not links.
    a.links = {{"ov://100002", positions}};
    Load(a);
    MakePane(500, 300);
    Show();
    ASSERT_EQ(TextPaneProbe::AnchorCount(*pane), 1000);
    long start = 0, length = 0;
    // Index 999, at offset 4995, is the last occurrence kept; index 1100, at offset 5500, is past
    // the bound and finds no link.
    EXPECT_TRUE(pane->FindLinkAt(0, 5L * 999, 1, &start, &length));
    EXPECT_EQ(start, 5L * 999);
    EXPECT_FALSE(pane->FindLinkAt(0, 5L * 1100, 1, &start, &length));
}

TEST_F(TextPaneTest, AnArticleWithoutLinksKeepsAnEmptyAnchorTable) {
    LoadText(OneSection("No links at all."));
    MakePane(500, 300);
    Show();
    EXPECT_EQ(TextPaneProbe::AnchorCount(*pane), 0);
    // Called directly, it reports false when there is nothing to build.
    EXPECT_FALSE(pane->BuildLinkAnchors());
}
