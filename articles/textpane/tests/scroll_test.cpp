// Scrolling by whole lines, jumping to items, Find Next with its wrap, idle
// formatting, the reset after a width change, and the table past 7000 lines.
#include "articles/textpane/tests/TextPaneFixture.h"
#include "authoring/articles/CorpusReader.h"
#include "core/mainwin/Messages.h"

using namespace ov::testing;

namespace {

// An article of n sections of one paragraph each, "Section k text." lines.
std::string Sections(int n, const std::string& head = "") {
    std::string text = "rin: 100900\nedition: 2001\ntitle: Case\n" + head;
    for (int s = 0; s < n; ++s)
        text += "section: S" + std::to_string(s) + "\nSection " + std::to_string(s) + " text.\n";
    return text;
}

class ScrollTest : public TextPaneTest {
protected:
    // A pane ten lines high at 10 points.
    void Open(const std::string& text, CHitList* hits = nullptr) {
        LoadText(text, hits);
        // Ten whole lines and five spare pixels: the part of an eleventh line does not count, so a
        // page is 10 lines and the quarter page in the expectations is 10 / 4 = 2 lines.
        MakePane(400, 10 * 17 + 5);
        pane->SetFontSize(0);
        Show();
        // The expectations multiply by 17, so another height would make them meaningless.
        // ASSERT_EQ leaves just this helper, which therefore returns void, and the calling test
        // goes on.
        ASSERT_EQ(pane->GetLineHeight(), 17);
    }
    // Searches the line table from the top, so it sees laid-out lines alone: a section not
    // formatted yet gives -1. Call it after the step that lays the section out.
    int FirstLineOf(int section) const {
        for (int i = 0; i < pane->GetLineCount(); ++i)
            if (pane->GetLine(i).section == section)
                return i;
        return -1;
    }
    std::string LastStatus() const {
        const auto s = host.Received(WM_OV_STATUS_TEXT);
        // An empty text and no message at all are different answers: the first gives "", the
        // second "(none)". Find Next without a wrap is expected to send the empty text.
        return s.empty() ? "(none)" : s.back().text;
    }
};

} // namespace

TEST_F(ScrollTest, LinesPagesAndTheEndsOfTheRange) {
    Open(Sections(30));
    pane->ToggleSelectAll(); // everything laid out: 60 lines
    pane->ClearSelection();
    ASSERT_EQ(pane->GetLineCount(), 60);
    desk.Run();
    host.Forget();
    pane->Scroll(SB_LINEDOWN, 0);
    desk.Run();
    EXPECT_EQ(pane->GetTopLine(), 1);
    EXPECT_EQ(pane->GetScrollPosition(), 17);
    EXPECT_EQ(pane->GetScrollPos(SB_VERT), 17);
    // The window hears of the section a quarter page below the top.
    const auto visible = host.Received(WM_OV_PANE_SECTION);
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].rin, pane->GetLine(1 + 10 / 4).section);
    pane->Scroll(SB_PAGEDOWN, 0);
    EXPECT_EQ(pane->GetTopLine(), 11);
    pane->Scroll(SB_THUMBTRACK, 1000 * 17);
    EXPECT_EQ(pane->GetTopLine(), 50);
    pane->Scroll(SB_LINEDOWN, 0); // at the end the view stays
    EXPECT_EQ(pane->GetTopLine(), 50);
    EXPECT_EQ(pane->GetScrollPosition(), 50 * 17);
    pane->Scroll(SB_PAGEUP, 0);
    EXPECT_EQ(pane->GetTopLine(), 40);
    pane->Scroll(SB_THUMBPOSITION, 0);
    pane->Scroll(SB_LINEUP, 0); // and at the top
    EXPECT_EQ(pane->GetTopLine(), 0);
}

TEST_F(ScrollTest, KeysScrollThePane) {
    Open(Sections(30));
    pane->ToggleSelectAll();
    pane->ClearSelection();
    pane->SetFocus();
    auto key = [&](UINT vk) {
        desk.Screen().InjectKey(vk, true);
        desk.Screen().InjectKey(vk, false);
        desk.Run();
    };
    key(VK_NEXT);
    EXPECT_EQ(pane->GetTopLine(), 10);
    key(VK_DOWN);
    EXPECT_EQ(pane->GetTopLine(), 11);
    key(VK_END);
    EXPECT_EQ(pane->GetTopLine(), 50);
    key(VK_HOME);
    EXPECT_EQ(pane->GetTopLine(), 0);
}

