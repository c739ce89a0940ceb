// Drawing a line: the five text layers in their order and colours, the
// lowered fonts, the hot areas of links, and picture bands.
#include "articles/textpane/tests/TextPaneFixture.h"
#include "authoring/articles/CorpusReader.h"
#include "authoring/articles/PictureDrawing.h"
#include "platform/gdi/device_sink.h"

using namespace ov::testing;

namespace {

// A device that keeps what is drawn on it, in order (the layer's printer DCs
// are made the same way): text runs with their colour and font, solid fills
// and pictures.
class RecordingDevice : public pl::gdi::DeviceSink {
public:
    struct Call {
        enum Kind { Text, Fill, Picture } kind;
        RECT rect;
        std::string text;
        uint32_t colour; // XRGB
        bool underline;
    };
    SIZE Size() const override { return SIZE{1024, 768}; }
    std::optional<int> Caps(int) const override { return std::nullopt; }
    void Fill(const pl::Region& area, uint32_t xrgb) override {
        calls.push_back({Call::Fill, area.Bounds(), "", xrgb, false});
    }
    void Line(POINT, POINT, int, int, uint32_t, const pl::Region&) override {}
    void Text(pl::gdi::TextRun run, const pl::Region&) override {
        calls.push_back(
            {Call::Text,
             RECT{run.x, run.baseline - run.ascent, run.x + run.width, run.baseline + run.descent},
             run.text, run.color, run.font.lfUnderline != 0});
    }
    void Picture(const RECT& dst, pl::gdi::SinkPicture, const pl::Region&) override {
        calls.push_back({Call::Picture, dst, "", 0, false});
    }
    pl::gdi::SinkPicture* PictureAt(const RECT&, int, int) override { return nullptr; }
    std::vector<Call> calls;
};

// What the pane draws of its visible lines, call by call.
class PaintLog {
public:
    explicit PaintLog(CArticleTextPane& pane) : m_device(std::make_shared<RecordingDevice>()) {
        CRect client;
        pane.GetClientRect(&client);
        m_dc.Attach(pl::CreateSinkDC(m_device));
        pane.PaintLines(&m_dc, client, client);
    }
    ~PaintLog() { m_dc.DeleteDC(); }
    const std::vector<RecordingDevice::Call>& Calls() const { return m_device->calls; }
    // The text drawn with its top at `top` (any, when -1) as "text|RRGGBB", with
    // "|u" when underlined, each after the "fill|RRGGBB" of an opaque background.
    std::vector<std::string> Texts(int top = -1) const {
        std::vector<std::string> out;
        char buf[32];
        for (const auto& c : m_device->calls) {
            if (c.kind == RecordingDevice::Call::Picture || (top >= 0 && c.rect.top != top))
                continue;
            std::snprintf(buf, sizeof buf, "|%06X%s", c.colour, c.underline ? "|u" : "");
            out.push_back((c.kind == RecordingDevice::Call::Fill ? "fill" : c.text) + buf);
        }
        return out;
    }

private:
    std::shared_ptr<RecordingDevice> m_device;
    CDC m_dc;
};

} // namespace

TEST_F(TextPaneTest, LayersComeInOrderWithTheirColours) {
    auto* hits = new CHitList;
    hits->Add(CTextLocation(0, 6, 4)); // "beta"
    LoadText(OneSection("Alpha beta [[100002|gamma]] delta epsilon zeta eta theta."), hits);
    MakePane(600, 200);
    pane->SetFontSize(0);
    Show();
    StoreMark(0, 17, 4);                          // "delta", a stored highlight
    TextPaneProbe::Mark(*pane, 0, 23, 29, FALSE); // "epsilon", being marked
    TextPaneProbe::Select(*pane, 0, 31, 0, 38);   // "zeta eta"
    PaintLog log(*pane);
    const std::vector<std::string> want = {
        // the text in black with its search hit in red on cream
        "Alpha |000000",
        "fill|FFFFE7",
        "beta|FF0000",
        " |000000",
        "gamma|000000",
        " delta epsilon zeta eta theta.|000000",
        // links in blue, underlined; stored highlights and the mark being made
        // in black on yellow; the selection in blue on lavender
        "gamma|0000FF|u",
        "fill|FFFF00",
        "delta|000000",
        "fill|FFFF00",
        "epsilon|000000",
        "fill|DAC8E6",
        "zeta eta|0000FF",
    };
    EXPECT_EQ(log.Texts(0), want);
}

