// The ways one typed word becomes keywords, and the searches of the search
// tab, on the keyword benchmark's 20,000 generated documents (same shape and
// seed), beside Xapian on the same words:
//   trailing  "KALO*": our expansion through the forward keyword list; the
//             peer's term list from the prefix (as its wildcard query expands);
//   leading   "*MIREN": ours through the reverse list; the plain peer walks
//             every term, the tuned peer reads a second database of the
//             words spelt backwards from the reversed suffix, as its users
//             index for this;
//   spelling  a word with one letter wrong or left out: our up to 25
//             suggestions; the peer's best suggestion (edit distance 2) from
//             its spelling table;
//   subject   a title or a word looked up in the subject index (no peer);
//   title     a word searched and ranked by document through TITLELNK.DAT,
//             beside the peer's ranked top 100 for the same word: the plain
//             peer a new Enquire a query scoring BM25, the tuned one a single
//             Enquire kept and ranking by hit count (TfIdfWeight "nnn"), the
//             ranking ours does.
// p50 and p99 latency of each, every expansion capped at 255 words on both sides.
// After the run the wildcards' words are checked against the peers' and the
// title class's ranked documents and their hits against the kept peer's
// counts; the program fails when they differ.
// OV_BENCH_QUERY=WORD keeps only that query in the classes that have it, for
// profiling one query run alone many times; OV_BENCH_SLOWEST=N lists each
// class's N slowest queries on our side (median of their passes, and what
// they found), to see what makes the tail.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>
#include <xapian.h>

#include "authoring/keyword/KeywordCorpus.h"
#include "authoring/subject/SubjectCorpus.h"
#include "authoring/title/TitledCorpus.h"
#include "bench/bench_main.h"
#include "bench/latencies.h"
#include "core/data/ReferenceList.h"
#include "search/keyword/keyword.h"
#include "search/keyword/kw_wild.h"
#include "search/keyword/vmem.h"
#include "search/romlink/RomLinkTable.h"
#include "search/subject/SubjectIndex.h"
#include "search/testing/SearchDisc.h"
#include "search/title/KWReference.h"
#include "search/title/TitleLinkSearch.h"
#include "testing/temp_dir.h"

using namespace ov::authoring;
using Clock = std::chrono::steady_clock;

namespace {

enum Class { Trailing, Leading, Spelling, Subject, Title, kClasses };
const char* const kClassName[kClasses] = {"trailing", "leading", "spelling", "subject", "title"};
enum Side { Ours, Peer, Tuned, kSides };
constexpr size_t kCap = 255;

struct World {
    ov::testing::SearchDisc disc;
    ov::testing::TempDir dir;
    CRomLinkTable table;
    std::unique_ptr<CTitleLinkSearch> titles;
    std::unique_ptr<CSubjectIndex> subjects;
    std::unique_ptr<Xapian::Database> peer;
    std::unique_ptr<Xapian::Database> reversed; // every word spelt backwards
    std::unique_ptr<Xapian::Enquire> enquire;   // kept between queries
    std::vector<std::string> queries[kClasses];
    Latencies lat[kSides][kClasses];
    std::vector<size_t> found[kClasses]; // ours, per query run
    double ourBuild = 0, peerBuild = 0;
    size_t keywords = 0;
    std::vector<uint16_t> parentOf; // by document: the article of a table, 0 for an article
    std::set<std::string> overfull; // words past the occurrences a keyword entry counts
};
std::unique_ptr<World> g_world;

std::string Word(std::mt19937& rng) {
    int rank = rng() % 5 == 0 ? int(rng() % 30) : 30 + int(rng() % 1500);
    return CorpusWord(rank);
}

void Build() {
    World& w = *g_world;
    const CorpusShape shape{20000, 8000, 42};
    ov::testing::SearchDiscContent content;
    content.documents = GenerateTitledCorpus(shape);
    std::vector<TitledArticle> articles;
    for (const auto& d : content.documents)
        articles.push_back({d.rin, d.title});
    content.headings = GenerateSubjectHeadings(articles, 7);
    auto t0 = Clock::now();
    std::string error;
    if (!w.disc.Write(content, &error)) {
        std::fprintf(stderr, "bench_search: %s\n", error.c_str());
        std::exit(1);
    }
    w.ourBuild = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!w.table.Load())
        std::exit(1);
    w.titles = std::make_unique<CTitleLinkSearch>(&w.table);
    w.subjects = std::make_unique<CSubjectIndex>(&w.table);
    if (!w.titles->Open() || !w.subjects->Open()) {
        std::fprintf(stderr, "bench_search: the search files do not open\n");
        std::exit(1);
    }

