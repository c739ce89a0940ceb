/*
 * Turns link entries into text lines in RIN order. The sort is stable, so entries that share a RIN
 * keep the caller's order.
 */
#include "authoring/articles/RomLinkWriter.h"

#include <algorithm>

namespace ov::authoring {

std::string FormatRomLinks(std::vector<RomLinkEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RomLinkEntry& a, const RomLinkEntry& b) { return a.rin < b.rin; });
    std::string out;
    for (const RomLinkEntry& e : entries) {
        // RIN 100001 at block 40 with 3 blocks gives 100001|1|0|0|1|40|3; the location is cut to
        // 24 bits.
        out += std::to_string(e.rin) + "|" + std::to_string(e.discMaskDigit) + "|" +
               std::to_string(e.mediaTypeDigit) + "|" + std::to_string(e.linkedMediaDigit) + "|" +
               std::to_string(e.discNumber) + "|" + std::to_string(e.location & 0xFFFFFF) + "|" +
               std::to_string(e.blockCount == 255 ? 0 : e.blockCount & 0xFF) + "\r\n";
    }
    return out;
}

} // namespace ov::authoring
