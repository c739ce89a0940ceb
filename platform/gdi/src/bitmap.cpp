// Device bitmaps: compatible, monochrome and device-bits bitmaps, their raw
// bits, and 32-bit DIB sections.
#include "platform/base/errors.h"
#include "platform/gdi/dc_state.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace pl::gdi {

namespace {
// Makes bitmap objects and converts their pixels to and from the packed rows a program passes as
// raw bits. Plain bitmaps come from NewBitmap, which refuses sizes below 1 and products above
// kMaxPixels, and they own an XRGB surface. GetBitmapBits and SetBitmapBits translate between that
// surface and rows of the bitmap's declared depth, one pixel at a time except at 32 bits.
// CreateDIBSection bypasses NewBitmap because its surface is a view of memory the program also
// writes, so it applies the same limit itself.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

// Rows are padded to a whole 16-bit word, as device bitmaps need. Five pixels at 24 bits are 120
// bits: (120 + 15) / 16 = 8 words, so 16 bytes rather than 15.
int RowBytes(int width, int bpp) {
    return ((width * bpp + 15) / 16) * 2;
}

HBITMAP NewBitmap(int w, int h, int bpp) {
    // The product is taken in 64 bits so that two large sides cannot wrap round and pass the
    // limit. A side below 1 is reported as a bad parameter, a picture that is too large as lack of
    // memory.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxPixels) {
        SetLastError(w <= 0 || h <= 0 ? ERROR_INVALID_PARAMETER : ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto bm = std::make_shared<Bitmap>();
    bm->pixels = Surface(w, h);
    bm->bitsPixel = bpp;
    return static_cast<HBITMAP>(NewObject(OBJ_BITMAP, bm));
}

// One pixel in a device-bits format and back. 8-bit device pixels are
// 3-3-2 RGB, 16-bit ones 5-6-5.
uint32_t ReadDevicePixel(const BYTE* row, int x, int bpp) {
    switch (bpp) {
    case 1:
        return (row[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFF : 0;
    case 8: {
        BYTE v = row[x];
        // Each field is scaled so that its largest value becomes 255. For 0x49 the fields are 2, 2
        // and 1, giving red 72, green 72 and blue 85.
        uint32_t r = (v >> 5) * 255 / 7, g = ((v >> 2) & 7) * 255 / 7, b = (v & 3) * 255 / 3;
        return (r << 16) | (g << 8) | b;
    }
    case 16: {
        unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
        uint32_t r = ((v >> 11) & 31) * 255 / 31, g = ((v >> 5) & 63) * 255 / 63,
                 b = (v & 31) * 255 / 31;
        return (r << 16) | (g << 8) | b;
    }
    case 24:
        return (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
    default:
        return (uint32_t(row[4 * x + 2]) << 16) | (uint32_t(row[4 * x + 1]) << 8) | row[4 * x];
    }
}

void WriteDevicePixel(BYTE* row, int x, int bpp, uint32_t p) {
    BYTE r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    switch (bpp) {
    // Only this pixel's own bit changes, the leftmost pixel being the top bit of the byte, so the
    // row must hold defined bytes beforehand. Any colour other than black sets the bit.
    case 1:
        if (p & 0xFFFFFF)
            row[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
        else
            row[x >> 3] &= static_cast<BYTE>(~(0x80 >> (x & 7)));
        break;
    case 8:
        // Adding 127 before the division rounds to the nearest level, so a value widened by
        // ReadDevicePixel returns to the same bits: red 72 gives (504 + 127) / 255 = 2.
        row[x] = static_cast<BYTE>(((r * 7 + 127) / 255) << 5 | ((g * 7 + 127) / 255) << 2 |
                                   ((b * 3 + 127) / 255));
        break;
    case 16: {
        unsigned v =
            ((r * 31 + 127) / 255) << 11 | ((g * 63 + 127) / 255) << 5 | ((b * 31 + 127) / 255);
        row[2 * x] = v & 0xFF;
        row[2 * x + 1] = static_cast<BYTE>(v >> 8);
        break;
    }
    case 24:
        row[3 * x] = b;
        row[3 * x + 1] = g;
        row[3 * x + 2] = r;
        break;
    default:
        row[4 * x] = b;
        row[4 * x + 1] = g;
        row[4 * x + 2] = r;
        row[4 * x + 3] = 0;
        break;
    }
}
// A 32-bit row is blue, green, red and a zero byte per pixel: on a
// little-endian host the surface's 0x00RRGGBB words as they lie.
static_assert(std::endian::native == std::endian::little);
// Going through memcpy lets the program's buffer have any alignment. The mask clears the fourth
// byte in both directions, so whatever a program leaves there does not reach a surface whose top
// byte must be zero.
void CopyRow32(void* to, const void* from, int width) {
    auto* out = static_cast<BYTE*>(to);
    const auto* in = static_cast<const BYTE*>(from);
    for (int x = 0; x < width; ++x) {
        uint32_t p;
        std::memcpy(&p, in + 4 * static_cast<size_t>(x), 4);
        p &= 0x00FFFFFFu;
        std::memcpy(out + 4 * static_cast<size_t>(x), &p, 4);
    }
}

} // namespace

} // namespace pl::gdi

using namespace pl::gdi;

HBITMAP CreateCompatibleBitmap(HDC hdc, int w, int h) {
    Dc* dc = FindDc(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // This test has to come before NewBitmap, which would reject a zero side. Negative sides still
    // go on to it and fail.
    if (w == 0 || h == 0)
        return NewBitmap(1, 1, 1);
    // A memory DC holding a monochrome bitmap makes monochrome bitmaps.
    return NewBitmap(w, h, dc->Mono() ? 1 : 32);
}

HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bpp, const void* bits) {
    if (planes != 1 || (bpp != 1 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (w == 0 || h == 0)
        return NewBitmap(1, 1, 1);
    HBITMAP hbm = NewBitmap(w, h, static_cast<int>(bpp));
    // The caller's bits must cover h full rows at the word-aligned stride of RowBytes, because
    // exactly that many bytes are read.
    if (hbm && bits)
        SetBitmapBits(hbm, static_cast<DWORD>(RowBytes(w, static_cast<int>(bpp)) * h), bits);
    return hbm;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm)
        return nullptr;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

LONG GetBitmapBits(HBITMAP hbm, LONG size, LPVOID out) {
    Bitmap* bm = FindBitmap(hbm);
    if (!bm || size < 0)
        return 0;
    const pl::Surface& s = bm->pixels;
    // A DIB section is exchanged as 32-bit rows, the format of its shared memory; other bitmaps
    // use the depth they were created with.
    int bpp = bm->dibBits.empty() ? bm->bitsPixel : 32;
    int rb = RowBytes(s.Width(), bpp);
    // Without a buffer the answer is the size needed for the whole picture, and the size argument
    // plays no part.
    if (!out)
        return rb * s.Height();
    auto* dst = static_cast<BYTE*>(out);
    int rows = std::min(s.Height(), static_cast<int>(size / rb));
    for (int y = 0; y < rows; ++y) {
        BYTE* row = dst + static_cast<size_t>(y) * rb;
        if (bpp == 32) {
            CopyRow32(row, s.Row(y), s.Width());
            continue;
        }
        // Clearing first gives the padding bytes a defined value and gives the one-bit writer a
        // clean row to set bits in.
        std::memset(row, 0, static_cast<size_t>(rb));
        for (int x = 0; x < s.Width(); ++x)
            WriteDevicePixel(row, x, bpp, s.Pixel(x, y));
    }
    // A partial last row is copied as far as it goes.
    LONG done = rows * rb;
    // The row is built in a temporary buffer because the program's buffer ends partway through it.
    // With 4-byte rows and size 10, two rows give 8 bytes and the last 2 come from here; the
    // remainder is always shorter than one row.
    if (rows < s.Height() && size > done) {
        std::vector<BYTE> row(static_cast<size_t>(rb), 0);
        for (int x = 0; x < s.Width(); ++x)
            WriteDevicePixel(row.data(), x, bpp, s.Pixel(x, rows));
        std::memcpy(dst + done, row.data(), static_cast<size_t>(size - done));
        done = size;
    }
    return done;
}

LONG SetBitmapBits(HBITMAP hbm, DWORD size, const void* in) {
    Bitmap* bm = FindBitmap(hbm);
    if (!bm || !in)
        return 0;
    pl::Surface& s = bm->pixels;
    int bpp = bm->dibBits.empty() ? bm->bitsPixel : 32;
    int rb = RowBytes(s.Width(), bpp);
    // Only whole rows are taken, and rows beyond the picture are ignored. With 4-byte rows, a size
    // of 10 sets two rows and returns 8.
    int rows = std::min<long long>(s.Height(), size / static_cast<DWORD>(rb));
    auto* src = static_cast<const BYTE*>(in);
    for (int y = 0; y < rows; ++y) {
        if (bpp == 32) {
            CopyRow32(s.Row(y), src + static_cast<size_t>(y) * rb, s.Width());
            continue;
        }
        for (int x = 0; x < s.Width(); ++x)
            s.Row(y)[x] = ReadDevicePixel(src + static_cast<size_t>(y) * rb, x, bpp);
    }
    return rows * rb;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD) {
    // Cleared before any check, so every failure leaves the program with a null pointer.
    if (bits)
        *bits = nullptr;
    if (!info)
        return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // The sign of biHeight gives only the row order; the size checks and the storage use its
    // magnitude.
    int w = h.biWidth, hh = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // Only 32-bit sections: they share the layer's own pixel format, so the
    // program's writes and GDI's drawing see the same memory.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biBitCount != 32 ||
        (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) || w <= 0 || hh <= 0 ||
        static_cast<long long>(w) * hh > kMaxPixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The three colour masks follow the 40-byte header. They must name the surface's own red,
    // green and blue positions, since the shared memory is never converted.
    if (h.biCompression == BI_BITFIELDS) {
        const DWORD* m = reinterpret_cast<const DWORD*>(reinterpret_cast<const BYTE*>(info) + 40);
        if (m[0] != 0xFF0000 || m[1] != 0xFF00 || m[2] != 0xFF) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    auto bm = std::make_shared<Bitmap>();
    // One word per pixel needs no row padding, so the stride is exactly w. The surface and the
    // program's pointer both refer into this vector, so it must not be resized while the bitmap
    // lives.
    bm->dibBits.assign(static_cast<size_t>(w) * hh, 0);
    bm->dibHeader = h;
    bm->bitsPixel = 32;
    uint32_t* base = bm->dibBits.data();
    // A positive height means the bottom row comes first in memory. The view therefore starts at
    // the last stored row and steps backwards: for 4 x 3 pixels, row 0 is at word 8 and row 2 at
    // word 0.
    if (h.biHeight > 0)
        bm->pixels = pl::Surface::View(base + static_cast<size_t>(hh - 1) * w, w, hh,
                                       -static_cast<ptrdiff_t>(w));
    else
        bm->pixels = pl::Surface::View(base, w, hh, w);
    // The program gets the start of the storage whatever the row order. The memory belongs to the
    // bitmap object, so the pointer is good only as long as that object exists.
    if (bits)
        *bits = base;
    return static_cast<HBITMAP>(NewObject(OBJ_BITMAP, bm));
}
