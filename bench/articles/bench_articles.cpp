// Reference to parsed record (LoadArticleView over a store on disk, the store
// folder found by the program's own data-file locator over a settings file of
// about 30 lines) for runs of 1 to 255 blocks, beside the same run read and
// raw-inflated with the host's calls and zlib, the file opened for each article
// and kept open as ours keeps the store. The figure is the ratio of their
// throughputs; the counters also give the memory an open article keeps.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "articles/data/ArticleServices.h"
#include "articles/data/ArticleStore.h"
#include "authoring/articles/ArticleRecordWriter.h"
#include "authoring/articles/ArticleStoreWriter.h"
#include "bench/bench_main.h"
#include "core/app/OVAppServices.h"
#include "platform/fs/path.h"
#include "testing/drive_fixture.h"

using namespace ov::authoring;

namespace {

// An article of about `letters` characters of text in sections of 4 KB,
// from a small vocabulary so that it compresses about as prose does.
// noise: one word in `noise` is random letters (0: none), for runs that must
// not decompress past the buffer.
std::vector<uint8_t> Article(size_t letters, uint32_t seed, int noise) {
    static const char* const words[] = {
        "rock",   "lava",    "the",  "of",    "basalt",  "cools", "slowly",
        "into",   "columns", "a",    "river", "carries", "sand",  "and",
        "mud",    "to",      "sea",  "where", "delta",   "grows", "in",
        "layers", "over",    "many", "years", "granite", "forms", "deep"};
    ArticleSource a;
    a.year = 2001;
    a.title = "Benchmark article";
    uint32_t x = seed;
    std::string text;
    while (text.size() < letters) {
        x = x * 1103515245u + 12345u;
        if ((x >> 8) % 7 == 0) { // now and then a number, which compresses less well
            text += std::to_string((x >> 4) % 100000);
        } else if (noise && (x >> 10) % noise == 0) {
            for (int i = 0; i < 6; ++i)
                text += (char)('a' + ((x = x * 1103515245u + 12345u) >> 16) % 26);
        } else {
            text += words[(x >> 16) % (sizeof words / sizeof *words)];
        }
        text += (x >> 12) % 11 == 0 ? ". " : " ";
    }
    for (size_t at = 0; at < text.size(); at += 4000) {
        SectionSource s;
        s.title = "Section " + std::to_string(a.sections.size() + 1);
        ParagraphSource p;
        p.text = text.substr(at, 4000);
        s.paragraphs = {p};
        a.sections.push_back(s);
        if (a.sections.size() == 200)
            break;
    }
    return WriteArticleRecord(a);
}

// The settings file of a reader who has used the program for a while.
const char kProfile[] = "[Files]\r\n"
                        "Splash=splash.bmp\r\n"
                        "[Screen]\r\n"
                        "max=0\r\n"
                        "left=40\r\n"
                        "top=30\r\n"
                        "right=840\r\n"
                        "bottom=630\r\n"
                        "Font Size=1\r\n"
                        "[CLEAN UP]\r\n"
                        "NormalExit=Y\r\n"
                        "[Online]\r\n"
                        "ShowActivity=FALSE\r\n"
                        "[Orvalen 2001]\r\n"
                        "SNL=C:\\OV01K7MS\\NOTES\r\n"
                        "TFL=C:\\OV01K7MS\\TEMP\r\n"
                        "WPL=C:\\WINDOWS\\NOTEPAD.EXE\r\n"
                        "DGP=n\r\n"
                        "LPL=y\r\n"
                        "MP=20\r\n"
                        "DVA=n\r\n"
                        "DSC=n\r\n"
                        "PAA=y\r\n"
                        "Last Update=978307200\r\n"
                        "Update Notice Sleep=980985600\r\n"
                        "Next Prompt=3\r\n"
                        "[File Locations]\r\n"
                        "Notes=C:\\OV01K7MS\\NOTES\\\r\n"
                        "[Program Options]\r\n"
                        "Toolbar=1\r\n";

struct Store {
    ov::testing::DriveFixture fixture;
    std::unique_ptr<COVAppServices> app;
    std::map<int, StoreRun> runs; // by block count
    std::map<int, size_t> sizes;  // decompressed size by block count
    std::vector<uint8_t> bytes;