// Two sections make four lines, fewer than the ten that fit, so line and page steps have nowhere
// to go and a thumb position of 51 pixels is brought back to 0.
TEST_F(ScrollTest, AShortTextScrollsOnlyByTheThumbWhichGoesToTheTop) {
    Open(Sections(2));
    pane->Scroll(SB_LINEDOWN, 0);
    pane->Scroll(SB_PAGEDOWN, 0);
    EXPECT_EQ(pane->GetTopLine(), 0);
    pane->Scroll(SB_THUMBTRACK, 3 * 17);
    EXPECT_EQ(pane->GetTopLine(), 0);
}

TEST_F(ScrollTest, ScrollingPaintsWhatComesIntoView) {
    Open(Sections(30));
    pane->ToggleSelectAll();
    pane->ClearSelection();
    desk.Run();
    pane->Scroll(SB_LINEDOWN, 0);
    desk.Run();
    // The pane now shows what a fresh paint of the same view shows.
    CRect client;
    pane->GetClientRect(&client);
    CRect screen = client;
    pane->ClientToScreen(&screen);
    pl::Surface scrolled(screen.Width(), screen.Height());
    // The picture after the scroll has to be saved before the whole pane is invalidated;
    // afterwards the desktop holds the full repaint, and a strip the scroll left stale could no
    // longer be told.
    scrolled.Copy(0, 0, desk.Screen().Desktop(), screen);
    pane->Invalidate(FALSE);
    desk.Run();
    pl::Surface fresh(screen.Width(), screen.Height());
    fresh.Copy(0, 0, desk.Screen().Desktop(), screen);
    EXPECT_TRUE(scrolled.SamePixels(fresh));
}

TEST_F(ScrollTest, ScrollToItemFindsSectionsItemsAndThumbnailsBesideSounds) {
    std::string text = "rin: 100900\nedition: 2001\ntitle: Case\nmedia: S 6000101 A sound\n"
                       "media: P 2000461 One\nmedia: P 2000462 Two\n";
    for (int s = 0; s < 30; ++s) {
        text += "section: S" + std::to_string(s) + "\nSection " + std::to_string(s) + " text.\n";
        if (s == 12)
            text += "thumbs: 1 1 left\nFirst.\n\nthumbs: 2 1 left\nSecond.\nsound: 0\n"
                    "table: Numbers\nA | B\nend\n";
    }
    Open(text);
    EXPECT_EQ(pane->GetFormattedSections(), 7);
    // The line of the item a quarter page below the top.
    auto shown = [&] { return pane->GetLine(pane->GetTopLine() + 10 / 4); };
    // The first argument picks the kind of item: 0 a section, 1 a media entry, 3 a table, 4 a
    // sound. Section 20 lies beyond the seven laid out at opening, so the call has to format
    // further first.
    pane->ScrollToItem(0, 20);
    EXPECT_GE(pane->GetFormattedSections(), 25);
    EXPECT_EQ(pane->GetTopLine(), FirstLineOf(20) - 10 / 4);
    // Media entry 2 is the second thumbnail: the sound before it has none.
    pane->ScrollToItem(1, 2);
    EXPECT_TRUE(shown().IsThumbnail());
    // Slots count thumbnails, not media entries: entry 2 less the one sound before it gives slot
    // 1.
    EXPECT_EQ(shown().thumbnailSlot, 1);
    EXPECT_EQ(shown().lineInParagraph, 0);
    pane->ScrollToItem(3, 0);
    EXPECT_EQ(shown().kind, kTableItemLine);
    pane->ScrollToItem(4, 0);
    EXPECT_EQ(shown().kind, kSoundItemLine);
    // An item the article lacks: everything is laid out and section 0 shows.
    pane->ScrollToItem(5, 7);
    EXPECT_EQ(pane->GetFormattedSections(), 30);
    EXPECT_EQ(pane->GetTopLine(), 0);
}

