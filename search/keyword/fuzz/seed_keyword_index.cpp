// Writes seeds for fuzz_keyword_index with the index builder itself: the six
// index files of small generated corpora, in the fuzzer's form (five 16-bit
// lengths, then the files end to end, the stop words last).
#include "authoring/keyword/KeywordCorpus.h"
#include "authoring/keyword/KeywordIndexBuilder.h"
#include "testing/fuzz_drive.h"
#include "testing/fuzz_seeds.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: seed_keyword_index OUT\nWrites index seeds into OUT.\n");
        return argc == 2 ? 0 : 2;
    }
    // The order must match the fuzzer's own list, since a seed holds lengths by position and no
    // names.
    const char* const files[6] = {"KWMST.NDX",   "REVKWMST.NDX", "KEYWORD.LST",
                                  "KEYWORD.REV", "OCCURENC.LST", "dropword.lst"};
    const ov::authoring::CorpusShape shapes[] = {{3, 20, 1}, {12, 60, 2}, {40, 150, 3}};
    int n = 0;
    for (const auto& shape : shapes) {
        // A new builder for each shape keeps every seed to one corpus.
        ov::authoring::KeywordIndexBuilder builder;
        for (const auto& doc : ov::authoring::GenerateKeywordCorpus(shape))
            builder.Add(doc);
        // n rises only when the seed is written, so n + 1 here and ++n below give the same number:
        // INDEX1 becomes index-1.
        const std::string folder = "INDEX" + std::to_string(n + 1);
        std::filesystem::create_directories(FuzzDriveC() + "/" + folder);
        std::string error;
        // The builder takes the path on drive C:, while the calls around it reach the same folder
        // through its host path.
        if (!builder.Write("C:\\" + folder, &error)) {
            std::fprintf(stderr, "seed_keyword_index: %s\n", error.c_str());
            return 1;
        }
        // The ten bytes in front are the five lengths, filled in as the files are read.
        std::vector<uint8_t> seed(10), body;
        for (int i = 0; i < 6; ++i) {
            const std::vector<uint8_t> bytes =
                ov::testing::ReadSeedInput(FuzzDriveC() + "/" + folder + "/" + files[i]);
            if (i < 5) {
                // A longer file would have its length cut to 16 bits, and every file after it
                // would be split at the wrong place. The stop words need no such limit, as they
                // take whatever is left.
                if (bytes.size() > 0xFFFF) {
                    std::fprintf(stderr, "seed_keyword_index: %s is too big\n", files[i]);
                    return 1;
                }
                // Low byte first, as the fuzzer reads it: 300 bytes are stored as 2C 01.
                seed[2 * i] = static_cast<uint8_t>(bytes.size());
                seed[2 * i + 1] = static_cast<uint8_t>(bytes.size() >> 8);
            }
            body.insert(body.end(), bytes.begin(), bytes.end());
        }
        seed.insert(seed.end(), body.begin(), body.end());
        ov::testing::WriteSeed(argv[1], "index-" + std::to_string(++n), seed);
    }
    std::filesystem::remove_all(FuzzDriveC());
    return 0;
}
