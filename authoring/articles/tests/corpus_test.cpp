// The corpus: every article is well formed, its links reach other articles,
// and the disc files it makes read back through the store reader.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "articles/data/ArticleServices.h"
#include "articles/data/ArticleStore.h"
#include "authoring/articles/ArticleDisc.h"
#include "authoring/articles/ArticleRecordWriter.h"
#include "authoring/articles/CorpusReader.h"
#include "authoring/articles/GifWriter.h"
#include "authoring/articles/PictureDrawing.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/temp_dir.h"

using namespace ov::authoring;

// Runs over the repository's own corpus, so an edit to an article can fail it. The first loop must
// finish collecting RINs before the second looks links up, because an article may link to one that
// comes later.
TEST(Corpus, ArticlesLinkToEachOtherAndHaveTablesAndMedia) {
    std::vector<ArticleSource> corpus = ReadCorpus(OV_ARTICLE_CORPUS);
    ASSERT_GE(corpus.size(), 30u);
    std::set<uint32_t> rins;
    std::set<int> editions;
    size_t tables = 0, media = 0;
    for (const ArticleSource& a : corpus) {
        // insert reports false for a RIN already in the set, which is how a repeated one shows.
        EXPECT_TRUE(rins.insert(a.rin).second) << a.rin;
        // Sorts years into three groups: up to 1997, 1998 to 2000, and 2001 onwards. The corpus
        // must have an article in each.
        editions.insert(a.year < 1998 ? 1997 : a.year < 2001 ? 1999 : 2001);
        tables += a.tables.size();
        media += a.media.size();
    }
    EXPECT_EQ(editions.size(), 3u);
    EXPECT_GE(tables, 10u);
    EXPECT_GE(media, 30u);
    for (const ArticleSource& a : corpus) {
        EXPECT_FALSE(a.links.empty()) << a.title;
        for (const LinkSource& l : a.links) {
            // rfind with position 0 can match only at the start, so this is a prefix test.
            if (l.target.rfind("es:", 0) == 0)
                continue; // a timeline item, no article
            EXPECT_TRUE(rins.count(std::stoul(l.target.substr(5, 6))))
                << a.title << " " << l.target;
        }
        for (const RelatedSource& r : a.related) {
            // Kind 0 entries are links; the others, such as headings, have no article to look up.
            if (r.kind == 0) {
                EXPECT_TRUE(rins.count(std::stoul(r.link.substr(5, 6))))
                    << a.title << " " << r.link;
            }
        }
    }
}

// A position packs the length into the top 7 bits and the offset into the 17 bits above the low
// byte. Offsets run through the whole section with nothing counted between paragraphs: "First bold
// paragraph." has 21 characters and "See " 4, so "granite" is at offset 25 with length 7.
TEST(Corpus, LinkPositionsCoverTheLinkedWords) {
    ArticleSource a =
        ParseCorpusArticle("rin: 5\ntitle: T\nsection: S\nFirst *bold* paragraph.\n\nSee "
                           "[[100002|granite]] and [[7(3)|more]].\n");
    ASSERT_EQ(a.links.size(), 2u);
    // The short number in the source is padded to six digits, the fixed width that the lookup in
    // the test above depends on.
    EXPECT_EQ(a.links[1].target, "ov://000007(3)");
    const uint32_t p = a.links[0].positions[0];
    const std::string section = a.sections[0].paragraphs[0].text + a.sections[0].paragraphs[1].text;
    EXPECT_EQ(section.substr((p >> 8) & 0x1FFFF, p >> 25), "granite");
    // The plain text before the bold word, the word itself, and the plain text after it.
    EXPECT_EQ(a.sections[0].paragraphs[0].runs.size(), 3u);
    EXPECT_THROW(ParseCorpusArticle("rin: 5\ntitle: T\nsection: S\nBroken [[12 link\n"),
                 std::runtime_error);
}

