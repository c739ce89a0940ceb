// A flag increment file of 10,000 changes applied to a main database of
// 2,000 flag-file rows, in its one transaction, beside the same rows written
// by SQLite directly in one transaction. The figure is the ratio of the pair
// (parser time / SQLite time); the goal is 1.5 or less.
//
// Parser side: the whole application as the update runs it -- the checksum
// check, reading and splitting the lines, the record sets, the deletes by
// RIT in four tables, the statistics and the commit. SQLite side: the same
// inserts and deletes from the changes already in memory, each statement
// prepared once and reset for each row, in one transaction. Each iteration
// starts from a fresh copy of the same database file.
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "authoring/flagfile/FlagFileWriter.h"
#include "bench/bench_main.h"
#include "core/data/XDatabase.h"
#include "online/update/FlagFileParser.h"
#include "testing/drive_fixture.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kChanges = 10000;

struct Fixture {
    // Declared first, so it is ready before the paths are built from it and is destroyed after the
    // other members.
    ov::testing::DriveFixture drives;
    std::string templatePath, workPath;
    std::vector<ov::authoring::FlagChange> changes;
    Fixture() {
        templatePath = drives.dir() / "template.mdb";
        workPath = drives.programFolder() + "/ov01k7.mdb";
        ov::authoring::WriteMainDatabase(templatePath, ov::authoring::GenerateCorpus(2000));
        // Both sides work from this one list: the parser reads it as the text of the file written
        // below, the SQLite side straight from memory.
        changes = ov::authoring::GenerateFlagChanges(kChanges, 11);
        drives.File('C', "OV01K7MS/DOWNLOAD/flg00001.inc", ov::authoring::FlagFileText(changes));
    }
    // Overwriting the work file drops the rows of the previous iteration, so the connection to it
    // must be closed before this is called.
    void FreshCopy() {
        std::filesystem::copy_file(templatePath, workPath,
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

Fixture& TheFixture() {
    // Built on the first call and shared by both benchmarks, so the library's repeated calls to a
    // benchmark function do not generate the corpus again.
    static Fixture f;
    return f;
}

void BM_ApplyFlagFile_Parser(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.FreshCopy();
        state.ResumeTiming();
        // Opening and closing the database fall inside the timed part here, as they do for Direct
        // on the SQLite side.
        COVDatabase db;
        db.OpenHostPath(f.workPath, FALSE, FALSE);
        CFlagFileParser parser(&db);
        if (!parser.ParseFile("C:\\OV01K7MS\\DOWNLOAD\\flg00001.inc", nullptr, nullptr))
            state.SkipWithError("the file was not applied");
        db.Close();
    }
}
BENCHMARK(BM_ApplyFlagFile_Parser)->Unit(benchmark::kMillisecond);

class Direct {
public:
    explicit Direct(const std::string& path) {
        // NOMUTEX leaves out the connection's own lock, so a Direct must stay on one thread.
        // Without the CREATE flag a missing file is not made anew.
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // A negative cache size counts KiB, not pages, so this allows about 16 MB.
        sqlite3_exec(m_db, "PRAGMA cache_size = -16000", nullptr, nullptr, nullptr);
    }
    ~Direct() {
        // Statements go before the connection, because sqlite3_close refuses to close while one is
        // still unfinalized.
        for (auto& s : m_stmts)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    // The statement belongs to this object and is finalized in the destructor; callers must not
    // finalize it themselves.
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr);
        m_stmts.push_back(s);
        return s;
    }
    void Exec(const char* sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    // Texts are bound from parameter 1 in list order, so each call must follow the order of the
    // question marks. SQLITE_STATIC makes no copy: the strings live until the call ends, which
    // covers the step. A reset keeps the old bindings, so every parameter has to be given again on
    // the next call.
    static void Run(sqlite3_stmt* s, std::initializer_list<std::string> texts) {
        int i = 1;
        for (const std::string& t : texts)
            sqlite3_bind_text(s, i++, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
        sqlite3_step(s);
        sqlite3_reset(s);
    }

private:
    sqlite3* m_db = nullptr;
    std::vector<sqlite3_stmt*> m_stmts;
};

template <class F> void ForEachPiece(const std::string& text, F f) {
    size_t at = 0;
    while (at < text.size()) {
        // With no further semicolon, find returns npos and min turns it into the text's end.
        // "ab;;c" gives "ab" and "c": the empty piece between the semicolons is skipped, and at
        // then passes the end.
        const size_t end = std::min(text.find(';', at), text.size());
        if (end > at)
            f(text.substr(at, end - at));
        at = end + 1;
    }
}

void BM_ApplyFlagFile_Sqlite(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.FreshCopy();
        state.ResumeTiming();
        Direct db(f.workPath);
        db.Exec("BEGIN");
        sqlite3_stmt* flag = db.Prepare(
            "INSERT INTO \"Flag File\" (RIT, Type, URL, \"Article TimeStamp\", Title, Category, "
            "Description, Year) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        sqlite3_stmt* keyword =
            db.Prepare("INSERT INTO \"Flag File Keyword\" (RIT, Keyword) VALUES (?, ?)");
        sqlite3_stmt* mtl =
            db.Prepare("INSERT INTO \"Flag File MTL\" (\"MTL Number\", RIT) VALUES (?, ?)");
        sqlite3_stmt* browse = db.Prepare(
            "INSERT INTO \"Wanderlane Data\" (Title, \"Rin Code\", Category, Content, \"Which "
            "CD\", "
            "\"Show In Wanderlane\", Random, RandomCategory, RandomContent, RandomCategoryContent, "
            "RandomMedia, RandomCategoryMedia) VALUES (?, ?, ?, ?, '0', 'Y', ?, ?, ?, ?, -1, -1)");
        // The first three deletes take the RIT as it stands, the fourth the converted code, so the
        // order of this array matters to the loop below.
        sqlite3_stmt* dels[4] = {
            db.Prepare("DELETE FROM \"Flag File\" WHERE RIT = ?"),
            db.Prepare("DELETE FROM \"Flag File Keyword\" WHERE RIT = ?"),
            db.Prepare("DELETE FROM \"Flag File MTL\" WHERE RIT = ?"),
            db.Prepare("DELETE FROM \"Wanderlane Data\" WHERE \"Rin Code\" = ?")};
        // Starts at the row count given to GenerateCorpus and rises by one for each browse row
        // added; deletes do not lower it.
        long next = 2000;
        for (const ov::authoring::FlagChange& c : f.changes) {
            // A leading "kx" becomes "15" and "sy" becomes "17", so "kx0042" gives "150042"; other
            // values pass unchanged. Only the browse table uses this form.
            std::string code = c.rit;
            if (code.rfind("kx", 0) == 0)
                code = "15" + code.substr(2);
            else if (code.rfind("sy", 0) == 0)
                code = "17" + code.substr(2);
            if (c.op == '-') {
                for (int t = 0; t < 3; ++t)
                    Direct::Run(dels[t], {c.rit});
                Direct::Run(dels[3], {code});
                continue;
            }
            // One field serves two columns: for type WS it is the URL and the year is "0", for
            // other types it is the year and the URL stays empty.
            const bool site = c.type == "WS";
            Direct::Run(flag, {c.rit, c.type, site ? c.yearOrUrl : "", c.timeStamp, c.title,
                               c.category, c.description, site ? "0" : c.yearOrUrl});
            ForEachPiece(c.keywords, [&](const std::string& k) {
                Direct::Run(keyword, {c.rit, k});
            });
            ForEachPiece(c.mtl, [&](const std::string& m) { Direct::Run(mtl, {m, c.rit}); });
            // WS entries get no browse row and use up no number. The same number fills the four
            // random columns that are bound; the two media ones are fixed at -1.
            if (!site) {
                const std::string n = std::to_string(next++);
                Direct::Run(browse, {c.title, code, c.category,
                                     c.type == "ET" ? "Centry" : "OnLine", n, n, n, n});
            }
        }
        db.Exec("UPDATE \"System Table\" SET \"Last Flag Increment\" = 'flg00001.inc'");
        // The commit is inside the timed loop, so the cost of making the rows durable counts here
        // as well.
        db.Exec("COMMIT");
    }
}
BENCHMARK(BM_ApplyFlagFile_Sqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures = "A flag increment file of 10,000 changes applied to a main database of 2,000 "
                     "flag-file rows in its one transaction (checksum, parsing, record sets, "
                     "deletes, statistics, commit).",
         .peers = "SQLite writing the same rows directly in one transaction, from the changes "
                  "already in memory, each statement prepared once.",
         .knobs = {}});
}
