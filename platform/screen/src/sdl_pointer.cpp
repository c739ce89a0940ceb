/*
 * Turns a PointerShape into the window's mouse pointer: a standard shape becomes one of SDL's
 * system cursors, a picture a colour cursor built at the desktop's scale. Set and Rescale skip
 * work when nothing visible would change; otherwise Apply builds the new cursor, installs it,
 * frees the old one and ends in Show. One SDL_Cursor is owned at a time, and it has to be freed
 * while the display connection still works.
 */
#include "platform/screen/src/sdl_pointer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace pl::sdl {

namespace {

SDL_SystemCursor SystemCursor(int idc) {
    switch (idc) {
    case 32513:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514:
        return SDL_SYSTEM_CURSOR_WAIT;
    case 32515:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32640:
    case 32646:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32642:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case 32648:
        return SDL_SYSTEM_CURSOR_NO;
    case 32649:
        return SDL_SYSTEM_CURSOR_HAND;
    case 32650:
        return SDL_SYSTEM_CURSOR_WAITARROW;
    default:
        return SDL_SYSTEM_CURSOR_ARROW; // the up arrow and the rest have no host shape
    }
}

SDL_Cursor* ColourCursor(const PointerImage& im, double scale) {
    // A picture with too few pixels for its size would be read past its end; the null makes Apply
    // fall back to the arrow.
    if (im.width <= 0 || im.height <= 0 ||
        im.argb.size() < static_cast<size_t>(im.width) * im.height)
        return nullptr;
    // At scale 1.5 a picture 32 wide becomes 48, and column 47 reads source column 47 * 32 / 48 =
    // 31. A tiny scale still leaves one pixel.
    const int w = std::max(1, static_cast<int>(std::lround(im.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(im.height * scale)));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return nullptr;
    // Nearest neighbour keeps the picture's hard edges.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<BYTE*>(s->pixels) +
                                                static_cast<ptrdiff_t>(y) * s->pitch);
        const int sy = std::min(im.height - 1, y * im.height / h);
        for (int x = 0; x < w; ++x)
            row[x] = im.argb[static_cast<size_t>(sy) * im.width +
                             std::min(im.width - 1, x * im.width / w)];
    }
    // The hot spot moves with the picture: 10 of 32 becomes 15 of 48.
    const int hx = std::clamp(static_cast<int>(im.hotSpot.x * w / im.width), 0, w - 1);
    const int hy = std::clamp(static_cast<int>(im.hotSpot.y * h / im.height), 0, h - 1);
    SDL_Cursor* c = SDL_CreateColorCursor(s, hx, hy);
    SDL_FreeSurface(s);
    return c;
}

} // namespace

Pointer::~Pointer() {
    if (cursor_)
        SDL_FreeCursor(cursor_);
}

void Pointer::Set(const PointerShape& shape, double scale) {
    // built_ lets the first call through even when the shape equals the default one. Scale counts
    // for pictures only.
    if (built_ && shape == shape_ && (!shape.image || scale == scale_))
        return;
    shape_ = shape;
    scale_ = scale;
    Apply();
}

void Pointer::Rescale(double scale) {
    if (scale == scale_)
        return;
    scale_ = scale;
    if (shape_.image)
        Apply();
}

void Pointer::Show(bool visible) {
    visible_ = visible;
    SDL_ShowCursor(visible_ && !shape_.None() ? SDL_ENABLE : SDL_DISABLE);
}

void Pointer::Apply() {
    built_ = true;
    SDL_Cursor* next = nullptr;
    if (shape_.image)
        next = ColourCursor(*shape_.image, scale_);
    else if (!shape_.None())
        next = SDL_CreateSystemCursor(SystemCursor(shape_.standard));
    if (!next && !shape_.None())
        next = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (next)
        SDL_SetCursor(next);
    // The old cursor goes only once the new one is in place.
    if (cursor_)
        SDL_FreeCursor(cursor_);
    cursor_ = next;
    Show(visible_);
}

} // namespace pl::sdl
