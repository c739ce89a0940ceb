#pragma once
// Little-endian numbers appended to the bytes of a file being laid out.
#include <cstdint>
#include <string>

namespace ov::authoring {

inline void PutU16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

inline void PutU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>(v >> (8 * i));
}

} // namespace ov::authoring