TEST_F(TextPaneTest, AMarkInsideAHighlightErasesOnCream) {
    LoadText(OneSection("One two three."));
    MakePane(600, 200);
    Show();
    TextPaneProbe::Mark(*pane, 0, 4, 6, TRUE);
    PaintLog log(*pane);
    const std::vector<std::string> texts = log.Texts(0);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "fill|FFFFE7");
    EXPECT_EQ(texts.back(), "two|000000");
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
    for (const auto& c : log.Calls())
        if (c.kind == RecordingDevice::Call::Text && c.text == "2")
            twos.emplace_back(c.underline            ? "link"
                              : c.colour == 0x0000FF ? "selection"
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
    EXPECT_NE(first.back().find("|FF0000"), std::string::npos) << first.back();
    ASSERT_GE(second.size(), 3u);
    EXPECT_EQ(second[0], "fill|FFFFE7");
    EXPECT_NE(second[1].find("|FF0000"), std::string::npos) << second[1];
    EXPECT_NE(second[2].find("|000000"), std::string::npos) << second[2];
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
        for (const auto& c : log.Calls())
            pictures += c.kind == RecordingDevice::Call::Picture;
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
    for (const auto& c : scrolled.Calls())
        EXPECT_NE(c.kind, RecordingDevice::Call::Picture);
}

// The layout takes a picture's size from its header; a picture is decoded
// when its band is first painted, and one whose data prove corrupt then
// leaves its band empty and says so.
TEST_F(TextPaneTest, PicturesAreDecodedWhenTheyComeIntoView) {
    const std::vector<uint8_t> whole = ov::authoring::WriteGif(
        ov::authoring::DrawPicture("size 120 50\nfill #336699\nellipse 60 25 40 20 #ffcc00"));
    auto pictures = [&](const std::string& name) {
        // "cut" keeps its header and loses the end of its data.
        return name == "cut" ? std::vector<uint8_t>(whole.begin(), whole.end() - 20) : whole;
    };
    std::string text = "rin: 100900\nedition: 2001\ntitle: Case\nsection: One\npicture: a\n";
    for (int i = 0; i < 12; ++i)
        text += "A paragraph between the pictures.\n\n";
    text += "picture: cut\nAfter.\n";
    Load(ov::authoring::ParseCorpusArticle(text, "case", pictures));
    MakePane(400, 120);
    pane->SetFontSize(0);
    Show();
    ASSERT_EQ(TextPaneProbe::PictureCount(*pane), 2);
    EXPECT_TRUE(TextPaneProbe::PictureDecoded(*pane, 0));
    EXPECT_FALSE(TextPaneProbe::PictureDecoded(*pane, 1));
    int band = -1;
    for (int i = pane->GetLineCount() - 1; i >= 0; --i)
        if (pane->GetLine(i).IsPicture() && pane->GetLine(i).lineInParagraph == 0) {
            band = i;
            break;
        }
    ASSERT_GT(band, 0);
    EXPECT_EQ(pane->GetLine(band).linesOfParagraph, 50u / pane->GetLineHeight() + 2);
    EXPECT_TRUE(desk.app->messages.empty());

    pane->Scroll(SB_THUMBTRACK, band * pane->GetLineHeight());
    PaintLog log(*pane);
    EXPECT_TRUE(TextPaneProbe::PictureDecoded(*pane, 1));
    for (const auto& c : log.Calls())
        EXPECT_NE(c.kind, RecordingDevice::Call::Picture);
    ASSERT_EQ(desk.app->messages.size(), 1u);
    EXPECT_NE(desk.app->messages[0].find("corrupt image"), std::string::npos);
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
    std::vector<std::string> texts;
    for (const auto& c : log.Calls())
        if (c.kind == RecordingDevice::Call::Text)
            texts.push_back(c.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"A sound", "BAD ICON PARAGRAPH."}));
    EXPECT_GT(pane->GetItemTitleWidth(0), 0);
    EXPECT_EQ(pane->GetLine(2).kind, 11); // the bad item, after the sound's blank line
}
