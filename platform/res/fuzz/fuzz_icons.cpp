// Icon and cursor groups with their images, as a resource library holds them.
// Byte 0: bit 0 set for a cursor group. Then records of a 16-bit id, a 16-bit
// length and the bytes: the first is the group directory (named 1), the
// others the images it may name. Any bytes must give a picture or nothing.
#include "platform/res/fuzz/fuzz_module.h"
#include "platform/res/icon_image.h"
#include "platform/res/packed_dib.h"
#include "platform/res/resource.h"
#include "platform/user/src/cursor_image.h"
#include "platform/user/winuser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const bool cursor = (data[0] & 1) != 0;
    ovres::PeResourceWriter writer;
    size_t at = 1;
    for (int record = 0; record < 16 && at + 4 <= size; ++record) {
        const uint16_t id = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
        const size_t n = std::min<size_t>(data[at + 2] | data[at + 3] << 8, size - at - 4);
        at += 4;
        std::vector<uint8_t> bytes(data + at, data + at + n);
        at += n;
        if (record == 0)
            writer.Add(cursor ? 12 : 14, 1, std::move(bytes)); // RT_GROUP_CURSOR / RT_GROUP_ICON
        else
            writer.Add(cursor ? 1 : 3, id, std::move(bytes)); // RT_CURSOR / RT_ICON
    }
    CFuzzModule module(writer);
    const HINSTANCE h = module.Handle();
    if (!h)
        return 0;
    for (int side : {0, 16, 32, 48}) {
        auto image = pl::res::FindIconImage(h, MAKEINTRESOURCE(1), cursor, side, side);
        if (!image)
            continue;
        pl::res::CheckPackedDib(image->dib);
        pl::user::DecodeCursorImage(*image);
    }
    if (HRSRC r = FindResource(h, MAKEINTRESOURCE(1), cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON))
        if (auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(h, r))))
            LookupIconIdFromDirectoryEx(dir, !cursor, 24, 24, 0);
    if (!cursor)
        if (HANDLE icon = LoadImage(h, MAKEINTRESOURCE(1), IMAGE_ICON, 20, 20, 0))
            DestroyIcon(static_cast<HICON>(icon));
    return 0;
}
