/*
 * Finds the text behind a table block's header and entry lists from the counts in the header, and
 * splits it into items.
 */
#include "authoring/keyword/TableBlockText.h"

namespace ov::authoring {

std::optional<std::string> TableBlockText(const std::vector<uint8_t>& b) {
    if (b.size() < 40)
        return std::nullopt;
    // Low byte first: 34 12 reads as 0x1234.
    auto u16 = [&](size_t at) { return static_cast<size_t>(b[at] | b[at + 1] << 8); };
    // Header, then link entries, row entries, cell entries and text items.
    size_t start = 40 + 10 * static_cast<size_t>(b[25]) + 4 * u16(32) + 6 * u16(34) + 10 * u16(36);
    size_t length = u16(2);
    // Subtracting after the first test keeps the difference from wrapping below zero.
    if (start > b.size() || length > b.size() - start)
        return std::nullopt;
    return std::string(b.begin() + static_cast<long>(start),
                       b.begin() + static_cast<long>(start + length));
}

std::vector<std::string> TableBlockItems(const std::string& text) {
    std::vector<std::string> items;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\0', from);
        if (end == std::string::npos)
            end = text.size();
        // Empty items are kept: a, NUL, NUL, b, NUL gives "a", "" and "b", with nothing added
        // after the last terminator.
        items.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return items;
}

} // namespace ov::authoring
