// The browse list's first count of a filter and a random draw over 50,000
// rows of [Wanderlane Data], each beside the same work done by SQLite
// directly in this process. The figure is the ratio of each pair (record
// sets / SQLite).
//
// First count: the filtered rows sorted by title opened for the list (made
// and opened empty before the timing, as the item list is at its creation), the
// count looked up in [Table Data], counted and kept there. SQLite side: the
// same sorted query stepped into memory (as the list's set holds it), the
// same look-up and the same insert. The kept row is removed between rounds,
// outside the timing, so every round is a first count.
// Random draw: the pool size from [Wanderlane Stats], a window of 20 numbers
// drawn, and the rows of the window read. SQLite side: the same two queries,
// bound and stepped by hand. Both sides prepare each statement once.
#include "authoring/browse/BrowseDataWriter.h"
#include "bench/bench_main.h"
#include "bench/sqlite_peer.h"
#include "browse/wanderlane/WanderlaneSlots.h"
#include "browse/wanderlane/WanderlaneVirtualData.h"
#include "browse/wanderlane/WanderlaneVocabulary.h"
#include "core/data/DataServices.h"
#include "core/data/Reference.h"
#include "core/data/WanderlaneRandomSet.h"
#include "core/data/WanderlaneStatsSet.h"
#include "core/data/XDatabase.h"
#include "platform/base/crt_rand.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kRows = 50000;
constexpr int kSlots = 20;
// History pictures: about one row in 32.
constexpr int kCategory = 2, kContent = 4;

ov::authoring::DbCorpus BrowseCorpus() {
    const char* cats[] = {"GEO", "HIS", "HUM", "IND", "LIF", "PHY", "REC", "SOC"};
    // Half of them media: the media numbers are 16-bit columns.
    const char* contents[] = {"Artcl", "Pict", "Artcl", "Map"};
    std::vector<ov::authoring::BrowseItem> items;
    unsigned r = 7;
    for (int i = 0; i < kRows; ++i) {
        r = r * 1103515245u + 12345u;
        items.push_back({"T" + std::to_string((r >> 8) % 100000) + " " + std::to_string(i),
                         100000 + i, cats[i % 8], contents[(i / 8) % 4]});
    }
    ov::authoring::DbCorpus corpus;
    ov::authoring::BuildBrowseTables(items, 1, &corpus["Wanderlane Data"],
                                     &corpus["Wanderlane Stats"]);
    return corpus;
}

const std::string& DatabasePath() {
    static const ov::bench::BenchDatabase db("ov-wanderlane-bench", BrowseCorpus());
    return db.path;
}

// The data services as far as the list needs them: no message box is shown.
struct Services : CDataServices {
    BOOL GetRomLinkRecord(long, RomLinkRecord*) override { return FALSE; }
    CString GetProgramFolder() override { return "C:\\"; }
    CReference* CreateOnlineReference(const CRin&, LPCTSTR) override { return nullptr; }
    COVDatabase* GetDatabase() override { return nullptr; }
};

// SQLite over the run's database.
struct DirectDb : ov::bench::DirectDb {
    DirectDb() : ov::bench::DirectDb(DatabasePath()) {}
    void Forget() { Exec("DELETE FROM \"Table Data\""); }
};

long FirstCountOurs(CWanderlaneVirtualData& data) {
    return data.SetFilter(kCategory, kContent);
}

long FirstCountSqlite(DirectDb& db) {
    sqlite3_stmt* st =
        db.Prepare("SELECT \"Title\", \"Rin Code\", \"Category\", \"Content\", \"Which CD\", "
                   "\"Show In Wanderlane\" FROM \"Wanderlane Data\" WHERE (\"Category\" = ? AND "
                   "\"Content\" = ? AND \"Show In Wanderlane\" = ?) ORDER BY \"Title\"");
    sqlite3_bind_text(st, 1, wanderlane::CategoryCode(kCategory), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, "Pict", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, "Y", -1, SQLITE_STATIC);
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> row(6);
        for (int i = 0; i < 6; ++i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            row[static_cast<size_t>(i)] = t ? reinterpret_cast<const char*>(t) : "";
        }
        rows.push_back(std::move(row));
    }
    sqlite3_reset(st);
    const std::string key = "Wanderlane Records-24";
    sqlite3_stmt* look = db.Prepare("SELECT \"Key Value\", \"String Key\", \"Number Key\" FROM "
                                    "\"Table Data\" WHERE (\"Key Value\" = ?)");
    sqlite3_bind_text(look, 1, key.c_str(), -1, SQLITE_STATIC);
    long count = -1;
    if (sqlite3_step(look) == SQLITE_ROW)
        count = sqlite3_column_int(look, 2);
    sqlite3_reset(look);
    if (count < 0) {
        count = static_cast<long>(rows.size());
        sqlite3_stmt* add = db.Prepare("INSERT INTO \"Table Data\" (\"Key Value\", \"String "
                                       "Key\", \"Number Key\") VALUES (?, ?, ?)");
        sqlite3_bind_text(add, 1, key.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(add, 2, "", -1, SQLITE_STATIC);
        sqlite3_bind_int(add, 3, static_cast<int>(count));
        sqlite3_step(add);
        sqlite3_reset(add);
    }
    return count;
}

