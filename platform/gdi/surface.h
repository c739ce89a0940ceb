#pragma once
// A 32-bit XRGB pixel buffer (0x00RRGGBB), the one picture format of the
// layer: the desktop, compatible bitmaps and 32-bit DIB sections all use it.
#include "platform/base/windef.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pl {

// COLORREF (0x00BBGGRR) and XRGB pixels (0x00RRGGBB) in both directions.
inline uint32_t ColorrefToXrgb(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF XrgbToColorref(uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

class Surface {
public:
    Surface() = default;
    // An owning surface, filled with black.
    Surface(int width, int height);
    // A view of pixels owned elsewhere; stride is in pixels and may be
    // negative (a bottom-up picture viewed top row first).
    static Surface View(uint32_t* topRow, int width, int height, ptrdiff_t stride);

    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;

    int Width() const { return width_; }
    int Height() const { return height_; }
    ptrdiff_t Stride() const { return stride_; }
    bool Owning() const { return !own_.empty(); }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    RECT Bounds() const { return RECT{0, 0, width_, height_}; }

    uint32_t* Row(int y) { return top_ + y * stride_; }
    const uint32_t* Row(int y) const { return top_ + y * stride_; }
    // Reading outside the surface gives 0; writing outside does nothing.
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t xrgb);
    // Fills the part of r that lies on the surface.
    void Fill(const RECT& r, uint32_t xrgb);
    // Copies src's rectangle (clipped to both surfaces) to (x, y).
    void Copy(int x, int y, const Surface& src, const RECT& srcRect);

    bool SamePixels(const Surface& other) const;

private:
    std::vector<uint32_t> own_;
    uint32_t* top_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    ptrdiff_t stride_ = 0;
};

} // namespace pl
