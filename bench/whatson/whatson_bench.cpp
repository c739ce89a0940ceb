// The article-update files an article open reads: a download folder of 24 or
// 60 files of 100 to 500 KB, each with 150 updated articles, and the updates
// of one article collected from them. "Cached" keeps the files that did not
// change since the last open; "Uncached" checks and reads every file on every
// open, as the tab did before the cache.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "authoring/articleupdate/ArticleUpdateWriter.h"
#include "online/whatson/ArticleUpdateLists.h"
#include "testing/drive_fixture.h"

using namespace ov::authoring;

namespace {

const char* const kFolder = "C:\\OV01K7MS\\download\\";
constexpr long kArticle = 100075;

struct Folder {
    explicit Folder(int files) {
        for (int i = 0; i < files; ++i) {
            const size_t kb = 100 + static_cast<size_t>(i) * 400 / static_cast<size_t>(files - 1);
            const ArticleUpdateSource s = GenerateArticleUpdates(
                kb * 1024, 150, 100000 + i % 3, 1000 * i + 1, static_cast<unsigned>(i + 1));
            const std::string name = "up" + std::to_string(199000 + i) + ".001";
            drives.File('C', "OV01K7MS/download/" + name, ArticleUpdateText(s));
        }
    }
    ov::testing::DriveFixture drives;
};

Folder& FolderOf(int files) {
    static std::unique_ptr<Folder> made;
    static int count = 0;
    if (count != files) {
        made.reset();
        made = std::make_unique<Folder>(files);
        count = files;
    }
    return *made;
}

void Open(benchmark::State& state, BOOL cache) {
    FolderOf(static_cast<int>(state.range(0)));
    CArticleUpdateFolder folder(cache);
    // The article opened before this one filled the cache.
    folder.Scan(kFolder);
    size_t found = 0;
    for (auto _ : state) {
        std::vector<ArticleUpdateItem> items;
        if (folder.Scan(kFolder))
            CollectArticleUpdates(folder, kArticle, items);
        found = items.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["updates"] = static_cast<double>(found);
}

void Cached(benchmark::State& state) {
    Open(state, TRUE);
}
void Uncached(benchmark::State& state) {
    Open(state, FALSE);
}

} // namespace

BENCHMARK(Cached)->Arg(24)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(Uncached)->Arg(24)->Arg(60)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
