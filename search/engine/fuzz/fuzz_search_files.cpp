// Feeds arbitrary bytes to the search engine as MASTER.NDX, SSUBJECT.NDX,
// ROM_LINK.DAT and TITLELNK.DAT (beside a small keyword index of its own),
// starts it and runs topic and word searches.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "search/engine/SearchEngine.h"
#include "search/engine/fuzz/search_files_input.h"
#include "search/testing/SearchDisc.h"
#include "search/title/KWReference.h"
#include "testing/temp_dir.h"

namespace {

struct World {
    ov::testing::SearchDisc disc;
    std::string data, program;
    World() {
        std::string error;
        if (!disc.Write(ov::testing::SmallSearchContent(), &error))
            std::abort();
        data = disc.Drives().discRoot() + "/INFO_DAT/";
        program = disc.Drives().programFolder() + "/";
    }
};

World& TheWorld() {
    static auto* world = new World;
    static bool registered = [] {
        std::atexit([] { delete world; });
        return true;
    }();
    (void)registered;
    return *world;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SearchFilesInput in;
    if (!SplitSearchFiles(data, size, in))
        return 0;
    World& w = TheWorld();
    ov::testing::WriteHostFile(w.data + "MASTER.NDX", in.master);
    ov::testing::WriteHostFile(w.data + "SSUBJECT.NDX", in.records);
    ov::testing::WriteHostFile(w.data + "ROM_LINK.DAT", in.romLink);
    ov::testing::WriteHostFile(w.program + "TITLELNK.DAT", in.titles);
    w.disc.App().messages.clear();
    ov::testing::FakeDataServices::Reports().clear();
    try {
        CSearchEngine engine;
        if (engine.Initialize()) {
            for (const char* q : {"rocks", "obsidian", "Hastings, Battle of", "rock", "basalt a"}) {
                CReferenceList topic, word;
                engine.Search(q, &topic, TRUE);
                engine.Search(q, &word, FALSE);
            }
            delete engine.FindInArticle("rock", 100001);
        }
    } catch (CException* e) {
        e->Delete(); // a table past its limit ends the start, as it should
    }
    return 0;
}