    // The peer: the same words at the same positions, and its spelling table
    // filled with every word and its frequency.
    auto postings = w.disc.Builder().Postings();
    w.keywords = postings.size();
    for (const auto& [word, list] : postings)
        if (list.size() > ov::authoring::KeywordIndexBuilder::kMaxOccurrences)
            w.overfull.insert(word);
    // Each table is a document of its own after its article's.
    uint16_t article = 0;
    for (const auto& d : w.disc.Layout().documents) {
        const bool table = !d.sections.empty() && d.sections.front().section >= 200;
        if (w.parentOf.size() <= d.number)
            w.parentOf.resize(d.number + 1u, 0);
        w.parentOf[d.number] = table ? article : 0;
        if (!table)
            article = d.number;
    }
    t0 = Clock::now();
    {
        std::vector<Xapian::Document> docs(65536);
        Xapian::docid top = 0;
        for (const auto& [word, list] : postings)
            for (const auto& o : list) {
                docs[o.doc].add_posting(word, o.position);
                top = std::max<Xapian::docid>(top, o.doc);
            }
        Xapian::WritableDatabase db(w.dir / "xapian", Xapian::DB_CREATE_OR_OVERWRITE);
        for (Xapian::docid i = 1; i <= top; ++i)
            db.replace_document(i, docs[i]);
        for (const auto& [word, list] : postings)
            db.add_spelling(word, Xapian::termcount(list.size()));
        db.commit();
    }
    w.peer = std::make_unique<Xapian::Database>(w.dir / "xapian");
    {
        Xapian::WritableDatabase db(w.dir / "xapian-reversed", Xapian::DB_CREATE_OR_OVERWRITE);
        Xapian::Document doc;
        for (const auto& [word, list] : postings)
            doc.add_term(std::string(word.rbegin(), word.rend()));
        db.add_document(doc);
        db.commit();
    }
    w.reversed = std::make_unique<Xapian::Database>(w.dir / "xapian-reversed");
    w.enquire = std::make_unique<Xapian::Enquire>(*w.peer);
    w.enquire->set_weighting_scheme(Xapian::TfIdfWeight("nnn"));
    w.peerBuild = std::chrono::duration<double>(Clock::now() - t0).count();

    std::mt19937 rng(11);
    for (int i = 0; i < 300; ++i) {
        std::string a = Word(rng);
        size_t cut = 2 + rng() % std::min<size_t>(3, a.size() - 1);
        w.queries[Trailing].push_back(a.substr(0, std::min(cut, a.size())) + "*");
        w.queries[Leading].push_back("*" + a.substr(a.size() - std::min(cut + 1, a.size())));
        std::string typo = Word(rng);
        if (i % 2)
            typo[rng() % typo.size()] = 'X';
        else
            typo.erase(rng() % typo.size(), 1);
        w.queries[Spelling].push_back(typo);
        const std::string& title = articles[rng() % articles.size()].title;
        w.queries[Subject].push_back(i % 3 ? title : title.substr(0, title.find(' ')));
        w.queries[Title].push_back(Word(rng));
    }
    if (const char* only = std::getenv("OV_BENCH_QUERY")) // that query alone, for profiling
        for (auto& qs : w.queries) {
            std::vector<std::string> keep;
            for (auto& q : qs)
                if (q == only)
                    keep.push_back(q);
            if (!keep.empty())
                qs = keep;
        }
}

template <class F>
void Time(Latencies& lat, benchmark::State& state, F run, std::vector<size_t>* each = nullptr) {
    size_t i = 0, found = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        size_t n = run(i++);
        lat.us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        found += n;
        if (each)
            each->push_back(n);
    }
    state.counters["found/query"] = double(found) / double(std::max<size_t>(i, 1));
}

