// SeekPrefix and the keyword filter over 30,000 flag-file rows, each beside
// the same work done by SQLite directly in this process. The figure is the
// ratio of each pair (DAO time / SQLite time).
//
// Prefix search: open the title set sorted by title, then find the first
// title that begins with each of a row of prefixes. SQLite side: the same
// sorted query stepped into memory, then a binary search per prefix.
// Keyword filter: "kw1 & kw4 | kw5" -- one query per keyword, the lists
// combined, then the [Flag File] rows of the result read whole. SQLite side:
// the same statements, bound and stepped by hand. Both sides run the engine
// as the layer sets it up (no mutex, the same page cache) and prepare each
// statement once, reusing it as the layer's statement cache does, so the
// ratio is the layer's own cost. The paired benchmarks at the end run both
// sides in turn in one loop and report the ratios of the pairs.
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "bench/bench_main.h"
#include "bench/sqlite_peer.h"
#include "core/data/FlagSet.h"
#include "core/data/KeywordSet.h"
#include "core/data/OVRecordset.h"
#include "core/data/XDatabase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kRows = 30000;
const char* const kPrefixes[] = {"m", "Topic 5", "1", "zz", "Bel", "q", "Xor", "Aan", "K", "~"};

const std::string& DatabasePath() {
    static const ov::bench::BenchDatabase db("ov-dao-bench", ov::authoring::GenerateCorpus(kRows));
    return db.path;
}

// SQLite over the run's database.
struct DirectDb : ov::bench::DirectDb {
    DirectDb() : ov::bench::DirectDb(DatabasePath()) {}
};

class CTitleSet : public COVRecordset {
public:
    explicit CTitleSet(CXDatabase* db) : COVRecordset(db) {
        m_nFields = 2;
        SetSQL("SELECT [Title], [RIT] FROM [Flag File] ORDER BY [Title]");
    }
    void DoFieldExchange(CDaoFieldExchange* pFX) override {
        pFX->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Text(pFX, "[Title]", m_Title);
        DFX_Text(pFX, "[RIT]", m_RIT);
    }
    BOOL Open(LPCTSTR lpszSQL, BOOL bReadOnly) override {
        CXRecordset::Open(lpszSQL, bReadOnly);
        m_nRecordCount = CDaoRecordset::GetRecordCount();
        return TRUE;
    }
    CString GetKeyText() override { return m_Title; }
    BOOL CopyFields(COVRecordset*) override { return FALSE; }
    long GetRin() override { return 0; }
    long GetRecordCount() override { return m_nRecordCount; }
    CString m_Title, m_RIT;
};

int SeekPrefixDao(COVDatabase& db) {
    CTitleSet set(&db);
    set.Open(NULL, TRUE);
    int sum = 0;
    for (const char* p : kPrefixes)
        sum += set.SeekPrefix(p);
    return sum;
}

void BM_SeekPrefix_Dao(benchmark::State& state) {
    COVDatabase db;
    db.OpenHostPath(DatabasePath(), FALSE, FALSE);
    for (auto _ : state)
        benchmark::DoNotOptimize(SeekPrefixDao(db));
}
BENCHMARK(BM_SeekPrefix_Dao)->Unit(benchmark::kMillisecond);

