/*
 * Turns an accelerator table resource into a list of entries. The load function finds the bytes in
 * a module and hands them to the parser, which walks 8-byte records until one carries the end
 * mark.
 */
#include "platform/res/accelerator_table.h"

#include "platform/res/module_table.h"
#include "platform/res/resource.h"

namespace pl::res {

namespace {
constexpr WORD kLast = 0x80;
constexpr WORD kKnownFlags = 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | kLast;
} // namespace

// Bytes after the marked entry are ignored. Data that runs out before a mark, empty data included,
// gives nullopt rather than a partial list.
std::optional<std::vector<AcceleratorEntry>> ParseAcceleratorTable(std::span<const BYTE> data) {
    std::vector<AcceleratorEntry> entries;
    for (size_t at = 0; at + 8 <= data.size(); at += 8) {
        auto word = [&](size_t o) {
            return static_cast<WORD>(data[at + o] | (data[at + o + 1] << 8));
        };
        WORD flags = word(0);
        if (flags & ~kKnownFlags)
            return std::nullopt;
        // The end mark is stripped, so stored flags of 0x93 become 0x13. The record's fourth word
        // is not read.
        entries.push_back(AcceleratorEntry{static_cast<BYTE>(flags & ~kLast), word(2), word(4)});
        if (flags & kLast)
            return entries;
    }
    return std::nullopt;
}

std::optional<std::vector<AcceleratorEntry>> LoadAcceleratorTable(HINSTANCE h, LPCSTR name) {
    const std::span<const BYTE> data = ResourceBytes(h, name, RT_ACCELERATOR);
    if (data.empty())
        return std::nullopt;
    return ParseAcceleratorTable(data);
}

} // namespace pl::res
