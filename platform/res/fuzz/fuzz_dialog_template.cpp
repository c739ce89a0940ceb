// Dialog templates come from the disc's resource libraries: any bytes must
// parse or be refused without reading outside them.
#include "platform/res/dialog_template.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = pl::res::ParseDialogTemplate(std::span<const BYTE>(data, size));
    if (parsed) {
        volatile size_t sink = parsed->title.size() + parsed->face.size();
        for (const auto& item : parsed->items)
            sink = sink + item.title.text.size() + item.creationData.size();
    }
    return 0;
}
