// Writer-to-parser round trips for every record feature in each edition, the
// format's edge cases, and refusal of records whose counts or offsets do not fit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "articles/data/ArticleSection.h"
#include "articles/data/Paragraph.h"
#include "articles/data/tests/RecordFixture.h"
#include "core/data/TextLocation.h"

using namespace ov::authoring;
using ov::articles::ReadDword;
using ov::articles::ReadWord;

namespace {

// Lets a null entry fail a comparison with readable text, where building a std::string from null
// would be undefined.
std::string Str(const char* p) {
    return p ? p : "(null)";
}

// Takes exactly GetTextLength characters and does not look for a terminating zero.
std::string ParagraphText(const CParagraph& p) {
    return std::string(p.GetTextPosition(), p.GetTextLength());
}

class EditionRoundTrip : public testing::TestWithParam<int> {};

TEST_P(EditionRoundTrip, EveryFeatureReadsBack) {
    const int year = GetParam();
    // Selects the expected values wherever the layout before 1998 differs: pop-ups, media, related
    // link texts, thumbnails and items.
    const bool old = year < 1998;
    ArticleSource source = FullArticle(year);
    auto r = ParsedRecord(source);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->year, year);
    EXPECT_EQ(Str(r->title), "Basalt");
    ASSERT_EQ(r->SectionCount(), 2);
    EXPECT_EQ(Str(r->sectionTitles[0]), "Introduction");
    EXPECT_EQ(Str(r->sectionTitles[1]), "Uses");
    ASSERT_EQ(r->TableCount(), 2);
    EXPECT_EQ(Str(r->tableTitles[1]), "Basalt regions");
    EXPECT_EQ(r->TableEntry(0)[6], 7);
    EXPECT_EQ(r->TableEntry(1)[7], 3);
    // The first dword of a table entry is an offset from textStart, not from the start of the
    // buffer.
    EXPECT_EQ(r->Buffer()[r->textStart + ReadDword(r->TableEntry(1))], 5);

    // Identifier map and pop-ups by edition.
    if (year >= 2001) {
        ASSERT_TRUE(r->idMap);
        EXPECT_EQ(r->idMap[1], 200);
        EXPECT_EQ(r->idMap[201], 9);
    } else {
        EXPECT_EQ(r->idMap, nullptr);
    }
    if (old) {
        EXPECT_TRUE(r->popupTitles.empty());
    } else {
        ASSERT_EQ(r->popupTitles.size(), 2u);
        EXPECT_EQ(Str(r->popupTitles[1]), "Map of flows");
    }

    // Media: before 1998 the count is twice the items.
    EXPECT_EQ(r->MediaCount(), old ? 4 : 3);
    ASSERT_EQ(r->mediaCaptions.size(), old ? 2u : 3u);
    EXPECT_EQ(Str(r->mediaCaptions[1]), "Lava sound");
    // With the doubled count, the second item stands at entry 2 in the 1997 record, but at entry 1
    // in later ones.
    EXPECT_EQ(ReadDword(r->MediaEntry(old ? 2 : 1)), 6000001u);
    EXPECT_EQ(r->MediaEntry(0)[4], 'P');

    // Links and their positions.
    ASSERT_EQ(r->LinkCount(), 2);
    EXPECT_EQ(Str(r->linkTexts[1]), "ov://100003(T)");
    EXPECT_EQ(ReadWord(r->LinkEntry(1) + 2), 1);
    // Positions of all links share one table. Link 1 has a single position at index 2, so the
    // entry 1 read below belongs before its run and is not link 1's own.
    EXPECT_EQ(ReadWord(r->LinkEntry(1) + 4), 2);
    EXPECT_EQ(ReadDword(r->LinkPositionEntry(1)), 0x00001401u);

