// ovdbwriter: writes the main database from a corpus folder of .tsv files.
#include "authoring/dbwriter/MainDatabaseWriter.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    const bool generate = argc == 4 && std::string(argv[2]) == "--generate";
    if (argc != 3 && !generate) {
        std::fprintf(
            stderr,
            "usage: ovdbwriter OUTPUT.mdb CORPUS_FOLDER\n"
            "       ovdbwriter OUTPUT.mdb --generate N\n"
            "  writes ov01k7.mdb with its ten tables, filled from CORPUS_FOLDER/<table>.tsv\n"
            "  (a header line of column names, then one row a line, tab-separated),\n"
            "  or with N generated flag-file rows and the rows that go with them\n");
        return 2;
    }
    try {
        const ov::authoring::DbCorpus corpus =
            generate ? ov::authoring::GenerateCorpus(std::atoi(argv[3]))
                     : ov::authoring::ReadCorpusFolder(argv[2]);
        ov::authoring::WriteMainDatabase(argv[1], corpus);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ovdbwriter: %s\n", e.what());
        return 1;
    }
    return 0;
}
