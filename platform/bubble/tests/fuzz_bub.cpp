// Bubble-view files come from discs and downloads: any bytes must parse or be
// refused without reading outside them.
#include "platform/bubble/bub_format.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto f = pl::bubble::ParseBub(std::span<const uint8_t>(data, size))) {
        volatile size_t sink = f->picture.size();
        for (const auto& h : f->hotSpots)
            sink = sink + h.name.size() + static_cast<size_t>(h.right - h.left);
        (void)pl::bubble::WriteBub(*f);
    }
    return 0;
}
