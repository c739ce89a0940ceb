// Keyword search against Xapian on the same 20,000 generated documents:
// p50 and p99 latency of single terms, AND, OR, NOT, proximity and phrase
// queries, and the time to build each index. Every query is answered in full
// (every matching document; ours also every hit position) and from a cold
// term cache, so neither side answers from a cache of results.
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
#include "search/keyword/keyword.h"
#include "search/keyword/kw_locator.h"
#include "search/keyword/kw_message.h"
#include "search/keyword/vmem.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/temp_dir.h"

using namespace ov::authoring;
using Clock = std::chrono::steady_clock;

namespace {

enum QueryClass { Single, And, Or, Not, Near, Phrase, kClasses };
const char* const kClassName[kClasses] = {"single", "and", "or", "not", "proximity", "phrase"};

struct BenchQuery {
    std::string ours;
    Xapian::Query peer;
};

struct World {
    ov::testing::DriveFixture drives; // the index on C:, the swap file in its TEMP
    ov::testing::TempDir dir;
    std::vector<BenchQuery> queries[kClasses];
    double ourBuild = 0, peerBuild = 0;
    std::unique_ptr<Xapian::Database> peer; // closed before dir goes
    long pool = kVmReserveCeiling;
};

// Owned here so its temporary folder (index, peer database, swap: ~45 MB) goes at exit.
std::unique_ptr<World> g_world;

struct Latencies {
    std::vector<double> us;
    double Percentile(double p) {
        if (us.empty())
            return 0;
        std::sort(us.begin(), us.end());
        return us[std::min(us.size() - 1, size_t(p * double(us.size())))];
    }
};
std::map<std::string, Latencies> g_results;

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

void Setup() {
    g_world = std::make_unique<World>();
    World& w = *g_world;
    if (const char* p = std::getenv("OV_BENCH_POOL"))
        w.pool = std::atol(p);
    auto docs = GenerateKeywordCorpus({20000, 8000, 42});

    auto t0 = Clock::now();
    KeywordIndexBuilder builder;
    for (const auto& d : docs)
        builder.Add(d);
    std::string error;
    ov::testing::WriteHostFile(w.drives.cRoot() + "/INDEX/.keep", "");
    if (!builder.Write("C:\\INDEX", &error)) {
        std::fprintf(stderr, "bench_keyword: %s\n", error.c_str());
        std::exit(1);
    }
    w.ourBuild = std::chrono::duration<double>(Clock::now() - t0).count();

    // The peer indexes the same words at the same positions.
    auto postings = builder.Postings();
    bool peer = !std::getenv("OV_BENCH_NO_PEER"); // for profiling our side alone
    t0 = Clock::now();
    if (peer) {
        std::vector<Xapian::Document> xdocs(docs.size() + 1);
        for (const auto& [word, list] : postings)
            for (const auto& o : list)
                xdocs[o.doc].add_posting(word, o.position);
        Xapian::WritableDatabase db(w.dir / "xapian", Xapian::DB_CREATE_OR_OVERWRITE);
        for (size_t i = 1; i < xdocs.size(); ++i)
            db.replace_document(Xapian::docid(i), xdocs[i]);
        db.commit();
    }
    w.peerBuild = std::chrono::duration<double>(Clock::now() - t0).count();
    if (peer)
        w.peer = std::make_unique<Xapian::Database>(w.dir / "xapian");

    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) {
        std::string a = Word(rng), b = Word(rng);
        auto [p, q] = Pair(docs, rng);
        Xapian::Query xa(a), xb(b);
        w.queries[Single].push_back({a, xa});
        w.queries[And].push_back({a + " anda " + b, Xapian::Query(Xapian::Query::OP_AND, xa, xb)});
        w.queries[Or].push_back({a + " or " + b, Xapian::Query(Xapian::Query::OP_OR, xa, xb)});
        w.queries[Not].push_back(
            {a + " nota " + b, Xapian::Query(Xapian::Query::OP_AND_NOT, xa, xb)});
        std::vector<Xapian::Query> pq = {Xapian::Query(p), Xapian::Query(q)};
        w.queries[Near].push_back(
            {p + " andw5 " + q, Xapian::Query(Xapian::Query::OP_NEAR, pq.begin(), pq.end(), 6)});
        w.queries[Phrase].push_back(
            {"\"" + p + " " + q + "\"",
             Xapian::Query(Xapian::Query::OP_PHRASE, pq.begin(), pq.end(), 2)});
    }