size_t OursOnce(int cls, const std::string& q) {
    World& w = *g_world;
    switch (cls) {
    case Trailing:
    case Leading: {
        KwTerm* t = kw_wild_expand(q.c_str());
        size_t n = t ? t->expCount : 0;
        kw_free_term(t);
        return n;
    }
    case Spelling: {
        KwTerm* t = kw_spell_list(q.c_str());
        size_t n = t ? t->expCount : 0;
        kw_free_term(t);
        return n;
    }
    case Subject:
        w.subjects->LookupSubject(q.c_str());
        return size_t(w.subjects->GetSubjectHitCount());
    default: {
        kw_clear_terms(); // from a cold term cache, as the peer answers afresh
        CReferenceList out;
        w.titles->Search(q.c_str(), &out, FALSE);
        return size_t(out.GetCount());
    }
    }
}

// Whether a term ends with the suffix.
bool EndsWith(const std::string& t, const std::string& s) {
    return t.size() >= s.size() && t.compare(t.size() - s.size(), s.size(), s) == 0;
}

// A wildcard's words from the peer, the first kCap of its term list.
std::vector<std::string> PeerWords(int cls, const std::string& q) {
    const Xapian::Database& db = *g_world->peer;
    std::vector<std::string> words;
    if (cls == Trailing) {
        std::string prefix = q.substr(0, q.size() - 1);
        for (auto t = db.allterms_begin(prefix);
             t != db.allterms_end(prefix) && words.size() < kCap; ++t)
            words.push_back(*t);
    } else {
        std::string suffix = q.substr(1);
        for (auto t = db.allterms_begin(); t != db.allterms_end() && words.size() < kCap; ++t)
            if (EndsWith(*t, suffix))
                words.push_back(*t);
    }
    return words;
}

// A leading wildcard's words from the tuned peer's words spelt backwards.
std::vector<std::string> TunedWords(const std::string& q) {
    World& w = *g_world;
    const std::string suffix = q.substr(1);
    const std::string from(suffix.rbegin(), suffix.rend());
    std::vector<std::string> words;
    for (auto t = w.reversed->allterms_begin(from);
         t != w.reversed->allterms_end(from) && words.size() < kCap; ++t) {
        const std::string r = *t;
        words.emplace_back(r.rbegin(), r.rend());
    }
    return words;
}

size_t PeerOnce(int cls, const std::string& q) {
    const Xapian::Database& db = *g_world->peer;
    switch (cls) {
    case Trailing:
    case Leading:
        return PeerWords(cls, q).size();
    case Spelling:
        return db.get_spelling_suggestion(q, 2).empty() ? 0 : 1;
    case Title: {
        Xapian::Enquire enquire(db);
        enquire.set_query(Xapian::Query(q));
        return enquire.get_mset(0, 100).size();
    }
    default:
        return 0;
    }
}

// The peer as its users tune it for these two classes.
size_t TunedOnce(int cls, const std::string& q) {
    World& w = *g_world;
    if (cls == Leading)
        return TunedWords(q).size();
    w.enquire->set_query(Xapian::Query(q));
    return w.enquire->get_mset(0, 100).size();
}

void BM_Ours(benchmark::State& state) {
    int cls = int(state.range(0));
    auto& qs = g_world->queries[cls];
    Time(
        g_world->lat[Ours][cls], state, [&](size_t i) { return OursOnce(cls, qs[i % qs.size()]); },
        &g_world->found[cls]);
}

void BM_Xapian(benchmark::State& state) {
    int cls = int(state.range(0));
    auto& qs = g_world->queries[cls];
    Time(g_world->lat[Peer][cls], state,
         [&](size_t i) { return PeerOnce(cls, qs[i % qs.size()]); });
}

void BM_XapianTuned(benchmark::State& state) {
    int cls = int(state.range(0));
    auto& qs = g_world->queries[cls];
    Time(g_world->lat[Tuned][cls], state,
         [&](size_t i) { return TunedOnce(cls, qs[i % qs.size()]); });
}

// Each class's n slowest queries on our side, by the median of their passes.
void PrintSlowest(size_t n) {
    World& w = *g_world;
    for (int c = 0; c < kClasses; ++c) {
        const auto& qs = w.queries[c];
        const auto& us = w.lat[Ours][c].us;
        if (qs.empty() || us.empty())
            continue;
        std::vector<std::pair<double, size_t>> per;
        for (size_t q = 0; q < qs.size() && q < us.size(); ++q) {
            std::vector<double> runs;
            for (size_t k = q; k < us.size(); k += qs.size())
                runs.push_back(us[k]);
            std::nth_element(runs.begin(), runs.begin() + long(runs.size() / 2), runs.end());
            per.emplace_back(runs[runs.size() / 2], q);
        }
        std::sort(per.rbegin(), per.rend());
        std::printf("%s, slowest of ours:\n", kClassName[c]);
        for (size_t k = 0; k < std::min(n, per.size()); ++k) {
            const std::string& q = qs[per[k].second];
            std::printf("  %9.1f us  %-24s found %zu", per[k].first, q.c_str(),
                        per[k].second < w.found[c].size() ? w.found[c][per[k].second] : 0);
            if (c == Title) { // again, for the size of its result
                OursOnce(c, q);
                const KwTerm* t = w.titles->GetResult();
                std::printf(", %u records in %u documents", t ? t->count : 0, t ? t->total2 : 0);
            }
            std::printf("\n");
        }
    }
}

