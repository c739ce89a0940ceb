#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "authoring/keyword/KeywordCorpus.h"
#include "kw_fixture.h"
#include "kw_reference.h"
#include "search/keyword/kw_list.h"

using namespace ov::authoring;

namespace {

using namespace kwref;

struct Query {
    std::string text;
    Ref expected;
    bool docsOnly = false;
    std::set<uint16_t> docs;
};

Query Q(std::string text, Ref expected) {
    Query q;
    q.text = std::move(text);
    q.expected = std::move(expected);
    return q;
}

class KwEvaluateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_builder = new KeywordIndexBuilder();
        for (const auto& d : GenerateKeywordCorpus({5000, 4000, 11}))
            s_builder->Add(d);
        s_ref = new RefEngine{s_builder->Postings(), {}};
        for (const auto& w : s_builder->StopWords())
            s_ref->stop.insert(w);
    }
    static void TearDownTestSuite() {
        delete s_builder;
        delete s_ref;
    }

    // A deterministic mix of every query class over frequent, ordinary and unknown words.
    static std::vector<Query> MakeQueries(int n, uint32_t seed, int classes) {
        std::mt19937 rng(seed);
        auto word = [&]() {
            int pick = static_cast<int>(rng() % 20);
            if (pick == 0)
                return std::string("NOSUCHWORD");
            int rank =
                pick < 10 ? static_cast<int>(rng() % 40) : 40 + static_cast<int>(rng() % 800);
            return CorpusWord(rank);
        };
        const RefEngine& R = *s_ref;
        std::vector<Query> qs;
        for (int i = 0; i < n; ++i) {
            std::string a = word(), b = word(), c = word();
            while (b == a)
                b = word();
            std::string la = a, lb = b; // typed in lower case now and then
            if (rng() % 2)
                for (char& ch : la)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            Query q;
            switch (static_cast<int>(rng() % static_cast<unsigned>(classes))) {
            case 0:
                q = Q(la + " and " + lb, RefEngine::And(R.Word(a), R.Word(b), 2, 1));
                break;
            case 1:
                q = Q(la + " andw3 " + lb, RefEngine::And(R.Word(a), R.Word(b), 1, 4));
                break;
            case 2:
                q = Q(la + " nearp2 " + lb, RefEngine::And(R.Word(a), R.Word(b), 3, 2));
                break;
            case 3:
                q = Q(la + " andh " + lb, RefEngine::And(R.Word(a), R.Word(b), 4, 1));
                break;
            case 4:
                q = Q(la + " anda " + lb, RefEngine::And(R.Word(a), R.Word(b), 5, 0));
                break;
            case 5:
                q = Q(la + " or " + lb, RefEngine::Or(R.Word(a), R.Word(b)));
                break;
            case 6:
                q = Q(la + " not " + lb, RefEngine::Not(R.Word(a), R.Word(b), 2, 1));
                break;
            case 7:
                q = Q(la + " notp " + lb, RefEngine::Not(R.Word(a), R.Word(b), 3, 1));
                break;
            case 8:
                q = Q(la + " nota " + lb, RefEngine::Not(R.Word(a), R.Word(b), 5, 0));
                break;
            case 9:
                q = Q(la + " notw2 " + lb, RefEngine::Not(R.Word(a), R.Word(b), 1, 3));
                break;
            case 10:
                q = Q("\"" + la + " " + lb + "\"", RefEngine::Quoted({R.Word(a), R.Word(b)}));
                break;
            case 11:
                q = Q("(" + la + " or " + lb + ") and " + c,
                      RefEngine::Or(RefEngine::And(R.Word(a), R.Word(c), 2, 1),
                                    RefEngine::And(R.Word(b), R.Word(c), 2, 1)));
                break;
            case 12:
                q = Q(la + " and " + lb + " and " + c,
                      RefEngine::And(RefEngine::And(R.Word(a), R.Word(b), 2, 1), R.Word(c), 2, 1));
                break;
            case 13:
                q = Q(la + " or the", RefEngine::Or(R.Word(a), R.Word("THE")));
                break;
            case 14:
                q = Q(la + " /t", RefEngine::TablesOnly(R.Word(a)));
                break;
            default: {
                q.text = la + " " + lb;
                q.docsOnly = true;
                Ref ra = R.Word(a), rb = R.Word(b);
                if (ra.kind == Ref::Hits && rb.kind == Ref::Hits)
                    q.docs = RefEngine::PhraseDocs({ra, rb}, 2);
                q.expected.kind =
                    ra.kind == Ref::Hits && rb.kind == Ref::Hits ? Ref::Hits : Ref::Null;
            }
            }
            qs.push_back(std::move(q));
        }
        return qs;
    }

    static void Check(const std::vector<Query>& qs) {
        for (const Query& q : qs) {
            KwTerm* t = kw_search(q.text.c_str());
            if (q.expected.kind == Ref::Null) {
                EXPECT_EQ(t, nullptr) << q.text;
                continue;
            }
            ASSERT_NE(t, nullptr) << q.text;
            List got = EngineList(t);
            if (q.docsOnly) {
                std::set<uint16_t> docs;
                for (const auto& o : got)
                    docs.insert(o.doc);
                EXPECT_EQ(docs, q.docs) << q.text;
                EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), Earlier)) << q.text;
            } else {
                EXPECT_TRUE(SameList(got, q.expected.list))
                    << q.text << ": " << got.size() << " records, expected "
                    << q.expected.list.size();
            }
        }
    }

    static KeywordIndexBuilder* s_builder;
    static RefEngine* s_ref;
};

