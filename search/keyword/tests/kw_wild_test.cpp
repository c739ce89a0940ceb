// Wildcards, spelling suggestions and date terms on a generated index of
// 20,000 documents (and some of years and numbers), each answer checked
// against a plain scan of every keyword the builder stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "authoring/keyword/KeywordCorpus.h"
#include "kw_fixture.h"
#include "search/keyword/kw_wild.h"

using namespace ov::authoring;

namespace {

// A posting list may be longer than this limit. Count and Union cut there, because the engine is
// compared with what was stored.
constexpr size_t kStored = KeywordIndexBuilder::kMaxOccurrences;

// The reference side of the tests: slow, plain answers worked out from the builder's postings.
// SetUpTestSuite fills the postings first and derives both lists from them. The lists must be in
// byte order, because Walk cuts a long answer at its limit in list order. Count and Union use
// at(), which throws for a word that is no keyword.
struct Scan {
    std::vector<std::string> forward;  // every keyword, in list order
    std::vector<std::string> backward; // every keyword spelt backwards, in list order
    std::map<std::string, std::vector<KeywordOccurrence>> postings;

    static std::string Reversed(std::string s) {
        std::reverse(s.begin(), s.end());
        return s;
    }
    // Length of the part before the first wildcard: "KA*" gives 2, "*KA" gives 0. Without a
    // wildcard find_first_of returns npos, and min turns that into the whole length, 4 for "KALO".
    static size_t Literal(const std::string& p) {
        return std::min(p.find_first_of("*?#"), p.size());
    }
    // Tried at every split of the word a star could take.
    static bool Matches(const std::string& pattern, const std::string& word, size_t i = 0,
                        size_t j = 0) {
        if (i == pattern.size())
            return j == word.size();
        char c = pattern[i];
        if (c == '*')
            for (size_t k = j; k <= word.size(); ++k)
                if (Matches(pattern, word, i + 1, k))
                    return true;
        // Reached with a star only after each split has failed. The test for the end of the word
        // also keeps word[j] below within the word, and makes "KA?" fail on "KA".
        if (c == '*' || j == word.size())
            return false;
        bool one = c == '?' || (c == '#' ? std::isdigit(static_cast<unsigned char>(word[j])) != 0
                                         : c == word[j]);
        return one && Matches(pattern, word, i + 1, j + 1);
    }
    // The matches in the order of the list the pattern is walked through.
    std::vector<std::string> Walk(const std::string& pattern, size_t limit) const {
        // The list with the longer literal start is walked, and a tie goes to the forward list.
        // "*KA" has no letters before its star but "AK*" has 2, so the backward list serves it;
        // "K*A" ties at 1 and stays forward.
        bool reverse = Literal(Reversed(pattern)) > Literal(pattern);
        std::string p = reverse ? Reversed(pattern) : pattern;
        std::vector<std::string> out;
        // A pattern with no literal start from either side, such as "*KA*" or "?A*", gets no
        // answer at all.
        if (Literal(p) == 0)
            return out;
        // Matches past the limit are dropped in the order of the walked list, so a long backward
        // answer keeps the first words by reversed spelling, not the first alphabetically.
        for (const std::string& k : reverse ? backward : forward)
            if (out.size() < limit && Matches(p, k))
                out.push_back(reverse ? Reversed(k) : k);
        return out;
    }
    std::vector<std::string> Expand(const std::string& pattern) const {
        auto out = Walk(pattern, 255);
        // Backward matches arrive ordered by their endings. The sort comes after the cut at 255,
        // so it changes their order but not which words were kept.
        if (Literal(Reversed(pattern)) > Literal(pattern))
            std::sort(out.begin(), out.end());
        return out;
    }
    uint32_t Count(const std::string& w) const {
        return static_cast<uint32_t>(std::min(postings.at(w).size(), kStored));
    }
    std::vector<std::string> Spell(const std::string& word) const {
        std::vector<std::string> taken;
        std::set<std::string> seen;
        for (size_t i = 0; i < word.size(); ++i)
            for (const char* stand : {"?", "??"})
                for (const std::string& k :
                     Walk(word.substr(0, i) + stand + word.substr(i + 1), 1000000))
                    if (taken.size() < 25 && seen.insert(k).second)
                        taken.push_back(k);
        std::stable_sort(
            taken.begin(), taken.end(),
            [&](const std::string& a, const std::string& b) { return Count(a) > Count(b); });
        return taken;
    }
    // The records of a set of keywords as one list (what the engine stored of each).
    std::vector<std::pair<uint16_t, uint32_t>> Union(const std::vector<std::string>& words) const {
        std::vector<std::pair<uint16_t, uint32_t>> out;
        for (const std::string& w : words) {
            const auto& list = postings.at(w);
            for (size_t i = 0; i < std::min(list.size(), kStored); ++i)
                out.push_back({list[i].doc, list[i].position});
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
};

// Keeps the engine's own order, so a comparison with Union also checks that the records come by
// document and position without repeats.
std::vector<std::pair<uint16_t, uint32_t>> Records(KwTerm* t) {
    std::vector<std::pair<uint16_t, uint32_t>> out;
    for (const KwRecord& r : kw_records(t))
        out.push_back({r.doc, r.position});
    return out;
}

std::vector<std::string> Words(KwTerm* t) {
    std::vector<std::string> out;
    for (const auto& w : kw_expansion(t))
        out.push_back(w.text);
    return out;
}

// Years in their stored forms and plain numbers, beside the generated words.
std::vector<KeywordDocument> Dates(uint16_t firstNumber) {
    std::vector<KeywordDocument> docs;
    for (int i = 0; i < 120; ++i) {
        KeywordDocument d;
        d.number = static_cast<uint16_t>(firstNumber + i);
        int year = 1850 + i;
        // The first text is "A1850D b100C 5550 obsidian." and the last, with i at 119, "A1969D
        // b933C 5907 obsidian.". The years 1850 to 1899 supply fifty words for "A18##D", and the
        // tripled years all fit "5###".
        std::string text = "A" + std::to_string(year) + "D b" + std::to_string(100 + i * 7) + "C " +
                           std::to_string(year * 3) + " obsidian.";
        d.sections.push_back(KeywordSection{0, {text}});
        docs.push_back(std::move(d));
    }
    return docs;
}

using Postings = std::map<std::string, std::vector<KeywordOccurrence>>;

void AddDocuments(KeywordIndexBuilder& b) {
    for (const auto& d : GenerateKeywordCorpus({20000, 8000, 5}))
        b.Add(d);
    for (const auto& d : Dates(20001))
        b.Add(d);
}

// The index takes long to build, so a test run builds it once: the CTest
// fixture KwWildIndex.BuiltOnceForTheSuite writes it, with the builder's
// postings, into the folder OV_KW_WILD_INDEX names. Run alone, the suite
// builds its own.
std::string SharedIndexFolder() {
    const char* folder = std::getenv("OV_KW_WILD_INDEX");
    return folder ? folder : "";
}
const char kPostingsFile[] = "postings.txt";

// One line to a keyword: the word, the number of its occurrences, then document, location and
// position of each, as in "KALO 2 17 0 4 90 0 33". LoadPostings splits at blanks and sizes the
// list by the number, so the two must change together and a word must hold no blank.
void SavePostings(const std::string& path, const Postings& postings) {
    std::ofstream out(path);
    for (const auto& [word, list] : postings) {
        out << word << ' ' << list.size();
        for (const KeywordOccurrence& o : list)
            out << ' ' << o.doc << ' ' << o.location << ' ' << o.position;
        out << '\n';
    }
}

bool LoadPostings(const std::string& path, Postings* postings) {
    std::ifstream in(path);
    std::string word;
    size_t count = 0;
    while (in >> word >> count) {
        auto& list = (*postings)[word];
        list.resize(count);
        for (KeywordOccurrence& o : list)
            in >> o.doc >> o.location >> o.position;
    }
    // Text that cannot be parsed stops the stream before its end, and a file that cannot be opened
    // yields no words. Both give false, and SetUpTestSuite then builds its own index.
    return in.eof() && !postings->empty();
}

TEST(KwWildIndex, WrittenForTheSuite) {
    const std::string folder = SharedIndexFolder();
    // Runs that merely read the shared folder have its name set too, so a second variable marks
    // the run that may replace it.
    if (folder.empty() || !std::getenv("OV_KW_WILD_WRITE"))
        GTEST_SKIP() << "runs only as the fixture that builds the suite's index";
    namespace fs = std::filesystem;
    KwFixture fixture;
    KeywordIndexBuilder b;
    AddDocuments(b);
    fixture.Write(b);
    // Whole or not at all: a folder of its own, renamed into place.
    const fs::path temp = folder + ".tmp";
    // A folder left by an interrupted run would make copy_file fail, as it refuses by default to
    // write over an existing file.
    fs::remove_all(temp);
    fs::create_directories(temp);
    for (const auto& e : fs::directory_iterator(fs::path(fixture.IndexHostFolder())))
        if (e.is_regular_file() && e.path().filename() != ".keep")
            fs::copy_file(e.path(), temp / e.path().filename());
    SavePostings(temp / kPostingsFile, b.Postings());
    // A rename cannot replace a folder that has files in it, so the former one has to go first.
    fs::remove_all(folder);
    fs::rename(temp, folder);
}

// Plays the reader at the word list: it records the words it is offered, even when it then
// cancels, and flags those whose index is in pick. Returning 1 accepts the choice and 2 cancels
// it.
class Chooser : public IKwWildChooser {
public:
    int ChooseWords(std::string& words, std::vector<DWORD>& flags) override {
        shown.push_back(words);
        if (cancel)
            return 2;
        for (size_t i : pick)
            if (i < flags.size())
                flags[i] = 1;
        return 1;
    }
    void OnSearching(BOOL starting) override { searching += starting ? 1 : 0; }
    std::vector<std::string> shown;
    std::vector<size_t> pick = {0, 2};
    bool cancel = false;
    int searching = 0;
};

// The index and the scan are static and shared by the suite because building them takes long,
// while the engine is started and ended around each test.
class KwWild : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        s_fixture = new KwFixture();
        s_scan = new Scan();
        const std::string shared = SharedIndexFolder();
        if (!shared.empty() && LoadPostings(shared + "/" + kPostingsFile, &s_scan->postings)) {
            for (const auto& e : fs::directory_iterator(shared))
                if (e.path().filename() != kPostingsFile)
                    fs::copy_file(e.path(),
                                  fs::path(s_fixture->IndexHostFolder()) / e.path().filename(),
                                  fs::copy_options::overwrite_existing);
        } else {
            s_scan->postings.clear();
            KeywordIndexBuilder b;
            AddDocuments(b);
            s_fixture->Write(b);
            s_scan->postings = b.Postings();
        }
        // The map hands out its words in ascending order, so forward needs no sort. Spelling them
        // backwards breaks that order, so backward is sorted below.
        for (const auto& [w, list] : s_scan->postings) {
            s_scan->forward.push_back(w);
            s_scan->backward.push_back(Scan::Reversed(w));
        }
        std::sort(s_scan->backward.begin(), s_scan->backward.end());
    }
    static void TearDownTestSuite() {
        delete s_fixture;
        delete s_scan;
    }
    void SetUp() override {
        ASSERT_TRUE(s_fixture->Start());
        // Tests that expect no message, or exactly one, must not see those of the start or of an
        // earlier test.
        s_fixture->messages.clear();
    }
    void TearDown() override {
        // The test's Chooser is a local and already destroyed here, so the engine must not keep
        // the pointer into the next test.
        kw_set_wild_chooser(nullptr);
        kw_end();
    }
    static std::string Keyword(std::mt19937& rng) {
        return s_scan->forward[rng() % s_scan->forward.size()];
    }

