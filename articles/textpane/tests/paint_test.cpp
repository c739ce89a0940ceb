// Drawing a line: the five text layers in their order and colours, the
// lowered fonts, the hot areas of links, and picture bands.
#include "articles/textpane/tests/TextPaneFixture.h"
#include "authoring/articles/CorpusReader.h"
#include "authoring/articles/PictureDrawing.h"
#include "platform/gdi/dc_log.h"

using namespace ov::testing;

namespace {

// What the pane draws into a picture of its client area, call by call.
class PaintLog {
public:
    explicit PaintLog(CArticleTextPane& pane) : m_dc(&pane) {
        CRect client;
        pane.GetClientRect(&client);
        m_mem.CreateCompatibleDC(&m_dc);
        m_bitmap.CreateCompatibleBitmap(&m_dc, client.Width(), client.Height());
        m_old = m_mem.SelectObject(&m_bitmap);
        pl::LogDcCalls(m_mem.m_hDC, &calls);
        pane.PaintLines(&m_mem, client, client);
        pl::LogDcCalls(m_mem.m_hDC, nullptr);
    }
    ~PaintLog() { m_mem.SelectObject(m_old); }
    // The text calls as "text|text colour|background|mode|u" (u: underlined).
    std::vector<std::string> Texts(int top = -1) const {
        std::vector<std::string> out;
        char buf[64];
        for (const pl::DcCall& c : calls) {
            if (c.kind != pl::DcCall::Text || (top >= 0 && c.rect.top != top))
                continue;
            std::snprintf(buf, sizeof buf, "|%08X|%08X|%s%s", c.textColor, c.bkColor,
                          c.bkMode == OPAQUE ? "opaque" : "clear", c.underline ? "|u" : "");
            out.push_back(c.text + buf);
        }
        return out;
    }
    pl::DcLog calls;

private:
    CClientDC m_dc;
    CDC m_mem;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

} // namespace

TEST_F(TextPaneTest, LayersComeInOrderWithTheirColours) {
    auto* hits = new CHitList;
    hits->Add(CTextLocation(0, 6, 4)); // "beta"
    LoadText(OneSection("Alpha beta [[100002|gamma]] delta epsilon zeta eta theta."), hits);
    MakePane(600, 200);
    pane->SetFontSize(0);
    Show();
    pane->GetArticleMarks().push_back({0, 17, 5}); // "delta", a stored highlight
    TextPaneProbe::Mark(*pane, 0, 23, 29, FALSE);  // "epsilon", being marked
    TextPaneProbe::Select(*pane, 0, 31, 0, 38);    // "zeta eta"
    PaintLog log(*pane);
    const std::vector<std::string> want = {
        // the text with its search hit
        "Alpha |02000000|02E7FFFF|clear",
        "beta|020000FF|02E7FFFF|opaque",
        " |02000000|02E7FFFF|clear",
        "gamma|02000000|02E7FFFF|clear",
        " delta epsilon zeta eta theta.|02000000|02E7FFFF|clear",
        // links, stored highlights, the mark being made, the selection
        "gamma|02FF0000|02E7FFFF|clear|u",
        "delta|02000000|0200FFFF|opaque",
        "epsilon|02000000|0200FFFF|opaque",
        "zeta eta|02FF0000|02E6C8DA|opaque",
    };
    EXPECT_EQ(log.Texts(0), want);
}

TEST_F(TextPaneTest, AMarkInsideAHighlightErasesOnCream) {
    LoadText(OneSection("One two three."));
    MakePane(600, 200);
    Show();
    TextPaneProbe::Mark(*pane, 0, 4, 6, TRUE);
    PaintLog log(*pane);
    EXPECT_EQ(log.Texts(0).back(), "two|02000000|02E7FFFF|opaque");
}

TEST_F(TextPaneTest, LoweredTextDropsAQuarterLineExceptForLinks) {
    // "Water H2O." with the 2 lowered and a link over "H2O".
    ov::authoring::ArticleSource a =
        ov::authoring::ParseCorpusArticle(OneSection("Water H2O."), "case");
    a.sections[0].paragraphs[0].runs = {7 << 1, 1 << 5 | 5 << 1 | 1, 2 << 1};
    a.links = {{"ov://100002", {CTextLocation(0, 6, 3).GetPacked()}}};
    Load(a);
    MakePane(600, 200);
    pane->SetFontSize(0);
    Show();
    TextPaneProbe::Select(*pane, 0, 0, 0, 9);
    PaintLog log(*pane);
    const int drop = pane->GetLineHeight() / 4;
    std::vector<std::pair<std::string, LONG>> twos; // each "2" drawn, with its top
    for (const pl::DcCall& c : log.calls)
        if (c.kind == pl::DcCall::Text && c.text == "2")
            twos.emplace_back(c.underline          ? "link"
                              : c.bkMode == OPAQUE ? "selection"
                                                   : "text",
                              c.rect.top);
    const std::vector<std::pair<std::string, LONG>> want = {
        {"text", drop}, {"link", 0}, {"selection", drop}};
    EXPECT_EQ(twos, want);
    EXPECT_GT(drop, 0);
}

TEST_F(TextPaneTest, AHitAcrossALineEndStaysRedOnTheNextLine) {
    auto* hits = new CHitList;
    hits->Add(CTextLocation(0, 45, 20));
    LoadText(OneSection(
                 "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp"),
             hits);
    MakePane(300, 200);
    pane->SetFontSize(0);
    Show();
    PaintLog log(*pane);
    // The first line ends inside the hit.
    ASSERT_GT(pane->GetLine(0).length, 45u);
    ASSERT_LT(pane->GetLine(0).length, 65u);
    const std::vector<std::string> first = log.Texts(0), second = log.Texts(pane->GetLineHeight());
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first.back().find("|020000FF|"), std::string::npos) << first.back();
    ASSERT_GE(second.size(), 2u);
    EXPECT_NE(second[0].find("|020000FF|"), std::string::npos) << second[0];
    EXPECT_NE(second[1].find("|02000000|"), std::string::npos) << second[1];
}