KeywordIndexBuilder* KwEvaluateTest::s_builder = nullptr;
RefEngine* KwEvaluateTest::s_ref = nullptr;

// Both ways of reading a keyword's list: in place in the viewed file, and
// through swap memory.
TEST_F(KwEvaluateTest, RandomQueriesMatchTheBruteForceEvaluator) {
    auto qs = MakeQueries(400, 21, 16);
    for (bool view : {true, false}) {
        SCOPED_TRACE(view ? "viewed" : "read");
        KwFixture f;
        f.Write(*s_builder);
        ASSERT_TRUE(f.Start(kVmReserveCeiling, view));
        Check(qs);
        EXPECT_TRUE(f.messages.empty()) << f.messages[0];
    }
}

TEST_F(KwEvaluateTest, TinyPoolGivesTheSameHitsAsARoomyOne) {
    auto qs = MakeQueries(120, 33, 13);
    KwFixture f;
    f.Write(*s_builder);
    for (bool view : {true, false}) {
        SCOPED_TRACE(view ? "viewed" : "read");
        ASSERT_TRUE(f.Start(72000, view));
        Check(qs);
        VmStats tiny = VM_stats();
        EXPECT_GT(tiny.pageOuts, 0);
        EXPECT_EQ(tiny.poolTotal, 72000);
        kw_end();
        VM_shutdown();
    }
    ASSERT_TRUE(f.Start(8000000));
    Check(qs);
    EXPECT_EQ(VM_stats().pageOuts, 0);
    EXPECT_TRUE(f.messages.empty()) << f.messages[0];
}

// ---- small pools: every walk ends, with at most one message, and what it
// gives is the right answer or the start of it ----

// Documents of three words whose lists fill whole pages: ALPHA in every
// second document, BETA in every third, GAMMA in every fifth.
KeywordIndexBuilder* BigListsBuilder() {
    static KeywordIndexBuilder* b = [] {
        auto* x = new KeywordIndexBuilder();
        for (int d = 1; d <= 9000; ++d) {
            std::string text = "filler";
            if (d % 2 == 0)
                text += " alpha";
            if (d % 3 == 0)
                text += " beta";
            if (d % 5 == 0)
                text += " gamma";
            x->Add(KeywordDocument{uint16_t(d), {KeywordSection{0, {text + " filler."}}}});
        }
        return x;
    }();
    return b;
}

