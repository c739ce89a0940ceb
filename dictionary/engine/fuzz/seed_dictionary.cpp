// Writes the seeds of one dictionary fuzz target: the sample's file, and cut
// and shifted forms of it.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "dictionary/engine/fuzz/DictionarySample.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: seed_dictionary FOLDER master|main|defs\n");
        return 2;
    }
    const auto files = SampleDictionary();
    const std::string kind = argv[2];
    // Any word other than master or main selects the definitions.
    const std::string& bytes = kind == "master" ? files.masterIndex
                               : kind == "main" ? files.mainIndex
                                                : files.definitions;
    // Whole, first half, and at most seven bytes. For the master index, seven bytes are one 6-byte
    // entry and a stray byte, which tries the rounding to whole entries.
    const std::string seeds[] = {bytes, bytes.substr(0, bytes.size() / 2),
                                 bytes.substr(0, bytes.size() > 7 ? 7 : bytes.size())};
    for (size_t i = 0; i < sizeof seeds / sizeof seeds[0]; ++i) {
        const std::string path = std::string(argv[1]) + "/seed" + std::to_string(i);
        std::ofstream out(path, std::ios::binary);
        out << seeds[i];
        // The stream's state shows a failed open as well as a failed write, so one test covers
        // both.
        if (!out) {
            std::fprintf(stderr, "seed_dictionary: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
