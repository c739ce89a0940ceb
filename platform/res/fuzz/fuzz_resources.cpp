// Resource libraries come from the disc: any bytes must parse or be refused
// without reading outside them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/res/accelerator_table.h"
#include "platform/res/menu_template.h"
#include "platform/res/pe_image.h"

// Drives the input down two routes. It is first tried as a PE image, whose resources of type 4
// (RT_MENU) and 9 (RT_ACCELERATOR) go to their parsers; then the raw bytes go straight to both
// parsers, so these are reached even when the input is no valid image.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    if (auto image = pl::PeImage::Parse(bytes, nullptr)) {
        for (const auto& r : image->Resources()) {
            volatile BYTE sink = 0;
            // Reads each byte the image claims for the resource, so a wrong offset or size shows
            // up as a bad read; volatile keeps the loop from being optimised away.
            for (size_t i = 0; i < r.size; ++i)
                sink = static_cast<BYTE>(sink ^ image->Data(r)[i]);
            if (r.type.isId && r.type.id == 4)
                pl::res::ParseMenuTemplate(std::span<const BYTE>(image->Data(r), r.size));
            if (r.type.isId && r.type.id == 9)
                pl::res::ParseAcceleratorTable(std::span<const BYTE>(image->Data(r), r.size));
        }
    }
    pl::res::ParseMenuTemplate(std::span<const BYTE>(data, size));
    pl::res::ParseAcceleratorTable(std::span<const BYTE>(data, size));
    return 0;
}