bool IsPrefixOf(const List& got, const List& want) {
    if (got.size() > want.size())
        return false;
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i].doc != want[i].doc || got[i].location != want[i].location ||
            got[i].position != want[i].position)
            return false;
    return true;
}

// The layout of a pool in which the second list's first page is not
// resident when an article-level AND starts, and making room for it moves
// the first list's page: pinned fillers around three gaps of 19,000 bytes and
// one of exactly a page, which the first list's page takes.
class PoolLayout {
public:
    PoolLayout() {
        const unsigned page = 20496; // a full page of 2,048 records and its end record
        // Fill every block of the 200,000-byte pool: 7,992, then 3 x (63,000 + 992).
        VMHANDLE small = Take(7992);
        VMHANDLE big[3] = {Take(63000), Take(63000), Take(63000)};
        for (int i = 0; i < 3; ++i)
            Pin(Take(992));
        Pin(small);
        Pin(big[2]);
        // Block one: [19,000 gap][16 movable][page gap][1,000][19,000 gap][the rest].
        VM_free(big[0]);
        VMHANDLE a = Take(19000);
        m_movable = Take(16);
        VMHANDLE r = Take(page);
        Pin(Take(1000));
        VMHANDLE c = Take(19000);
        Pin(Take(63000 - 19000 - 16 - page - 1000 - 19000));
        // Block two: [19,000 gap][the rest].
        VM_free(big[1]);
        VMHANDLE d = Take(19000);
        Pin(Take(63000 - 19000));
        for (VMHANDLE h : {a, r, c, d})
            VM_free(h);
    }
    ~PoolLayout() {
        for (VMHANDLE h : m_pinned) {
            VM_unfreeze(h);
            VM_free(h);
        }
        VM_free(m_movable);
    }

private:
    VMHANDLE Take(unsigned n) {
        VMHANDLE h = VM_alloc(n, 0);
        EXPECT_NE(h, 0) << n;
        return h;
    }
    void Pin(VMHANDLE h) {
        VM_deref(h, 0, 1);
        m_pinned.push_back(h);
    }
    std::vector<VMHANDLE> m_pinned;
    VMHANDLE m_movable = 0;
};

TEST(KwSmallPools, ArticleAndReadsNoPageThatMakingRoomMoved) {
    KeywordIndexBuilder& b = *BigListsBuilder();
    RefEngine ref{b.Postings(), {}};
    KwFixture f;
    f.Write(b);
    ASSERT_TRUE(f.Start(kVmReserveCeiling, false)); // the lists' pages in the pool
    List want = RefEngine::And(ref.Word("ALPHA"), ref.Word("BETA"), 5, 0).list;
    long compactions;
    List got;
    {
        PoolLayout layout;
        compactions = VM_stats().compactions;
        KwTerm* t = kw_search("alpha anda beta");
        ASSERT_NE(t, nullptr);
        got = EngineList(t);
    }
    EXPECT_GT(VM_stats().compactions, compactions) << "the layout did not make the pool compact";
    EXPECT_FALSE(got.empty());
    EXPECT_TRUE(IsPrefixOf(got, want)) << got.size() << " records, of " << want.size();
    EXPECT_LE(f.messages.size(), 1u);
    if (f.messages.empty()) {
        EXPECT_EQ(got.size(), want.size());
    }
}

