// The text thumbnail: hyphenation, the card's sizing and its text.
#include "core/data/Reference.h"
#include "media/thumbs/TextThumb.h"
#include "testing/ui_desktop.h"

#include <memory>

namespace {

class TextThumbs : public ov::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "pane", WS_CHILD | WS_VISIBLE,
                                  CRect(0, 0, 600, 400), &desk.frame, 0));
        dc.CreateCompatibleDC(nullptr);
    }
    void TearDown() override {
        if (old)
            dc.SelectObject(old);
        UiTest::TearDown();
    }
    int Width(const char* s) { return dc.GetTextExtent(s).cx; }
    std::unique_ptr<CTextThumb> Card(const char* title, const char* text) {
        CReference ref(1234567, title);
        CString t(text);
        auto card = std::make_unique<CTextThumb>(&ref, &t, nullptr);
        EXPECT_TRUE(card->Create(&pane, CPoint(10, 10)));
        return card;
    }
    CWnd pane;
    CDC dc;
    CFont* old = nullptr;
    // Made first so that the fonts exist for the measuring DC.
    CTextThumb keeper;
};

TEST_F(TextThumbs, HyphenationFollowsItsRules) {
    old = dc.SelectObject(CTextThumb::NormalFont());
    struct Case {
        const char* word;
        const char* room; // the part of the word that must just fit
        const char* line;
        const char* rest;
        BOOL hyphenated;
    } cases[] = {
        // The search stops at "ograph" inside the word: the four-letter rule.
        {"Geography", "Geogr", "Geogr-", "aphy more", TRUE},
        {"1990s", "19", "1990s", "more", FALSE},
        {"well-known", "well", "well-", "known more", TRUE},
        {"Australian", "Austral", "Austral-", "ian more", TRUE},
        {"nation", "na", "na-", "tion more", TRUE},
        {"and/or", "and", "and-", "/or more", TRUE},
        // Too little room for any rule but the shrinking one.
        {"Extraordinary", "Extr", "Ext-", "raordinary more", TRUE},
    };
    for (const Case& c : cases) {
        CTextThumb t;
        CString rest = "more";
        const CString line = t.Hyphenate(c.word, rest, Width(c.room) + 1, &dc);
        EXPECT_EQ(std::string(line), c.line) << c.word;
        EXPECT_EQ(std::string(rest), c.rest) << c.word;
        EXPECT_EQ(t.WasHyphenated(), c.hyphenated) << c.word;
    }
}

TEST_F(TextThumbs, TheCardSizesItselfToItsText) {
    auto one = Card("Moon", "Moon");
    old = dc.SelectObject(CTextThumb::BoldFont());
    EXPECT_EQ(one->GetWidth(), 8 + Width("MOON ") + 10);
    EXPECT_LE(one->GetWidth(), 149);
    auto many = Card("Moon", "Moon, the only natural satellite of the Earth, turns once a month");
    EXPECT_EQ(many->GetWidth(), 140);
    EXPECT_GT(many->GetHeight(), one->GetHeight());
    CRect r;
    many->GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 140);
}

TEST_F(TextThumbs, ATitleWordWiderThanTheCardWidensItBeforeItIsDrawn) {
    auto card = Card("\"Ham\" the chimpanzee soars aboard Mercury-Redstone 2",
                     "\"Ham\" the chimpanzee soars aboard Mercury-Redstone 2 (1961)");
    old = dc.SelectObject(CTextThumb::BoldFont());
    // Sized by its layout: a drawing that had to widen it would leave the old
    // frame across the word.
    CRect r;
    card->GetWindowRect(&r);
    EXPECT_EQ(card->GetWidth(), r.Width());
    // The word starts a line at 8 and ends inside the frame, 3 from the edge.
    EXPECT_GT(r.Width(), 8 + Width("MERCURY-REDSTONE") + 4);
    desk.Run();
    CRect drawn;
    card->GetWindowRect(&drawn);
    EXPECT_EQ(drawn, r) << "drawing finds the word fitting";
    // The right edge is the card's own frame: its dark line runs down the card.
    int frame = 0;
    for (int y = r.top + 4; y < r.bottom - 4; ++y)
        frame += GetRValue(desk.Pixel(r.right - 1, y)) < 100;
    EXPECT_EQ(frame, r.Height() - 8);
}

TEST_F(TextThumbs, TheDisplayTextJoinsTitleAndFirstLine) {
    struct Case {
        const char* title;
        const char* text;
        const char* display;
    } cases[] = {
        {"Moon", "Moon, Earth's satellite", "Moon </B>, Earth's satellite"},
        {"Moon", "Earth's satellite", "Moon </B> Earth's satellite"},
        {" Moon ", "", "Moon </B> "},
        {"", "anything", ""},
    };
    for (const Case& c : cases) {
        CReference ref(1234567, c.title);
        CString text(c.text);
        CTextThumb t(&ref, &text, nullptr);
        EXPECT_EQ(std::string(t.GetDisplayText()), c.display) << c.title;
    }
}

TEST_F(TextThumbs, AnEmptyCardIsSizedForTheDefaultTextAndDrawsNone) {
    auto card = Card("", "");
    EXPECT_EQ(card->GetWidth(), 140);
    desk.Run();
    CRect r;
    card->GetWindowRect(&r);
    // Inside the frame only the card's own colour shows.
    for (int x = r.left + 12; x < r.right - 12; x += 3)
        EXPECT_EQ(desk.Pixel(x, r.top + 12), RGB(255, 255, 231));
}

TEST_F(TextThumbs, TheTitleIsDrawnInBoldCapitals) {
    auto card = Card("Moon", "Moon, the satellite");
    desk.Run();
    CRect r;
    card->GetWindowRect(&r);
    int dark = 0;
    for (int y = r.top + 6; y < r.top + 20; ++y)
        for (int x = r.left + 8; x < r.left + 40; ++x)
            dark += GetRValue(desk.Pixel(x, y)) < 100;
    EXPECT_GT(dark, 20);
}

} // namespace
