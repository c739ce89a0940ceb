// Writes fuzz seeds for the table model: the tables of the article corpus
// (first byte 0: the first table of the area) and small blocks of each row kind.
#include <cstdio>
#include <string>

#include "authoring/articles/CorpusReader.h"
#include "authoring/articles/TableBlockWriter.h"
#include "testing/fuzz_seeds.h"

using namespace ov::authoring;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: seed_table_blocks SEED_FOLDER CORPUS_FOLDER\n");
        return 2;
    }
    const std::string out = argv[1];
    int n = 0;
    auto seed = [&](const std::vector<uint8_t>& block) {
        // Puts the selector byte in front: 0 & 3 picks table 0, and the fuzz target strips the
        // byte before it hands the block to the table.
        std::vector<uint8_t> bytes{0};
        bytes.insert(bytes.end(), block.begin(), block.end());
        ov::testing::WriteSeed(out, "table" + std::to_string(n++), bytes);
    };
    try {
        for (const ArticleSource& a : ReadCorpus(argv[2]))
            for (const TableSource& t : a.tables)
                seed(t.data);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "seed_table_blocks: %s\n", e.what());
        return 1;
    }
    TableLayoutSource s;
    s.style = 3;
    s.centre = true;
    s.rows.push_back({0, false, {{{{"A title"}}}}});
    s.rows.push_back({2, true, {{{{"Name"}}}, {{{"Value"}}, 1, false, true}, {{{"Note"}}}}});
    s.rows.push_back(
        {1, false, {{{{"Iron, a metal that rusts"}}}, {{{"7.87"}}}, {{{"", 0, {1, 2}}}}}});
    // The cell spanning three columns is followed by two empty skipped cells, which keep the row
    // at three cells like the two rows above it.
    s.rows.push_back({3, false, {{{{"spanning"}}, 3}, {{{""}}, 1, true}, {{{""}}, 1, true}}});
    s.rows.push_back({6, false, {{{{"1 A footnote", 0, {1}}}}}});
    // Links name items counted through all the rows: 0 is the title, 1 to 3 the heading, 4 to 6
    // the next row. So these fall on "Value" and "spanning".
    s.links.push_back({2, 1, 100002, 0});
    s.links.push_back({7, 1, 100003, 201});
    seed(WriteTableBlock(s));
    return 0;
}