// Every operator over two lists of whole pages, in pools from the smallest
// the memory manager makes to the default: each query ends, shows at most
// one message, and gives the right answer, or the start of it when it said
// it ran out of memory.
TEST(KwSmallPools, EveryOperatorEndsWithOneMessageAtMost) {
    KeywordIndexBuilder& b = *BigListsBuilder();
    RefEngine ref{b.Postings(), {}};
    struct Op {
        const char* query;
        Ref want;
    };
    Ref a = ref.Word("ALPHA"), be = ref.Word("BETA"), g = ref.Word("GAMMA");
    const Op ops[] = {
        {"alpha anda beta", RefEngine::And(a, be, 5, 0)},
        {"alpha and beta", RefEngine::And(a, be, 2, 1)},
        {"alpha or beta", RefEngine::Or(a, be)},
        {"alpha not beta", RefEngine::Not(a, be, 2, 1)},
        {"alpha nota gamma", RefEngine::Not(a, g, 5, 0)},
        {"\"alpha beta\"", RefEngine::Quoted({a, be})},
        {"alpha /t", RefEngine::TablesOnly(a)},
    };
    for (long pool : {8000L, 16000L, 24000L, 40000L, 56000L, 200000L})
        for (bool view : {false, true}) {
            SCOPED_TRACE(view ? "viewed" : "read");
            KwFixture f;
            f.Write(b);
            ASSERT_TRUE(f.Start(pool, view)) << pool;
            for (const Op& op : ops) {
                f.messages.clear();
                kw_clear_terms();
                KwTerm* t = kw_search(op.query);
                List got = t ? EngineList(t) : List{};
                EXPECT_LE(f.messages.size(), 1u) << op.query << " in " << pool;
                EXPECT_TRUE(IsPrefixOf(got, op.want.list))
                    << op.query << " in " << pool << ": " << got.size() << " of "
                    << op.want.list.size();
                if (f.messages.empty()) {
                    EXPECT_EQ(got.size(), op.want.list.size()) << op.query << " in " << pool;
                }
                // A pool that holds one page of a list is enough; one that does not
                // says so once, unless the lists are read in place and the answer
                // is empty, so that no page is needed at all.
                bool needsPage = !view || !op.want.list.empty();
                EXPECT_EQ(f.messages.size(), pool < 24000 && needsPage ? 1u : 0u)
                    << op.query << " in " << pool;
            }
        }
}