// The wildcard classes' words beside the peers'. Each side takes the first 255
// of its list: a trailing wildcard's are the prefix peer's; a leading one's
// come from our reverse list, so they are the reversed-words peer's, and the
// plain peer, taking the first 255 alphabetically, finds as many. False with
// what differed on stderr.
bool CheckWildcards() {
    World& w = *g_world;
    size_t compared = 0, failed = 0, capped = 0;
    for (int cls : {Trailing, Leading}) {
        for (const std::string& q :
             std::set<std::string>(w.queries[cls].begin(), w.queries[cls].end())) {
            std::vector<std::string> ours;
            if (KwTerm* t = kw_wild_expand(q.c_str())) {
                for (const KwExpansionWord& e : kw_expansion(t))
                    ours.push_back(e.text);
                kw_free_term(t);
            }
            std::vector<std::string> peer = cls == Trailing ? PeerWords(cls, q) : TunedWords(q);
            const size_t plain = PeerWords(cls, q).size();
            std::sort(ours.begin(), ours.end());
            std::sort(peer.begin(), peer.end());
            ++compared;
            capped += ours.size() == kCap;
            if (ours == peer && ours.size() == plain)
                continue;
            if (failed++ < 5) {
                std::vector<std::string> onlyOurs, onlyPeer;
                std::set_difference(ours.begin(), ours.end(), peer.begin(), peer.end(),
                                    std::back_inserter(onlyOurs));
                std::set_difference(peer.begin(), peer.end(), ours.begin(), ours.end(),
                                    std::back_inserter(onlyPeer));
                std::fprintf(stderr,
                             "bench_search: %s %s: ours %zu words, the peer %zu (the plain one "
                             "%zu); only ours: %s; only the peer's: %s\n",
                             kClassName[cls], q.c_str(), ours.size(), peer.size(), plain,
                             onlyOurs.empty() ? "-" : onlyOurs.front().c_str(),
                             onlyPeer.empty() ? "-" : onlyPeer.front().c_str());
            }
        }
    }
    std::printf("wildcard check against the peers: %zu patterns (%zu at the %zu-word cap), %s\n",
                compared, capped, kCap,
                failed ? (std::to_string(failed) + " DIFFER").c_str() : "same words");
    return failed == 0;
}

// One listed document of a title search: its hits, with its tables' (0 for a
// table's own entry), and its article (0 for an article).
struct TitleEntry {
    DWORD document = 0, hits = 0, total = 0, parent = 0;
    bool operator==(const TitleEntry&) const = default;
};

std::string Describe(const std::vector<TitleEntry>& list, size_t from, size_t n) {
    std::string s;
    for (size_t i = from; i < list.size() && i < from + n; ++i)
        s += " " + std::to_string(list[i].document) + ":" + std::to_string(list[i].hits) + "/" +
             std::to_string(list[i].total) + (list[i].parent ? "t" : "");
    return s;
}