TEST(Corpus, FieldsOutsideTheirRangeAreRefusedWithTheirLine) {
    const std::string head = "rin: 5\ntitle: T\n";
    const std::string body = "section: S\nSome text.\n";
    struct Case {
        std::string text;
        const char* says;
    } cases[] = {
        {"rin: 5\nedition: 10000\ntitle: T\n" + body, ":2: the edition must be from 1000 to 9999"},
        {"rin: 5\nedition: 199x\ntitle: T\n" + body, ":2: the edition is not a number"},
        {"rin: 0\ntitle: T\n" + body, ":1: the rin must be from 1 to 999999"},
        {"rin: 1000000\ntitle: T\n" + body, ":1: the rin must be from 1 to 999999"},
        {"rin: 99999999999999999999\ntitle: T\n" + body, ":1: the rin is not a number"},
        {"rin: 5\ntitle: T" + std::string(1, '\0') + "wo\n" + body, ":2: the line holds a NUL"},
        {head + "date: 01-04-2012\n" + body, ":3: the date has at most 8 characters"},
        {head + "media: P 0 A picture\n" + body, ":3: a media rin must be from 1"},
        {head + body + "sound: -1\n", ":5: a sound's media entry must be from 0 to 255"},
        {head + body + "popup-item: 20\n", ":5: a pop-up item must be from 0 to 19"},
        {head + body + "thumbs: 0 0 right\nText.\n", ":5: the number of thumbnails must be"},
        {head + "related: link 12x Rome\n" + body, ":3: a related link's rin is not a number"},
        {head + "section: S\n" + std::string(140000, 'a') + " [[2|late]]\n",
         ":4: a link lies past the first 131,071 characters"},
    };
    // Reaching ADD_FAILURE means the parser accepted the text. The 20-digit RIN overflows 64 bits
    // and is therefore reported as no number, not as out of range; the link after 140,000
    // characters does not fit a 17-bit offset, whose largest value is 131,071.
    for (const Case& c : cases) {
        try {
            ParseCorpusArticle(c.text, "a.art");
            ADD_FAILURE() << c.says << " was taken";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("a.art") + c.says), std::string::npos)
                << e.what();
        }
    }
}