TEST(KwEngineLimits, ManyLiveTermsInOneQueryAreNotEvicted) {
    KeywordIndexBuilder b;
    for (const auto& d : GenerateKeywordCorpus({800, 2000, 13}))
        b.Add(d);
    RefEngine ref{b.Postings(), {}};
    KwFixture f;
    f.Write(b);
    ASSERT_TRUE(f.Start(72000));
    // Thirty words ORed: more intermediate terms than the cache has slots.
    std::string q;
    Ref expected;
    for (int i = 0; i < 30; ++i) {
        std::string w = CorpusWord(100 + i);
        q += (i ? " or " : "") + w;
        expected = i ? RefEngine::Or(expected, ref.Word(w)) : ref.Word(w);
    }
    KwTerm* t = kw_search(q.c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(SameList(EngineList(t), expected.list));
    // A word ANDed with itself walks one list with both sides.
    std::string w = CorpusWord(0);
    t = kw_search((w + " and " + w).c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(SameList(EngineList(t), ref.Word(w).list));
    EXPECT_TRUE(f.messages.empty()) << f.messages[0];
}

// ---- the edge cases of evaluation on a small hand-made corpus ----

struct EvalCase {
    const char* name;
    const char* query;
    std::vector<std::pair<int, int>>
        hits; // (document, word number) in order; empty with null = no result
    bool null = false;
};

// Named in test output by its case name, so test names stay the same from build to build.
void PrintTo(const EvalCase& c, std::ostream* os) {
    *os << c.name;
}

class KwEvaluateCases : public ::testing::TestWithParam<EvalCase> {};

TEST_P(KwEvaluateCases, GiveTheirHits) {
    const EvalCase& c = GetParam();
    KwFixture f;
    KeywordIndexBuilder b;
    b.Add(KeywordDocument{1, {KeywordSection{0, {"red fox jumps. fox red"}}}});
    b.Add(KeywordDocument{2, {KeywordSection{0, {"red the fox. blue"}}}});
    b.Add(KeywordDocument{3, {KeywordSection{0, {"blue fox"}}, KeywordSection{200, {"red cell"}}}});
    b.Add(KeywordDocument{
        4, {KeywordSection{0, {"one two three four five six seven eight nine ten eleven"}}}});
    f.Write(b);
    ASSERT_TRUE(f.Start());
    KwTerm* t = kw_search(c.query);
    if (c.null) {
        EXPECT_EQ(t, nullptr);
        return;
    }
    ASSERT_NE(t, nullptr);
    std::vector<std::pair<int, int>> got;
    for (const KwRecord& r : kw_records(t))
        got.push_back({r.doc, static_cast<int>(r.position & 0xFF) +
                                  100 * static_cast<int>((r.position >> 8) & 0x3F)});
    EXPECT_EQ(got, c.hits);
}

const EvalCase kEvalCases[] = {
    {"phrase_either_order", "red fox", {{1, 0}, {1, 1}, {1, 100}, {1, 101}}},
    {"phrase_stop_word_widens_window",
     "red the fox",
     {{1, 0}, {1, 1}, {1, 100}, {1, 101}, {2, 0}, {2, 2}}},
    {"quoted_in_order_only", "\"red fox\"", {{1, 0}, {1, 1}}},
    {"quoted_stop_word_between", "\"red the fox\"", {{2, 0}, {2, 2}}},
    {"article_and",
     "red anda blue",
     {{2, 0}, {2, 100}, {3, 0}, {3, 0}}}, // the second red is in the table
    {"article_and_of_a_word_with_itself_gives_each_once",
     "fox anda fox",
     {{1, 1}, {1, 100}, {2, 2}, {3, 1}}},
    {"article_not", "fox nota blue", {{1, 1}, {1, 100}}},
    {"sentence_not_keeps_other_sentences", "fox not jumps", {{1, 100}, {2, 2}, {3, 1}}},
    {"or_with_stop_word", "blue or the", {{2, 100}, {3, 0}}},
    {"tables_only", "red /t", {{3, 0}}},
    {"unknown_word_in_and", "red and nosuch", {}, true},
    {"unknown_word_in_or", "nosuch or blue", {{2, 100}, {3, 0}}},
    {"eleven_word_phrase_uses_ten",
     "one two three four five six seven eight nine ten nosuch",
     {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8}, {4, 9}}},
    {"sentence_search_first_match_per_document", "\"@fox red\"", {{1, 0}, {1, 1}, {2, 0}, {2, 2}}},
    {"parse_error_gives_nothing", "(red and fox", {}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, KwEvaluateCases, ::testing::ValuesIn(kEvalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The text rules as a reader meets them: a word before "?" is found, an
// accented word in either case, "it's" is the stop word "it", and a
// sentence ends after a closing bracket.
TEST(KwEngine, WordsAreFoundAsTheReaderTypesThem) {
    KwFixture f;
    KeywordIndexBuilder b;
    b.Add(
        KeywordDocument{1,
                        {KeywordSection{0,
                                        {"G\xf6"
                                         "del proved it (see below).  Why? Because it's true."}}}});
    b.Add(KeywordDocument{2,
                          {KeywordSection{0,
                                          {"Below the line, g\xf6"
                                           "del again"}}}});
    f.Write(b);
    ASSERT_TRUE(f.Start());
    auto docsOf = [](const char* q) {
        std::vector<int> docs;
        for (const KwRecord& r : kw_records(kw_search(q)))
            docs.push_back(r.doc);
        return docs;
    };
    EXPECT_EQ(docsOf("why"), std::vector<int>{1});
    EXPECT_EQ(docsOf("G\xd6"
                     "DEL"),
              (std::vector<int>{1, 2}));
    EXPECT_EQ(docsOf("g\xf6"
                     "del"),
              (std::vector<int>{1, 2}));
    EXPECT_EQ(docsOf("it's true"), std::vector<int>{1});
    EXPECT_EQ(docsOf("\"it's true\""), std::vector<int>{1});
    ASSERT_NE(kw_search("it's"), nullptr);
    EXPECT_EQ(kw_search("it's")->state, KW_IGNORED);
    // "below" and "why" are in different sentences of document 1, in one of document 2: none.
    EXPECT_EQ(docsOf("below and why"), std::vector<int>{});
    EXPECT_EQ(docsOf("below anda why"), (std::vector<int>{1, 1}));
    EXPECT_TRUE(f.messages.empty());
}

// An OR of two lists longer than 30 pages together is not cut at 61,440
// records, nor is a keyword's own list of more than 61,440.
TEST(KwEngine, ListsAreNotCutShort) {
    KwFixture f;
    KeywordIndexBuilder b;
    for (int d = 1; d <= 33000; ++d)
        b.Add(KeywordDocument{uint16_t(d), {KeywordSection{0, {"alpha beta alpha beta"}}}});
    f.Write(b);
    ASSERT_TRUE(f.Start());
    KwTerm* a = kw_search("alpha");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->count, 65535u) << "as many as a keyword entry counts";
    KwTerm* t = kw_search("alpha or beta");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->count, 131070u);
    auto list = kw_records(t);
    ASSERT_EQ(list.size(), 131070u);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const KwRecord& x, const KwRecord& y) {
        return x.doc != y.doc ? x.doc < y.doc : x.position < y.position;
    }));
    EXPECT_EQ(list.back().doc, 32768) << "each list ends at its 65,535th record";
    EXPECT_TRUE(f.messages.empty());
}

