// The mini-article markup: words, tags, entities and paragraph ends, and the
// markup made from a record's text section with its hits.
#include "media/thumbs/MiniArtMarkup.h"
#include "media/thumbs/WordSplit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The words as "[text]", a paragraph end as "/", with style bits as "{hex}".
std::string Render(const std::vector<MiniArtWord>& words, bool bits = false) {
    std::string out;
    for (const MiniArtWord& w : words) {
        out += "[" + std::string(w.text) + "]";
        if (bits && w.attributes) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "{%lx}", static_cast<unsigned long>(w.attributes));
            out += hex;
        }
        if (w.brk == MiniArtWord::kParagraph)
            out += "/";
    }
    return out;
}

TEST(MiniArtMarkup, WordsTagsAndEntities) {
    struct Case {
        const char* text;
        const char* words;
    } cases[] = {
        {"Two words", "[Two ][words]"},
        {"<Strong>A</strong> b", "[A]{200}[ ]{400}[b]{400}"},
        {"<b>x<i>y", "[x]{200}[y]{800}"},
        {"<B><I>x", "[x]{a00}"},
        {"<FOO>bar", "[<FOO>][bar]"},
        {"<foo bar>", "[<foo ][bar>]"},
        {"&#65;", "[A]"},
        {"&#300;x", "[x]"},
        {"&reg;&copy;&amp;", "[\xAE][\xA9]"},
        {"a|b", "[a][|][b]"},
        {"|x", "[|][x]"},
        {"word\r\nnext", "[word][next]"},
        {"word\nnext", "[word ][next]"},
        {"one.</P>\r\n<P>two", "[one.]/[]/[][two]"},
        {"<HTML><BODY>x</BODY></HTML>", "[x]"},
        {"<P>A", "[A]"},
        {"</P>A", "[A]"},
        {"A <P><P>B", "[A ]/[]/[][B]"},
        {"A<P>", "[A][]"},
        {"see (it) now", "[see ][(it)][ ][now]"},
        {"f(x)) y", "[f(x)) ][y]"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Render(ParseMiniArtMarkup(c.text), true), c.words) << c.text;
}

TEST(MiniArtMarkup, ManyShortWordsFitTheTable) {
    // One word per two characters: more than a third of the length.
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "a ";
    EXPECT_EQ(ParseMiniArtMarkup(CString(text)).size(), 3000u);
}

TEST(MiniArtMarkup, WordsComeOffTheFrontWithTheirDelimiter) {
    const CString text = "Go; now! a<b>c |d";
    std::string out;
    int pos = 0;
    for (CString w = NextMarkupWord(text, pos); !w.IsEmpty(); w = NextMarkupWord(text, pos))
        out += "[" + std::string(w) + "]";
    EXPECT_EQ(out, "[Go;][ ][now!][ ][a][<b>][c ][|][d]");
}

TEST(SectionMarkup, StylesParagraphsAndHits) {
    struct Case {
        const char* text;
        std::vector<MiniArtHit> hits;
        const char* markup;
    } cases[] = {
        {"\x82word\x80\r", {}, "<STRONG>word</STRONG></P><P>"},
        {"\x81it\x80", {}, "<I>it</I><P>"},
        {"The great wall", {{5, 4}}, "The g<RED>reat</RED> wall<P>"},
        {"Moon", {{0, 2}}, "<RED>Mo</RED>on<P>"},
        {"a\rb\rc\rd", {}, "a</P>b<P>c</P>d<P>"},
        // A plain position marks nothing; the hit after it still does.
        {"one two", {{1, 0}, {4, 3}}, "one <RED>two</RED><P>"},
        // A hit that runs past the end is closed there.
        {"abc", {{1, 9}}, "a<RED>bc</RED><P>"},
        {"", {}, "<P>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(SectionMarkup(c.text, c.hits)), c.markup) << c.text;
}

} // namespace