long DrawOurs(CWanderlaneStatsSet& stats, CWanderlaneRandomSet& rows) {
    if (stats.IsOpen())
        stats.Requery();
    else
        stats.Open(nullptr, TRUE);
    const long pool = stats.GetCount(kCategory);
    const auto w = wanderlane::ChooseRandomWindow(pool, kSlots, wanderlane::DrawWide());
    rows.m_Bottom = w.nBottom;
    rows.m_Top = w.nTop;
    if (rows.IsOpen())
        rows.Requery();
    else
        rows.Open(nullptr, TRUE);
    long n = 0;
    for (; !rows.IsEOF(); rows.MoveNext())
        n += rows.m_Title.GetLength();
    return n;
}

long DrawSqlite(DirectDb& db) {
    sqlite3_stmt* st = db.Prepare(
        "SELECT \"Content\", \"ALL\", \"GEO\", \"HIS\", \"HUM\", \"IND\", \"LIF\", \"PHY\", "
        "\"REC\", \"SOC\" FROM \"Wanderlane Stats\" WHERE (\"Content\" = ?)");
    sqlite3_bind_text(st, 1, "Pict", -1, SQLITE_STATIC);
    long pool = 0;
    if (sqlite3_step(st) == SQLITE_ROW)
        pool = sqlite3_column_int(st, 1 + kCategory);
    sqlite3_reset(st);
    const auto w = wanderlane::ChooseRandomWindow(pool, kSlots, wanderlane::DrawWide());
    sqlite3_stmt* rows = db.Prepare(
        "SELECT \"Title\", \"Rin Code\", \"Category\" FROM \"Wanderlane Data\" WHERE (\"Category\" "
        "= ? AND \"Content\" = ? AND \"RandomCategoryContent\" BETWEEN ? AND ?)");
    sqlite3_bind_text(rows, 1, wanderlane::CategoryCode(kCategory), -1, SQLITE_STATIC);
    sqlite3_bind_text(rows, 2, "Pict", -1, SQLITE_STATIC);
    sqlite3_bind_int(rows, 3, static_cast<int>(w.nBottom));
    sqlite3_bind_int(rows, 4, static_cast<int>(w.nTop));
    long n = 0;
    std::string title, rin, category;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        title = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        rin = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
        category = reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
        n += static_cast<long>(title.size());
    }
    sqlite3_reset(rows);
    return n;
}

// Both sides in turn in one loop, each timed by this thread's CPU clock.
void BM_Paired_FirstCount(benchmark::State& state) {
    static Services services;
    SetDataServices(&services);
    COVDatabase ours;
    ours.OpenHostPath(DatabasePath(), FALSE, FALSE);
    DirectDb peer;
    std::vector<double> ratios;
    for (auto _ : state) {
        peer.Forget();
        // The list opens its set empty when it is made, before any filter.
        CWanderlaneVirtualData data(&ours);
        data.OpenEmpty();
        const double t0 = ov::bench::ThreadCpuSeconds();
        const long a = FirstCountOurs(data);
        const double t1 = ov::bench::ThreadCpuSeconds();
        peer.Forget();
        const double t2 = ov::bench::ThreadCpuSeconds();
        const long b = FirstCountSqlite(peer);
        const double t3 = ov::bench::ThreadCpuSeconds();
        if (a != b)
            state.SkipWithError("the two counts differ");
        ratios.push_back((t1 - t0) / std::max(1e-9, t3 - t2));
    }
    ov::bench::ReportRatios(state, ratios);
}
BENCHMARK(BM_Paired_FirstCount)->MinTime(2.0)->Unit(benchmark::kMillisecond);

void BM_Paired_RandomDraw(benchmark::State& state) {
    COVDatabase ours;
    ours.OpenHostPath(DatabasePath(), FALSE, FALSE);
    CWanderlaneStatsSet stats(&ours);
    CWanderlaneRandomSet rows(&ours);
    stats.SetContent(kContent);
    rows.SetCategory(kCategory);
    rows.SetContent(kContent);
    DirectDb peer;
    ov_srand(3);
    ov::bench::PairRatios(
        state, [&] { return DrawOurs(stats, rows); }, [&] { return DrawSqlite(peer); });
}
BENCHMARK(BM_Paired_RandomDraw)->MinTime(2.0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures = "The browse list's first count of a filter and a random draw over 50,000 rows "
                     "of the browse data, through the record sets; ratios of the pairs.",
         .peers = "SQLite running the same queries directly in this process, each statement "
                  "prepared once; both sides run in turn in one loop.",
         .knobs = {}});
}