    // Related entries and their link texts.
    ASSERT_EQ(r->RelatedCount(), 3);
    EXPECT_EQ(Str(r->relatedTexts[2]), "Obsidian");
    EXPECT_EQ(r->RelatedEntry(0)[5], 1);
    EXPECT_EQ(r->RelatedEntry(1)[4], 1);
    if (old) {
        // In the old layout this list runs parallel to the related entries, with null where an
        // entry has no link. The later layout yields only two texts for the same three entries.
        ASSERT_EQ(r->relatedLinkTexts.size(), 3u);
        EXPECT_EQ(r->relatedLinkTexts[2], nullptr);
        ASSERT_GE(r->remainingStrings.size(), 1u);
        EXPECT_EQ(Str(r->remainingStrings[0]), "PICTURE2000461");
    } else {
        ASSERT_EQ(r->relatedLinkTexts.size(), 2u);
        EXPECT_EQ(r->RelatedLinkCount(), 2);
    }
    EXPECT_EQ(Str(r->relatedLinkTexts[1]), "ov://100003");

    // Picture block: the last bytes of the section data.
    EXPECT_EQ(r->PictureBlockLength(), 8u);
    // The length 3 is given because the block is raw bytes and need not end in a zero.
    EXPECT_EQ(std::string((const char*)r->PictureBlock(), 3), "GIF");

    // Sections, paragraphs, runs and indents.
    CArticleSection intro(*r, r->Buffer(), 0);
    ASSERT_EQ(intro.GetParagraphCount(), 3);
    EXPECT_EQ(intro.GetRunCount(), 3);
    // The run packs its fields into one number: 6 from bit 5 up, 2 in bits 1 to 4, and the lowest
    // bit set, which makes 192 + 4 + 1 = 197.
    EXPECT_EQ(intro.GetRun(0), (6 << 5) | (2 << 1) | 1);
    ASSERT_EQ(intro.GetIndentCount(), 1);
    EXPECT_EQ(intro.GetIndentEntry(0)[2], 4);
    std::unique_ptr<CParagraph> p0(intro.GetParagraph(0));
    std::unique_ptr<CParagraph> pic(intro.GetParagraph(1));
    std::unique_ptr<CParagraph> p2(intro.GetParagraph(2));
    // The caller owns each paragraph it fetches, yet the section keeps a plain pointer to the
    // latest one. The paragraphs must therefore stay alive while that pointer is in use.
    EXPECT_EQ(intro.GetCurrentParagraph(), p2.get());
    // Valid indexes are 0 to 2 here; one equal to the count gives null, not an empty paragraph.
    EXPECT_EQ(intro.GetParagraph(3), nullptr);
    EXPECT_EQ(ParagraphText(*p0), "Basalt is a dark volcanic rock.");
    EXPECT_TRUE(pic->IsPicture());
    EXPECT_TRUE(pic->IsLinkedPicture());
    EXPECT_EQ(pic->GetLinkNumber(), 2000461u);
    EXPECT_EQ(ParagraphText(*p2), "It cools quickly from lava."); // the picture adds no characters
    EXPECT_TRUE(p2->IsCentred());
    EXPECT_TRUE(p2->IsIndented());
    EXPECT_FALSE(p2->IsMonospaced());
    EXPECT_TRUE(p2->HasSpacingAfter());
    EXPECT_FALSE(p2->IsHidden());

    CArticleSection uses(*r, r->Buffer(), 1);
    std::unique_ptr<CParagraph> thumbs(uses.GetParagraph(0));
    std::unique_ptr<CParagraph> sound(uses.GetParagraph(1));
    EXPECT_TRUE(thumbs->IsThumbnail());
    EXPECT_EQ(thumbs->GetThumbnailSide(), 1);
    EXPECT_EQ(thumbs->GetItemIndex(), 1);
    EXPECT_EQ(thumbs->GetThumbnailCount(), old ? 1 : 2);
    // The 1997 record gives the sound paragraph type 0, so it reads as ordinary text; later
    // records give it type 4, which IsItem recognises.
    EXPECT_EQ(sound->GetType(), old ? 0 : 4);
    EXPECT_EQ(sound->IsItem(), old ? FALSE : TRUE);
    EXPECT_TRUE(sound->IsMonospaced());
    EXPECT_FALSE(sound->HasSpacingAfter());
    EXPECT_EQ(ParagraphText(*sound), "Hear a lava flow.");
    // The section's length is the total over its paragraphs, so a paragraph that reported a wrong
    // length would show up here.
    EXPECT_EQ(uses.GetTextLength(), (int)(thumbs->GetTextLength() + sound->GetTextLength()));
}

