// Keyword search beside two peers on the same documents, at 20,000 and at
// 60,000 documents, of generated text and of real English (the installed
// manual pages, three paragraphs a document, converted here): Xapian's
// matcher (Enquire with boolean weights), and Xapian's posting lists walked
// directly (PostingIterator with skip_to for AND and NOT, a merge for OR,
// position lists for proximity and phrases).
// p50 and p99 latency over the queries (each by the median of its ten passes)
// of single terms, AND, OR, NOT, proximity and phrase queries, and the time to
// build each index. Every query is answered in full
// (every matching document; ours also every hit position) and from a cold
// term cache, so no side answers from a cache of results; the documents each
// side finds are compared query by query.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <xapian.h>

#include "authoring/keyword/KeywordCorpus.h"
#include "authoring/keyword/KeywordIndexBuilder.h"
#include "authoring/keyword/ManPageText.h"
#include "bench/bench_main.h"
#include "bench/latencies.h"
#include "search/keyword/keyword.h"
#include "search/keyword/keyword_index.h"
#include "search/keyword/kw_list.h"
#include "search/keyword/kw_text.h"
#include "search/keyword/vmem.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/temp_dir.h"

using namespace ov::authoring;
using Clock = std::chrono::steady_clock;

namespace {

enum QueryClass { Single, And, Or, Not, Near, Phrase, kClasses };
const char* const kClassName[kClasses] = {"single", "and", "or", "not", "proximity", "phrase"};
const int kSizes[] = {20000, 60000};
// Generated text at both sizes, then the manual pages at both.
constexpr int kCorpusCount = 4;
bool RealText(int corpus) {
    return corpus >= 2;
}
int SizeOf(int corpus) {
    return kSizes[corpus % 2];
}
const char* const kManPages = "/usr/share/man";
enum Side { Ours, Matcher, Direct, kSides };
const char* const kSideName[kSides] = {"ours", "xapian", "direct"};

struct BenchQuery {
    std::string ours;
    Xapian::Query peer;
    std::string a, b; // the two words, for the direct walk
};

struct Corpus {
    bool built = false;
    int documents = 0;
    std::vector<BenchQuery> queries[kClasses];
    double ourBuild = 0, peerBuild = 0;
    std::unique_ptr<Xapian::Database> peer;
    size_t overfull = 0; // keywords that reach the format's limit of occurrences
    // The documents each side found for each query (the first pass), and
    // how many queries the sides disagree on.
    std::vector<size_t> found[kSides][kClasses];
};

struct World {
    ov::testing::DriveFixture drives; // the indexes on C:, the swap file in its TEMP
    ov::testing::TempDir dir;
    Corpus corpora[kCorpusCount];
    int loaded = -1; // the corpus whose index the engine has open
    long pool = kVmReserveCeiling;
};

// Owned here so its temporary folders (indexes, peer databases, swap) go at exit.
std::unique_ptr<World> g_world;

Latencies g_results[kCorpusCount][kSides][kClasses];

std::string Word(std::mt19937& rng) {
    // Mostly ordinary words, now and then one of the most frequent.
    int rank = rng() % 5 == 0 ? int(rng() % 30) : 30 + int(rng() % 1500);
    return CorpusWord(rank);
}

// Adjacent words of one generated sentence, so phrase queries have hits.
std::pair<std::string, std::string> Pair(const std::vector<KeywordDocument>& docs,
                                         std::mt19937& rng) {
    for (;;) {
        const KeywordDocument& d = docs[rng() % docs.size()];
        const std::string& text = d.sections[0].paragraphs[0];
        size_t sp = text.find(' ');
        size_t sp2 = text.find_first_of(" .", sp + 1);
        if (sp == std::string::npos || sp2 == std::string::npos)
            continue;
        std::string a = text.substr(0, sp), b = text.substr(sp + 1, sp2 - sp - 1);
        for (char& c : a)
            c = char(std::toupper((unsigned char)c));
        for (char& c : b)
            c = char(std::toupper((unsigned char)c));
        if (a.size() > 3 && b.size() > 3 && a != b && text[sp2] == ' ')
            return {a, b};
    }
}

std::string IndexFolder(int corpus) {
    return "C:\\INDEX" + std::to_string(corpus) + "\\";
}

// The operator words of a query, which a query word must not be.
bool IsOperatorWord(const std::string& w) {
    static const char* const ops[] = {"AND",      "ANDW",     "ANDS",     "ANDP",     "ANDH",
                                      "ANDA",     "NEAR",     "NEARW",    "NEARS",    "NEARP",
                                      "NEARH",    "NEARA",    "OR",       "NOT",      "NOTW",
                                      "NOTS",     "NOTP",     "NOTH",     "NOTA",     "WITHOUT",
                                      "WITHOUTW", "WITHOUTS", "WITHOUTP", "WITHOUTH", "WITHOUTA"};
    for (const char* op : ops)
        if (w == op)
            return true;
    return false;
}

bool PlainWord(const std::string& w) {
    if (w.size() < 3 || IsOperatorWord(w))
        return false;
    for (char c : w)
        if (c < 'A' || c > 'Z')
            return false;
    return true;
}

// Real text: the stored words of plain letters by their number of
// documents, most first, as the generated vocabulary is ranked.
std::vector<std::string>
RankedWords(const std::map<std::string, std::vector<KeywordOccurrence>>& postings) {
    std::vector<std::pair<size_t, std::string>> by;
    for (const auto& [word, list] : postings) {
        if (!PlainWord(word))
            continue;
        size_t docs = 0;
        for (size_t k = 0; k < list.size(); ++k)
            docs += k == 0 || list[k].doc != list[k - 1].doc;
        by.push_back({docs, word});
    }
    std::sort(by.begin(), by.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::string> out;
    for (auto& [n, w] : by)
        out.push_back(w);
    return out;
}

// Two stored words side by side in one sentence of real text, as the builder
// reads the words.
std::pair<std::string, std::string> RealPair(const std::vector<KeywordDocument>& docs,
                                             const std::vector<std::string>& stop,
                                             std::mt19937& rng) {
    auto stored = [&](const std::string& w) {
        return PlainWord(w) && w.size() > 3 && !std::binary_search(stop.begin(), stop.end(), w);
    };
    for (;;) {
        const KeywordDocument& d = docs[rng() % docs.size()];
        const auto& ps = d.sections[0].paragraphs;
        const std::string& text = ps[rng() % ps.size()];
        std::string last;
        size_t lastEnd = 0, i = 0;
        std::vector<std::pair<std::string, std::string>> pairs;
        while (i < text.size()) {
            size_t len = 0;
            if (!kw_text_term_length(text.c_str(), i, len)) {
                ++i;
                continue;
            }
            const std::string raw = text.substr(i, len);
            const std::string key = kw_normalise_word(kw_upper(raw));
            const bool between = text.find_first_not_of(' ', lastEnd) == i;
            if (!last.empty() && between && stored(key) && key != last)
                pairs.push_back({last, key});
            last = stored(key) && raw.find_first_of(".!?") == std::string::npos ? key : "";
            i += len;
            lastEnd = i;
        }
        if (!pairs.empty())
            return pairs[rng() % pairs.size()];
    }
}

// Builds both indexes of one corpus and its queries, the first time it is
// asked for (so a benchmark filter builds only what it runs).
Corpus& Built(int corpus) {
    World& w = *g_world;
    Corpus& c = w.corpora[corpus];
    if (c.built)
        return c;
    c.built = true;
    std::vector<KeywordDocument> docs;
    if (!RealText(corpus)) {
        docs = GenerateKeywordCorpus({SizeOf(corpus), 8000, 42});
    } else {
        std::string error;
        if (!ReadManPageCorpus(kManPages, SizeOf(corpus), 3, docs, &error)) {
            std::fprintf(stderr, "bench_keyword: %s\n", error.c_str());
            return c;
        }
    }
    c.documents = static_cast<int>(docs.size());

    auto t0 = Clock::now();
    KeywordIndexBuilder builder;
    for (const auto& d : docs)
        builder.Add(d);
    std::string error;
    ov::testing::WriteHostFile(w.drives.cRoot() + "/INDEX" + std::to_string(corpus) + "/.keep", "");
    if (!builder.Write(IndexFolder(corpus), &error)) {
        std::fprintf(stderr, "bench_keyword: %s\n", error.c_str());
        std::exit(1);
    }
    c.ourBuild = std::chrono::duration<double>(Clock::now() - t0).count();

    // The peer indexes the same words at the same positions (a keyword's
    // occurrences past the format's limit are lost to both).
    c.overfull = builder.OverfullKeywords();
    auto postings = builder.Postings();
    std::string peerFolder = w.dir / ("xapian" + std::to_string(corpus));
    t0 = Clock::now();
    if (!std::getenv("OV_BENCH_NO_PEER")) { // for profiling our side alone
        std::vector<Xapian::Document> xdocs(docs.size() + 1);
        for (const auto& [word, list] : postings)
            for (const auto& o : list)
                xdocs[o.doc].add_posting(word, o.position);
        Xapian::WritableDatabase db(peerFolder, Xapian::DB_CREATE_OR_OVERWRITE);
        for (size_t i = 1; i < xdocs.size(); ++i)
            db.replace_document(Xapian::docid(i), xdocs[i]);
        db.commit();
        c.peer = std::make_unique<Xapian::Database>(peerFolder);
    }
    c.peerBuild = std::chrono::duration<double>(Clock::now() - t0).count();

    std::mt19937 rng(7);
    const std::vector<std::string> ranked =
        RealText(corpus) ? RankedWords(postings) : std::vector<std::string>{};
    auto word = [&]() {
        if (!RealText(corpus))
            return Word(rng);
        const size_t rank = rng() % 5 == 0 ? rng() % 30 : 30 + rng() % 1500;
        return ranked[std::min(rank, ranked.size() - 1)];
    };
    for (int i = 0; i < 300; ++i) {
        std::string a = word(), b = word();
        auto [p, q] = RealText(corpus) ? RealPair(docs, builder.StopWords(), rng) : Pair(docs, rng);
        Xapian::Query xa(a), xb(b);
        c.queries[Single].push_back({a, xa, a, ""});
        c.queries[And].push_back(
            {a + " anda " + b, Xapian::Query(Xapian::Query::OP_AND, xa, xb), a, b});
        c.queries[Or].push_back(
            {a + " or " + b, Xapian::Query(Xapian::Query::OP_OR, xa, xb), a, b});
        c.queries[Not].push_back(
            {a + " nota " + b, Xapian::Query(Xapian::Query::OP_AND_NOT, xa, xb), a, b});
        std::vector<Xapian::Query> pq = {Xapian::Query(p), Xapian::Query(q)};
        c.queries[Near].push_back({p + " andw5 " + q,
                                   Xapian::Query(Xapian::Query::OP_NEAR, pq.begin(), pq.end(), 6),
                                   p, q});
        c.queries[Phrase].push_back(
            {"\"" + p + " " + q + "\"",
             Xapian::Query(Xapian::Query::OP_PHRASE, pq.begin(), pq.end(), 2), p, q});
    }
    if (const char* only = std::getenv("OV_BENCH_QUERY")) // that query alone, for profiling
        for (auto& qs : c.queries) {
            std::vector<BenchQuery> keep;
            for (auto& q : qs)
                if (q.ours == only)
                    keep.push_back(q);
            if (!keep.empty())
                qs = keep;
        }
    return c;
}

// Opens the engine on a corpus's index.
void Load(int corpus) {
    World& w = *g_world;
    Built(corpus);
    if (w.loaded == corpus)
        return;
    if (w.loaded >= 0)
        kw_end();
    // The engine's messages go to stderr: no message box is in force.
    static ov::testing::FakeLocator locator;
    locator.everyKind = IndexFolder(corpus);
    kw_set_pool_ceiling(w.pool);
    // Every list read into swap memory, as before the file was viewed (for comparing).
    kw_set_occurrence_view(!std::getenv("OV_BENCH_NO_VIEW"));
    if (!kw_init())
        std::exit(1);
    w.loaded = corpus;
}

// The documents found for the query of a pass, kept from the first pass.
void Found(Corpus& c, int side, int cls, size_t i, size_t docs) {
    std::vector<size_t>& f = c.found[side][cls];
    if (i < c.queries[cls].size() && f.size() == i)
        f.push_back(docs);
}

void BM_Ours(benchmark::State& state) {
    int corpus = int(state.range(0)), cls = int(state.range(1));
    Corpus& c = Built(corpus);
    if (!c.documents) {
        state.SkipWithError("no documents");
        return;
    }
    Load(corpus);
    auto& qs = c.queries[cls];
    Latencies& lat = g_results[corpus][Ours][cls];
    lat.queries = qs.size();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        kw_clear_terms();
        auto t0 = Clock::now();
        KwTerm* t = kw_search(qs[i++ % qs.size()].ours.c_str());
        // Walk every hit as a caller turning the result into references does:
        // the cursor's address of a page's first record, then 10 bytes on.
        uint32_t n = t ? t->count : 0, sum = 0, docs = 0, last = 0;
        const unsigned char* r = nullptr;
        for (uint32_t k = 0; k < n; ++k, r += 10) {
            if (k % kKwPageRecords == 0)
                r = kw_record_a(t, k);
            const uint32_t doc = kw_doc(r);
            docs += k == 0 || doc != last;
            last = doc;
        }
        sum = docs;
        kw_release_a();
        benchmark::DoNotOptimize(sum);
        lat.us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        Found(c, Ours, cls, i - 1, docs);
        hits += n;
    }
    state.counters["hits/query"] = double(hits) / double(std::max<size_t>(i, 1));
}

void BM_Xapian(benchmark::State& state) {
    int corpus = int(state.range(0)), cls = int(state.range(1));
    Corpus& c = Built(corpus);
    auto& qs = c.queries[cls];
    Latencies& lat = g_results[corpus][Matcher][cls];
    lat.queries = qs.size();
    if (!c.peer) {
        state.SkipWithError("no peer");
        return;
    }
    Xapian::Enquire enquire(*c.peer);
    enquire.set_weighting_scheme(Xapian::BoolWeight());
    size_t i = 0, docs = 0;
    Xapian::doccount all = c.peer->get_doccount();
    for (auto _ : state) {
        auto t0 = Clock::now();
        enquire.set_query(qs[i++ % qs.size()].peer);
        Xapian::MSet m = enquire.get_mset(0, all);
        Xapian::doccount n = m.size();
        benchmark::DoNotOptimize(n);
        lat.us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        Found(c, Matcher, cls, i - 1, n);
        docs += n;
    }
    state.counters["docs/query"] = double(docs) / double(std::max<size_t>(i, 1));
}

// Whether two position lists hold a pair within `window` words (phrase: b
// right after a).
bool PositionsMatch(const Xapian::Database& db, Xapian::docid d, const std::string& a,
                    const std::string& b, bool phrase) {
    auto pa = db.positionlist_begin(d, a), pe = db.positionlist_end(d, a);
    auto pb = db.positionlist_begin(d, b), qe = db.positionlist_end(d, b);
    while (pa != pe && pb != qe) {
        Xapian::termpos x = *pa, y = *pb;
        if (phrase ? y == x + 1 : (x > y ? x - y : y - x) < 6)
            return true;
        if (phrase ? y <= x : y < x)
            ++pb;
        else
            ++pa;
    }
    return false;
}

// The documents of a query by walking the posting lists.
size_t DirectDocs(const Xapian::Database& db, int cls, const BenchQuery& q) {
    size_t n = 0;
    auto i = db.postlist_begin(q.a), ie = db.postlist_end(q.a);
    if (cls == Single) {
        for (; i != ie; ++i)
            ++n;
        return n;
    }
    auto j = db.postlist_begin(q.b), je = db.postlist_end(q.b);
    switch (cls) {
    case Or:
        while (i != ie || j != je) {
            if (j == je || (i != ie && *i < *j)) {
                ++i;
            } else if (i == ie || *j < *i) {
                ++j;
            } else {
                ++i;
                ++j;
            }
            ++n;
        }
        return n;
    case Not:
        for (; i != ie; ++i) {
            Xapian::docid x = *i;
            if (j != je && *j < x)
                j.skip_to(x);
            if (j == je || *j != x)
                ++n;
        }
        return n;
    default: // AND, and the position checks of proximity and phrase on its documents
        while (i != ie && j != je) {
            Xapian::docid x = *i, y = *j;
            if (x < y) {
                i.skip_to(y);
            } else if (y < x) {
                j.skip_to(x);
            } else {
                if (cls == And || PositionsMatch(db, x, q.a, q.b, cls == Phrase))
                    ++n;
                ++i;
                ++j;
            }
        }
        return n;
    }
}

void BM_Direct(benchmark::State& state) {
    int corpus = int(state.range(0)), cls = int(state.range(1));
    Corpus& c = Built(corpus);
    auto& qs = c.queries[cls];
    Latencies& lat = g_results[corpus][Direct][cls];
    lat.queries = qs.size();
    if (!c.peer) {
        state.SkipWithError("no peer");
        return;
    }
    size_t i = 0, docs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        size_t n = DirectDocs(*c.peer, cls, qs[i++ % qs.size()]);
        benchmark::DoNotOptimize(n);
        lat.us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        Found(c, Direct, cls, i - 1, n);
        docs += n;
    }
    state.counters["docs/query"] = double(docs) / double(std::max<size_t>(i, 1));
}

} // namespace