    static KwFixture* s_fixture;
    static Scan* s_scan;
};
KwFixture* KwWild::s_fixture = nullptr;
Scan* KwWild::s_scan = nullptr;

TEST_F(KwWild, ExpansionFindsWhatAScanOfEveryKeywordFinds) {
    std::mt19937 rng(3);
    std::vector<std::string> patterns = {"A*",   "KA*",    "*KA",   "*LO",   "KA?O*", "?A*",
                                         "*A?",  "A18##D", "B1##C", "5###",  "*###",  "K*A",
                                         "KALO", "*KA*",   "QUIS*", "*ZZZZ", "ZZZZ*"};
    for (int i = 0; i < 30; ++i) {
        std::string k = Keyword(rng);
        if (k.size() < 4)
            continue;
        // The cut runs from 2 to one less than the word's length, so in a word of 6 letters the
        // star replaces 1 to 4 of them. Skipping words under four letters also keeps the divisor
        // above zero.
        size_t cut = 2 + rng() % (k.size() - 2);
        patterns.push_back(k.substr(0, cut) + "*");         // trailing
        patterns.push_back("*" + k.substr(k.size() - cut)); // leading
        std::string q = k;
        q[rng() % q.size()] = '?';
        patterns.push_back(q);                                             // one letter
        // "KALO" becomes "K*LO": two letters after the star against one before, so the backward
        // list answers it.
        patterns.push_back(k.substr(0, 1) + "*" + k.substr(k.size() - 2)); // inner
    }
    for (const std::string& p : patterns) {
        KwTerm* t = kw_wild_expand(p.c_str());
        std::vector<std::string> want = s_scan->Expand(p);
        if (want.empty()) {
            EXPECT_EQ(t, nullptr) << p;
            continue;
        }
        ASSERT_NE(t, nullptr) << p;
        EXPECT_EQ(kw_term_name(t), p);
        EXPECT_EQ(Words(t), want) << p;
        for (const auto& w : kw_expansion(t)) {
            EXPECT_EQ(w.count, s_scan->Count(w.text)) << w.text;
            EXPECT_FALSE(w.selected);
        }
        EXPECT_EQ(t->count, 0u) << "no list before a selection";
    }
    EXPECT_EQ(s_scan->Expand("K*").size(), 255u) << "a pattern with more matches keeps 255";
    EXPECT_TRUE(s_fixture->messages.empty());
}

TEST_F(KwWild, AWildcardWordSearchesTheUnionOfItsWords) {
    for (const char* p : {"KAL*", "*REN", "A18#0D", "K?LO*"}) {
        std::string q = p;
        KwTerm* t = kw_search(q.c_str());
        std::vector<std::string> words = s_scan->Expand(q);
        ASSERT_FALSE(words.empty()) << q;
        ASSERT_NE(t, nullptr) << q;
        EXPECT_EQ(Records(t), s_scan->Union(words)) << q;
    }
    // A word of wildcards alone is ignored; one matching nothing has no hits.
    KwTerm* a = kw_search("KALO");
    ASSERT_NE(a, nullptr);
    auto alone = Records(a);
    KwTerm* both = kw_search("KALO and **");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(Records(both), alone);
    EXPECT_EQ(kw_search("ZZZQ*"), nullptr);
    EXPECT_EQ(kw_search("*KA*"), nullptr) << "wildcards at both ends expand to nothing";
}

TEST_F(KwWild, SpellingSuggestionsAreWhatAScanFindsMostFrequentFirst) {
    std::mt19937 rng(9);
    int checked = 0;
    for (int i = 0; i < 40; ++i) {
        std::string k = Keyword(rng);
        if (k.size() < 3 || !std::isalpha(static_cast<unsigned char>(k[0])))
            continue;
        std::string typo = k;
        switch (i % 3) {
        case 0: // a wrong letter
            typo[rng() % typo.size()] = 'X';
            break;
        case 1: // a letter left out
            typo.erase(rng() % typo.size(), 1);
            break;
        default: // two letters swapped
            // A swap of two different letters changes two places, which a single "?" cannot undo:
            // "KLAO" does not lead back to "KALO". The test therefore asks for agreement with the
            // scan, not for the word the typo came from.
            std::swap(typo[1], typo[2]);
        }
        if (s_scan->postings.count(typo))
            continue;
        std::vector<std::string> want = s_scan->Spell(typo);
        KwTerm* t = kw_spell_list(typo.c_str());
        if (want.empty()) {
            EXPECT_EQ(t, nullptr) << typo;
            continue;
        }
        ASSERT_NE(t, nullptr) << typo;
        EXPECT_EQ(kw_term_name(t), typo);
        EXPECT_EQ(Words(t), want) << typo;
        EXPECT_LE(want.size(), 25u);
        ++checked;
    }
    // The skips above could leave little to compare, so more than half of the 40 rounds must get
    // this far.
    EXPECT_GT(checked, 20);
    EXPECT_EQ(kw_spell_list("Q"), nullptr) << "one letter gives no pattern with a literal part";
}

TEST_F(KwWild, TheReaderChoosesTheWordsOfEachWildcard) {
    Chooser chooser;
    kw_set_wild_chooser(&chooser);
    std::vector<std::string> ka = s_scan->Expand("KAL*");
    std::vector<std::string> ren = s_scan->Expand("*REN");
    ASSERT_GE(ka.size(), 3u);
    ASSERT_GE(ren.size(), 3u);

    KwTerm* t = kw_search_wild("kal* or *ren");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(chooser.shown.size(), 2u);
    std::string first;
    for (const std::string& w : ka)
        first += (first.empty() ? "" : "|") + w;
    EXPECT_EQ(chooser.shown[0], first);
    EXPECT_EQ(chooser.searching, 1);
    // The default pick marks the first and third word of each list, hence the demand for at least
    // three words in both.
    EXPECT_EQ(Records(t), s_scan->Union({ka[0], ka[2], ren[0], ren[2]}));

    // The next search expands afresh and asks again.
    chooser.pick = {1};
    KwTerm* again = kw_search_wild("kal*");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(chooser.shown.size(), 3u);
    EXPECT_EQ(Records(again), s_scan->Union({ka[1]}));

    // A query without wildcards asks nothing.
    chooser.shown.clear();
    ASSERT_NE(kw_search_wild("kalo"), nullptr);
    EXPECT_TRUE(chooser.shown.empty());

    // Cancelled: no search, and the flags of the term shown stay clear.
    chooser.cancel = true;
    EXPECT_EQ(kw_search_wild("kal*"), nullptr);
    KwTerm* shown = kw_peek_term("KAL*");
    ASSERT_NE(shown, nullptr);
    for (const auto& w : kw_expansion(shown))
        EXPECT_FALSE(w.selected) << w.text;
}

TEST_F(KwWild, ADateWordIsChosenAndSearchedInItsStoredForm) {
    Chooser chooser;
    chooser.pick = {1};
    kw_set_wild_chooser(&chooser);
    std::vector<std::string> years = s_scan->Expand("A18##D");
    ASSERT_GE(years.size(), 2u);
    // The typed "18##" is searched as "A18##D". Index 1 of its words is the year 1851, shown bare
    // to the chooser but searched as A1851D.
    KwTerm* t = kw_search_wild("18##");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(chooser.shown.size(), 1u);
    EXPECT_EQ(chooser.shown[0].substr(0, 9), "1850|1851") << "shown without the era letters";
    EXPECT_EQ(Records(t), s_scan->Union({years[1]}));

    EXPECT_EQ(kw_search_wild("18#*"), nullptr);
    ASSERT_FALSE(s_fixture->messages.empty());
    EXPECT_EQ(s_fixture->messages.back(), "Incorrect date search term, 18#*\n");
}

TEST_F(KwWild, MoreThanTenWildcardWordsAreRefusedWithAMessage) {
    Chooser chooser;
    kw_set_wild_chooser(&chooser);
    std::string q;
    for (const char* p : {"KA*", "LO*", "MI*", "RE*", "TU*", "SA*", "VO*", "EL*", "DI*", "PA*"})
        q += std::string(q.empty() ? "" : " or ") + p;
    EXPECT_NE(kw_search_wild(q.c_str()), nullptr) << "ten are searched";
    // Cleared so that the count below covers the refused search alone.
    s_fixture->messages.clear();
    EXPECT_EQ(kw_search_wild((q + " or QU*").c_str()), nullptr);
    ASSERT_EQ(s_fixture->messages.size(), 1u);
    EXPECT_NE(s_fixture->messages[0].find("at most 10"), std::string::npos);
}

TEST_F(KwWild, AListOfManyWordsIsShownWhole) {
    // 255 words of up to 80 letters pass 6,144 bytes; the chooser gets them all.
    Chooser chooser;
    kw_set_wild_chooser(&chooser);
    ASSERT_NE(kw_search_wild("K*"), nullptr);
    ASSERT_EQ(chooser.shown.size(), 1u);
    EXPECT_EQ(std::count(chooser.shown[0].begin(), chooser.shown[0].end(), '|'), 254);
}

// Endings are looked up in a table of the reverse list made once per open
// index: a second index opened in the same folder answers with its own words,
// read in place or through reads, and the longest keywords (the last in the
// reverse list among them) come out whole.
TEST(KwWildEndings, EachOpenIndexAnswersWithItsOwnWords) {
    const std::string longest(80, 'Z');
    // Eighty Zs read the same backwards and sort after the other words in both lists. The repeated
    // letters set exact lengths: 76 + 4 make 80, 21 + 3 make 24, 22 + 3 make 25, 23 + 4 make 27.
    const std::vector<std::vector<std::string>> sets = {
        {"BAREN", "SIREN", "WARREN", std::string(76, 'B') + "AREN", std::string(21, 'C') + "REN",
         std::string(22, 'D') + "REN", "FIZZ", "JAZZ", longest, "OBSIDIAN"},
        {"LUMEN", "CHILDREN", "KAREN", std::string(23, 'E') + "AREN", "BUZZ", longest, "MERIDIAN"},
    };
    // "W*REN" has a match in the first set alone and "*Q" in neither, so null answers are checked
    // too, and a word left over from the first index would show up in the second.
    const char* patterns[] = {"*REN", "*AREN", "*ZZ", "*R?N", "W*REN", "*AN", "*Q"};
    KwFixture f;
    for (size_t s = 0; s < sets.size(); ++s) {
        KeywordIndexBuilder b;
        std::string text;
        for (const std::string& w : sets[s])
            text += w + " ";
        b.Add(KeywordDocument{1, {KeywordSection{0, {text}}}});
        f.Write(b);
        ASSERT_TRUE(f.Start(kVmReserveCeiling, s == 0))
            << (f.messages.empty() ? "" : f.messages[0]);
        for (const char* p : patterns) {
            std::vector<std::string> want;
            // The expected words are chosen with the engine's own kw_wild_match, which KwWildMatch
            // checks separately, and come in the map's ascending order.
            for (const auto& [word, list] : b.Postings())
                if (kw_wild_match(p, word.c_str()))
                    want.push_back(word);
            KwTerm* t = kw_wild_expand(p);
            if (want.empty()) {
                EXPECT_EQ(t, nullptr) << p;
                continue;
            }
            ASSERT_NE(t, nullptr) << p;
            EXPECT_EQ(Words(t), want) << "set " << s << ", " << p;
            for (const auto& w : kw_expansion(t))
                EXPECT_EQ(w.count, 1u) << w.text;
        }
        kw_end();
    }
    EXPECT_TRUE(f.messages.empty());
}

struct DateCase {
    const char* typed;
    bool ok;
    const char* stored;
};

class DateTerm : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTerm, IsCheckedAndRewritten) {
    ov::testing::RecordingMessageBox box;
    const DateCase& c = GetParam();
    // kw_date_term rewrites its argument in place, so the test works on a copy and quotes c.typed
    // when it checks the message.
    std::string w = c.typed;
    EXPECT_EQ(kw_date_term(w) != FALSE, c.ok) << c.typed;
    if (c.ok) {
        EXPECT_EQ(w, c.stored);
        EXPECT_TRUE(box.boxes.empty());
    } else {
        ASSERT_EQ(box.Texts().size(), 1u);
        EXPECT_EQ(box.Texts()[0], std::string("Incorrect date search term, ") + c.typed + "\n");
    }
}