// Each year covers a different path: 1997 the old layout, 1999 the later layout without an
// identifier map, 2001 the later layout with one.
INSTANTIATE_TEST_SUITE_P(Editions, EditionRoundTrip, testing::Values(1997, 1999, 2001),
                         [](const testing::TestParamInfo<int>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique.
                             return "Year" + std::to_string(info.param);
                         });

TEST(RecordFormat, TextStartsTwelveBytesAfterTheStringArea) {
    ArticleSource a;
    a.year = 1999;
    a.title = "Quartz";
    a.sections = {{"One", {}, {}, {}}, {"Two", {}, {}, {}}};
    a.media = {{1, 'P', 0}, {2, 'P', 0}, {3, 'P', 0}};
    a.mediaCaptions = {"c1", "c2", "c3"};
    a.links = {{"ov://100009", {}}};
    auto r = ParsedRecord(a);
    ASSERT_TRUE(r);
    // Section and table offsets are counted from textStart, so an error in this sum would shift
    // every paragraph and table. The string area is measured from tablesEnd, and 12 further bytes
    // lie between its end and the text.
    EXPECT_EQ(r->textStart, r->tablesEnd + r->StringAreaLength() + 12);
    EXPECT_EQ(Str(r->mediaCaptions[2]), "c3");
    EXPECT_EQ(Str(r->linkTexts[0]), "ov://100009");
}

// An odd count is halved upwards: (5 + 1) / 2 = 3. Rounding down would give 2 and leave the third
// caption out of the list.
TEST(RecordFormat, OldMediaCountOfFiveReadsThreeCaptions) {
    ArticleSource a;
    a.year = 1997;
    a.title = "Mica";
    a.media.resize(5);
    a.mediaCaptions = {"one", "two", "three"};
    auto r = ParsedRecord(a);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mediaCaptions.size(), 3u);
    EXPECT_EQ(Str(r->mediaCaptions[2]), "three");
}

TEST(RecordFormat, RelatedLinkTextsEndAtTheCountOrAtAnEmptyString) {
    ArticleSource a;
    a.year = 1999;
    a.title = "Slate";
    a.related = {
        {0, 0, "A", "ov://100001"}, {0, 0, "B", "ov://100002"}, {0, 0, "C", "ov://100003"}};
    auto r = ParsedRecord(a); // stored count 2, no empty string after the list
    ASSERT_TRUE(r);
    // The stored count is one less than the number of texts, so a stored 2 lets all three be read.
    EXPECT_EQ(r->relatedLinkTexts.size(), 3u);
    EXPECT_EQ(r->RelatedLinkCount(), 3);

    a.related.back().text = ""; // an empty related text just before the list
    r = ParsedRecord(a);
    ASSERT_TRUE(r);
    // The list ends before its first entry because the string directly ahead of it is empty, even
    // though the source still names three links.
    EXPECT_TRUE(r->relatedLinkTexts.empty());
    EXPECT_EQ(r->RelatedLinkCount(), 0);
}

