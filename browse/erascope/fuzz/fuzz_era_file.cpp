// The era file comes from the disc: any bytes must give tables whose ranges
// stay inside them, never a read or write outside a buffer.
#include "browse/erascope/EraData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CEraData eras;
    eras.ParseEraFile(reinterpret_cast<const char*>(data), static_cast<UINT>(size));
    for (UINT n = 1; n <= eras.GetEraCount(); ++n) {
        const EraInfo* e = eras.GetEra(static_cast<int>(n));
        if (e->first < 0 || e->last < e->first || e->last >= eras.GetItemTableSize())
            std::abort();
        for (int i = e->first; i <= e->last; ++i)
            (void)eras.GetItem(i)->title.GetLength();
    }
    return 0;
}
