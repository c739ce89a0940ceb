// Saving files into one folder through the drive layer's file calls, as a
// program saving many documents does: per-file cost at each fill of the
// folder. "kept" is the layer as it is, updating the folder's kept names in
// place for its own creates; "reread" forgets them after every save, as the
// layer did before, so each lookup reads the folder again.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "platform/fs/crt_io.h"
#include "platform/fs/path.h"
#include "testing/drive_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

void Save(const std::string& name) {
    int fd = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY);
    if (fd < 0 || _write(fd, "saved", 5) != 5) {
        std::fprintf(stderr, "bench_folder: cannot save %s\n", name.c_str());
        std::exit(1);
    }
    _close(fd);
}

// Saves `files` files, one after the other, into a new folder, and reports
// the mean cost of the saves of the last tenth (the folder then holds 90-100%
// of its files).
void BM_SaveIntoOneFolder(benchmark::State& state) {
    const int files = int(state.range(0));
    const bool reread = state.range(1) != 0;
    double lastTenthUs = 0;
    int runs = 0;
    for (auto _ : state) {
        ov::testing::DriveFixture drives;
        _mkdir("C:\\SAVES");
        std::vector<std::string> names;
        for (int i = 0; i < files; ++i)
            names.push_back("C:\\SAVES\\Note" + std::to_string(i) + ".txt");
        auto t0 = Clock::now();
        for (int i = 0; i < files; ++i) {
            if (i == files - files / 10)
                t0 = Clock::now();
            Save(names[size_t(i)]);
            if (reread)
                pl::ForgetHostFolderNames();
        }
        lastTenthUs +=
            std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / (files / 10);
        ++runs;
    }
    state.counters["us/save at the end"] = lastTenthUs / runs;
}

} // namespace

BENCHMARK(BM_SaveIntoOneFolder)
    ->Args({1000, 0})
    ->Args({4000, 0})
    ->Args({16000, 0})
    ->Args({1000, 1})
    ->Args({4000, 1})
    ->ArgNames({"files", "reread"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures = "Saving many files into one folder through the drive layer: the cost of each "
                     "save as the folder fills.",
         .peers = "The layer with the folder's names kept current in place (\"kept\") beside the "
                  "same saves with the names read again after every save (\"reread\").",
         .knobs = {}});
}
