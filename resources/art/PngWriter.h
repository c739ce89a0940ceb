#pragma once
// A plain PNG writer for the contact sheets: 8-bit RGB, stored (uncompressed)
// deflate blocks, so the tool needs no library.
#include <cstdint>
#include <string>
#include <vector>

namespace ovart {

// rgb holds width * height * 3 bytes, rows top first.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

} // namespace ovart