TEST(Corpus, LayoutFormulasRaisedTextPicturesAndTimelineLinks) {
    // Stands in for the folder of pictures: one known name gives a 4 by 4 GIF, and another name
    // throws, which the "picture: missing" case below needs.
    auto pictures = [](const std::string& name) {
        if (name == "plain")
            return WriteGif(DrawPicture("size 4 4\nfill #ff0000"));
        throw std::runtime_error("no picture " + name);
    };
    ArticleSource a = ParseCorpusArticle(
        "rin: 5\ntitle: T\nsection: S\nparagraph: centred mono nospace\nOne.\n\n"
        "paragraph: indent 2 5\nArea {{πr² ≥ 0}}, x{^2} and H{_2}O \u2013 see [[es:Ice age|ice]].\n"
        "picture: plain link 2000461\nparagraph: hidden\nGone.\n",
        "t", pictures);
    const auto& ps = a.sections[0].paragraphs;
    ASSERT_EQ(ps.size(), 4u);
    EXPECT_TRUE(ps[0].centred && ps[0].monospaced && ps[0].noSpacingAfter && !ps[0].indented);
    EXPECT_TRUE(ps[1].indented);
    ASSERT_EQ(a.sections[0].indents.size(), 1u);
    // Paragraph indexes count from 0 within the section, so 1 is the paragraph with the formula;
    // its first line is indented by 2 and the others by 5.
    EXPECT_EQ(a.sections[0].indents[0].firstParagraph, 1);
    EXPECT_EQ(a.sections[0].indents[0].firstLineIndent, 2);
    EXPECT_EQ(a.sections[0].indents[0].otherIndent, 5);
    // The formula in the math face's bytes, the dash in Windows-1252.
    EXPECT_EQ(ps[1].text, "Area \xEFr\xC2 \x8F 0, x2 and H2O \x96 see ice.");
    // Lengths count stored bytes, not source characters, and add up to the 35 bytes of the text.
    // Style 7 is the formula, 4 the raised 2 and 5 the lowered 2. The linked word "ice" gets a run
    // of its own although it is plain, which splits the end into 8, 3 and 1.
    const std::vector<uint16_t> runs = {5 << 1, 7 << 5 | 7 << 1 | 1, 3 << 1, 1 << 5 | 4 << 1 | 1,
                                        6 << 1, 1 << 5 | 5 << 1 | 1, 8 << 1, 3 << 1,
                                        1 << 1};
    EXPECT_EQ(ps[1].runs, runs);
    ASSERT_EQ(a.links.size(), 1u);
    EXPECT_EQ(a.links[0].target, "es:Ice age");
    EXPECT_EQ(ps[2].type, 3);
    EXPECT_EQ(ps[2].linkNumber, 2000461u);
    EXPECT_EQ(std::string(a.pictureBlock.begin(), a.pictureBlock.begin() + 6), "GIF89a");
    // A hidden paragraph is stored as all four layout flags set at once.
    EXPECT_TRUE(ps[3].centred && ps[3].monospaced && ps[3].indented && ps[3].noSpacingAfter);

    // Before 1998 the lead picture's number stands in the first remaining string.
    ArticleSource old = ParseCorpusArticle(
        "rin: 5\nedition: 1997\ntitle: T\nsection: S\npicture: plain link 2000461\n", "t",
        pictures);
    EXPECT_TRUE(old.sections[0].paragraphs[0].linkedPicture);
    ASSERT_EQ(old.remainingStrings.size(), 1u);
    // Makes sure that the offset of 5 below lies inside the string, with digits to read after it.
    EXPECT_GT(old.remainingStrings[0].size(), 10u);
    EXPECT_EQ(std::atol(old.remainingStrings[0].c_str() + 5), 2000461);

    // Each text breaks one rule: a sign without a glyph, an unclosed formula, an unknown layout
    // word, a picture that the source lacks and an unclosed raised text.
    for (const char* bad : {"A {{☃}} sign the face lacks.", "An {{open formula.",
                            "paragraph: sideways\nText.", "picture: missing", "Raised {^open."})
        EXPECT_THROW(ParseCorpusArticle(std::string("rin: 5\ntitle: T\nsection: S\n") + bad + "\n",
                                        "t", pictures),
                     std::runtime_error)
            << bad;
    EXPECT_THROW(ParseCorpusArticle("rin: 5\ntitle: T\nsection: S\npicture: plain\n"),
                 std::runtime_error); // no pictures to take it from
}

// The source text is UTF-8 and the stored text has one byte per character, so each kind of field
// is given a letter outside ASCII: titles, captions, related entries, pop-ups and table cells.
TEST(Corpus, EveryTextAReaderSeesIsInWindows1252) {
    ArticleSource a = ParseCorpusArticle("rin: 5\ntitle: Gödel\nrelated: heading Grüße\n"
                                         "related: link 6 Café\nmedia: P 2000461 Zürich\n"
                                         "popup: Åland\nsection: École\nText.\n"
                                         "table: Niño\nA|B\nSão|2\nend\n",
                                         "t");
    // The literal is split because a hex escape takes in every hex digit that follows; unsplit,
    // the "de" of "del" would become part of it.
    EXPECT_EQ(a.title, "G\xF6"
                       "del");
    ASSERT_EQ(a.related.size(), 2u);
    EXPECT_EQ(a.related[0].text, "Gr\xFC\xDF"
                                 "e");
    EXPECT_EQ(a.related[1].text, "Caf\xE9");
    ASSERT_EQ(a.mediaCaptions.size(), 1u);
    EXPECT_EQ(a.mediaCaptions[0], "Z\xFCrich");
    ASSERT_EQ(a.popupTitles.size(), 1u);
    EXPECT_EQ(a.popupTitles[0], "\xC5land");
    EXPECT_EQ(a.sections[0].title, "\xC9"
                                   "cole");
    ASSERT_EQ(a.tables.size(), 1u);
    EXPECT_EQ(a.tables[0].title, "Ni\xF1o");
    // Cell texts stand in the block byte for byte, so a plain search finds them. The second search
    // makes sure that no UTF-8 form was left.
    const std::string block(a.tables[0].data.begin(), a.tables[0].data.end());
    EXPECT_NE(block.find("S\xE3o"), std::string::npos);
    EXPECT_EQ(block.find("S\xC3\xA3o"), std::string::npos);
}