    Store() {
        ArticleStoreWriter writer;
        for (int blocks : {1, 2, 4, 8, 16, 32, 64, 128, 255}) {
            // Grow the text until its run takes the wanted number of blocks; long
            // runs need less compressible text to stay within the buffer.
            std::vector<uint8_t> best;
            for (int noise : {0, 4, 2, 1}) {
                size_t lo = 64, hi = 700000;
                best.clear();
                while (lo < hi) {
                    size_t mid = (lo + hi + 1) / 2;
                    std::vector<uint8_t> record = Article(mid, 7, noise);
                    size_t got = (DeflateRaw(record).size() + 511) / 512;
                    if (got <= (size_t)blocks && record.size() <= kArticleBufferSize) {
                        lo = mid;
                        best = record;
                    } else {
                        hi = mid - 1;
                    }
                }
                if (!best.empty() && (DeflateRaw(best).size() + 511) / 512 == (size_t)blocks)
                    break;
            }
            runs[blocks] = writer.Add(best);
            sizes[blocks] = best.size();
        }
        bytes = writer.Bytes();
        fixture.File('D', "INFO_DAT/OV.DAT", std::string(bytes.begin(), bytes.end()));
        fixture.File('C', "OV01K7MS/ov01k7ms.ini", kProfile);
        // The application object is the program's locator while it lives.
        app = std::make_unique<COVAppServices>();
        app->SetProfilePath();
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

void BM_ReferenceToParsedRecord(benchmark::State& state) {
    Store& store = TheStore();
    const StoreRun run = store.runs.at((int)state.range(0));
    // What one open article keeps on the heap, measured once outside the timing
    // (beside an article left open, which sets up what all articles share and
    // takes what a closed one left for the next).
    size_t retained = 0;
    {
        auto first = LoadArticleView("D:\\INFO_DAT\\ov.dat", run.firstBlock, run.blockCount);
        const size_t before = mallinfo2().uordblks;
        auto view = LoadArticleView("D:\\INFO_DAT\\ov.dat", run.firstBlock, run.blockCount);
        retained = mallinfo2().uordblks - before;
    }
    for (auto _ : state) {
        auto view = LoadArticleView("D:\\INFO_DAT\\ov.dat", run.firstBlock, run.blockCount);
        if (!view)
            state.SkipWithError("article did not load");
        benchmark::DoNotOptimize(view);
    }
    state.SetBytesProcessed((int64_t)state.iterations() *
                            (int64_t)store.sizes.at((int)state.range(0)));
    state.counters["blocks"] = (double)run.blockCount;
    state.counters["record_bytes"] = (double)store.sizes.at((int)state.range(0));
    state.counters["bytes_per_open_article"] = (double)retained;
}

// One raw inflate of a run into the article buffer.
void Inflate(benchmark::State& state, const uint8_t* in, size_t n, std::vector<uint8_t>& out) {
    z_stream z{};
    inflateInit2(&z, -15);
    z.next_in = const_cast<uint8_t*>(in);
    z.avail_in = (uInt)n;
    z.next_out = out.data();
    z.avail_out = (uInt)out.size();
    if (inflate(&z, Z_FINISH) != Z_STREAM_END)
        state.SkipWithError("inflate failed");
    inflateEnd(&z);
    benchmark::DoNotOptimize(out.data());
}

void BM_ZlibRawInflate(benchmark::State& state) {
    Store& store = TheStore();
    const StoreRun run = store.runs.at((int)state.range(0));
    std::vector<uint8_t> out(kArticleBufferSize);
    for (auto _ : state)
        Inflate(state, store.bytes.data() + run.firstBlock * 512, run.blockCount * 512, out);
    state.SetBytesProcessed((int64_t)state.iterations() *
                            (int64_t)store.sizes.at((int)state.range(0)));
    state.counters["blocks"] = (double)run.blockCount;
}

// The same run read from the same file with plain POSIX calls and inflated:
// the cost of the file alone, without our path and storage layers. Opened for
// each article, or kept open between articles as ours keeps the store (the
// fair floor for a reader that has the store open).
void ZlibRawInflateFromFile(benchmark::State& state, bool keptOpen) {
    Store& store = TheStore();
    const StoreRun run = store.runs.at((int)state.range(0));
    const std::string host = *pl::ToHostPath("D:\\INFO_DAT\\OV.DAT");
    std::vector<uint8_t> out(kArticleBufferSize), in(run.blockCount * 512);
    int fd = keptOpen ? open(host.c_str(), O_RDONLY) : -1;
    for (auto _ : state) {
        if (!keptOpen)
            fd = open(host.c_str(), O_RDONLY);
        if (pread(fd, in.data(), in.size(), (off_t)run.firstBlock * 512) != (ssize_t)in.size())
            state.SkipWithError("read");
        if (!keptOpen)
            close(fd);
        Inflate(state, in.data(), in.size(), out);
    }
    if (keptOpen)
        close(fd);
    state.SetBytesProcessed((int64_t)state.iterations() *
                            (int64_t)store.sizes.at((int)state.range(0)));
}
void BM_ZlibRawInflateFromFile(benchmark::State& state) {
    ZlibRawInflateFromFile(state, false);
}
void BM_ZlibRawInflateKeptOpen(benchmark::State& state) {
    ZlibRawInflateFromFile(state, true);
}

// Ours and the kept-open read in turn in one loop, each timed on its own, so
// that a busy machine slows both alike: the counter is their ratio.
void BM_PairedWithKeptOpen(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Store& store = TheStore();
    const StoreRun run = store.runs.at((int)state.range(0));
    const std::string host = *pl::ToHostPath("D:\\INFO_DAT\\OV.DAT");
    std::vector<uint8_t> out(kArticleBufferSize), in(run.blockCount * 512);
    const int fd = open(host.c_str(), O_RDONLY);
    std::vector<double> ours, peer;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto view = LoadArticleView("D:\\INFO_DAT\\ov.dat", run.firstBlock, run.blockCount);
        const auto t1 = Clock::now();
        if (pread(fd, in.data(), in.size(), (off_t)run.firstBlock * 512) != (ssize_t)in.size())
            state.SkipWithError("read");
        Inflate(state, in.data(), in.size(), out);
        const auto t2 = Clock::now();
        if (!view)
            state.SkipWithError("article did not load");
        ours.push_back(std::chrono::duration<double>(t1 - t0).count());
        peer.push_back(std::chrono::duration<double>(t2 - t1).count());
    }
    close(fd);
    // Medians: a pass held up by another process moves neither side.
    auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::nth_element(v.begin(), v.begin() + (long)v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const double o = median(ours), p = median(peer);
    state.counters["ours_us"] = o * 1e6;
    state.counters["kept_open_us"] = p * 1e6;
    state.counters["ratio"] = p > 0 ? o / p : 0;
}

// The parts of every article's fixed cost that are finding the store's folder
// (the locator, as the store reader asks it) and its host file.
void BM_LocateStoreFolder(benchmark::State& state) {
    TheStore();
    std::string folder;
    for (auto _ : state)
        if (!OVLocateDataFile(folder, 11, 1, TRUE))
            state.SkipWithError("no store folder");
    benchmark::DoNotOptimize(folder);
}

void BM_StorePathResolution(benchmark::State& state) {
    TheStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(pl::ToHostPath("D:\\INFO_DAT\\ov.dat"));
}

void Runs(benchmark::internal::Benchmark* b) {
    for (int blocks : {1, 2, 4, 8, 16, 32, 64, 128, 255})
        b->Arg(blocks);
}

} // namespace

BENCHMARK(BM_ReferenceToParsedRecord)->Apply(Runs);
BENCHMARK(BM_ZlibRawInflate)->Apply(Runs);
BENCHMARK(BM_ZlibRawInflateFromFile)->Apply(Runs);
BENCHMARK(BM_ZlibRawInflateKeptOpen)->Apply(Runs);
BENCHMARK(BM_PairedWithKeptOpen)->Apply(Runs);
BENCHMARK(BM_LocateStoreFolder);
BENCHMARK(BM_StorePathResolution);
int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures = "An article open from reference to parsed record (the store found by the "
                     "program's data-file locator over a settings file of about 30 lines, the "
                     "record read and inflated) for runs of 1 to 255 blocks; the locator's look-up "
                     "and the store path's resolution alone; the memory an open article keeps.",
         .peers =
             "The same runs read and raw-inflated with the host's calls and zlib, the file opened "
             "for each article and kept open as ours keeps the store; the paired benchmark "
             "alternates ours and the kept-open peer in one loop and reports the ratio.",
         .knobs = {}});
}
