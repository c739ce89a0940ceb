// Group icon and cursor directories, and picking the image that fits best.
#include "platform/res/icon_image.h"

#include <cstdlib>

#include "platform/res/module_table.h"
#include "platform/res/resource.h"

namespace {

WORD Get16(const BYTE* p) {
    return static_cast<WORD>(p[0] | p[1] << 8);
}
DWORD Get32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 |
           static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[3]) << 24;
}

// Looks through a directory of known length; -1 when it holds nothing usable.
int BestEntry(std::span<const BYTE> dir, bool icon, int cx, int cy) {
    if (dir.size() < 6 || Get16(dir.data()) != 0 || Get16(dir.data() + 2) != (icon ? 1 : 2))
        return -1;
    const size_t count = Get16(dir.data() + 4);
    if (dir.size() < 6 + 14 * count)
        return -1;
    if (cx <= 0)
        cx = 32;
    if (cy <= 0)
        cy = 32;
    int best = -1;
    long bestScore = 0;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* e = dir.data() + 6 + 14 * i;
        int w, h, bits;
        if (icon) {
            w = e[0] ? e[0] : 256;
            h = e[1] ? e[1] : 256;
            bits = Get16(e + 6);
        } else {
            w = Get16(e);
            h = Get16(e + 2) / 2;
            bits = Get16(e + 6);
        }
        // Closest size first, then the deepest colour.
        const long score = (std::labs(w - cx) + std::labs(h - cy)) * 64 - bits;
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best < 0 ? -1 : Get16(dir.data() + 6 + 14 * best + 12);
}

} // namespace

int LookupIconIdFromDirectoryEx(const BYTE* presbits, BOOL fIcon, int cxDesired, int cyDesired,
                                UINT Flags) {
    (void)Flags;
    if (!presbits)
        return 0;
    // Inside a loaded resource the directory ends where the resource does, whatever its
    // header claims (it comes from the disc); a caller's own buffer is as long as its header says.
    std::span<const BYTE> dir = pl::res::ResourceBytesFrom(presbits);
    if (dir.empty())
        dir = std::span<const BYTE>(presbits, 6 + 14 * size_t{Get16(presbits + 4)});
    const int id = BestEntry(dir, fIcon != FALSE, cxDesired, cyDesired);
    return id < 0 ? 0 : id;
}

int LookupIconIdFromDirectory(const BYTE* presbits, BOOL fIcon) {
    return LookupIconIdFromDirectoryEx(presbits, fIcon, 0, 0, 0);
}

namespace pl::res {

std::optional<IconImage> FindIconImage(HINSTANCE h, LPCSTR name, bool cursor, int cx, int cy) {
    const std::span<const BYTE> dir =
        ResourceBytes(h, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
    const int id = BestEntry(dir, !cursor, cx, cy);
    if (id < 0)
        return std::nullopt;
    std::span<const BYTE> data =
        ResourceBytes(h, MAKEINTRESOURCE(id), cursor ? RT_CURSOR : RT_ICON);
    IconImage out;
    if (cursor) {
        if (data.size() < 4)
            return std::nullopt;
        out.hotSpot = {Get16(data.data()), Get16(data.data() + 2)};
        data = data.subspan(4);
    }
    if (data.size() < 40 || Get32(data.data()) < 40)
        return std::nullopt;
    out.width = static_cast<int>(Get32(data.data() + 4));
    out.height = static_cast<int>(Get32(data.data() + 8)) / 2;
    out.bitCount = Get16(data.data() + 14);
    out.dib = data;
    return out;
}

} // namespace pl::res