// The title class's answers beside the kept peer's, which ranks by hit count
// ("nnn": a document's weight is its number of occurrences, ties going to the
// lower document as ours do). Ours groups each article with its tables and
// ranks the groups by their hits together, so the peer's counts are grouped
// the same way before they are compared: the first 100 entries must be the
// same documents with the same counts in the same order, the entries past
// them tables of groups outside those, and the result's count of documents
// that of the peer's whole match. Words past the occurrence limit are
// left out: the index keeps only their first 65,535, the peer all of them.
// False with what differed on stderr.
bool CheckTitles() {
    World& w = *g_world;
    std::set<std::string> words(w.queries[Title].begin(), w.queries[Title].end());
    size_t compared = 0, skipped = 0, withTables = 0, failed = 0;
    for (const std::string& q : words) {
        if (w.overfull.count(q)) {
            ++skipped;
            continue;
        }
        kw_clear_terms();
        CReferenceList out;
        w.titles->Search(q.c_str(), &out, FALSE);
        std::vector<TitleEntry> ours;
        for (int i = 0; i < out.GetCount(); ++i) {
            auto* ref = dynamic_cast<CKWReference*>(out.GetAt(i));
            if (ref)
                ours.push_back({ref->m_nDocument, ref->m_nHits, ref->m_nTotal, ref->m_nParent});
        }
        const KwTerm* result = w.titles->GetResult();

        w.enquire->set_query(Xapian::Query(q));
        const Xapian::MSet all = w.enquire->get_mset(0, w.peer->get_doccount());
        std::map<DWORD, DWORD> count; // the peer's hits by document
        std::map<DWORD, std::vector<DWORD>> tables;
        std::map<DWORD, DWORD> total;
        bool whole = true;
        for (auto m = all.begin(); m != all.end(); ++m) {
            const double weight = m.get_weight();
            const auto n = static_cast<DWORD>(weight);
            whole &= weight == double(n);
            const DWORD d = *m;
            const DWORD parent = d < w.parentOf.size() ? w.parentOf[d] : 0;
            count[d] = n;
            total[parent ? parent : d] += n;
            if (parent)
                tables[parent].push_back(d);
        }
        std::vector<std::pair<DWORD, DWORD>> groups(total.begin(), total.end());
        std::stable_sort(groups.begin(), groups.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        std::vector<TitleEntry> expected;
        for (const auto& [article, sum] : groups) {
            expected.push_back({article, count.count(article) ? count[article] : 0, sum, 0});
            auto& t = tables[article];
            std::sort(t.begin(), t.end());
            for (DWORD d : t)
                expected.push_back({d, count[d], 0, article});
        }
        const size_t ranked = std::min<size_t>(expected.size(), CTitleLinkSearch::kRanked);
        std::string fault;
        if (!whole)
            fault = "the peer's weights are not whole hit counts";
        else if (ours.size() < ranked ||
                 !std::equal(expected.begin(), expected.begin() + long(ranked), ours.begin()))
            fault = "ranked differently";
        else if (!result || result->total2 != all.size())
            fault = "found " + std::to_string(result ? result->total2 : 0) +
                    " documents, the peer " + std::to_string(all.size());
        std::set<DWORD> seen, rankedGroups;
        for (size_t i = 0; fault.empty() && i < ours.size(); ++i) {
            const TitleEntry& e = ours[i];
            const DWORD group = e.parent ? e.parent : e.document;
            if (i < ranked) {
                rankedGroups.insert(group);
            } else if (!e.parent || rankedGroups.count(group) || !count.count(e.document) ||
                       e.hits != count[e.document] || e.total != 0) {
                fault = "past the best " + std::to_string(ranked) + ", entry " + std::to_string(i) +
                        Describe(ours, i, 1) +
                        " is no table of a group outside them with the peer's count";
            }
            if (fault.empty() && !seen.insert(e.document).second)
                fault = "document " + std::to_string(e.document) + " is listed twice";
        }
        ++compared;
        withTables += std::any_of(expected.begin(), expected.begin() + long(ranked),
                                  [](const TitleEntry& e) { return e.parent != 0; });
        if (!fault.empty() && failed++ < 5) {
            size_t at = 0;
            while (at < ranked && at < ours.size() && ours[at] == expected[at])
                ++at;
            std::fprintf(stderr,
                         "bench_search: title %s: %s (document:hits/total, t a table)\n"
                         "  from entry %zu ours:%s\n  the peer's counts:%s\n",
                         q.c_str(), fault.c_str(), at, Describe(ours, at, 6).c_str(),
                         Describe(expected, at, 6).c_str());
        }
    }
    std::printf("title check against the kept nnn peer: %zu words (%zu with tables in their best "
                "100), %s",
                compared, withTables, failed ? "" : "same ranked documents and hits");
    if (failed)
        std::printf("%zu DIFFER", failed);
    if (skipped)
        std::printf("; %zu past the 65,535-occurrence limit left out", skipped);
    std::printf("\n");
    return failed == 0;
}

} // namespace