// Hidden is not a flag of its own but the combination of these four. The second text paragraph of
// the sample is centred and indented but not monospaced, and so is not hidden.
TEST(RecordFormat, HiddenParagraphHasAllFourFlags) {
    ArticleSource a;
    a.title = "Chalk";
    ParagraphSource p;
    p.centred = p.monospaced = p.indented = p.noSpacingAfter = true;
    p.text = "x";
    a.sections = {{"S", {p}, {}, {}}};
    auto r = ParsedRecord(a);
    ASSERT_TRUE(r);
    CArticleSection s(*r, r->Buffer(), 0);
    std::unique_ptr<CParagraph> para(s.GetParagraph(0));
    EXPECT_TRUE(para->IsHidden());
    // The record has one section, so index 5 is outside its table; such a section counts as having
    // no paragraphs.
    EXPECT_EQ(CArticleSection(*r, r->Buffer(), 5).GetParagraphCount(), 0);
}

TEST(TextLocation, FieldsWrapToTheirWidths) {
    CTextLocation a(300, 131072, 0);
    // The section has 8 bits, so 300 becomes 300 - 256 = 44. The offset has 17 bits, so 131072,
    // which is 2 to the power 17, becomes 0.
    EXPECT_EQ(a.GetSection(), 44);
    EXPECT_EQ(a.GetOffset(), 0);
    CTextLocation b(3, 131071, 127);
    // The fields fill 32 bits: section in bits 0 to 7, offset in 8 to 24, length in 25 to 31.
    // Offset and length are at their largest here, so a setter that spilled into a neighbouring
    // field would be noticed.
    EXPECT_EQ(b.GetPacked(), 3u | (131071u << 8) | (127u << 25));
    b.SetLength(5);
    EXPECT_EQ(b.GetSection(), 3);
    EXPECT_EQ(b.GetOffset(), 131071);
    b.SetSection(201);
    b.SetOffset(12);
    EXPECT_EQ(b.GetLength(), 5);
    EXPECT_EQ(b.GetPacked(), 201u | (12u << 8) | (5u << 25));
}

// A record broken in one place is refused, never read past.
struct Breakage {
    const char* name;
    // Counted from the start of the written record; offset plus the number of bytes must stay
    // within it, since the test patches without a check.
    size_t offset;
    std::vector<uint8_t> bytes;
};

class BrokenRecord : public testing::TestWithParam<Breakage> {};

// Starts from a record that is otherwise valid, so the patched bytes are the only cause of the
// refusal, and expects the parser to leave a reason in parseError.
TEST_P(BrokenRecord, IsRefused) {
    std::vector<uint8_t> bytes = WriteArticleRecord(FullArticle(2001));
    const Breakage& b = GetParam();
    for (size_t i = 0; i < b.bytes.size(); ++i)
        bytes[b.offset + i] = b.bytes[i];
    auto r = RecordFromBytes(bytes);
    EXPECT_FALSE(ParseArticleRecord(*r));
    EXPECT_FALSE(r->parseError.empty());
}

// Numbers are little-endian, so 0xF0 at 55 sets the sign bit of the spare count. In the last case
// the first section's offset is 0xFFFFFFF0: added to textStart in 32 bits it wraps to textStart -
// 16, which lies inside the record, so a check of the sum alone would accept it.
INSTANTIATE_TEST_SUITE_P(
    Fields, BrokenRecord,
    testing::Values(Breakage{"TooManySections", 40, {201}}, Breakage{"TooManyTables", 41, {21}},
                    Breakage{"TablesPastTheEnd", 42, {0xFF, 0xFF}},
                    Breakage{"StringAreaPastTheEnd", 48, {0xFF, 0xFF}},
                    Breakage{"NegativeSpareCount", 55, {0xF0}},
                    Breakage{"TooManyPopups", 76, {21, 0}},
                    Breakage{"PictureBlockTooLong", 78, {0xFF, 0xFF, 0, 0}},
                    Breakage{"SectionOutside", 82, {0xFF, 0xFF, 0xFF, 0xFF}},
                    Breakage{"SectionOffsetWraps", 82, {0xF0, 0xFF, 0xFF, 0xFF}}),
    [](const testing::TestParamInfo<Breakage>& info) { return info.param.name; });

