// Seeds for the flag increment file fuzzer: files of the writer's own, and
// the shapes the parser must refuse (a short line before more records).
#include "authoring/flagfile/FlagFileWriter.h"

#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string folder = argv[1];
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    };
    using namespace ov::authoring;
    put("generated.inc", FlagFileText(GenerateFlagChanges(40, 5)));
    const std::string record = "+|sy000001|Topic|1950|20000101120000|ET|his|Text.| |M1;;M2\r\n";
    put("short_line.inc", record + "\r\n" + record);
    put("site.inc", "+|ws000001|Site||2000|WS|GEO|Shifted.|a;; b\r\n-|ws000001\r\n-|x'y\r\n");
    put("raw.inc", "!" + FlagFileText(GenerateFlagChanges(5, 6)));
    return 0;
}
