// The What's Online tab's share of an article open: a download folder of 24
// or 60 article-update files of 100 to 500 KB, each with 150 updated
// articles. "Updates" collects one article's updates from the files alone;
// "Tab" is the whole tab's load for the article on the headless desktop (its
// flag rows from the database, the update files, the tree filled). "Cached"
// keeps the files that did not change since the last open; "Uncached" checks
// and reads every file on every open, as the tab did before the cache;
// "Shared" is the first scan of a second reader (the hub's Article Updates
// pane after the tab, or the other way round) that shares the cache.
// "Open" is what the tab adds to an article open: the program's frame opens
// corpus articles in its article window, to the first paint of the window and
// its panes, without the tab ("NoTab"), with it hidden ("TabHidden") and with
// it open beside the text ("TabShown").
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "articles/data/ArticleServices.h"
#include "articles/window/ArticleMainWin.h"
#include "authoring/articles/ArticleDisc.h"
#include "authoring/articles/CorpusReader.h"
#include "authoring/articleupdate/ArticleUpdateWriter.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "bench/bench_main.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceList.h"
#include "core/data/XDatabase.h"
#include "core/mainwin/Messages.h"
#include "online/cloud/OnlineMessages.h"
#include "online/whatson/ArticleUpdateLists.h"
#include "online/whatson/OnlineExtrasWin.h"
#include "program/features/ArticleWindows.h"
#include "program/frame/BaseWindow.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeDataServices.h"
#include "testing/ui_desktop.h"

using namespace ov::authoring;

