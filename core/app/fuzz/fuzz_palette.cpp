// The palettes are RCDATA of the program's resources, and a resource library
// from a disc can carry its own: any bytes must give a palette or be refused.
#include "core/app/OVAppServices.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<OVPaletteEntry> system(256, OVPaletteEntry{1, 2, 3, 0});
    std::vector<OVPaletteEntry> out;
    for (bool withSystem : {false, true}) {
        COVAppServices::ParsePaletteResource(data, static_cast<DWORD>(size), withSystem, &out);
        COVAppServices::ParsePaletteResource(data, static_cast<DWORD>(size), withSystem, &out,
                                             system.data());
    }
    return 0;
}