TEST_F(TextPaneTest, ALinkOverThreeLinesHasHotAreasOnItsFirstAndLastLines) {
    LoadText(OneSection("Start [[100002|of a long link that runs on over the whole of the next "
                        "line of the pane, and on over all of the line after that one, and ends]] "
                        "here."));
    MakePane(300, 200);
    pane->SetFontSize(0);
    Show();
    ASSERT_GE(pane->GetLineCount(), 4);
    PaintLog log(*pane);
    ASSERT_EQ(TextPaneProbe::HotAreaCount(*pane), 2);
    const int lh = pane->GetLineHeight();
    EXPECT_EQ(TextPaneProbe::HotArea(*pane, 0).top, 0);
    EXPECT_EQ(TextPaneProbe::HotArea(*pane, 1).top, 2 * lh);
    EXPECT_EQ(TextPaneProbe::HotAnchor(*pane, 1), 0);
    // A point on an area's edge is outside it.
    const CRect a = TextPaneProbe::HotArea(*pane, 0);
    EXPECT_EQ(pane->HitTestLinkArea(a.left + 1, a.top + 1), 0);
    EXPECT_EQ(pane->HitTestLinkArea(a.left, a.top + 1), -1);
    EXPECT_EQ(pane->HitTestLinkArea(a.left + 1, a.bottom), -1);
}

TEST_F(TextPaneTest, PictureBandsAndTheLeadPicture) {
    auto pictures = [](const std::string&) {
        return ov::authoring::WriteGif(
            ov::authoring::DrawPicture("size 120 50\ncolours 2\nfill #ffffff\n"
                                       "line 0 0 119 49 3 #000000"));
    };
    Load(ov::authoring::ParseCorpusArticle(
        "rin: 100900\nedition: 2001\ntitle: Case\nsection: One\npicture: a link 2000461\n"
        "Text under the picture.\n",
        "case", pictures));
    MakePane(400, 60);
    pane->SetFontSize(0);
    Show();
    EXPECT_EQ(TextPaneProbe::LeadPicture(*pane), 2000461);
    {
        PaintLog log(*pane);
        const CRect lead = TextPaneProbe::LeadPictureRect(*pane);
        EXPECT_EQ(lead, CRect(134, 0, 254, 50)); // centred in the 388 pixels of text
        int pictures = 0;
        for (const pl::DcCall& c : log.calls)
            pictures += c.kind == pl::DcCall::Picture;
        EXPECT_EQ(pictures, 1);
    }
    // A two-colour picture stands on the pane's cream, its white replaced.
    pane->Invalidate(FALSE);
    desk.Run();
    const CPoint corner = OnDesktop(CPoint(253, 2));
    EXPECT_EQ(desk.Pixel(corner.x, corner.y), RGB(255, 255, 231));
    // Scrolled to the band's last line (length 0) the picture is not drawn.
    pane->Scroll(SB_THUMBTRACK, 3 * pane->GetLineHeight());
    ASSERT_EQ(pane->GetLine(pane->GetTopLine()).length, 0u);
    PaintLog scrolled(*pane);
    for (const pl::DcCall& c : scrolled.calls)
        EXPECT_NE(c.kind, pl::DcCall::Picture);
}

TEST_F(TextPaneTest, ItemLinesDrawTheirTitleOrSayTheyAreBad) {
    ov::authoring::ArticleSource a = ov::authoring::ParseCorpusArticle(
        "rin: 100900\nedition: 2001\ntitle: Case\nmedia: S 6000101 A sound\n"
        "section: One\nsound: 0\n");
    ov::authoring::ParagraphSource odd;
    odd.type = 9; // an item type no pane knows
    a.sections[0].paragraphs.push_back(odd);
    Load(a);
    MakePane(400, 300);
    Show();
    PaintLog log(*pane);
    const std::vector<std::string> texts = log.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].substr(0, texts[0].find('|')), "A sound");
    EXPECT_EQ(texts[1].substr(0, texts[1].find('|')), "BAD ICON PARAGRAPH.");
    EXPECT_GT(pane->GetItemTitleWidth(0), 0);
    EXPECT_EQ(pane->GetLine(2).kind, 11); // the bad item, after the sound's blank line
}