namespace {

const char* const kFolder = "C:\\OV01K7MS\\download\\";
constexpr long kArticle = 100075;

struct Folder {
    explicit Folder(int files) {
        desk.Open(1024, 768);
        OVRegisterOnlineMessages();
        for (int i = 0; i < files; ++i) {
            const size_t kb = 100 + static_cast<size_t>(i) * 400 / static_cast<size_t>(files - 1);
            const ArticleUpdateSource s = GenerateArticleUpdates(
                kb * 1024, 150, 100000 + i % 3, 1000 * i + 1, static_cast<unsigned>(i + 1));
            const std::string name = "up" + std::to_string(199000 + i) + ".001";
            drives.File('C', "OV01K7MS/download/" + name, ArticleUpdateText(s));
        }
        const std::string path = drives.programFolder() + "/ov01k7.mdb";
        WriteMainDatabase(path, GenerateCorpus(2000));
        database.OpenHostPath(path, FALSE, FALSE);
        services.database = &database;
    }
    ~Folder() {
        database.Close();
        desk.Close();
    }
    ov::testing::UiDesktop desk;
    ov::testing::DriveFixture drives;
    ov::testing::FakeDataServices services;
    COVDatabase database;
    bool discWritten = false;
};

// The folder of the benchmarks running now; gone before the desktop's
// statics go at exit.
std::unique_ptr<Folder> g_folder;
int g_files = 0;

Folder& FolderOf(int files) {
    if (g_files != files) {
        g_folder.reset();
        g_folder = std::make_unique<Folder>(files);
        g_files = files;
    }
    return *g_folder;
}

void Updates(benchmark::State& state, BOOL cache) {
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

void UpdatesShared(benchmark::State& state) {
    FolderOf(static_cast<int>(state.range(0)));
    auto shared = std::make_shared<CArticleUpdateCache>();
    CArticleUpdateFolder first(TRUE, shared);
    first.Scan(kFolder);
    size_t found = 0;
    for (auto _ : state) {
        CArticleUpdateFolder second(TRUE, shared);
        std::vector<ArticleUpdateItem> items;
        if (second.Scan(kFolder))
            CollectArticleUpdates(second, kArticle, items);
        found = items.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["updates"] = static_cast<double>(found);
}

void Tab(benchmark::State& state, BOOL cache) {
    Folder& f = FolderOf(static_cast<int>(state.range(0)));
    COnlineExtrasWin tab(nullptr, cache);
    tab.CreateTab(CRect(0, 100, 240, 700), &f.desk.frame);
    tab.ShowWindow(SW_SHOW);
    CReferenceList refs;
    tab.LoadForArticle(kArticle, &refs);
    int items = 0;
    for (auto _ : state) {
        items = tab.LoadForArticle(kArticle, &refs);
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = items;
}

enum TabUse { kNoTab, kTabHidden, kTabShown };

// The frame with its article window over the corpus written as disc 1, in
// the folder's desktop; its tab as the program makes it, or none.
struct ArticleScene {
    ArticleScene(Folder& f, TabUse use) : folder(f) {
        if (!f.discWritten) {
            f.services.folders[1] = "D:\\INFO_DAT\\";
            f.services.folders[11] = "D:\\INFO_DAT\\";
            const ArticleDiscResult disc =
                WriteArticleDisc(ReadCorpus(OV_ARTICLE_CORPUS), f.drives.discRoot() + "/INFO_DAT");
            for (const auto& e : disc.links)
                f.services.AddRomLink(e.rin, "1001", static_cast<DWORD>(e.location),
                                      static_cast<DWORD>(e.blockCount));
            f.discWritten = true;
        }
        ov::articles::Services().log = [](const std::string&) {};
        f.desk.app->makeOnlineExtrasTab = [use]() -> IOnlineExtrasTab* {
            return use == kNoTab ? nullptr : new COnlineExtrasWin;
        };
        frame = new CBaseWindow;
        RegisterArticleWindows(*frame);
        f.desk.app->m_pMainWnd = frame;
        ok = frame->CreateFrame() != FALSE;
        if (!ok)
            return;
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        Open(kArticles[0]);
        ok = Win() && Win()->GetArticleRin() == kArticles[0] &&
             (use == kNoTab) == (Win()->GetOnlineTab() == nullptr);
        if (ok && use == kTabShown) {
            Win()->ToggleOnline();
            Settle();
            ok = Win()->GetTabPane(CArticleMainWin::kTabOnline)->IsWindowVisible();
        }
    }
    ~ArticleScene() {
        folder.desk.Run();
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        folder.desk.app->m_pMainWnd = &folder.desk.frame;
        folder.desk.app->makeOnlineExtrasTab = nullptr;
        DocumentServices() = {};
        ov::articles::Services() = {};
    }
    CArticleMainWin* Win() const {
        return frame ? dynamic_cast<CArticleMainWin*>(frame->GetArticleMainWin()) : nullptr;
    }
    // Asked of the frame as a search hit asks, up to the first paint.
    void Open(long rin) {
        frame->PostMessage(WM_OV_OPEN_REFERENCE, CArticleMainWin::kWindowId,
                           reinterpret_cast<LPARAM>(new CReference(rin, "")));
        folder.desk.Run();
    }
    // The rest of the article laid out in idle time, outside the clock.
    void Settle() {
        folder.desk.Run();
        for (LONG n = 0; Win() && Win()->OnIdle(n) && n < 1000; ++n) {
        }
        folder.desk.Run();
    }

    // Two articles that every update file updates, opened in turn.
    static constexpr long kArticles[2] = {100020, 100021};
    Folder& folder;
    CBaseWindow* frame = nullptr;
    bool ok = false;
};

void Open(benchmark::State& state, TabUse use) {
    Folder& f = FolderOf(static_cast<int>(state.range(0)));
    ArticleScene scene(f, use);
    if (!scene.ok)
        return state.SkipWithError("the article window did not open the article");
    int n = 0;
    for (auto _ : state) {
        const long rin = ArticleScene::kArticles[++n % 2];
        scene.Open(rin);
        state.PauseTiming();
        if (scene.Win()->GetArticleRin() != rin)
            return state.SkipWithError("the article did not open");
        scene.Settle();
        state.ResumeTiming();
    }
    auto* tab = dynamic_cast<COnlineExtrasWin*>(scene.Win()->GetOnlineTab());
    state.counters["items"] = tab ? tab->GetTree().GetItemCount() : 0;
}

void OpenNoTab(benchmark::State& state) {
    Open(state, kNoTab);
}
void OpenTabHidden(benchmark::State& state) {
    Open(state, kTabHidden);
}
void OpenTabShown(benchmark::State& state) {
    Open(state, kTabShown);
}

void UpdatesCached(benchmark::State& state) {
    Updates(state, TRUE);
}
void UpdatesUncached(benchmark::State& state) {
    Updates(state, FALSE);
}
void TabCached(benchmark::State& state) {
    Tab(state, TRUE);
}
void TabUncached(benchmark::State& state) {
    Tab(state, FALSE);
}

} // namespace

// Grouped by folder so that each is written once.
BENCHMARK(UpdatesCached)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(UpdatesUncached)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(UpdatesShared)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(TabCached)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(TabUncached)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenNoTab)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenTabHidden)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenTabShown)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(UpdatesCached)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(UpdatesUncached)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(UpdatesShared)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(TabCached)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(TabUncached)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenNoTab)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenTabHidden)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenTabShown)->Arg(60)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    ov::bench::AnswerHelp(
        argc, argv,
        {.measures =
             "The What's Online tab's share of an article open, with 24 and 60 article-update "
             "files of 100 to 500 KB in the download folder: one article's updates collected from "
             "the files, the whole tab's load on the headless desktop, and an article opened in "
             "the frame's article window without the tab, with it hidden and with it shown.",
         .peers =
             "Reading every file again on every open (\"Uncached\") beside the cache of unchanged "
             "files; a second reader sharing the cache; the article open without the tab.",
         .knobs = {}});
    ov::bench::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_folder.reset();
    return 0;
}
