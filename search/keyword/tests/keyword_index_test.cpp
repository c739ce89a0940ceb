/*
 * Builds small keyword indexes, starts the engine on them and checks lookups, stop words and the
 * messages given for files that are cut, replaced, missing or taken from another build. An index
 * test fills a KeywordIndexBuilder, has KwFixture write the files, alters them where the case
 * calls for it, and only then calls Start, since Start is what judges them; the engine's messages
 * collect in the fixture. The stop word cases go round the index and load a lone dropword.lst
 * through a fake drive and locator. Lookups take no handle, so they answer from whatever the last
 * start or load set up.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "authoring/keyword/KeywordCorpus.h"
#include "kw_fixture.h"
#include "search/keyword/dropword.h"
#include "search/keyword/keyword_index.h"
#include "search/keyword/kw_set_stamp.h"

using namespace ov::authoring;

namespace {

TEST(KeywordIndex, EveryStoredKeywordIsFoundWithItsList) {
    KwFixture f;
    KeywordIndexBuilder b;
    for (const auto& d : GenerateKeywordCorpus({600, 6000, 5}))
        b.Add(d);
    std::string longWord(80, 'Q');
    b.Add(KeywordDocument{601, {KeywordSection{0, {longWord + " dog's hat U.S.A. 3.5"}}}});
    f.Write(b);
    // The streamed text is evaluated only when the assertion fails, so messages[0] is not read
    // from an empty vector after a good start.
    ASSERT_TRUE(f.Start()) << f.messages[0];
    auto postings = b.Postings();
    ASSERT_GT(postings.size(), 3000u);
    // Running sum of the list lengths so far. The lists must lie one after another in keyword
    // order without gaps: lists of 3, 2 and 4 records have to start at 0, 3 and 5.
    uint32_t next = 0;
    for (const auto& [word, list] : postings) {
        kw_entry e;
        ASSERT_TRUE(kw_lookup(word.c_str(), &e)) << word;
        EXPECT_EQ(e.Text(), word);
        EXPECT_EQ(e.First(), next);
        EXPECT_EQ(e.Count(), list.size());
        next += static_cast<uint32_t>(list.size());
        std::string missing = word + "ZZ";
        // A stored word may itself be another one with ZZ added, so the negative lookup is made
        // only when the builder does not hold that spelling.
        if (!postings.count(missing)) {
            EXPECT_FALSE(kw_lookup(missing.c_str(), nullptr)) << missing;
        }
    }
    EXPECT_FALSE(kw_lookup("AAAA", nullptr)) << "before every key";
    EXPECT_FALSE(kw_lookup("ZZZZZZ", nullptr)) << "after every key";
    // The query side's spellings reach the stored forms.
    EXPECT_TRUE(kw_lookup("DOG'S", nullptr));
    EXPECT_TRUE(kw_lookup("U.S.A.", nullptr));
    EXPECT_TRUE(kw_lookup("3.5", nullptr));
    EXPECT_FALSE(kw_lookup("35", nullptr)) << "a full stop after a digit stays";
    kw_entry e;
    ASSERT_TRUE(kw_lookup(longWord.c_str(), &e));
    EXPECT_EQ(e.Length(), 80);
    EXPECT_TRUE(IsStopWord("THE"));
    EXPECT_TRUE(IsStopWord("A"));
    EXPECT_TRUE(IsStopWord("WITH"));
    EXPECT_FALSE(IsStopWord("CAT"));
    EXPECT_TRUE(f.messages.empty());
}

// Damaged index files: each is refused with a message, and nothing reads out of bounds.
struct DamageCase {
    const char* name;
    const char* file;
    int cut; // bytes to drop from the end (-1: replace with `content`)
    // Read only when cut is negative, and null in the other cases. It points at a string of this
    // file that lives as long as the program, so the table does not own it.
    const std::string* content;
    const char* message;
};

// Named in test output by its case name, so test names stay the same from build to build.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class KeywordIndexDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(KeywordIndexDamage, IsRefusedWithAMessage) {
    const DamageCase& c = GetParam();
    KwFixture f;
    KeywordIndexBuilder b;
    for (const auto& d : GenerateKeywordCorpus({200, 3000, 9}))
        b.Add(d);
    // The whole set is written first and then one file is spoiled, so the refusal can come from
    // that file alone.
    f.Write(b);
    std::string path = f.IndexHostFolder() + "/" + c.file;
    std::string bytes = ov::testing::ReadHostFile(path);
    // cut must not be larger than the file: the subtraction is unsigned and would wrap round to a
    // huge size.
    if (c.cut >= 0)
        bytes.resize(bytes.size() - static_cast<size_t>(c.cut));
    else
        bytes = *c.content;
    ov::testing::WriteHostFile(path, bytes);
    EXPECT_FALSE(f.Start());
    // Has to stop the test here, because the next line reads the first message. Further messages
    // may follow it; only the first is compared.
    ASSERT_FALSE(f.messages.empty());
    EXPECT_EQ(f.messages[0], c.message);
}

std::string TooManyStopWords() {
    std::string s;
    // Gives W1000 to W1200, which is 201 different words. Starting at 1000 keeps them all at four
    // digits, so their text order is also their number order.
    for (int i = 0; i < 201; ++i)
        s += "W" + std::to_string(1000 + i) + "\r\n";
    return s;
}
const std::string kTooMany = TooManyStopWords();
const std::string kNothing;
const std::string kBigMaster(63006, '\0');
// The lengths are passed because the literals hold zero bytes; without them the first string would
// end before its first letter. The hex escape ends at X only because X is not a hex digit.
const std::string kBadShare = std::string("\0ABCDE", 6) + std::string("\x09XYZ\0\0", 6);
// The second entry's text sorts before the first's, which breaks the ascending order of the master
// index.
const std::string kDescending = std::string("\0MMMMM", 6) + std::string("\0AAAAA", 6);

const DamageCase kDamage[] = {
    {"master_partial_entry", "KWMST.NDX", 3, nullptr,
     ">>> The keyword master index file is damaged"},
    {"master_too_big", "KWMST.NDX", -1, &kBigMaster,
     ">>> Insufficient memory for keyword master index"},
    {"master_empty", "REVKWMST.NDX", -1, &kNothing,
     ">>> The reverse keyword master index file is damaged"},
    {"master_shares_too_much", "KWMST.NDX", -1, &kBadShare,
     ">>> The keyword master index file is damaged"},
    {"master_descending", "KWMST.NDX", -1, &kDescending,
     ">>> The keyword master index file is damaged"},
    {"list_truncated", "KEYWORD.LST", 100, nullptr,
     ">>> The keyword list file does not match its master index"},
    {"reverse_list_truncated", "KEYWORD.REV", 1024, nullptr,
     ">>> The reverse keyword list file does not match its master index"},
    {"stop_words_empty", "dropword.lst", -1, &kNothing, "Error reading dropword file"},
    {"stop_words_too_many", "dropword.lst", -1, &kTooMany, "Too many dropwords!"},
};

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, KeywordIndexDamage, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeywordIndex, MissingFilesAreEachReported) {
    KwFixture f;
    KeywordIndexBuilder b;
    b.Add(KeywordDocument{1, {KeywordSection{0, {"cat dog"}}}});
    f.Write(b);
    std::remove((f.IndexHostFolder() + "/KWMST.NDX").c_str());
    std::remove((f.IndexHostFolder() + "/OCCURENC.LST").c_str());
    EXPECT_FALSE(f.Start());
    // Both messages are expected, in this order: a start that fails on the first file must still
    // go on to try the others.
    EXPECT_EQ(f.messages, (std::vector<std::string>{">>> Error opening keyword master index file",
                                                    ">>> Error opening keyword occurrence file"}));
}

// Takes the set's stamp off, as sets were written before it.
void Unstamp(const std::string& hostFolder) {
    for (const char* list : {"/KEYWORD.LST", "/KEYWORD.REV"}) {
        std::string bytes = ov::testing::ReadHostFile(hostFolder + list);
        // In the two list files the stamp fills the end of the first 1,024 bytes. It is
        // overwritten with zeros, not cut out, so that everything behind it keeps its offset.
        bytes.replace(1024 - kKwStampBytes, kKwStampBytes, kKwStampBytes, '\0');
        ov::testing::WriteHostFile(hostFolder + list, bytes);
    }
    std::string occ = ov::testing::ReadHostFile(hostFolder + "/OCCURENC.LST");
    // Here the stamp is the last ten bytes of the file, so it can simply be dropped.
    ov::testing::WriteHostFile(hostFolder + "/OCCURENC.LST", occ.substr(0, occ.size() - 10));
}

TEST(KeywordIndex, OccurrenceListCutShortKeepsWhatIsThere) {
    KwFixture f;
    KeywordIndexBuilder b;
    b.Add(KeywordDocument{1, {KeywordSection{0, {"zebra zebra zebra zebra"}}}});
    f.Write(b);
    // Must come before the cut: with the stamp still at the end, 15 bytes would take its ten and
    // only five bytes of records.
    Unstamp(f.IndexHostFolder());
    std::string path = f.IndexHostFolder() + "/OCCURENC.LST";
    std::string bytes = ov::testing::ReadHostFile(path);
    ov::testing::WriteHostFile(path,
                               bytes.substr(0, bytes.size() - 15)); // two and a half records gone
    ASSERT_TRUE(f.Start());
    KwTerm* t = kw_search("zebra");
    ASSERT_NE(t, nullptr);
    // The term's count falls from the four occurrences indexed to the two whole records still
    // there, so a walk does not run past what was read.
    EXPECT_EQ(t->count, 2u);
    EXPECT_EQ(f.messages, std::vector<std::string>{">>> Error reading occurrence list file"});
}

// Files of two builds side by side, as a build stopped while it swapped its
// files in would leave them: refused whichever file is the odd one out.
TEST(KeywordIndex, FilesOfDifferentBuildsAreRefused) {
    KeywordIndexBuilder one, two;
    one.Add(KeywordDocument{1, {KeywordSection{0, {"zebra lion"}}}});
    two.Add(KeywordDocument{1, {KeywordSection{0, {"zebra lion tiger zoo"}}}});
    std::vector<std::string> stop = {"A", "THE"};
    for (const char* odd : {"KEYWORD.LST", "KEYWORD.REV", "KWMST.NDX", "REVKWMST.NDX",
                            "OCCURENC.LST", "dropword.lst"}) {
        KwFixture f;
        f.Write(one);
        std::string kept = ov::testing::ReadHostFile(f.IndexHostFolder() + "/" + odd);
        // Both builds use the default stop words, so their dropword.lst would be the same. For
        // that file the second set is build one again with a different stop list; for the others
        // it is build two.
        KeywordIndexBuilder& other = std::string(odd) == "dropword.lst" ? one : two;
        if (&other == &one)
            one.SetStopWords(stop);
        f.Write(other);
        // Puts the default list back, so that the next write of build one does not depend on the
        // order of the file names.
        if (&other == &one)
            one.SetStopWords(DefaultStopWords());
        // Guards the test itself: if both sets had the same bytes in this file, putting the old
        // one back would leave a matching set and nothing to refuse.
        ASSERT_NE(ov::testing::ReadHostFile(f.IndexHostFolder() + "/" + odd), kept) << odd;
        ov::testing::WriteHostFile(f.IndexHostFolder() + "/" + odd, kept);
        EXPECT_FALSE(f.Start()) << odd;
        EXPECT_EQ(f.messages,
                  std::vector<std::string>{">>> The keyword index files do not belong together"})
            << odd;
    }
    // A whole set, and one from before stamps, are read.
    KwFixture f;
    f.Write(two);
    EXPECT_TRUE(f.Start());
    // Closes the running engine before its files are changed and the same fixture is started
    // again.
    kw_end();
    Unstamp(f.IndexHostFolder());
    EXPECT_TRUE(f.Start());
    EXPECT_NE(kw_search("tiger"), nullptr);
    EXPECT_TRUE(f.messages.empty());
}

struct StopCase {
    const char* name;
    const char* file;
    std::vector<const char*> found, missing;
};

// Named in test output by its case name, so test names stay the same from build to build.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class StopWordFile : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopWordFile, SplitsAtLineEnds) {
    const StopCase& c = GetParam();
    ov::testing::DriveFixture drives;
    drives.File('D', "INFO_DAT/dropword.lst", c.file);
    // Names the same folder as the file placed on drive D above, and has to exist before
    // LoadStopWords looks for it.
    ov::testing::FakeLocator locator("D:\\INFO_DAT");
    ASSERT_TRUE(LoadStopWords());
    for (const char* w : c.found)
        EXPECT_TRUE(IsStopWord(w)) << w;
    for (const char* w : c.missing)
        EXPECT_FALSE(IsStopWord(w)) << w;
    // The loaded list is not tied to this test's objects, so it is released here and not left for
    // the next case.
    FreeStopWords();
}

// Words must match whole: O is not found for OF, nor THEM for THE. Only line ends separate words,
// so IN SO is one entry and IN alone is missing. A line end at the very start and an empty line in
// the middle have different outcomes, hence a case for each.
const StopCase kStopCases[] = {
    {"crlf", "AN\r\nOF\r\nTHE\r\n", {"AN", "OF", "THE"}, {"", "B", "THEM"}},
    {"empty_line_between", "AN\r\n\r\nOF", {"AN", "OF"}, {""}},
    {"no_final_line_end", "AN\nOF", {"AN", "OF"}, {"O"}},
    {"leading_line_end", "\nAN\nOF\n", {"", "AN", "OF"}, {"B"}},
    {"blank_inside_a_word", "IN SO\nON\n", {"IN SO", "ON"}, {"IN"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, StopWordFile, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