// Ten passes over the 300 queries of a class, so a moment of load on a shared
// machine moves the percentiles little (each query counts by its median pass).
constexpr int kIterations = 3000;

int main(int argc, char** argv) {
    ov::bench::AnswerHelp(
        argc, argv,
        {.measures = "Keyword search at 20,000 and 60,000 documents of generated text and of the "
                     "installed manual pages (three paragraphs a document): p50 and p99 latency of "
                     "single terms, AND, OR, NOT, proximity and phrase queries, each answered in "
                     "full from a cold term cache, and each index's build time. The documents each "
                     "side finds are compared query by query.",
         .peers = "Xapian's matcher (Enquire with boolean weights) and Xapian's posting lists "
                  "walked directly (skip_to for AND and NOT, a merge for OR, position lists for "
                  "proximity and phrases), on the same documents, in the same run.",
         .knobs = {
             {"OV_BENCH_ITERATIONS=N",
              "runs each class N queries in place of 3,000 (ten passes of 300), for profiling"},
             {"OV_BENCH_QUERY=QUERY",
              "keeps only that query in the classes that have it, for profiling one query alone"},
             {"OV_BENCH_SLOWEST",
              "lists the slowest queries of each class, ours beside the direct peer"},
             {"OV_BENCH_NO_PEER", "builds no Xapian index, for profiling our side alone"},
             {"OV_BENCH_NO_VIEW", "reads every occurrence list into swap memory in place of "
                                  "viewing the file where it lies"},
             {"OV_BENCH_POOL=BYTES",
              "the swap-memory pool's ceiling in place of the engine's default"},
             ov::bench::kEveryPass}});
    // Each class runs on the three sides one after the other, so a change in
    // the machine's load between the runs weighs on all alike.
    int iterations = kIterations;
    if (const char* n = std::getenv("OV_BENCH_ITERATIONS")) // for profiling
        iterations = std::max(1, std::atoi(n));
    for (int s = 0; s < kCorpusCount; ++s)
        for (int c = 0; c < kClasses; ++c)
            for (auto [name, fn] :
                 {std::pair<const char*, void (*)(benchmark::State&)>{"BM_Ours", BM_Ours},
                  {"BM_Xapian", BM_Xapian},
                  {"BM_Direct", BM_Direct}})
                benchmark::RegisterBenchmark(name, fn)
                    ->Args({s, c})
                    ->Iterations(iterations)
                    ->Unit(benchmark::kMicrosecond);
    ov::bench::Initialize(&argc, argv);
    g_world = std::make_unique<World>();
    if (const char* p = std::getenv("OV_BENCH_POOL"))
        g_world->pool = std::atol(p);
    benchmark::RunSpecifiedBenchmarks();

    VmStats vs = VM_stats();
    std::printf("\nswap-memory pool: %ld bytes; %ld page-outs, %ld page-ins, %ld swap writes, %ld "
                "compactions\n",
                vs.poolTotal, vs.pageOuts, vs.pageIns, vs.swapWrites, vs.compactions);
    for (int s = 0; s < kCorpusCount; ++s) {
        const Corpus& c = g_world->corpora[s];
        if (!c.documents)
            continue;
        std::printf("\n%d documents of %s; index build: ours %.2f s, xapian %.2f s\n", c.documents,
                    RealText(s) ? "manual pages" : "generated text", c.ourBuild, c.peerBuild);
        if (c.overfull)
            std::printf("%zu keywords reach the limit of 65,535 occurrences: both sides keep only "
                        "their first 65,535\n",
                        c.overfull);
        if (c.documents < SizeOf(s))
            std::printf("the pages ran out before %d documents\n", SizeOf(s));
        std::printf("%-10s %9s %9s %9s %9s %9s %9s | %7s %7s %7s %7s\n", "class", "ours p50",
                    "xap p50", "dir p50", "ours p99", "xap p99", "dir p99", "/xap50", "/dir50",
                    "/xap99", "/dir99");
        for (int k = 0; k < kClasses; ++k) {
            double p50[kSides], p99[kSides];
            for (int side = 0; side < kSides; ++side) {
                p50[side] = g_results[s][side][k].Percentile(0.5);
                p99[side] = g_results[s][side][k].Percentile(0.99);
            }
            auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
            // The result check: queries on which a side found other documents.
            size_t differ = 0, compared = 0;
            const auto& o = c.found[Ours][k];
            for (size_t q = 0; q < o.size(); ++q)
                for (int side : {Matcher, Direct})
                    if (q < c.found[side][k].size()) {
                        ++compared;
                        differ += c.found[side][k][q] != o[q];
                    }
            std::printf("%-10s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f | %7.2f %7.2f %7.2f %7.2f%s\n",
                        kClassName[k], p50[Ours], p50[Matcher], p50[Direct], p99[Ours],
                        p99[Matcher], p99[Direct], ratio(p50[Ours], p50[Matcher]),
                        ratio(p50[Ours], p50[Direct]), ratio(p99[Ours], p99[Matcher]),
                        ratio(p99[Ours], p99[Direct]),
                        differ ? ("  (" + std::to_string(differ) + " of " +
                                  std::to_string(compared) + " answers differ)")
                                     .c_str()
                               : "");
        }
    }
    if (std::getenv("OV_BENCH_SLOWEST")) // the slowest queries of each cell, ours beside the peer
        for (int s = 0; s < kCorpusCount; ++s)
            for (int k = 0; k < kClasses; ++k) {
                const Latencies& o = g_results[s][Ours][k];
                const Latencies& d = g_results[s][Direct][k];
                if (!o.queries || o.us.size() < o.queries)
                    continue;
                std::vector<std::pair<double, size_t>> by;
                for (size_t q = 0; q < o.queries; ++q)
                    by.push_back({o.Median(q), q});
                std::sort(by.rbegin(), by.rend());
                for (size_t i = 0; i < std::min<size_t>(by.size(), 6); ++i)
                    std::printf("%d %-9s %8.1f %8.1f  %s\n", s, kClassName[k], by[i].first,
                                d.Median(by[i].second),
                                g_world->corpora[s].queries[k][by[i].second].ours.c_str());
            }
    std::printf("\nhow the cost grows from %d to %d documents of generated text (p50, p99):\n",
                kSizes[0], kSizes[1]);
    for (int k = 0; k < kClasses; ++k) {
        double a50 = g_results[0][Ours][k].Percentile(0.5),
               b50 = g_results[1][Ours][k].Percentile(0.5),
               a99 = g_results[0][Ours][k].Percentile(0.99),
               b99 = g_results[1][Ours][k].Percentile(0.99);
        double d50 = g_results[0][Direct][k].Percentile(0.5),
               e50 = g_results[1][Direct][k].Percentile(0.5),
               d99 = g_results[0][Direct][k].Percentile(0.99),
               e99 = g_results[1][Direct][k].Percentile(0.99);
        auto grow = [](double from, double to) { return from > 0 ? to / from : 0; };
        std::printf("%-10s ours x%.2f x%.2f, direct x%.2f x%.2f\n", kClassName[k], grow(a50, b50),
                    grow(a99, b99), grow(d50, e50), grow(d99, e99));
    }
    kw_end();
    VM_shutdown(); // the swap file lies in the world's drive
    g_world.reset();
    benchmark::Shutdown();
    return 0;
}
