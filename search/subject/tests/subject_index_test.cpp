/*
 * Checks the subject index from written files to ranked results. Each test has the fixture write a
 * small index, puts a CSubjectIndex over it and compares the headings found, their order and hit
 * fields, or the messages reported. Found goes through LookupSubject after an explicit Open, while
 * the tests that build a reference list call Search without opening first. The files have to be
 * written before either call.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/data/HitList.h"
#include "core/data/ReferenceList.h"
#include "core/data/TPReference.h"
#include "search/subject/SubjectRecord.h"
#include "search/subject/tests/subject_fixture.h"

using ov::authoring::SubjectEntrySource;
using ov::authoring::SubjectHeadingSource;

namespace {

using SubjectIndex = SubjectFixture;
using Names = std::vector<std::string>;

// Covers one entry of every key kind: an article with and without a packed position, a plain
// sub-heading (key 0), a key the link table lacks, and the three cross-reference keys.
TEST_F(SubjectIndex, AHeadingBecomesAReferenceWithItsEntries) {
    SubjectHeadingSource obsidian{"Obsidian", "", kSubjectPreferred, {}};
    obsidian.entries = {
        {100003, 0x03000100u, 13, "Obsidian"}, // section 0, offset 1, length 3; ", with picture"
        {0, 0, 0, "Rocks it is found with"},   {100004, 0, 0, "Volcano"},
        {999999, 0, 0, "Not in the table"},    {kSubjectSee, 0, 0, "Glass"},
        {kSubjectSeeAlso, 0, 0, "Lava"},       {kSubjectCrossPlain, 0, 0, "Magma"},
    };
    Write({obsidian, Heading("Basalt")});
    CSubjectIndex index(&table);
    CReferenceList results;
    index.Search("obsidian", &results);
    ASSERT_EQ(results.GetCount(), 1);
    auto* heading = dynamic_cast<CTPReference*>(results.GetAt(0));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(std::string(heading->GetTitle()), "Obsidian");
    EXPECT_EQ(heading->GetOutlineLevel(), 0);
    EXPECT_EQ(heading->GetMediaType(), 0u);
    EXPECT_EQ(heading->GetEntryCount(), 7);
    CReferenceList* entries = heading->GetSubReferences();
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->GetCount(), 7);

    struct Expected {
        const char* title;
        long rin;
        int level;
        DWORD location;
    };
    // The fixture gives each linked article the location rin % 1000, so 100003 expects 3 and
    // 100004 expects 4. Key 999999 has no link record and is expected to come out as article 20 at
    // location 20. A sub-heading sits at outline level 2, the other entries at level 3.
    const Expected expected[] = {
        {"Obsidian", 100003, 3, 3}, {"Rocks it is found with", 0, 2, 0},
        {"Volcano", 100004, 3, 4},  {"Not in the table", 20, 3, 20},
        {"See Glass", 0, 3, 0},     {"See also Lava", 0, 3, 0},
        {"Magma", 0, 3, 0},
    };
    // Every entry carries one position, cross-references and sub-headings included, and all of
    // them count as article media.
    for (int i = 0; i < 7; ++i) {
        auto* e = dynamic_cast<CTPReference*>(entries->GetAt(i));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(std::string(e->GetTitle()), expected[i].title) << i;
        EXPECT_EQ(e->GetRin(), expected[i].rin) << i;
        EXPECT_EQ(e->GetOutlineLevel(), expected[i].level) << i;
        EXPECT_EQ(e->GetRomLocation(), expected[i].location) << i;
        EXPECT_EQ(e->GetMediaType(), static_cast<DWORD>(OV_MEDIA_ARTICLE)) << i;
        ASSERT_NE(e->GetPositionList(), nullptr);
        EXPECT_EQ(e->GetPositionList()->GetSize(), 1);
    }
    auto* first = dynamic_cast<CTPReference*>(entries->GetAt(0));
    EXPECT_EQ(first->GetPositionList()->GetAt(0)->GetPacked(), 0x03000100u);
    EXPECT_EQ(std::string(first->GetMediaDescription()), ", with picture");
    EXPECT_EQ(first->GetDiscMask(), 1u);
}

// "horses" reaches Horse by dropping the S, but not Horsefly, where the word goes on. The flagged
// heading is found by "mare" and not by "mares", so the flag closes only the plural route.
TEST_F(SubjectIndex, APluralFindsTheSingularUnlessTheHeadingForbidsIt) {
    Write(
        {Heading("Horse"), Heading("Horsefly"), Heading("Mare [no plural]", 1, kSubjectNoPlural)});
    CSubjectIndex index(&table);
    ASSERT_TRUE(index.Open());
    EXPECT_EQ(Found(index, "horses"), Names{"Horse"});
    ASSERT_EQ(index.GetHits().size(), 1u);
    EXPECT_EQ(index.GetHits()[0].subcategory, 1);
    EXPECT_EQ(Found(index, "mares"), Names{});
    EXPECT_EQ(Found(index, "mare"), Names{"Mare [no plural]"});
}

// "Battle of Hastings" splits after OF and is looked for as HASTINGS, BATTLE OF. The bare headings
// Hastings and Battle are there to show that one matching word of the phrase is not enough.
TEST_F(SubjectIndex, ANameFindsItsInvertedHeading) {
    Write({Heading("Hastings, Battle of"), Heading("Henry VIII, King of England"),
           Heading("Hastings"), Heading("Battle")});
    CSubjectIndex index(&table);
    ASSERT_TRUE(index.Open());
    EXPECT_EQ(Found(index, "Battle of Hastings"), (Names{"Hastings, Battle of"}));
    EXPECT_EQ(index.GetInvertedQuery(), "HASTINGS, BATTLE OF");
    // Typed in inverted form it is compared in that form alone.
    EXPECT_EQ(Found(index, "Hastings, Battle of"), (Names{"Hastings, Battle of"}));
    // HENRY, KING passes over the numeral in the key. Such a match is placed in category 2 instead
    // of 1.
    EXPECT_EQ(Found(index, "Henry, King"), (Names{"Henry VIII, King of England"}));
    ASSERT_EQ(index.GetHits().size(), 1u);
    EXPECT_EQ(index.GetHits()[0].category, 2);
}

// The two longer headings have two entries each, so nothing but the key separates them, and they
// are written in the reverse of the expected order. Stone leads with a single entry because it
// matches exactly.
TEST_F(SubjectIndex, EqualHitsComeInKeyOrderBehindAnExactHeading) {
    Write({Heading("Stone axe", 2), Heading("Stone age", 2), Heading("Stone", 1)});
    CSubjectIndex index(&table);
    ASSERT_TRUE(index.Open());
    EXPECT_EQ(Found(index, "stone"), (Names{"Stone", "Stone age", "Stone axe"}));
}

// The bonus flag takes the exact heading out of the exact category, so all four hits share
// category 2 and the entry counts decide: 9, 5, 3, 2.
TEST_F(SubjectIndex, WithoutAnExactHeadingTheHitsGoByScore) {
    Write({Heading("Stone axe", 3), Heading("Stone age", 2), Heading("Stone circle", 5),
           Heading("Stone [no bonus]", 9, kSubjectNoBonus)});
    CSubjectIndex index(&table);
    ASSERT_TRUE(index.Open());
    EXPECT_EQ(Found(index, "stone"),
              (Names{"Stone [no bonus]", "Stone circle", "Stone axe", "Stone age"}));
    for (const auto& h : index.GetHits())
        EXPECT_EQ(h.category, 2);
}

// Score 1920 is 12 for each of 160 entries. At that rate 205 entries would give 2460, so the
// expected 2047 shows the score held at its upper limit instead of wrapping round below 1920.
TEST_F(SubjectIndex, AScoreAboveTheFieldRanksAtItsTop) {
    Write({Heading("Stone", 1), Heading("Stone age", 160), Heading("Stone axe", 205)});
    CSubjectIndex index(&table);
    ASSERT_TRUE(index.Open());
    EXPECT_EQ(Found(index, "stone"), (Names{"Stone", "Stone axe", "Stone age"}));
    EXPECT_EQ(index.GetHits()[1].score, 2047);
    EXPECT_EQ(index.GetHits()[2].score, 1920);
}

// Without a bracket the preferred heading beats the one with more entries. A bracket text outranks
// the preference, even when it is unclosed ("[GO" for god) or agrees only at the start: ELEPHANT
// and ELEMENT share ELE. With nothing in common, as with X, the preferred heading leads again.
TEST_F(SubjectIndex, ThePreferredHeadingAndTheBracketTextComeFirst) {
    Write({Heading("Mercury [element]", 3), Heading("Mercury [god]", 1),
           Heading("Mercury [planet]", 2, kSubjectPreferred)});
    CSubjectIndex index(&table);
    ASSERT_TRUE(index.Open());
    EXPECT_EQ(Found(index, "mercury")[0], "Mercury [planet]");
    EXPECT_EQ(Found(index, "mercury [GO")[0], "Mercury [god]");
    EXPECT_EQ(Found(index, "mercury [elephant]")[0], "Mercury [element]");
    EXPECT_EQ(Found(index, "mercury [x]")[0], "Mercury [planet]");
}

// The suffix is cut before the name is inverted, so all three queries look for SMITH, JOHN. A
// heading that the suffix speaks against is missing from the expected list altogether, not just
// moved down. With no suffix both appear, the one with two entries first.
TEST_F(SubjectIndex, ASuffixDemotesTheHeadingsOfTheOtherGeneration) {
    Write({Heading("Smith, John [the father]", 1, kSubjectJuniorOnly),
           Heading("Smith, John [the son]", 2, kSubjectSeniorOnly)});
    CSubjectIndex index(&table);
    ASSERT_TRUE(index.Open());
    EXPECT_EQ(Found(index, "John Smith, Jr."), Names{"Smith, John [the son]"});
    EXPECT_EQ(Found(index, "John Smith Sr"), Names{"Smith, John [the father]"});
    EXPECT_EQ(Found(index, "John Smith"),
              (Names{"Smith, John [the son]", "Smith, John [the father]"}));
}

TEST_F(SubjectIndex, TheBest100OfThousandsOfMatchingHeadingsStay) {
    // Short records, so one region holds more than the 2,000 of a fixed table.
    std::vector<SubjectHeadingSource> headings;
    // These headings have no entries and so tie. Their numbers all have five digits, which makes
    // key order the same as number order, and X 10000 must follow the exact X.
    for (int i = 0; i < 2500; ++i)
        headings.push_back({"X " + std::to_string(10000 + i), "", 0, {}});
    headings.push_back(Heading("X", 1));
    Write(headings);
    CSubjectIndex index(&table);
    ASSERT_TRUE(index.Open());
    const Names found = Found(index, "x");
    ASSERT_EQ(found.size(), 100u);
    EXPECT_EQ(found[0], "X");
    EXPECT_EQ(found[1], "X 10000");
}

// The writer accepts 200 entries; the limit of kSubjectMaxEntries applies when the heading is
// turned into references.
TEST_F(SubjectIndex, AHeadingListsAtMost180Entries) {
    Write({Heading("Stone", 200)});
    CSubjectIndex index(&table);
    CReferenceList results;
    index.Search("stone", &results);
    ASSERT_EQ(results.GetCount(), 1);
    EXPECT_EQ(results.GetAt(0)->GetSubReferences()->GetCount(), 180);
}

// Both the query and its bracket text are far longer than any heading. The bracket is cut off
// before matching, so 3,000 letters in it must not stop "stone" from finding Stone.
TEST_F(SubjectIndex, AQueryOfAnyLengthIsLookedUp) {
    Write({Heading("Stone")});
    CSubjectIndex index(&table);
    ASSERT_TRUE(index.Open());
    std::string q(5000, 'a');
    q += " [" + std::string(5000, 'b') + "]";
    EXPECT_TRUE(Found(index, q.c_str()).empty());
    EXPECT_EQ(Found(index, ("stone [" + std::string(3000, 'z') + "]").c_str()), Names{"Stone"});
}

TEST_F(SubjectIndex, EveryHeadingOfALargeIndexIsFoundByItsName) {
    // Many blocks, records of every size across their boundaries.
    std::vector<SubjectHeadingSource> headings;
    // The entry counts run through every value from 1 to 150, since 37 and 150 have no common
    // factor. The names keep six digits throughout.
    for (int i = 0; i < 3000; ++i) {
        std::string name = "Heading " + std::to_string(100000 + i * 7);
        headings.push_back(Heading(name, 1 + (i * 37) % 150));
    }
    Write(headings);
    CSubjectIndex index(&table);
    ASSERT_TRUE(index.Open());
    // A step of 13 keeps the test quick with 231 lookups. It has no factor in common with 150
    // either, so those lookups still meet every entry count.
    for (int i = 0; i < 3000; i += 13) {
        const std::string name = "Heading " + std::to_string(100000 + i * 7);
        const Names found = Found(index, name.c_str());
        EXPECT_NE(std::find(found.begin(), found.end(), name), found.end()) << name;
    }
}

// A failed Open may be repeated, but it reports its message only once, and a Search after it
// leaves the list empty.
TEST_F(SubjectIndex, MissingFilesAreReportedAndNothingIsFound) {
    CSubjectIndex index(&table);
    EXPECT_FALSE(index.Open());
    EXPECT_FALSE(index.Open()); // once
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].first, ">>> Error opening master index file");
    CReferenceList results;
    index.Search("stone", &results);
    EXPECT_EQ(results.GetCount(), 0);

    // With the master index in place the sorted index is the file that is missing, so the message
    // changes. A new index object is used because the first has already failed.
    drives.File('D', "INFO_DAT/MASTER.NDX", std::string(6, '\0'));
    CSubjectIndex second(&table);
    EXPECT_FALSE(second.Open());
    EXPECT_EQ(app.messages.back().first, ">>> Error opening sorted subject index file");
}

// The master index stays valid and only the record file is overwritten, so Open succeeds and the
// missing marker shows up at the first lookup.
TEST_F(SubjectIndex, ARegionWithoutItsMarkerIsReported) {
    Write({Heading("Stone")});
    drives.File('D', "INFO_DAT/SSUBJECT.NDX", std::string(kSubjectBlock, 'x'));
    CSubjectIndex index(&table);
    ASSERT_TRUE(index.Open());
    EXPECT_TRUE(Found(index, "stone").empty());
    EXPECT_EQ(app.messages.back().first, ">>> First record indicator not found in subject index");
}

TEST_F(SubjectIndex, DamagedRecordsAreReadNoFurtherThanTheyReach) {
    ov::authoring::SubjectIndexBytes bytes;
    std::string error;
    ASSERT_TRUE(ov::authoring::BuildSubjectIndex({Heading("Stone", 3), Heading("Stones age", 2)},
                                                 bytes, &error));
    std::string records = bytes.records;
    // The first record claims 200 entries it does not hold.
    const size_t first = records.find(kSubjectMarker) + kSubjectMarkerLength;
    // Offset 5 of a record is its sub-record count. ParseSubjectRecord stops at the first
    // sub-record that does not fit, so the three real entries survive the false count.
    records[first + 5] = static_cast<char>(200);
    WriteFiles(bytes.master, records);
    CSubjectIndex index(&table);
    CReferenceList results;
    index.Search("stone", &results);
    ASSERT_GE(results.GetCount(), 1);
    EXPECT_EQ(results.GetAt(0)->GetSubReferences()->GetCount(), 3);
    // A length running past the bytes ends the chain there.
    records[first] = static_cast<char>(0xFF);
    // The length of a record is what leads to the next one. With it spoiled the second heading is
    // out of reach too, which is why nothing at all is found.
    records[first + 1] = static_cast<char>(0x7F);
    WriteFiles(bytes.master, records);
    CSubjectIndex again(&table);
    ASSERT_TRUE(again.Open());
    EXPECT_TRUE(Found(again, "stone").empty());
}

} // namespace
