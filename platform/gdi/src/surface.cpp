/*
 * Holds a grid of 32-bit pixels that is either its own memory or a view of someone else's. top_
 * points into own_ for an owner and into the foreign memory for a view, and the stride counts
 * pixels from row to row. Copying an owner duplicates its pixels, while copying a view shares
 * them. Drawing and copying clip to the bounds first.
 */
#include "platform/gdi/surface.h"

#include <algorithm>
#include <cstring>

namespace pl {

Surface::Surface(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    own_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    top_ = own_.data();
    width_ = width;
    height_ = height;
    stride_ = width;
}

// The memory stays with the caller and must outlive the view and its copies.
Surface Surface::View(uint32_t* topRow, int width, int height, ptrdiff_t stride) {
    Surface s;
    if (!topRow || width <= 0 || height <= 0)
        return s;
    s.top_ = topRow;
    s.width_ = width;
    s.height_ = height;
    s.stride_ = stride;
    return s;
}

Surface::Surface(const Surface& o) {
    *this = o;
}

Surface& Surface::operator=(const Surface& o) {
    if (this == &o)
        return *this;
    if (o.Owning()) {
        own_ = o.own_;
        // top_ must point into the new vector; the old value belongs to o's buffer.
        top_ = own_.data();
    } else {
        own_.clear();
        top_ = o.top_;
    }
    width_ = o.width_;
    height_ = o.height_;
    stride_ = o.stride_;
    return *this;
}

Surface::Surface(Surface&& o) noexcept {
    *this = std::move(o);
}

Surface& Surface::operator=(Surface&& o) noexcept {
    if (this == &o)
        return *this;
    // Asked before own_ is moved away, because o changes from here on.
    bool owning = o.Owning();
    own_ = std::move(o.own_);
    top_ = owning ? own_.data() : o.top_;
    width_ = o.width_;
    height_ = o.height_;
    stride_ = o.stride_;
    o.own_.clear();
    o.top_ = nullptr;
    o.width_ = o.height_ = 0;
    o.stride_ = 0;
    return *this;
}

uint32_t Surface::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return Row(y)[x];
}

void Surface::SetPixel(int x, int y, uint32_t xrgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    Row(y)[x] = xrgb;
}

void Surface::Fill(const RECT& r, uint32_t xrgb) {
    int l = std::max<int>(r.left, 0), t = std::max<int>(r.top, 0);
    int rr = std::min<int>(r.right, width_), b = std::min<int>(r.bottom, height_);
    // For a rectangle outside the surface or reversed, std::max makes both ends equal, so nothing
    // is written.
    for (int y = t; y < b; ++y)
        std::fill(Row(y) + l, Row(y) + std::max(l, rr), xrgb);
}

void Surface::Copy(int x, int y, const Surface& src, const RECT& sr) {
    int sl = sr.left, st = sr.top, w = sr.right - sr.left, h = sr.bottom - sr.top;
    // Cutting the source on the left or top moves the destination by the same amount: left -2,
    // width 10 and x = 5 become left 0, width 8 and x = 7. A negative destination is cut the same
    // way below.
    if (sl < 0) {
        x -= sl;
        w += sl;
        sl = 0;
    }
    if (st < 0) {
        y -= st;
        h += st;
        st = 0;
    }
    if (x < 0) {
        sl -= x;
        w += x;
        x = 0;
    }
    if (y < 0) {
        st -= y;
        h += y;
        y = 0;
    }
    w = std::min({w, src.width_ - sl, width_ - x});
    h = std::min({h, src.height_ - st, height_ - y});
    if (w <= 0 || h <= 0)
        return;
    // When rows move down within one surface, the last goes first, or source rows would be
    // overwritten before they are read. memmove covers overlap within a row.
    bool down = &src == this && y > st;
    for (int i = 0; i < h; ++i) {
        int row = down ? h - 1 - i : i;
        std::memmove(Row(y + row) + x, src.Row(st + row) + sl, static_cast<size_t>(w) * 4);
    }
}

bool Surface::SamePixels(const Surface& o) const {
    if (width_ != o.width_ || height_ != o.height_)
        return false;
    // Goes row by row because the strides may differ; all 32 bits count.
    for (int y = 0; y < height_; ++y)
        if (std::memcmp(Row(y), o.Row(y), static_cast<size_t>(width_) * 4) != 0)
            return false;
    return true;
}

} // namespace pl