TEST_F(ScrollTest, FindNextGoesFromHitToHitAndSaysWhenItWraps) {
    auto* hits = new CHitList;
    for (int s : {5, 12, 20})
        hits->Add(CTextLocation(s, 8, 4));
    Open(Sections(30), hits);
    pane->ToggleSelectAll();
    pane->ClearSelection();
    // The pane opened at the first hit, so it goes back to the top: the next check can then tell
    // that nothing moved, and the round starts before section 5.
    pane->Scroll(SB_THUMBTRACK, 0);
    pane->FindNext(); // without the find window's flag: nothing
    EXPECT_EQ(pane->GetTopLine(), 0);
    host.findActive = TRUE;
    std::vector<int> sections;
    std::vector<std::string> status;
    for (int i = 0; i < 4; ++i) {
        host.Forget();
        pane->FindNext();
        desk.Run();
        sections.push_back(pane->GetLine(pane->GetTopLine() + 10 / 4).section);
        status.push_back(LastStatus());
    }
    EXPECT_EQ(sections, (std::vector<int>{5, 12, 20, 5}));
    const std::string wrapped = "Find Next passed the end of the article";
    EXPECT_EQ(status, (std::vector<std::string>{"", "", "", wrapped}));
    // From the very end of the article the first hit is a wrap as well.
    pane->Scroll(SB_THUMBTRACK, 1000 * 17);
    host.Forget();
    pane->FindNext();
    desk.Run();
    EXPECT_EQ(pane->GetLine(pane->GetTopLine() + 10 / 4).section, 5);
    EXPECT_EQ(LastStatus(), wrapped);
}

TEST_F(ScrollTest, FindNextLaysOutAsFarAsTheNextHitBeforeItWraps) {
    // Opened at the first hit, the pane has laid out up to section 10 only.
    auto* hits = new CHitList;
    for (int s : {3, 25})
        hits->Add(CTextLocation(s, 8, 4));
    Open(Sections(30), hits);
    host.findActive = TRUE;
    ASSERT_EQ(pane->GetFormattedSections(), 10);
    // From the end of what is laid out, too: that is not the article's end.
    pane->Scroll(SB_THUMBTRACK, 1000 * 17);
    const int top = pane->GetTopLine();
    host.Forget();
    pane->FindNext();
    desk.Run();
    EXPECT_GT(pane->GetFormattedSections(), 25);
    EXPECT_EQ(pane->GetLine(pane->GetTopLine() + 10 / 4).section, 25);
    EXPECT_EQ(LastStatus(), "");
    EXPECT_GT(pane->GetTopLine(), top);
    host.Forget();
    pane->FindNext();
    desk.Run();
    EXPECT_EQ(pane->GetLine(pane->GetTopLine() + 10 / 4).section, 3);
    EXPECT_EQ(LastStatus(), "Find Next passed the end of the article");
}

TEST_F(ScrollTest, ASingleHitAlwaysWrapsAndAShortArticleDoesNothing) {
    auto* hits = new CHitList;
    hits->Add(CTextLocation(15, 0, 7));
    Open(Sections(30), hits);
    host.findActive = TRUE;
    pane->ToggleSelectAll();
    pane->ClearSelection();
    // The view already stands at the one hit when the search starts, so the way to the next hit
    // leads past the end, on the first call and again on the second.
    for (int i = 0; i < 2; ++i) {
        host.Forget();
        pane->FindNext();
        desk.Run();
        EXPECT_EQ(pane->GetLine(pane->GetTopLine() + 10 / 4).section, 15);
        EXPECT_EQ(LastStatus(), "Find Next passed the end of the article");
    }
    auto* few = new CHitList;
    few->Add(CTextLocation(0, 0, 7));
    Load(ov::authoring::ParseCorpusArticle(Sections(2), "short"), few);
    Show();
    host.Forget();
    pane->FindNext();
    desk.Run();
    EXPECT_TRUE(host.Received(WM_OV_STATUS_TEXT).empty());
}

TEST_F(ScrollTest, AnArticleOpensAtItsPositionAQuarterPageDown) {
    auto* position = new CHitList;
    position->Add(CTextLocation(12, 0, 0));
    Open(Sections(30), position);
    EXPECT_EQ(pane->GetFormattedSections(), 19); // up to the position's section + 7
    EXPECT_EQ(pane->GetTopLine(), FirstLineOf(12) - 10 / 4);
}