int FoldCompare(const std::string& prefix, const std::string& key) {
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (i >= key.size())
            return 1;
        const int a = std::tolower(static_cast<unsigned char>(prefix[i]));
        const int b = std::tolower(static_cast<unsigned char>(key[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

int SeekPrefixSqlite(DirectDb& db) {
    sqlite3_stmt* st =
        db.Prepare("SELECT \"Title\", \"RIT\" FROM \"Flag File\" ORDER BY \"Title\"");
    std::vector<std::pair<std::string, std::string>> rows;
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                          reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_reset(st);
    int sum = 0;
    for (const char* p : kPrefixes) {
        const std::string prefix = p;
        const auto at = std::partition_point(rows.begin(), rows.end(), [&](const auto& r) {
            return FoldCompare(prefix, r.first) > 0;
        });
        sum += static_cast<int>(at - rows.begin()) + 1;
    }
    return sum;
}

void BM_SeekPrefix_Sqlite(benchmark::State& state) {
    DirectDb db;
    for (auto _ : state)
        benchmark::DoNotOptimize(SeekPrefixSqlite(db));
}
BENCHMARK(BM_SeekPrefix_Sqlite)->Unit(benchmark::kMillisecond);

const char kQuery[] = "kw1 & kw4 | kw5";

long KeywordFilterDao(COVDatabase& db) {
    CFlagSet flags(&db);
    flags.SetKeywordFilter(kQuery);
    flags.Open(NULL, TRUE);
    long n = 0;
    for (; !flags.IsEOF(); flags.MoveNext())
        n += flags.m_RIT.GetLength();
    return n;
}

void BM_KeywordFilter_Dao(benchmark::State& state) {
    COVDatabase db;
    db.OpenHostPath(DatabasePath(), FALSE, FALSE);
    for (auto _ : state)
        benchmark::DoNotOptimize(KeywordFilterDao(db));
}
BENCHMARK(BM_KeywordFilter_Dao)->Unit(benchmark::kMillisecond);

// The keyword lists of the query, combined, as the layer's filter makes them.
std::vector<std::string> KeywordListsSqlite(DirectDb& db) {
    auto rits = [&](const char* keyword) {
        sqlite3_stmt* st = db.Prepare(
            "SELECT \"RIT\", \"Keyword\" FROM \"Flag File Keyword\" WHERE (\"Keyword\" = ?)");
        sqlite3_bind_text(st, 1, keyword, -1, SQLITE_STATIC);
        std::vector<std::string> out;
        // The set binds both columns, so both are read here too.
        std::string keywordText;
        while (sqlite3_step(st) == SQLITE_ROW) {
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            keywordText = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        }
        benchmark::DoNotOptimize(keywordText.size());
        sqlite3_reset(st);
        return out;
    };
    std::vector<std::string> a = rits("kw1"), b = rits("kw4"), c = rits("kw5");
    const std::unordered_set<std::string> bs(b.begin(), b.end());
    a.erase(std::remove_if(a.begin(), a.end(), [&](const std::string& r) { return !bs.count(r); }),
            a.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
}

long KeywordFilterSqlite(DirectDb& db) {
    const std::vector<std::string> a = KeywordListsSqlite(db);
    std::unordered_set<std::string> seen;
    std::vector<std::string> list;
    for (const std::string& r : a)
        if (seen.insert(r).second)
            list.push_back(r);
    std::string sql =
        "SELECT \"RIT\", \"Type\", \"URL\", \"Article TimeStamp\", \"Title\", \"Category\", "
        "\"Description\", \"Graphics List\", \"Year\" FROM \"Flag File\" WHERE (\"RIT\" IN (";
    for (size_t i = 0; i < list.size(); ++i)
        sql += i ? ", ?" : "?";
    sql += "))";
    sqlite3_stmt* st = db.Prepare(sql);
    for (size_t i = 0; i < list.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i) + 1, list[i].c_str(), -1, SQLITE_STATIC);
    long n = 0;
    std::vector<std::string> row(9);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < 8; ++i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            row[static_cast<size_t>(i)] = t ? reinterpret_cast<const char*>(t) : "";
        }
        benchmark::DoNotOptimize(sqlite3_column_double(st, 8));
        n += static_cast<long>(row[0].size());
    }
    sqlite3_reset(st);
    return n;
}

void BM_KeywordFilter_Sqlite(benchmark::State& state) {
    DirectDb db;
    for (auto _ : state)
        benchmark::DoNotOptimize(KeywordFilterSqlite(db));
}
BENCHMARK(BM_KeywordFilter_Sqlite)->Unit(benchmark::kMillisecond);

// The first half alone: the three keyword queries and their combination.
int KeywordListsDao(COVDatabase& db) {
    CKeywordSet keywords(&db);
    return keywords.BuildFilter(kQuery).GetLength();
}

void BM_KeywordLists_Dao(benchmark::State& state) {
    COVDatabase db;
    db.OpenHostPath(DatabasePath(), FALSE, FALSE);
    for (auto _ : state)
        benchmark::DoNotOptimize(KeywordListsDao(db));
}
BENCHMARK(BM_KeywordLists_Dao)->Unit(benchmark::kMillisecond);

void BM_KeywordLists_Sqlite(benchmark::State& state) {
    DirectDb db;
    for (auto _ : state)
        benchmark::DoNotOptimize(KeywordListsSqlite(db).size());
}
BENCHMARK(BM_KeywordLists_Sqlite)->Unit(benchmark::kMillisecond);

// ---- Paired: both sides in turn in one loop, each timed by this thread's
// CPU clock, so that a busy machine slows both alike; the figures are the
// ratios of the pairs (DAO / SQLite). ----

template <class Dao, class Sqlite> void Paired(benchmark::State& state, Dao dao, Sqlite sqlite) {
    COVDatabase ours;
    ours.OpenHostPath(DatabasePath(), FALSE, FALSE);
    DirectDb peer;
    ov::bench::PairRatios(
        state, [&] { return dao(ours); }, [&] { return sqlite(peer); });
}

void BM_Paired_SeekPrefix(benchmark::State& state) {
    Paired(state, SeekPrefixDao, SeekPrefixSqlite);
}
void BM_Paired_KeywordFilter(benchmark::State& state) {
    Paired(state, KeywordFilterDao, KeywordFilterSqlite);
}
void BM_Paired_KeywordLists(benchmark::State& state) {
    Paired(state, KeywordListsDao, [](DirectDb& db) { return KeywordListsSqlite(db).size(); });
}
BENCHMARK(BM_Paired_SeekPrefix)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paired_KeywordFilter)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paired_KeywordLists)->MinTime(2.0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures = "SeekPrefix over the title set and the keyword filter \"kw1 & kw4 | kw5\" "
                     "over 30,000 flag-file rows through the DAO layer; the paired benchmarks run "
                     "both sides in turn in one loop and report the ratio of each pair.",
         .peers = "SQLite doing the same work directly in this process, set up as the layer sets "
                  "it up, each statement prepared once.",
         .knobs = {}});
}
