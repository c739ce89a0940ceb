#pragma once
// What the programs that write fuzz seeds share: a seed file is written whole,
// and a failure ends the program with a message (the build then stops).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace ov::testing {

inline void WriteSeed(const std::string& folder, const std::string& name, std::string_view bytes) {
    const std::string path = folder + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write the seed %s\n", path.c_str());
        std::exit(1);
    }
}

inline void WriteSeed(const std::string& folder, const std::string& name,
                      const std::vector<uint8_t>& bytes) {
    WriteSeed(folder, name,
              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline std::vector<uint8_t> ReadSeedInput(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

} // namespace ov::testing
