#pragma once
// What the benchmarks that set our record sets beside SQLite itself share:
// the run's database in the temporary folder, SQLite opened as the data layer
// opens it, and pairs of the two sides timed by this thread's CPU clock, so
// that a busy machine slows both alike, reported as the ratios of the pairs
// (ours / SQLite).
#include "authoring/dbwriter/MainDatabaseWriter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace ov::bench {

// A main database written for the run and removed again when it ends.
struct BenchDatabase {
    std::string path;
    BenchDatabase(const std::string& stem, const ov::authoring::DbCorpus& corpus)
        : path((std::filesystem::temp_directory_path() /
                (stem + "-" + std::to_string(::getpid()) + ".mdb"))
                   .string()) {
        ov::authoring::WriteMainDatabase(path, corpus);
    }
    ~BenchDatabase() { std::filesystem::remove(path); }
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;
};

// SQLite as the layer opens it (no mutex, the same page cache), with prepared
// statements kept by their text and reset for each use, as the layer's
// statement cache does, so a ratio is the layer's own cost.
class DirectDb {
public:
    explicit DirectDb(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        Exec("PRAGMA cache_size = -16000");
    }
    ~DirectDb() {
        for (auto& [text, st] : m_statements)
            sqlite3_finalize(st);
        sqlite3_close(m_db);
    }
    DirectDb(const DirectDb&) = delete;
    DirectDb& operator=(const DirectDb&) = delete;

    sqlite3_stmt* Prepare(const std::string& sql) {
        sqlite3_stmt*& st = m_statements[sql];
        if (st) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        } else {
            sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
        }
        return st;
    }
    void Exec(const char* sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* m_db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> m_statements;
};

inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The 10th, 50th and 90th percentiles of the ratios, as counters.
inline void ReportRatios(benchmark::State& state, std::vector<double>& ratios) {
    std::sort(ratios.begin(), ratios.end());
    const auto at = [&](double q) {
        return ratios.empty()
                   ? 0.0
                   : ratios[static_cast<size_t>(q * static_cast<double>(ratios.size() - 1))];
    };
    state.counters["ratio_p10"] = at(0.10);
    state.counters["ratio_p50"] = at(0.50);
    state.counters["ratio_p90"] = at(0.90);
}

// Both sides in turn in one loop; the ratio of each pair (ours / peer).
template <class Ours, class Peer> void PairRatios(benchmark::State& state, Ours ours, Peer peer) {
    std::vector<double> ratios;
    for (auto _ : state) {
        const double t0 = ThreadCpuSeconds();
        benchmark::DoNotOptimize(ours());
        const double t1 = ThreadCpuSeconds();
        benchmark::DoNotOptimize(peer());
        const double t2 = ThreadCpuSeconds();
        ratios.push_back((t1 - t0) / std::max(1e-9, t2 - t1));
    }
    ReportRatios(state, ratios);
}

} // namespace ov::bench