// Colours get palette indexes in order of first use: black 0, then white 1. The rectangle covers
// columns 5 to 9, so pixel 0 keeps the fill and pixel 9, the last of the first row, is white.
TEST(Corpus, DrawingsAreCheckedLineByLine) {
    const IndexedPicture p = DrawPicture("size 10 4\nfill #000000\nrect 5 0 5 4 #ffffff");
    ASSERT_EQ(p.colours.size(), 2u);
    EXPECT_EQ(p.pixels[0], 0);
    EXPECT_EQ(p.pixels[9], 1);
    // In turn: drawing before a size, a zero width, a colour of five digits, an unknown command,
    // and a third colour where two are allowed.
    for (const char* bad : {"fill #000000", "size 0 5", "size 5 5\nfill #12345", "size 5 5\nblob",
                            "size 5 5\ncolours 2\nfill #000000\nrect 0 0 1 1 #ff0000\n"
                            "rect 1 1 1 1 #00ff00"})
        EXPECT_THROW(DrawPicture(bad), std::runtime_error) << bad;
    EXPECT_THROW(WriteGif(IndexedPicture{}), std::runtime_error);
}

TEST(Corpus, TheRecordWriterRefusesWhatTheReaderWouldMisread) {
    ArticleSource a = ParseCorpusArticle("rin: 5\ntitle: T\nsection: S\nText.\n");
    // Three copies, each with one thing changed. The unchanged article must still be written
    // below, which shows that the change is what gets refused.
    ArticleSource nul = a, edition = a, longText = a;
    // The explicit length of 7 keeps the NUL; without it the string would end at "Ba".
    nul.title = std::string("Ba\0salt", 7);
    edition.year = 10000;
    longText.sections[0].paragraphs[0].text.assign(70000, 'x');
    // The parsed runs cover only "Text."; they are removed so that the text's length is the one
    // thing wrong.
    longText.sections[0].paragraphs[0].runs.clear();
    for (const ArticleSource* bad : {&nul, &edition, &longText})
        EXPECT_THROW(WriteArticleRecord(*bad), std::invalid_argument) << bad->title;
    EXPECT_NO_THROW(WriteArticleRecord(a));

    ov::testing::TempDir dir;
    // Each file is well formed by itself; only the shared RIN 7 makes the folder unreadable as a
    // corpus.
    ov::testing::WriteHostFile(dir / "a.art", "rin: 7\ntitle: One\nsection: S\nText.\n");
    ov::testing::WriteHostFile(dir / "b.art", "rin: 7\ntitle: Two\nsection: S\nText.\n");
    EXPECT_THROW(ReadCorpus(dir.path()), std::runtime_error);
}

// A round trip: the files are written through the host path of the fixture's disc and read back
// under its D: path.
TEST(Corpus, DiscFilesReadBackThroughTheStoreReader) {
    ov::testing::DriveFixture fixture;
    std::vector<ArticleSource> corpus = ReadCorpus(OV_ARTICLE_CORPUS);
    ArticleDiscResult disc = WriteArticleDisc(corpus, fixture.discRoot() + "/INFO_DAT");
    // An assertion because the loop indexes both lists together: link i must belong to article i,
    // and the title check below would show a shift.
    ASSERT_EQ(disc.links.size(), corpus.size());
    ov::testing::FakeLocator locator("D:\\INFO_DAT\\");
    for (size_t i = 0; i < corpus.size(); ++i) {
        auto view =
            LoadArticleView("D:\\INFO_DAT\\ov.dat", static_cast<DWORD>(disc.links[i].location),
                            static_cast<DWORD>(disc.links[i].blockCount));
        ASSERT_TRUE(view) << corpus[i].title;
        EXPECT_EQ(view->record->title, corpus[i].title);
        EXPECT_EQ(view->record->SectionCount(), (int)corpus[i].sections.size());
    }
    // The services object is shared and outlives this test, so it is emptied for the tests that
    // follow.
    ov::articles::Services() = {};
}