// Each query, from a cold term cache, gives the list the brute-force evaluator gives.
void ExpectListsOf(const std::vector<std::pair<const char*, Ref>>& cases) {
    for (const auto& [query, want] : cases) {
        kw_clear_terms();
        KwTerm* t = kw_search(query);
        ASSERT_NE(t, nullptr) << query;
        EXPECT_TRUE(SameList(EngineList(t), want.list))
            << query << ": " << t->count << " records, expected " << want.list.size();
    }
}

// Skips through a list whose density changes sharply: a page guessed from the
// density so far to hold the document sought may end before it.
TEST(KwEngine, SkipsThroughListsOfUnevenDensityMissNothing) {
    KwFixture f;
    KeywordIndexBuilder b;
    auto inBurst = [](int d) { return d >= 6000 && d < 6400; };
    for (int d = 1; d <= 12000; ++d) {
        std::string text = "plain";
        for (int i = 0; i < (inBurst(d) ? 30 : 1); ++i)
            text += " dense";
        if (d <= 30 || d == 6300 || d % 997 == 0 || (inBurst(d) && d % 7 == 0))
            text += " sparse";
        b.Add(KeywordDocument{static_cast<uint16_t>(d), {KeywordSection{0, {text + "."}}}});
    }
    f.Write(b);
    ASSERT_TRUE(f.Start());
    kwref::RefEngine ref{b.Postings(), {}};
    Ref dense = ref.Word("DENSE"), sparse = ref.Word("SPARSE");
    const std::vector<std::pair<const char*, Ref>> cases = {
        {"dense anda sparse", RefEngine::And(dense, sparse, 5, 0)},
        {"sparse anda dense", RefEngine::And(sparse, dense, 5, 0)},
        {"dense nota sparse", RefEngine::Not(dense, sparse, 5, 0)},
        {"dense and sparse", RefEngine::And(dense, sparse, 2, 1)},
        {"dense not sparse", RefEngine::Not(dense, sparse, 2, 1)},
    };
    ExpectListsOf(cases);
    // A reader's skip stands on the first record of the document sought,
    // however far it goes: from the sparse start into the burst and beyond.
    kw_clear_terms();
    KwTerm* t = kw_search("dense");
    ASSERT_NE(t, nullptr);
    KwReader r(t);
    for (uint16_t doc : {10, 20, 30, 6300, 6301, 6399, 6400, 11990}) {
        r.SkipToDoc(doc);
        ASSERT_FALSE(r.AtEnd()) << doc;
        EXPECT_EQ(r.Current().doc, doc);
        const auto& want = dense.list;
        auto first =
            std::find_if(want.begin(), want.end(), [&](const auto& o) { return o.doc == doc; });
        EXPECT_EQ(r.Position(), static_cast<uint32_t>(first - want.begin())) << doc;
    }
    EXPECT_TRUE(f.messages.empty());
}

