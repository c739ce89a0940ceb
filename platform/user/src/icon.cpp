// Icons from resources at the size asked for, and drawing them blended over a DC.
#include "platform/gdi/dc_state.h"
#include "platform/res/load_bitmap.h"
#include "platform/user/src/cursor_image.h"
#include "platform/user/winuser.h"

#include <map>
#include <string>
#include <tuple>

namespace {

// Keeps loaded icons in a table by handle and draws them from 32-bit pixels with alpha in the top
// byte. LoadImage finds the resource, decodes it, scales it and files it under a new handle;
// DrawIconEx looks the handle up and scales again if another size is asked for. Shared icons also
// have an entry in g_shared, which lets an equal request get the same handle back.
struct Icon {
    std::shared_ptr<const pl::PointerImage> image;
    bool shared = false;
};

constexpr uintptr_t kIconBase = 0x00038000;
std::map<uintptr_t, Icon> g_icons;
std::map<std::tuple<uintptr_t, std::string, int, int>, uintptr_t> g_shared;
uintptr_t g_next = kIconBase;

// Nearest-neighbour scaling, as the system does for icons of another size.
std::shared_ptr<const pl::PointerImage> Scaled(std::shared_ptr<const pl::PointerImage> src, int cx,
                                               int cy) {
    // An image that already fits is returned as it is, so the result may be the source object
    // itself; hence the pointers to const.
    if (!src || (src->width == cx && src->height == cy))
        return src;
    auto out = std::make_shared<pl::PointerImage>();
    out->width = cx;
    out->height = cy;
    out->argb.resize(static_cast<size_t>(cx) * cy);
    // Each target pixel takes the source pixel at its proportional place, rounded down. From 16 to
    // 32 pixels wide, x = 5 reads column 5 * 16 / 32 = 2; from 32 to 16 it reads column 10.
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            out->argb[static_cast<size_t>(y) * cx + x] =
                src->argb[static_cast<size_t>(y * src->height / cy) * src->width +
                          x * src->width / cx];
    return out;
}

// Mixes one pixel over another, channel by channel, and leaves the top byte of the result zero.
// Adding 127 before the division rounds to the nearest value: s = 255 over d = 0 with a = 128
// gives (32640 + 127) / 255 = 128. Alpha 0 returns the destination colour unchanged.
uint32_t Blend(uint32_t dst, uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 0xFF)
        return argb & 0xFFFFFF;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t s = (argb >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

} // namespace

namespace pl::user {
// Handle numbers start again from the base, so a handle kept across a reset can come to name a
// different icon.
void ResetIcons() {
    g_icons.clear();
    g_shared.clear();
    g_next = kIconBase;
}
} // namespace pl::user

HANDLE LoadImage(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    if (!name || (fuLoad & LR_LOADFROMFILE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (type == IMAGE_BITMAP)
        return LoadBitmap(hInst, name);
    if (type == IMAGE_CURSOR)
        return LoadCursor(hInst, name);
    if (type != IMAGE_ICON) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Fills in missing sizes before the key is built, so a shared request for 0 by 0 with this
    // flag finds the same entry as one for 32 by 32.
    if (fuLoad & LR_DEFAULTSIZE) {
        cx = cx ? cx : 32;
        cy = cy ? cy : 32;
    }
    const auto key = std::make_tuple(HandleValue(hInst), pl::user::NameKey(name), cx, cy);
    if (fuLoad & LR_SHARED)
        if (auto it = g_shared.find(key); it != g_shared.end())
            return MakeHandle<HICON>(it->second);
    auto found = pl::res::FindIconImage(hInst, name, false, cx, cy);
    std::shared_ptr<const pl::PointerImage> image =
        found ? pl::user::DecodeCursorImage(*found) : nullptr;
    if (!image) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // A size still 0 here means the image's own size in that direction.
    image = Scaled(image, cx ? cx : image->width, cy ? cy : image->height);
    const uintptr_t h = g_next++;
    g_icons[h] = Icon{image, (fuLoad & LR_SHARED) != 0};
    if (fuLoad & LR_SHARED)
        g_shared[key] = h;
    return MakeHandle<HICON>(h);
}

BOOL DestroyIcon(HICON hIcon) {
    auto it = g_icons.find(HandleValue(hIcon));
    if (it == g_icons.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A shared icon stays in the table and the call still succeeds, because g_shared and other
    // holders of the handle go on using it.
    if (!it->second.shared)
        g_icons.erase(it);
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON hIcon, int cx, int cy, UINT, HBRUSH brush,
                UINT flags) {
    auto it = g_icons.find(HandleValue(hIcon));
    pl::gdi::Dc* dc = pl::gdi::FindDc(hdc);
    if (it == g_icons.end() || !dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const auto& src = it->second.image;
    if (cx == 0)
        cx = (flags & DI_DEFAULTSIZE) ? 32 : src->width;
    if (cy == 0)
        cy = (flags & DI_DEFAULTSIZE) ? 32 : src->height;
    // The background is filled first, so that the transparent parts of the icon show the brush.
    if (brush) {
        RECT r{x, y, x + cx, y + cy};
        FillRect(hdc, &r, brush);
    }
    // With neither the mask nor the image bit given, both are set, which means a normal blended
    // drawing.
    if (!(flags & DI_NORMAL))
        flags |= DI_NORMAL;
    const auto image = Scaled(src, cx, cy);
    if (dc->sink) {
        // A printer keeps the icon as a picture with its transparency.
        pl::gdi::SinkPicture pic{cx, cy, image->argb};
        // The mask alone becomes opaque black wherever alpha is not 0 and fully transparent
        // elsewhere; the image alone is made opaque throughout. A normal drawing keeps its alpha
        // for the sink to use.
        for (uint32_t& p : pic.argb)
            if ((flags & DI_NORMAL) == DI_MASK)
                p = (p >> 24) ? 0xFF000000 : 0;
            else if ((flags & DI_NORMAL) == DI_IMAGE)
                p |= 0xFF000000;
        RECT r = dc->ToSurface(RECT{x, y, x + cx, y + cy});
        dc->sink->Picture(r, std::move(pic), dc->Clip());
        return TRUE;
    }
    pl::Surface* target = dc->Target();
    if (!target)
        return FALSE;
    const pl::Region& clip = dc->Clip();
    const bool mono = dc->Mono();
    for (int j = 0; j < cy; ++j) {
        for (int i = 0; i < cx; ++i) {
            // Each pixel is mapped and tested by itself, so an icon partly outside the surface or
            // the clip region loses only those pixels.
            const POINT p = dc->ToSurface(x + i, y + j);
            if (p.x < 0 || p.y < 0 || p.x >= target->Width() || p.y >= target->Height() ||
                !clip.Contains(p.x, p.y))
                continue;
            const uint32_t argb = image->argb[static_cast<size_t>(j) * cx + i];
            uint32_t out = target->Pixel(p.x, p.y);
            if ((flags & DI_NORMAL) == DI_MASK)
                out = (argb >> 24) ? 0 : out; // the mask alone: black where the icon is
            else if ((flags & DI_NORMAL) == DI_IMAGE)
                out = argb & 0xFFFFFF;
            else
                out = Blend(out, argb);
            target->SetPixel(p.x, p.y, mono ? pl::gdi::MonoOf(out) : out);
        }
    }
    return TRUE;
}

// Zero sizes together with DI_DEFAULTSIZE make DrawIconEx draw at 32 by 32.
BOOL DrawIcon(HDC hdc, int x, int y, HICON hIcon) {
    return DrawIconEx(hdc, x, y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