    // The engine's messages go to stderr: no message box is in force.
    static ov::testing::FakeLocator locator("C:\\INDEX\\");
    kw_set_pool_ceiling(w.pool);
    if (!kw_init())
        std::exit(1);
}

void BM_Ours(benchmark::State& state) {
    auto& qs = g_world->queries[state.range(0)];
    Latencies& lat = g_results[std::string("ours/") + kClassName[state.range(0)]];
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        kw_clear_terms();
        auto t0 = Clock::now();
        KwTerm* t = kw_search(qs[i++ % qs.size()].ours.c_str());
        // Walk every hit, as a caller turning the result into references does.
        uint32_t n = t ? t->count : 0, sum = 0;
        for (uint32_t k = 0; k < n; ++k)
            sum += kw_record_a(t, k)[0];
        kw_release_a();
        benchmark::DoNotOptimize(sum);
        lat.us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        hits += n;
    }
    state.counters["hits/query"] = double(hits) / double(std::max<size_t>(i, 1));
}

void BM_Xapian(benchmark::State& state) {
    auto& qs = g_world->queries[state.range(0)];
    Latencies& lat = g_results[std::string("xapian/") + kClassName[state.range(0)]];
    Xapian::Enquire enquire(*g_world->peer);
    enquire.set_weighting_scheme(Xapian::BoolWeight());
    size_t i = 0, docs = 0;
    Xapian::doccount all = g_world->peer->get_doccount();
    for (auto _ : state) {
        auto t0 = Clock::now();
        enquire.set_query(qs[i++ % qs.size()].peer);
        Xapian::MSet m = enquire.get_mset(0, all);
        Xapian::doccount n = m.size();
        benchmark::DoNotOptimize(n);
        lat.us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        docs += n;
    }
    state.counters["docs/query"] = double(docs) / double(std::max<size_t>(i, 1));
}

} // namespace

// Ten passes over the 300 queries of a class, so a moment of load on a shared
// machine moves the percentiles little.
constexpr int kIterations = 3000;

int main(int argc, char** argv) {
    // Each class runs on both sides one after the other, so a change in the
    // machine's load between the runs weighs on both alike.
    for (int c = 0; c < kClasses; ++c) {
        benchmark::RegisterBenchmark("BM_Ours", BM_Ours)
            ->Arg(c)
            ->Iterations(kIterations)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_Xapian", BM_Xapian)
            ->Arg(c)
            ->Iterations(kIterations)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    Setup();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nindex build, 20,000 documents: ours %.2f s, xapian %.2f s (ratio %.2f)\n",
                g_world->ourBuild, g_world->peerBuild, g_world->ourBuild / g_world->peerBuild);
    VmStats vs = VM_stats();
    std::printf("swap-memory pool: %ld bytes; %ld page-outs, %ld page-ins, %ld swap writes, %ld "
                "compactions\n",
                vs.poolTotal, vs.pageOuts, vs.pageIns, vs.swapWrites, vs.compactions);
    std::printf("%-10s %12s %12s %12s %12s %9s %9s\n", "class", "ours p50us", "xapian p50",
                "ours p99us", "xapian p99", "p50 ratio", "p99 ratio");
    for (int c = 0; c < kClasses; ++c) {
        Latencies& o = g_results[std::string("ours/") + kClassName[c]];
        Latencies& x = g_results[std::string("xapian/") + kClassName[c]];
        double o50 = o.Percentile(0.5), x50 = x.Percentile(0.5), o99 = o.Percentile(0.99),
               x99 = x.Percentile(0.99);
        std::printf("%-10s %12.1f %12.1f %12.1f %12.1f %9.2f %9.2f\n", kClassName[c], o50, x50, o99,
                    x99, x50 > 0 ? o50 / x50 : 0, x99 > 0 ? o99 / x99 : 0);
    }
    kw_end();
    VM_shutdown(); // the swap file lies in the world's drive
    g_world.reset();
    benchmark::Shutdown();
    return 0;
}
