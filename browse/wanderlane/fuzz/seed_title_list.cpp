// Writes the seeds of the title-list fuzz target: a small list, a cut of it
// and one with short, long and empty fields.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "authoring/listdata/ListDataWriter.h"

using namespace ov::authoring;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: seed_title_list FOLDER\n");
        return 2;
    }
    std::vector<ListRecord> records;
    for (int i = 0; i < 250; ++i)
        records.push_back(
            {"Art", 100001 + i, "GEO", 0, 0, 0, "", "", "Title " + std::to_string(i)});
    const std::string text = ListDataText(ListLayout::Browse, records);
    const std::string seeds[] = {text, text.substr(0, text.size() / 3),
                                 "abc|1234567|xyz|Aardvark\r\n|||\r\nx|12x|y|" +
                                     std::string(120, 'T') + "\r\n"};
    for (size_t i = 0; i < sizeof seeds / sizeof seeds[0]; ++i) {
        const std::string path = std::string(argv[1]) + "/seed" + std::to_string(i);
        std::ofstream out(path, std::ios::binary);
        out << seeds[i];
        if (!out) {
            std::fprintf(stderr, "seed_title_list: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
