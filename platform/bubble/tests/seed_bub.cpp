// Seeds for the bubble-view fuzzer, written with our own writer.
#include "platform/bubble/bub_format.h"

#include <cstdio>
#include <fstream>
#include <string>

// Writes two seeds into the folder given on the command line: seed0.bub without hot spots and
// seed1.bub with two, so both layouts are covered. One BubFile serves both rounds and only gains
// its spots in the second. Usage errors return 2, a failed write 1.
int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(argc == 2 ? stdout : stderr, "usage: seed_fuzz_bub SEED_FOLDER\n");
        return argc == 2 ? 0 : 2;
    }
    pl::bubble::BubFile f;
    f.pan = 12.5;
    f.tilt = -10;
    f.fov = 80;
    // Just the PNG signature and four zero bytes, not a picture that can be decoded.
    f.picture = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 0};
    const std::string dir = argv[1];
    for (int n = 0; n < 2; ++n) {
        if (n == 1)
            f.hotSpots = {{"RESET", 10, 10, 40, 30}, {"Door", 100, 20, 120, 60}};
        const auto bytes = pl::bubble::WriteBub(f);
        const std::string path = dir + "/seed" + std::to_string(n) + ".bub";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "seed_fuzz_bub: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
