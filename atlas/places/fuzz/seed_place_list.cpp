// Writes the seeds of a place-list fuzz target: a small list, a cut of it and
// one with short lines.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "authoring/listdata/ListDataWriter.h"

using namespace ov::authoring;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: seed_place_list FOLDER places|distances\n");
        return 2;
    }
    // Any other word selects the places layout.
    const bool distances = std::string(argv[2]) == "distances";
    std::vector<ListRecord> records;
    // RINs repeat every seven records while names stay distinct; latitudes run from 0.5 to 89.5
    // and longitudes from -0.25 to -179.25, so all lie on the globe.
    for (int i = 0; i < 250; ++i)
        records.push_back({"CTY", 3000301 + i % 7, "1", 220, i, 1, std::to_string(i % 90) + ".5",
                           "-" + std::to_string(i % 180) + ".25", "Place " + std::to_string(i)});
    const std::string text =
        ListDataText(distances ? ListLayout::Distances : ListLayout::Places, records);
    // The cut at a third of the length can fall inside a record. The last seed has lines of six
    // fields, of one field and of bars alone, all short of either layout.
    const std::string seeds[] = {text, text.substr(0, text.size() / 3),
                                 "x|3000258|y|1|2|3\r\nLisbon\r\n|||\r\n"};
    for (size_t i = 0; i < sizeof seeds / sizeof seeds[0]; ++i) {
        const std::string path = std::string(argv[1]) + "/seed" + std::to_string(i);
        // Binary mode keeps the CR LF line ends as they are on every platform.
        std::ofstream out(path, std::ios::binary);
        out << seeds[i];
        // A failed open shows here as well, because the stream stays in its failed state through
        // the write.
        if (!out) {
            std::fprintf(stderr, "seed_place_list: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
