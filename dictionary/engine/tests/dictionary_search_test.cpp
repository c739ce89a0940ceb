// The search engine on dictionaries written by the real writer: ending
// rules, the nearest entry, block ranges and damaged or failing index files.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "dictionary/engine/DictionaryMarkup.h"
#include "dictionary/engine/DictionarySearch.h"
#include "dictionary/engine/tests/DictionaryFixture.h"

using namespace ov::testing;

namespace {

class DictionarySearchTest : public ::testing::Test {
protected:
    std::string Find(const char* word) { return dictionary.Headword(engine.Search(word)); }
    DictionaryFixture dictionary;
    CDictionarySearch engine;
};

// Many words over several blocks, in key order.
std::vector<std::string> ManyWords(const char* prefix, int n) {
    std::vector<std::string> words;
    for (int i = 0; i < n; ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%05d", prefix, i);
        words.push_back(buf);
    }
    return words;
}

struct EndingCase {
    const char* word;
    std::vector<std::string> keysTried;
    const char* found;
};

TEST_F(DictionarySearchTest, EndingRulesTryStemsInTurn) {
    dictionary.Write({"baby", "box", "buzz", "cart", "catch", "church", "gas", "hope", "walk",
                      "walrus", "wish"});
    const EndingCase cases[] = {
        {"babies", {"BABIES", "BABIE", "BABY"}, "baby"},
        {"boxes", {"BOXES", "BOX"}, "box"},
        {"buzzes", {"BUZZES", "BUZZ"}, "buzz"},
        {"gases", {"GASES", "GAS"}, "gas"},
        {"churches", {"CHURCHES", "CHURCH"}, "church"},
        {"wishes", {"WISHES", "WISH"}, "wish"},
        {"hopes", {"HOPES", "HOPE"}, "hope"},
        {"walked", {"WALKED", "WALK"}, "walk"},
        {"walking", {"WALKING", "WALK"}, "walk"},
        {"walker", {"WALKER", "WALK"}, "walk"},
        {"walkest", {"WALKEST", "WALK"}, "walk"},
        {"Walk", {"WALK"}, "walk"},
        // Neither CATS nor CAT: the third try puts the S back, and the entry
        // nearest to CATS answers (CATCH shares three letters, CART two).
        {"cats", {"CATS", "CAT", "CATS"}, "catch"},
        // A stem that misses ends with the entry nearest to it.
        {"walkered", {"WALKERED", "WALKER"}, "walk"},
    };
    for (const EndingCase& c : cases) {
        EXPECT_EQ(Find(c.word), c.found) << c.word;
        EXPECT_EQ(engine.GetTrace().keys, c.keysTried) << c.word;
    }
}

TEST_F(DictionarySearchTest, KeysAreCutThenFilteredInWindows1252) {
    const std::string longWord = std::string(58, 'x') + "-yz";
    dictionary.Write({"ecole", "sealions", std::string(58, 'x'),
                      "\xC9"
                      "cole"});
    struct {
        std::string word, key, found;
    } cases[] = {
        {"sea-lion's", "SEALIONS", "sealions"},
        // Cut to 59 first: the hyphen is the 59th character, the rest is gone.
        {longWord, std::string(58, 'X'), std::string(58, 'x')},
        // Upper case and letters of the code page, whatever the host's locale.
        {"\xE9"
         "cole",
         "\xC9"
         "COLE",
         "\xC9"
         "cole"},
        {"!!! ...", "", "ecole"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Find(c.word.c_str()), c.found) << c.word;
        EXPECT_EQ(engine.GetTrace().keys.front(), c.key) << c.word;
    }
}

TEST_F(DictionarySearchTest, NearestEntryTieGoesToTheLaterEntry) {
    dictionary.Write({"able", "abmo", "abner", "abz"});
    EXPECT_EQ(Find("abnz"), "abner"); // ABNER shares 3, ABZ 2
    EXPECT_EQ(Find("abmz"), "abmo");  // ABMO shares 3, ABNER 2: the earlier one
    EXPECT_EQ(Find("abla"), "able");  // stops on the first entry
    EXPECT_EQ(Find("abn"), "abner");  // stops on ABNER: shares 3, ABMO 2
    EXPECT_EQ(Find("abp"), "abz");    // ABNER and ABZ share 2: the later
}

TEST_F(DictionarySearchTest, EveryWordOfAManyBlockDictionaryIsFound) {
    const auto words = ManyWords("word", 3000);
    dictionary.Write(words);
    ASSERT_GT(dictionary.files.mainIndex.size() / 512, 50u);
    for (size_t i = 0; i < words.size(); i += 7)
        ASSERT_EQ(Find(words[i].c_str()), words[i]);
    // Each look-up reads one short range.
    EXPECT_LE(engine.GetTrace().bytesRead, 2u * 512);
}

TEST_F(DictionarySearchTest, AKeyAboveEveryKeyReadsTheLastBlockAndEndsOnItsLastEntry) {
    const auto words = ManyWords("word", 3000);
    dictionary.Write(words);
    EXPECT_EQ(Find("zzzz"), words.back());
    const long last = static_cast<long>(dictionary.files.masterIndex.size() / 6) - 1;
    EXPECT_EQ(engine.GetTrace().firstBlocks.front(), last);
    EXPECT_EQ(engine.GetTrace().lastBlocks.front(), last);
    EXPECT_EQ(engine.GetTrace().bytesRead, 512u);
}

TEST_F(DictionarySearchTest, ARangeOfMoreThan127BlocksIsCutTo65500Bytes) {
    // Every master entry restarts, so each holds "QQQQQ" and compares equal
    // with any QQQQQ key: the range runs over all their blocks.
    auto words = ManyWords("qqqqq", 7000);
    words.push_back("zzzzz");
    dictionary.Write(words, 1);
    Find("qqqqq");
    const auto& t = engine.GetTrace();
    EXPECT_GE(t.lastBlocks.front() - t.firstBlocks.front() + 1, 200);
    EXPECT_EQ(t.bytesRead, 65500u);
    // A word past the bytes read is answered with the last entry read.
    const std::string found = Find("qqqqq06999");
    EXPECT_LT(found, "qqqqq06999");
}

TEST_F(DictionarySearchTest, AZeroLengthByteMovesTheScanToTheNextBlock) {
    auto words = ManyWords("mmmmm", 70); // 16-byte entries: 32 to a block
    words.push_back("zzzzz");
    dictionary.Write(words, 1);
    ASSERT_GE(dictionary.files.mainIndex.size(), 3u * 512);
    // The fifth entry of block 0 loses its length.
    dictionary.files.mainIndex[4 * 16 + 4] = 0;
    dictionary.Put();
    EXPECT_EQ(Find("mmmmm00050"), "mmmmm00050");
    // The words after it in block 0 are gone; the scan answers block 1's first.
    EXPECT_EQ(Find("mmmmm00010"), "mmmmm00032");
}

TEST_F(DictionarySearchTest, DamagedIndexEntriesEndTheirBlockAndNeverReadOutside) {
    auto words = ManyWords("word", 400);
    dictionary.Write(words);
    const std::string good = dictionary.files.mainIndex;
    struct {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        // Read as signed, 0xF0 was a negative length that stepped backwards.
        {"length byte 0xF0", [](std::string& m) { m[4] = static_cast<char>(0xF0); }},
        // The last of 34 15-byte entries of block 0 would run into block 1.
        {"entry running past its block",
         [](std::string& m) { m[33 * 15 + 4] = static_cast<char>(200); }},
        {"main index cut short", [](std::string& m) { m.resize(m.size() / 2 + 7); }},
        {"main index empty", [](std::string& m) { m.clear(); }},
    };
    for (const auto& c : cases) {
        std::string damaged = good;
        c.damage(damaged);
        dictionary.files.mainIndex = damaged;
        dictionary.Put();
        engine.Close();
        for (const char* w : {"word00000", "word00200", "word00399", "zzz", ""}) {
            const DWORD offset = engine.Search(w);
            EXPECT_LT(offset, dictionary.files.definitions.size()) << c.what << " " << w;
        }
    }
}

TEST_F(DictionarySearchTest, MasterIndexTrailingBytesAreIgnoredAndAnEmptyOneAnswersZero) {
    dictionary.Write(ManyWords("word", 400));
    dictionary.files.masterIndex += "abc";
    dictionary.Put();
    EXPECT_EQ(Find("word00123"), "word00123");
    dictionary.files.masterIndex = "abcde";
    dictionary.Put();
    EXPECT_EQ(engine.Search("word00123"), 0u);
    EXPECT_TRUE(dictionary.boxes.boxes.empty());
}

// The main index fails under the engine.
class FailingSearch : public CDictionarySearch {
public:
    bool failSeek = false, failRead = false;

protected:
    long SeekMainIndex(long lOffset) override {
        return failSeek ? -1 : CDictionarySearch::SeekMainIndex(lOffset);
    }
    int ReadMainIndex(void* p, unsigned int n) override {
        return failRead ? -1 : CDictionarySearch::ReadMainIndex(p, n);
    }
};

TEST_F(DictionarySearchTest, FailuresAreReportedAndEndTheLookUp) {
    dictionary.Write({"alpha", "beta"});
    FailingSearch failing;
    failing.failSeek = true;
    EXPECT_TRUE(RaisesUserException([&] { failing.Search("beta"); }));
    failing.failSeek = false;
    failing.failRead = true;
    EXPECT_TRUE(RaisesUserException([&] { failing.Search("beta"); }));
    failing.failRead = false;
    EXPECT_EQ(dictionary.Headword(failing.Search("beta")), "beta");
    EXPECT_EQ(dictionary.boxes.Texts(),
              (std::vector<std::string>{">>> Fseek on dictionary index file failed",
                                        ">>> Error reading dictionary index file"}));

    dictionary.boxes.boxes.clear();
    CDictionarySearch missing;
    dictionary.drives.File('D', "INFO_DAT/dicmstr.ndx", "");
    std::remove((dictionary.drives.discRoot() + "/INFO_DAT/dicmain.ndx").c_str());
    EXPECT_TRUE(RaisesUserException([&] { missing.Search("beta"); }));
    ASSERT_EQ(dictionary.boxes.boxes.size(), 1u);
    EXPECT_EQ(dictionary.boxes.boxes[0].text, "Error opening dictionary_ndx_file");
    EXPECT_EQ(dictionary.boxes.boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));

    dictionary.boxes.boxes.clear();
    dictionary.locator.refuse = true;
    EXPECT_TRUE(RaisesUserException([&] { missing.Search("beta"); }));
    EXPECT_TRUE(dictionary.boxes.boxes.empty());
}

TEST_F(DictionarySearchTest, ClosingAndReopeningKeepsLookingUp) {
    dictionary.Write({"alpha", "beta"});
    EXPECT_EQ(Find("alpha"), "alpha");
    EXPECT_TRUE(engine.IsMainIndexOpen());
    engine.Close();
    EXPECT_FALSE(engine.IsMainIndexOpen());
    engine.ReopenMainIndex();
    EXPECT_TRUE(engine.IsMainIndexOpen());
    EXPECT_EQ(Find("beta"), "beta");
}

} // namespace
