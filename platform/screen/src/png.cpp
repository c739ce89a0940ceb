// PNG files of surfaces through libpng's simplified interface.
#include "platform/screen/png.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace pl {

// Clips the rectangle to the surface first: left -5 and right 10 save columns 0 to 9. Nothing left
// after clipping gives false and writes no file.
bool SavePng(const Surface& s, const RECT& rr, const std::string& path) {
    RECT r{std::max<LONG>(rr.left, 0), std::max<LONG>(rr.top, 0),
           std::min<LONG>(rr.right, s.Width()), std::min<LONG>(rr.bottom, s.Height())};
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return false;
    std::vector<png_byte> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = s.Pixel(r.left + x, r.top + y);
            png_byte* o = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            // The surface holds 0xRRGGBB words and the file wants red first: 0x112233 becomes the
            // bytes 11, 22, 33 in hex.
            o[0] = static_cast<png_byte>(p >> 16);
            o[1] = static_cast<png_byte>(p >> 8);
            o[2] = static_cast<png_byte>(p);
        }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(w);
    img.height = static_cast<png_uint_32>(h);
    img.format = PNG_FORMAT_RGB;
    // Whole or not at all: a program polling for the picture never reads half of it.
    const std::string part = path + ".part";
    int ok = png_image_write_to_file(&img, part.c_str(), 0, rgb.data(), w * 3, nullptr);
    png_image_free(&img);
    // The part file lies beside the target, so the rename stays on one file system and replaces an
    // older picture in one step.
    if (ok == 0 || std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        return false;
    }
    return true;
}

std::optional<Surface> LoadPng(const std::string& path) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str()))
        return std::nullopt;
    // Set between the two read calls: libpng converts whatever the file holds to this format, so
    // the loop below can count on three bytes a pixel.
    img.format = PNG_FORMAT_RGB;
    // Checked before the buffer is allocated from sizes the file states; at the limit it takes
    // 16384 * 16384 * 3 = 805306368 bytes, which still fits 32 bits.
    if (img.width == 0 || img.height == 0 || img.width > 16384 || img.height > 16384) {
        png_image_free(&img);
        return std::nullopt;
    }
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&img);
        return std::nullopt;
    }
    Surface s(static_cast<int>(img.width), static_cast<int>(img.height));
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const png_byte* p = &rgb[(static_cast<size_t>(y) * s.Width() + x) * 3];
            s.Row(y)[x] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    png_image_free(&img);
    return s;
}

} // namespace pl