int main(int argc, char** argv) {
    ov::bench::AnswerHelp(
        argc, argv,
        {.measures =
             "On 20,000 generated documents: trailing and leading wildcard expansion, "
             "spelling suggestions, subject index look-ups and title ranking of a word "
             "through TITLELNK.DAT, p50 and p99 latency, every expansion capped at 255 "
             "words on both sides. After the run the wildcards' words, and the title class's "
             "ranked documents and hit counts, are checked against the peers'; the "
             "program exits 1 when they differ.",
         .peers =
             "Xapian on the same words: its term list from a prefix; for leading wildcards every "
             "term walked, and a second database of the words spelt backwards; its spelling table; "
             "for titles a new Enquire a query scoring BM25, and one Enquire kept and ranking by "
             "hit count (TfIdfWeight \"nnn\"). The subject index has no peer.",
         .knobs = {
             {"OV_BENCH_ITERATIONS=N",
              "runs each class N queries in place of 3,000 (ten passes of 300)"},
             {"OV_BENCH_QUERY=WORD",
              "keeps only that query in the classes that have it, for profiling one query alone"},
             {"OV_BENCH_SLOWEST=N",
              "lists each class's N slowest queries on our side with what they found"},
             ov::bench::kEveryPass}});
    int iterations = 3000;
    if (const char* n = std::getenv("OV_BENCH_ITERATIONS"))
        iterations = std::max(1, std::atoi(n));
    // Each class on both sides one after the other, so a change in the
    // machine's load weighs on both alike.
    for (int c = 0; c < kClasses; ++c) {
        benchmark::RegisterBenchmark("BM_Ours", BM_Ours)
            ->Arg(c)
            ->Iterations(iterations)
            ->Unit(benchmark::kMicrosecond);
        if (c != Subject)
            benchmark::RegisterBenchmark("BM_Xapian", BM_Xapian)
                ->Arg(c)
                ->Iterations(iterations)
                ->Unit(benchmark::kMicrosecond);
        if (c == Leading || c == Title)
            benchmark::RegisterBenchmark("BM_XapianTuned", BM_XapianTuned)
                ->Arg(c)
                ->Iterations(iterations)
                ->Unit(benchmark::kMicrosecond);
    }
    ov::bench::Initialize(&argc, argv);
    g_world = std::make_unique<World>();
    Build();
    benchmark::RunSpecifiedBenchmarks();

    World& w = *g_world;
    VmStats vs = VM_stats();
    std::printf("\n20000 documents, %zu keywords; files written in %.2f s, peer built in %.2f s\n",
                w.keywords, w.ourBuild, w.peerBuild);
    std::printf("swap-memory pool: %ld bytes; %ld page-outs, %ld page-ins\n", vs.poolTotal,
                vs.pageOuts, vs.pageIns);
    std::printf("%-10s %9s %9s %9s %9s | %7s %7s\n", "class", "ours p50", "xap p50", "ours p99",
                "xap p99", "/xap50", "/xap99");
    for (int c = 0; c < kClasses; ++c) {
        double o50 = w.lat[Ours][c].Percentile(0.5), x50 = w.lat[Peer][c].Percentile(0.5);
        double o99 = w.lat[Ours][c].Percentile(0.99), x99 = w.lat[Peer][c].Percentile(0.99);
        auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
        std::printf("%-10s %9.1f %9.1f %9.1f %9.1f | %7.2f %7.2f\n", kClassName[c], o50, x50, o99,
                    x99, ratio(o50, x50), ratio(o99, x99));
        if (c == Leading || c == Title) {
            double t50 = w.lat[Tuned][c].Percentile(0.5), t99 = w.lat[Tuned][c].Percentile(0.99);
            std::printf("%-10s %9.1f %9.1f %9.1f %9.1f | %7.2f %7.2f  (tuned peer: %s)\n", "", o50,
                        t50, o99, t99, ratio(o50, t50), ratio(o99, t99),
                        c == Leading ? "reversed words" : "kept Enquire, nnn");
        }
    }
    if (const char* env = std::getenv("OV_BENCH_SLOWEST"))
        PrintSlowest(size_t(std::max(0, std::atoi(env))));
    const bool wildcardsAgree = CheckWildcards();
    const bool titlesAgree = CheckTitles();
    w.enquire.reset();
    w.titles.reset();
    w.subjects.reset();
    kw_end();
    VM_shutdown(); // the swap file lies in the disc's drive
    g_world.reset();
    benchmark::Shutdown();
    return wildcardsAgree && titlesAgree ? 0 : 1;
}
