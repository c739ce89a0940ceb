#pragma once
// Resource link records in the text form of ROM_LINK.DAT: seven fields per
// record separated by '|', one record a line, ascending by RIN.
#include <cstdint>
#include <string>
#include <vector>

namespace ov::authoring {

struct RomLinkEntry {
    int32_t rin = 0;
    int discMaskDigit = 1;  // 1 = disc 1
    int mediaTypeDigit = 0; // 0 = article
    int linkedMediaDigit = 0;
    int discNumber = 1;
    int32_t location = 0; // first 512-byte block in ov.dat
    int blockCount = 0;   // 1 to 255
};

// Sorts by RIN. A run of 255 blocks is written as 0, which readers take as 255.
std::string FormatRomLinks(std::vector<RomLinkEntry> entries);

} // namespace ov::authoring