// Article AND where one list ends inside a document both share and the other
// goes on in it for more than a window, also in the last document there can be.
TEST(KwEngine, ArticleAndKeepsTheRestOfTheLastSharedDocument) {
    KwFixture f;
    KeywordIndexBuilder b;
    auto many = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += " dense";
        return s;
    };
    for (int d = 1; d <= 700; ++d) {
        std::string text = d == 200 ? "plain dense sparse" : "plain dense";
        if (d == 500)
            text = "plain sparse" + many(300);
        b.Add(KeywordDocument{static_cast<uint16_t>(d), {KeywordSection{0, {text + "."}}}});
    }
    b.Add(KeywordDocument{65535, {KeywordSection{0, {"last" + many(300) + "."}}}});
    f.Write(b);
    ASSERT_TRUE(f.Start());
    kwref::RefEngine ref{b.Postings(), {}};
    Ref dense = ref.Word("DENSE"), sparse = ref.Word("SPARSE"), last = ref.Word("LAST");
    const std::vector<std::pair<const char*, Ref>> cases = {
        {"dense anda sparse", RefEngine::And(dense, sparse, 5, 0)},
        {"sparse anda dense", RefEngine::And(sparse, dense, 5, 0)},
        {"dense anda last", RefEngine::And(dense, last, 5, 0)},
        {"last anda dense", RefEngine::And(last, dense, 5, 0)},
    };
    for (const auto& c : cases)
        EXPECT_GT(c.second.list.size(), 300u) << c.first;
    ExpectListsOf(cases);
    EXPECT_TRUE(f.messages.empty());
}

TEST(KwEngine, TermCacheReusesTheLeastRecentSlotAndAnswersRepeats) {
    KwFixture f;
    KeywordIndexBuilder b;
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += CorpusWord(i) + " ";
    b.Add(KeywordDocument{1, {KeywordSection{0, {text}}}});
    f.Write(b);
    ASSERT_TRUE(f.Start());
    KwTerm* first = kw_search(CorpusWord(0).c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(kw_search(CorpusWord(0).c_str()), first) << "a repeated query comes from the cache";
    for (int i = 1; i <= 45; ++i)
        ASSERT_NE(kw_search(CorpusWord(i).c_str()), nullptr);
    EXPECT_EQ(kw_find_term(CorpusWord(0).c_str()), nullptr)
        << "the forty-sixth term took the oldest slot";
    EXPECT_NE(kw_find_term(CorpusWord(45).c_str()), nullptr);
}

TEST(KwEngine, IllegalSwitchIsShownInAMessageBoxAndGivesNothing) {
    KwFixture f;
    KeywordIndexBuilder b;
    b.Add(KeywordDocument{1, {KeywordSection{0, {"red fox"}}}});
    f.Write(b);
    ASSERT_TRUE(f.Start());
    EXPECT_EQ(kw_search("red /x"), nullptr);
    EXPECT_TRUE(kw_search_failed());
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0], "Illegal switch \"/x\".  Use \"/t\"\nfor tables only searching, or\n"
                             "\"/d{search number}\" for domain\nsearching.");
    EXPECT_NE(kw_search("red"), nullptr);
}

TEST(KwEngine, ListOfExactlyOnePageWalksToItsCount) {
    KwFixture f;
    KeywordIndexBuilder b;
    for (int d = 1; d <= 2048; ++d)
        b.Add(KeywordDocument{static_cast<uint16_t>(d), {KeywordSection{0, {"zebra"}}}});
    f.Write(b);
    ASSERT_TRUE(f.Start());
    KwTerm* t = kw_search("zebra");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->count, 2048u);
    EXPECT_EQ(kw_records(t).size(), 2048u);
    const unsigned char* end = kw_record_a(t, 2048);
    EXPECT_EQ(end[0] | end[1], 0);
    kw_release_a();
}

} // namespace