// A bare number takes A and D, as "19##" becomes "A19##D"; a small letter in front brings C
// instead, as "b5##" becomes "b5##C". A small c or d behind the number selects that ending, with
// an A in front. Case matters: "b5##" is accepted and "B5##" refused, "19##d" accepted and "19##D"
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTerm,
    ::testing::Values(DateCase{"obsidian", true, "obsidian"}, DateCase{"19##", true, "A19##D"},
                      DateCase{"b5##", true, "b5##C"}, DateCase{"A19##", true, "A19##D"},
                      DateCase{"a19##", true, "a19##C"}, DateCase{"19##c", true, "A19##C"},
                      DateCase{"b1#C", true, "b1#C"}, DateCase{"19##d", true, "A19##D"},
                      DateCase{"###", true, "###"}, DateCase{"19#*", false, ""},
                      DateCase{"1?##", false, ""}, DateCase{"19##D", false, ""},
                      DateCase{"19##x", false, ""}, DateCase{"19##cc", false, ""},
                      DateCase{"B5##", false, ""}));

TEST(KwWildMatch, TheThreeWildcards) {
    // "KALOLO" needs a second try: a star that stops before the first "LO" leaves letters over, so
    // it has to take "ALO" and let the last "LO" match. "*" against an empty word shows that a
    // star may take nothing.
    struct M {
        const char* p;
        const char* w;
        bool match;
    } cases[] = {{"KA*", "KA", true},     {"KA*", "KALO", true},   {"KA?", "KA", false},
                 {"KA?", "KAL", true},    {"KA#", "KA1", true},    {"KA#", "KAL", false},
                 {"*LO", "KALO", true},   {"K*L*O", "KALO", true}, {"K*LO", "KALOLO", true},
                 {"K*LA", "KALO", false}, {"KALO", "KALO", true},  {"KALO", "KALOS", false},
                 {"A##D", "A19D", true},  {"A##D", "A1D", false},  {"*", "", true}};
    for (const M& m : cases)
        EXPECT_EQ(kw_wild_match(m.p, m.w) != FALSE, m.match) << m.p << " " << m.w;
}

} // namespace
