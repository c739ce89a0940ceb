// Waves come from discs and downloads: any bytes must parse or be refused
// without reading outside them.
#include "platform/mm/wave_format.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto w = pl::mm::ParseWave(std::span<const uint8_t>(data, size))) {
        volatile uint8_t sink = 0;
        for (uint8_t b : w->samples)
            sink = static_cast<uint8_t>(sink ^ b);
        (void)w->DurationMs();
    }
    return 0;
}