TEST(RecordFormat, BadLinkEntriesAndParagraphLengthsAreRefused) {
    ArticleSource a = FullArticle(1999);
    std::vector<uint8_t> good = WriteArticleRecord(a);
    auto r = RecordFromBytes(good);
    ASSERT_TRUE(ParseArticleRecord(*r));
    // These positions depend on the lengths of the tables and strings before them, so they are
    // taken from a parse of the intact bytes. They hold for each damaged copy because patching
    // does not change the layout.
    const size_t link = r->linkTable,
                 firstParagraph = r->textStart + ReadDword(r->SectionEntry(0)) + 10;

    std::vector<uint8_t> bad = good;
    // The sample has two links, so their text indexes are 0 and 1.
    bad[link] = 5; // text index beyond the link texts
    EXPECT_FALSE(ParseArticleRecord(*RecordFromBytes(bad)));
    bad = good;
    bad[link + 2] = 9; // more occurrences than positions
    EXPECT_FALSE(ParseArticleRecord(*RecordFromBytes(bad)));
    bad = good;
    bad[firstParagraph + 4] = 0xFF; // paragraph text far past the record
    bad[firstParagraph + 5] = 0xFF;
    EXPECT_FALSE(ParseArticleRecord(*RecordFromBytes(bad)));
}

TEST(RecordFormat, EveryTruncationIsRefusedOrReadInBounds) {
    for (int year : {1997, 1999, 2001}) {
        std::vector<uint8_t> bytes = WriteArticleRecord(FullArticle(year));
        for (size_t n = 0; n < bytes.size(); ++n) {
            // Exactly n bytes on the heap, so the sanitizer sees any read past them.
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
            // The buffer is set by hand because AllocateBuffer may reuse a slightly larger one,
            // such as 1000 bytes for a request of 960.
            ArticleRecord r;
            // For n = 0 the pointer is still valid while the size says that no byte may be read.
            r.slot[0].memory.reset(new BYTE[n ? n : 1]);
            r.slot[0].size = static_cast<DWORD>(n);
            r.dataLength = static_cast<DWORD>(n);
            if (n)
                memcpy(r.Buffer(), cut.data(), n);
            const BOOL ok = ParseArticleRecord(r);
            // Only the last bytes of a table block may go missing unnoticed.
            if (n < bytes.size() - 2) {
                // A record cut by one or two bytes may be accepted or refused; for those two
                // lengths the test only requires that parsing stays in bounds.
                EXPECT_FALSE(ok) << year << " cut at " << n;
            }
        }
    }
}

} // namespace

namespace {

// Parses bytes held in a buffer of exactly their size, so the sanitizer sees any overrun.
BOOL ParseExact(const std::vector<uint8_t>& bytes) {
    ArticleRecord r;
    r.slot[0].memory.reset(new BYTE[bytes.size()]);
    r.slot[0].size = r.dataLength = static_cast<DWORD>(bytes.size());
    memcpy(r.Buffer(), bytes.data(), bytes.size());
    return ParseArticleRecord(r);
}

TEST(RecordFormat, RelatedLinkTextsStartingAtTheEndOfTheBytesAreRefused) {
    ArticleSource a;
    a.year = 2001;
    a.title = "T";
    std::vector<uint8_t> bytes = WriteArticleRecord(a);
    // The length becomes 82 + 2 + 220 = 304, so the last byte is at 303. A search for a link text
    // that starts at 304 has nothing to read and must be refused before its first access.
    bytes.resize(82 + 2 + 220); // the record ends with the identifier map
    bytes[48] = bytes[49] = 0;  // a string area that claims to be empty
    // A stored 0 still means one text, as the count is kept one lower than the number of texts.
    bytes[74] = bytes[75] = 0;  // one related link text to look for
    EXPECT_FALSE(ParseExact(bytes));
}

} // namespace
