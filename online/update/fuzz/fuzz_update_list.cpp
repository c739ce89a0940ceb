// Update lists come from the online service: any bytes must be read into
// the lists without reading outside a value, and every name they give must
// be parsed or refused by its kind's reader.
#include "online/update/UpdateFileName.h"
#include "online/update/UpdateList.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    UpdateList list;
    size_t start = 0;
    while (start <= bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = bytes.size();
        if (!AddUpdateListLine(list, CString(bytes.substr(start, end - start).c_str())))
            break;
        start = end + 1;
    }
    UpdateFileName n;
    for (const UpdateListFiles* files :
         {&list.articleUpdates, &list.briefTexts, &list.briefPictures, &list.spotlights})
        for (const CString& name : files->names) {
            if (ParseDatedName(name, &n) && UpdateMonthName(n.month).IsEmpty())
                __builtin_trap();
            if (ParseSpotlightName(name, &n) && UpdateMonthName(n.month).IsEmpty())
                __builtin_trap();
        }
    ParseFlagIncrementName(list.newestFlag, &n);
    return 0;
}
