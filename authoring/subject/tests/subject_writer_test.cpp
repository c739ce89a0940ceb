/*
 * Checks the subject index writer and the headings that feed it. The helpers read the written
 * records on their own: they find a marker, then follow the length at the start of each record to
 * the next. The main test compares such a reading from every block with the full chain and with
 * the master table as the engine's own class decodes it. The remaining tests cover key
 * normalisation, the writer's limits, the headings parser with its error messages, and the
 * generated headings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "authoring/subject/SubjectCorpus.h"
#include "authoring/subject/SubjectIndexWriter.h"
#include "search/subject/SubjectMaster.h"
#include "search/subject/SubjectRecord.h"

using namespace ov::authoring;

namespace {

// The key is left empty, so the writer has to derive it from the display text. The number of
// entries and textLength together set the size of the record.
SubjectHeadingSource Heading(const std::string& display, int entries, size_t textLength = 6) {
    SubjectHeadingSource h{display, "", 0, {}};
    for (int i = 0; i < entries; ++i)
        h.entries.push_back({100001, static_cast<uint32_t>(i), 0, std::string(textLength, 'e')});
    return h;
}

// Low byte first: bytes 34 12 (hex) give 0x1234. The casts keep bytes above 127 from being
// sign-extended. The caller makes sure that two bytes are left.
uint16_t LengthAt(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                                 static_cast<unsigned char>(s[at + 1]) << 8);
}

// The two lists run in parallel: starts[i] is the offset of the length field of the record whose
// key is keys[i], and the offsets ascend.
struct Walked {
    std::vector<std::string> keys;
    std::vector<size_t> starts;
};

// Walks the chain as a reading from block b does: the keys it meets and
// where their records start ("?" alone when it finds no marker).
Walked FromBlock(const std::string& s, size_t b) {
    Walked w;
    // The search does not stop at the end of block b, so a block without a marker leads to the
    // next one that has one.
    size_t at = s.find(kSubjectMarker, b * kSubjectBlock);
    if (at == std::string::npos)
        return {{"?"}, {}};
    // The chain ends at a zero length or where fewer than two bytes remain.
    for (at += kSubjectMarkerLength; at + 2 <= s.size();) {
        const uint16_t length = LengthAt(s, at);
        if (length == 0)
            break;
        // The key follows the fixed header and ends at its zero byte, which is where the C string
        // constructor stops.
        w.keys.emplace_back(s.c_str() + at + kSubjectHeader);
        w.starts.push_back(at);
        // The length is the distance from this length field to the next one, so one wrong length
        // loses the rest of the chain.
        at += length;
    }
    return w;
}

std::vector<std::string> KeysFromBlock(const std::string& s, size_t b) {
    return FromBlock(s, b).keys;
}

TEST(SubjectWriter, EveryBlockLeadsAReadingIntoTheChain) {
    std::vector<SubjectHeadingSource> headings;
    // Entry counts of 1 to 40 and texts of 3 to 52 characters vary the record sizes, so records
    // meet the block boundaries at many different offsets.
    for (int i = 0; i < 400; ++i)
        headings.push_back(Heading("Heading " + std::to_string(1000 + i), 1 + i % 40, 3 + i % 50));
    headings.push_back(Heading("Long heading", 200, 100)); // a record over several blocks
    // Its key sorts between those of Heading 1200 and Heading 1201, so one long record lies amid
    // the chain while the other ends it. Both are added last, so the writer must sort.
    headings.push_back(Heading("Heading 1200 long", 200, 100));
    SubjectIndexBytes out;
    std::string error;
    ASSERT_TRUE(BuildSubjectIndex(headings, out, &error)) << error;
    ASSERT_EQ(out.records.size() % kSubjectBlock, 0u);
    ASSERT_EQ(out.master.size(), out.blocks * 6);
    EXPECT_EQ(out.headings, headings.size());

    const Walked all = FromBlock(out.records, 0);
    ASSERT_EQ(all.keys.size(), headings.size());
    EXPECT_TRUE(std::is_sorted(all.keys.begin(), all.keys.end()));
    CSubjectMaster master;
    master.Decode(reinterpret_cast<const unsigned char*>(out.master.data()), out.master.size());
    // GetLastEntry gives an index, not a count, hence the 1 added.
    ASSERT_EQ(master.GetLastEntry() + 1, static_cast<long>(out.blocks));
    for (size_t b = 0; b < out.blocks; ++b) {
        // From any block the chain goes on with the first record that begins
        // in it or after it, to the end.
        const size_t first = static_cast<size_t>(
            std::lower_bound(all.starts.begin(), all.starts.end(), b * kSubjectBlock) -
            all.starts.begin());
        // Inside the last long record no further record begins, so first equals the number of keys
        // and the expected list is empty.
        const std::vector<std::string> expected(all.keys.begin() + static_cast<long>(first),
                                                all.keys.end());
        // The "?" of a reading without a marker matches no expected list, so even such a last
        // block must have a marker at or after its start.
        EXPECT_EQ(FromBlock(out.records, b).keys, expected) << b;
        // The master names the key such a reading meets first (the last key past them all).
        const std::string& key = first < all.keys.size() ? all.keys[first] : all.keys.back();
        EXPECT_EQ(master.Compare(key, static_cast<long>(b)), 0) << b;
    }
}

TEST(SubjectWriter, KeysAreTheDisplayHeadingsNormalised) {
    // Normalising gives capitals and keeps the comma; the cases below drop a bracketed part and
    // turn a plural into its singular.
    EXPECT_EQ(SubjectKeyOf("Hastings, Battle of"), "HASTINGS, BATTLE OF");
    EXPECT_EQ(SubjectKeyOf("Mercury [planet]"), "MERCURY");
    EXPECT_EQ(SubjectKeyOf("Countries of Europe"), "COUNTRY OF EUROPE");
}

TEST(SubjectWriter, RefusesWhatTheRecordsCannotHold) {
    SubjectIndexBytes out;
    std::string error;
    // One entry more than the 255 allowed.
    EXPECT_FALSE(BuildSubjectIndex({Heading("Many", 256)}, out, &error));
    EXPECT_NE(error.find("more than 255 entries"), std::string::npos) << error;
    // 255 entries pass the count check, but their texts alone take 255 × 200 = 51,000 bytes, so it
    // is the size limit that refuses them.
    EXPECT_FALSE(BuildSubjectIndex({Heading("Huge", 255, 200)}, out, &error));
    EXPECT_NE(error.find("bytes; at most"), std::string::npos) << error;
    // Punctuation alone normalises to an empty key, under which nothing could be filed.
    EXPECT_FALSE(BuildSubjectIndex({Heading("!!!", 1)}, out, &error));
    EXPECT_NE(error.find("has no key"), std::string::npos) << error;
    SubjectHeadingSource marker = Heading("Marker", 1);
    // Readings find the chain by searching for the marker, so one within an entry's text would
    // start them in the middle of a record.
    marker.entries[0].text = std::string("a ") + kSubjectMarker;
    EXPECT_FALSE(BuildSubjectIndex({marker}, out, &error));
    EXPECT_NE(error.find(kSubjectMarker), std::string::npos) << error;
}

TEST(SubjectWriter, AnEmptySetOfHeadingsIsAnIndexThatFindsNothing) {
    SubjectIndexBytes out;
    std::string error;
    ASSERT_TRUE(BuildSubjectIndex({}, out, &error)) << error;
    EXPECT_EQ(out.blocks, 1u);
    // An empty list, not "?", shows that the single block has its marker and that no record
    // follows it.
    EXPECT_TRUE(KeysFromBlock(out.records, 0).empty());
}

TEST(SubjectCorpus, ReadsEveryTag) {
    // Line ends of both kinds are mixed on purpose; the checks on the display text and flags show
    // that no carriage return stays behind.
    const auto h = ParseSubjectHeadings("# comment\n"
                                        "heading: Obsidian\r\n"
                                        "flags: preferred boost 2\n"
                                        "entry: 100003 Obsidian\n"
                                        "entry: 100004 section=2 note=14 Volcano: eruptions\n"
                                        "subheading: Found with\n"
                                        "see: Glass\n"
                                        "see also: Lava\n"
                                        "xref: Magma\n"
                                        "\n"
                                        "heading: Glass\n"
                                        "key: GLASS, VOLCANIC\n");
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].display, "Obsidian");
    // The three words on the flags line add up to three bits.
    EXPECT_EQ(h[0].flags, kSubjectPreferred | kSubjectBoost | kSubjectNoBonus);
    // Two article entries and four others: subheadings and references are entries too, kept in
    // file order, with a reserved value in place of the article key.
    ASSERT_EQ(h[0].entries.size(), 6u);
    EXPECT_EQ(h[0].entries[1].key, 100004u);
    EXPECT_EQ(h[0].entries[1].location, 2u);
    EXPECT_EQ(h[0].entries[1].note, 14);
    // Only the tag's own colon divides the line; a later one belongs to the text.
    EXPECT_EQ(h[0].entries[1].text, "Volcano: eruptions");
    EXPECT_EQ(h[0].entries[2].key, kSubjectSubHeading);
    EXPECT_EQ(h[0].entries[3].key, kSubjectSee);
    EXPECT_EQ(h[0].entries[4].key, kSubjectSeeAlso);
    EXPECT_EQ(h[0].entries[5].key, kSubjectCrossPlain);
    EXPECT_EQ(h[1].key, "GLASS, VOLCANIC");
}

TEST(SubjectCorpus, AMistakeNamesItsLine) {
    // In turn: an entry before any heading, a key that is no number, an entry without text, an
    // unknown flag, an unknown tag and a line without a colon.
    for (const char* text :
         {"entry: 100001 Basalt\n", "heading: A\nentry: x Basalt\n", "heading: A\nentry: 100001\n",
          "heading: A\nflags: shiny\n", "heading: A\nwhat: b\n", "heading: A\nno colon\n"}) {
        try {
            ParseSubjectHeadings(text, "h.txt");
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            // rfind from position 0 matches only at the start, so the message must begin with the
            // file name and line.
            EXPECT_EQ(std::string(e.what()).rfind("h.txt line ", 0), 0u) << e.what();
        }
    }
}

TEST(SubjectCorpus, TheSampleHeadingsMakeAnIndex) {
    const auto headings = ReadSubjectHeadings(OV_SUBJECT_HEADINGS);
    EXPECT_GT(headings.size(), 20u);
    SubjectIndexBytes out;
    std::string error;
    EXPECT_TRUE(BuildSubjectIndex(headings, out, &error)) << error;
}

TEST(SubjectCorpus, GeneratedHeadingsFileEveryTitle) {
    std::vector<TitledArticle> titles;
    for (uint32_t i = 0; i < 500; ++i)
        titles.push_back({100001 + i, "Title " + std::to_string(i) + " word"});
    const auto headings = GenerateSubjectHeadings(titles, 3);
    // The generator may add headings of its own, so the test asks only that each title is among
    // them.
    std::set<std::string> displays;
    for (const auto& h : headings)
        displays.insert(h.display);
    for (const auto& t : titles)
        EXPECT_TRUE(displays.count(t.title)) << t.title;
    SubjectIndexBytes out;
    std::string error;
    // Generated headings must also keep within the writer's limits on entries and record size.
    EXPECT_TRUE(BuildSubjectIndex(headings, out, &error)) << error;
}

} // namespace
