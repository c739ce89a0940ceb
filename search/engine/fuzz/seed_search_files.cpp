// Seeds of fuzz_search_files: the search files of the small test disc and of
// a generated one, written by the real writers.
#include <cstdio>
#include <string>

#include "authoring/title/TitledCorpus.h"
#include "search/engine/fuzz/search_files_input.h"
#include "search/testing/SearchDisc.h"
#include "testing/temp_dir.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: seed_search_files SEEDDIR\n");
        return 2;
    }
    ov::testing::SearchDiscContent generated;
    generated.documents = ov::authoring::GenerateTitledCorpus({60, 300, 5});
    // Gives every generated document a heading of its own title with one entry carrying its rin,
    // so the subject index is built over the same documents.
    for (const auto& d : generated.documents)
        generated.headings.push_back({d.title, "", 0, {{d.rin, 0, 0, d.title}}});
    int n = 0;
    for (const ov::testing::SearchDiscContent& content :
         {ov::testing::SmallSearchContent(), generated}) {
        // A new folder each round keeps the files of one content from mixing with the other's.
        ov::testing::TempDir dir;
        std::string error;
        if (!ov::testing::WriteSearchFiles(dir / "d", dir / "c", content, &error)) {
            std::fprintf(stderr, "seed_search_files: %s\n", error.c_str());
            return 1;
        }
        // The order is that of the struct's members: master, records, romLink, titles. The title
        // file is read from c, the other three from d.
        SearchFilesInput in{ov::testing::ReadHostFile(dir / "d/INFO_DAT/MASTER.NDX"),
                            ov::testing::ReadHostFile(dir / "d/INFO_DAT/SSUBJECT.NDX"),
                            ov::testing::ReadHostFile(dir / "d/INFO_DAT/ROM_LINK.DAT"),
                            ov::testing::ReadHostFile(dir / "c/TITLELNK.DAT")};
        // The counter rises before use, so the seeds are search1 and search2.
        ov::testing::WriteHostFile(std::string(argv[1]) + "/search" + std::to_string(++n),
                                   JoinSearchFiles(in));
    }
    return 0;
}