TEST_F(ScrollTest, IdleTimeFormatsOneSectionInTenCallsUntilTheDiscIsGone) {
    Open(Sections(20));
    ASSERT_EQ(pane->GetFormattedSections(), 7);
    // Calls 0 to 4 report more to do without formatting; call 5 formats one section, and call 15,
    // 25 and so on one more. The twelve sections left after call 5 are thus done by call 125, well
    // within the 200 given.
    for (LONG n = 0; n < 5; ++n)
        EXPECT_TRUE(pane->OnIdle(n));
    EXPECT_EQ(pane->GetFormattedSections(), 7);
    EXPECT_TRUE(pane->OnIdle(5));
    EXPECT_EQ(pane->GetFormattedSections(), 8);
    for (LONG n = 6; n < 200; ++n)
        pane->OnIdle(n);
    EXPECT_EQ(pane->GetFormattedSections(), 20);
    EXPECT_FALSE(pane->OnIdle(5)); // nothing left to do
    Load(ov::authoring::ParseCorpusArticle(Sections(20), "again"));
    Show();
    // A refused section leaves the count at 7, yet the pane still asks for more idle time. It
    // remembers the failure: until a paint clears it, later turns format nothing even with the
    // disc back.
    locator.refuse = true;
    EXPECT_TRUE(pane->OnIdle(5));
    EXPECT_TRUE(pane->OnIdle(15));
    EXPECT_EQ(pane->GetFormattedSections(), 7);
    locator.refuse = false;
    EXPECT_TRUE(pane->OnIdle(25)); // still missing until the next paint
    EXPECT_EQ(pane->GetFormattedSections(), 7);
    pane->Invalidate(FALSE);
    desk.Run();
    pane->OnIdle(35);
    EXPECT_EQ(pane->GetFormattedSections(), 8);
}

TEST_F(ScrollTest, IdleFormattingPaintsTheLinesItLaysOutInView) {
    LoadText(Sections(30));
    MakePane(400, 40 * 17 + 5);
    pane->SetFontSize(0);
    Show();
    desk.Run();
    const int before = pane->GetLineCount();
    ASSERT_LT(before, 40); // the first sections leave the pane's foot blank
    CRect r;
    ASSERT_FALSE(::GetUpdateRect(pane->m_hWnd, &r, FALSE));
    pane->OnIdle(5);
    ASSERT_GT(pane->GetLineCount(), before);
    ASSERT_TRUE(::GetUpdateRect(pane->m_hWnd, &r, FALSE));
    EXPECT_LE(r.top, (before - pane->GetTopLine()) * 17);
}

TEST_F(ScrollTest, ANewWidthLaysOutAgainAtTheSameText) {
    Open(Sections(30));
    pane->ToggleSelectAll();
    pane->ClearSelection();
    pane->Scroll(SB_THUMBTRACK, 21 * 17);
    // A copy, since the new width lays the lines out again. Section and offset are compared, not
    // the line number, because text that wraps differently changes the numbers.
    const TextLineRecord top = pane->GetLine(pane->GetTopLine());
    const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
    pane->MoveWindow(10, 70, 350 + bar, 10 * 17 + 5); // a new width
    desk.Run();
    EXPECT_EQ(pane->GetLine(pane->GetTopLine()).section, top.section);
    EXPECT_EQ(pane->GetLine(pane->GetTopLine()).offset, top.offset);
    pane->MoveWindow(10, 70, 350 + bar, 12 * 17 + 5); // a new height only
    desk.Run();
    EXPECT_EQ(pane->GetLine(pane->GetTopLine()).section, top.section);
}

TEST_F(TextPaneTest, TheLineTableGrowsPast7000Lines) {
    std::string text = "rin: 100900\nedition: 2001\ntitle: Long\n";
    for (int s = 0; s < 150; ++s) {
        text += "section: S" + std::to_string(s) + "\n";
        for (int p = 0; p < 30; ++p)
            text += "Line " + std::to_string(p) + ".\n\n";
    }
    LoadText(text);
    MakePane(400, 300);
    Show();
    pane->ToggleSelectAll();
    // Each paragraph is one line and its gap: 150 * 30 * 2 = 9000 lines.
    EXPECT_EQ(pane->GetLineCount(), 150 * 30 * 2);
    EXPECT_EQ(pane->GetLine(pane->GetLineCount() - 1).section, 149);
}

TEST_F(TextPaneTest, ABlockMarkedGifSmartShowsNoPictures) {
    ov::authoring::ArticleSource a = ov::authoring::ParseCorpusArticle(OneSection("Text."), "case");
    ov::authoring::ParagraphSource picture;
    picture.type = 3;
    a.sections[0].paragraphs.insert(a.sections[0].paragraphs.begin(), picture);
    // The GIF signature at the front is not enough: the block also has the words GIF Smart, and
    // then no picture is taken from it.
    const std::string block = "GIF89a....GIF Smart....";
    a.pictureBlock.assign(block.begin(), block.end());
    Load(a);
    MakePane(400, 300);
    Show();
    EXPECT_EQ(TextPaneProbe::PictureCount(*pane), 0);
    EXPECT_EQ(pane->GetLine(0).kind, kTextLine);
}
