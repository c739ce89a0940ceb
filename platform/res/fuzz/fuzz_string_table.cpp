// A string table block from a resource library: sixteen counted strings. Any
// bytes must give strings or nothing, never a read past the block.
#include "platform/res/fuzz/fuzz_module.h"
#include "platform/res/resource.h"
#include "platform/res/string_table.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovres::PeResourceWriter writer;
    writer.Add(6, 1, std::vector<uint8_t>(data, data + size)); // RT_STRING, strings 0 to 15
    CFuzzModule module(writer);
    if (!module.Handle())
        return 0;
    char buffer[64];
    for (UINT id = 0; id < 17; ++id) {
        auto text = pl::res::LoadStringText(module.Handle(), id);
        volatile size_t sink = text ? text->size() : 0;
        (void)sink;
        for (int room : {1, 2, 9, static_cast<int>(sizeof buffer)})
            LoadString(module.Handle(), id, buffer, room);
    }
    return 0;
}
