// Device-independent bitmaps: decoding 1, 4, 8, 16, 24 and 32-bit pictures
// (uncompressed, bit fields, RLE4 and RLE8) and drawing or storing them.
#include "platform/base/errors.h"
#include "platform/gdi/dc_state.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace pl::gdi {

namespace {
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

struct Decoded {
    Surface pixels;            // top row first
    std::vector<uint8_t> mask; // empty: every pixel present
    bool bottomUp = true;
};

uint32_t Channel(uint32_t v, uint32_t m) {
    if (!m)
        return 0;
    int shift = std::countr_zero(m);
    int bits = std::popcount(m);
    uint32_t x = (v & m) >> shift;
    uint32_t maxv = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
    return static_cast<uint32_t>((static_cast<uint64_t>(x) * 255 + maxv / 2) / maxv);
}

// The colours of a picture of at most 8 bits a pixel from its table (RGB
// quads, or indices into the DC's palette); entries past the used ones black.
void ColourTable(const BYTE* entries, const BITMAPINFOHEADER& h, UINT usage, Dc* dc,
                 uint32_t table[256]) {
    unsigned n = 1u << h.biBitCount;
    if (h.biClrUsed && h.biClrUsed < n)
        n = h.biClrUsed;
    if (usage == DIB_PAL_COLORS) {
        // Read byte-wise: a header of odd size leaves the indices unaligned.
        const auto& pal = dc ? SelectedPalette(*dc) : DefaultPaletteEntries();
        for (unsigned i = 0; i < n; ++i) {
            WORD k;
            std::memcpy(&k, entries + 2 * i, sizeof k);
            if (k < pal.size())
                table[i] = (uint32_t(pal[k].peRed) << 16) | (uint32_t(pal[k].peGreen) << 8) |
                           pal[k].peBlue;
        }
    } else {
        const RGBQUAD* q = reinterpret_cast<const RGBQUAD*>(entries);
        for (unsigned i = 0; i < n; ++i)
            table[i] =
                (uint32_t(q[i].rgbRed) << 16) | (uint32_t(q[i].rgbGreen) << 8) | q[i].rgbBlue;
    }
}

// One run of pixels of a run-length picture: n indices, either one (or, in
// 4-bit pictures, two alternating) repeated, or read from the stream.
struct Run {
    const BYTE* literal; // null: an encoded run of `index`
    BYTE index;
    bool four;
    int n;
    BYTE At(int k) const {
        const BYTE b = literal ? literal[four ? k / 2 : k] : index;
        return four ? static_cast<BYTE>((k & 1) ? (b & 0x0F) : (b >> 4)) : b;
    }
};

// Walks a bottom-up run-length stream of `size` bytes, handing each run that
// lands in the picture (cut at its right edge) to put(fileRow, x, run), the
// file row counted from the bottom. Damaged streams end where the damage is.
template <class Put>
void WalkRuns(const BYTE* src, size_t size, bool four, int w, int ht, Put&& put) {
    size_t i = 0;
    int x = 0, y = 0;
    while (i + 1 < size && y < ht) {
        const BYTE n = src[i], c = src[i + 1];
        i += 2;
        Run run{nullptr, c, four, n};
        if (n == 0) {
            if (c == 0) { // end of line
                x = 0;
                ++y;
                continue;
            }
            if (c == 1) // end of picture
                break;
            if (c == 2) { // delta
                if (i + 1 >= size)
                    break;
                x = std::min(x + src[i], w);
                y += src[i + 1];
                i += 2;
                continue;
            }
            // An absolute run of c pixels, padded to a word.
            const size_t bytes = four ? (c + 1u) / 2 : c;
            if (i + bytes > size)
                break; // cut short: keep what was read
            run = Run{src + i, 0, four, c};
            i += (bytes + 1) & ~size_t(1);
        }
        // One place hands runs on, so put is inlined here. x stops growing
        // at the right edge: nothing past it is drawn anyway.
        const int count = run.n;
        if (x < w) {
            run.n = std::min(count, w - x);
            put(y, x, run);
        }
        x = std::min(x + count, w);
    }
}

// Decodes DIB rows [start, start + lines) (in file order, row 0 first) into a
// full-size picture; rows outside are marked missing.
bool Decode(const BITMAPINFO* bmi, const void* bits, UINT usage, Dc* dc, UINT start, UINT lines,
            Decoded& out) {
    if (!bmi || !bits)
        return false;
    const BITMAPINFOHEADER& h = bmi->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER))
        return false;
    const int w = h.biWidth;
    const int ht = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    const int bpp = h.biBitCount;
    if (w <= 0 || ht <= 0 || static_cast<long long>(w) * ht > kMaxPixels)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    const DWORD comp = h.biCompression;
    if ((comp == BI_RLE8 && bpp != 8) || (comp == BI_RLE4 && bpp != 4) ||
        (comp == BI_BITFIELDS && bpp != 16 && bpp != 32) || comp > BI_BITFIELDS)
        return false;
    if ((comp == BI_RLE8 || comp == BI_RLE4) && h.biHeight < 0)
        return false; // run-length pictures are bottom-up only
    out.bottomUp = h.biHeight > 0;

    const BYTE* base = reinterpret_cast<const BYTE*>(bmi);
    DWORD masks[3] = {0, 0, 0};
    size_t tableOffset = h.biSize;
    if (comp == BI_BITFIELDS) {
        std::memcpy(masks, base + 40, sizeof masks);
        if (h.biSize == 40)
            tableOffset += 12;
    } else if (bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (bpp == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0xFF00;
        masks[2] = 0xFF;
    }

    uint32_t table[256] = {};
    if (bpp <= 8)
        ColourTable(base + tableOffset, h, usage, dc, table);

    out.pixels = Surface(w, ht);
    auto rowOf = [&](int fileRow) { return out.bottomUp ? ht - 1 - fileRow : fileRow; };
    const BYTE* src = static_cast<const BYTE*>(bits);

    if (comp == BI_RLE8 || comp == BI_RLE4) {
        out.mask.assign(static_cast<size_t>(w) * ht, 0);
        WalkRuns(src, h.biSizeImage, comp == BI_RLE4, w, ht, [&](int y, int x, const Run& run) {
            const int r = rowOf(y);
            uint32_t* row = out.pixels.Row(r);
            for (int k = 0; k < run.n; ++k)
                row[x + k] = table[run.At(k)];
            std::fill_n(out.mask.begin() + static_cast<ptrdiff_t>(r) * w + x, run.n, 1);
        });
        return true;
    }

    const size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
    UINT end = std::min<UINT>(static_cast<UINT>(ht), start + lines);
    if (start > 0 || end < static_cast<UINT>(ht))
        out.mask.assign(static_cast<size_t>(w) * ht, 0);
    // The common 32-bit layout (blue, green, red, unused) is the surface's own.
    const bool plain32 =
        bpp == 32 && masks[0] == 0x00FF0000u && masks[1] == 0x0000FF00u && masks[2] == 0x000000FFu;
    for (UINT fr = start; fr < end; ++fr) {
        const BYTE* row = src + (fr - start) * stride;
        int r = rowOf(static_cast<int>(fr));
        uint32_t* dst = out.pixels.Row(r);
        if (plain32) {
            std::memcpy(dst, row, static_cast<size_t>(w) * 4);
            for (int x = 0; x < w; ++x)
                dst[x] &= 0x00FFFFFFu;
        }
        for (int x = plain32 ? w : 0; x < w; ++x) {
            uint32_t p;
            switch (bpp) {
            case 1:
                p = table[(row[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                p = table[(x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4)];
                break;
            case 8:
                p = table[row[x]];
                break;
            case 24:
                p = (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
                break;
            case 16: {
                uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
                p = (Channel(v, masks[0]) << 16) | (Channel(v, masks[1]) << 8) |
                    Channel(v, masks[2]);
                break;
            }
            default: {
                uint32_t v;
                std::memcpy(&v, row + 4 * x, 4);
                p = (Channel(v, masks[0]) << 16) | (Channel(v, masks[1]) << 8) |
                    Channel(v, masks[2]);
                break;
            }
            }
            dst[x] = p;
        }
        if (!out.mask.empty())
            std::fill(out.mask.begin() + static_cast<ptrdiff_t>(r) * w,
                      out.mask.begin() + static_cast<ptrdiff_t>(r + 1) * w, 1);
    }
    return true;
}

// An unstretched copy of an 8-bit (plain or run-length), 4-bit run-length or
// plain 32-bit picture onto a colour surface: each row or run goes straight
// into the target (through the colour table), with no decoded copy of the
// whole picture; movies draw every frame this way, and the fades draw the
// start screen so at every step. FALSE when the copy is not such a one.
bool CopyUnstretchedRows(Dc& dc, int x, int y, int w, int h, int sx, int sy, const void* bits,
                         const BITMAPINFO* info, UINT usage, DWORD rop) {
    if (!info || !bits || rop != SRCCOPY || w <= 0 || h <= 0)
        return false;
    const BITMAPINFOHEADER& hd = info->bmiHeader;
    const DWORD comp = hd.biCompression;
    const bool rle =
        (comp == BI_RLE8 && hd.biBitCount == 8) || (comp == BI_RLE4 && hd.biBitCount == 4);
    if (hd.biSize < sizeof(BITMAPINFOHEADER) ||
        !(rle || (comp == BI_RGB && (hd.biBitCount == 8 || hd.biBitCount == 32))))
        return false;
    if (rle && hd.biHeight < 0)
        return false; // refused by the decoding path too
    const int bpp = hd.biBitCount;
    const int pw = hd.biWidth, ph = hd.biHeight < 0 ? -hd.biHeight : hd.biHeight;
    if (pw <= 0 || ph <= 0 || static_cast<long long>(pw) * ph > kMaxPixels)
        return false;
    Surface* target = dc.Target();
    if (!target || dc.sink || dc.Mono())
        return false;
    uint32_t table[256] = {};
    if (bpp <= 8)
        ColourTable(reinterpret_cast<const BYTE*>(info) + hd.biSize, hd, usage, &dc, table);
    const bool bottomUp = hd.biHeight > 0;
    const size_t stride = ((static_cast<size_t>(pw) * bpp + 31) / 32) * 4;
    const int top = bottomUp ? ph - sy - h : sy; // the picture's row (top first) of the first line
    const POINT p = dc.ToSurface(x, y);
    const Region area = dc.Clip().Intersect(Region(RECT{p.x, p.y, p.x + w, p.y + h}));
    const BYTE* src = static_cast<const BYTE*>(bits);
    if (rle) {
        const std::vector<RECT> rects = area.Rects();
        if (rects.empty())
            return true;
        int areaTop = rects.front().top;
        for (const RECT& rc : rects)
            areaTop = std::min(areaTop, static_cast<int>(rc.top));
        // File row fy (0 = bottom) lands on target row p.y + ph - 1 - fy - top;
        // the rows above the area need not be walked.
        const long long rows = std::min<long long>(ph, 1LL + p.y + ph - 1 - top - areaTop);
        // Each row's runs go into a line of their own first, where runs of one
        // colour are stored in whole fours (past their end too), then the
        // parts the runs covered go to the target through the clip.
        std::vector<uint32_t> line(static_cast<size_t>(pw) + 4);
        // The picture columns [from, to) the row's runs covered: the earlier
        // stretches, and the one the runs now extend.
        std::vector<std::pair<int, int>> covered;
        int from = 0, to = 0;
        int lineRow = -1;
        const int dx = p.x - sx; // the target column of picture column 0
        auto flush = [&] {
            const int ty = p.y + ph - 1 - lineRow - top;
            if (from < to)
                covered.emplace_back(from, to);
            from = to = 0;
            if (covered.empty() || ty < 0 || ty >= target->Height())
                return;
            uint32_t* row = target->Row(ty);
            for (const RECT& rc : rects) {
                if (ty < rc.top || ty >= rc.bottom)
                    continue;
                const int left = std::max(static_cast<int>(rc.left), 0),
                          right = std::min(static_cast<int>(rc.right), target->Width());
                for (const auto& [begin, end] : covered) {
                    const int a = std::max(begin + dx, left), b = std::min(end + dx, right);
                    if (a < b)
                        std::memcpy(row + a, line.data() + (a - dx),
                                    static_cast<size_t>(b - a) * sizeof(uint32_t));
                }
            }
        };
        WalkRuns(src, hd.biSizeImage, comp == BI_RLE4, pw, static_cast<int>(rows),
                 [&](int fy, int fx, const Run& run) {
                     if (fy != lineRow) {
                         flush();
                         covered.clear();
                         lineRow = fy;
                     }
                     uint32_t* out = line.data() + fx;
                     const int n = run.n;
                     if (run.four) {
                         for (int k = 0; k < n; ++k)
                             out[k] = table[run.At(k)];
                     } else if (run.literal) {
                         for (int k = 0; k < n; ++k)
                             out[k] = table[run.literal[k]];
                     } else {
                         const uint32_t v = table[run.index];
                         for (int k = 0; k < n; k += 4) {
                             out[k] = v;
                             out[k + 1] = v;
                             out[k + 2] = v;
                             out[k + 3] = v;
                         }
                     }
                     if (fx != to) {
                         if (from < to)
                             covered.emplace_back(from, to);
                         from = fx;
                     }
                     to = fx + n;
                 });
        flush();
        return true;
    }
    for (const RECT& rc : area.Rects()) {
        const int x0 = std::max({static_cast<int>(rc.left), p.x - sx, 0});
        const int x1 = std::min({static_cast<int>(rc.right), p.x - sx + pw, target->Width()});
        const int y0 = std::max({static_cast<int>(rc.top), p.y - top, 0});
        const int y1 = std::min({static_cast<int>(rc.bottom), p.y - top + ph, target->Height()});
        const int n = x1 - x0;
        for (int ty = y0; ty < y1 && n > 0; ++ty) {
            const int r = top + (ty - p.y);
            const BYTE* row = src + static_cast<size_t>(bottomUp ? ph - 1 - r : r) * stride;
            uint32_t* out = target->Row(ty) + x0;
            const size_t first = static_cast<size_t>(sx + (x0 - p.x));
            if (bpp == 8) {
                const BYTE* in = row + first;
                for (int k = 0; k < n; ++k)
                    out[k] = table[in[k]];
                continue;
            }
            // The unused byte is dropped; blocks of eight keep the loop to
            // whole vector steps.
            std::memcpy(out, row + first * 4, static_cast<size_t>(n) * 4);
            int k = 0;
            for (; k + 8 <= n; k += 8)
                for (int j = 0; j < 8; ++j)
                    out[k + j] &= 0x00FFFFFFu;
            for (; k < n; ++k)
                out[k] &= 0x00FFFFFFu;
        }
    }
    return true;
}

BlitSource SourceOf(Dc& dst, const Decoded& d) {
    BlitSource s;
    s.pixels = &d.pixels;
    s.mono = false;
    s.background = ResolveRgb(&dst, dst.st.bkColor);
    s.mask = d.mask.empty() ? nullptr : &d.mask;
    return s;
}

// The 16 colours of 4-bit output and the 3-3-2 colours of 8-bit output.
void OutputTable(int bpp, RGBQUAD* table) {
    if (bpp == 1) {
        table[0] = RGBQUAD{0, 0, 0, 0};
        table[1] = RGBQUAD{255, 255, 255, 0};
    } else if (bpp == 4) {
        static const BYTE vga[16][3] = {
            {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
            {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
            {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
            {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (int i = 0; i < 16; ++i)
            table[i] = RGBQUAD{vga[i][2], vga[i][1], vga[i][0], 0};
    } else if (bpp == 8) {
        for (int i = 0; i < 256; ++i)
            table[i] = RGBQUAD{static_cast<BYTE>((i & 3) * 255 / 3),
                               static_cast<BYTE>(((i >> 2) & 7) * 255 / 7),
                               static_cast<BYTE>((i >> 5) * 255 / 7), 0};
    }
}

BYTE Nearest(const RGBQUAD* table, int n, uint32_t p) {
    int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    int best = 0, bestD = 1 << 30;
    for (int i = 0; i < n; ++i) {
        int dr = r - table[i].rgbRed, dg = g - table[i].rgbGreen, db = b - table[i].rgbBlue;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return static_cast<BYTE>(best);
}
} // namespace

} // namespace pl::gdi

using namespace pl::gdi;

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    Dc* dc = FindDc(hdc);
    if (dc && w == sw && h == sh &&
        CopyUnstretchedRows(*dc, x, y, w, h, sx, sy, bits, info, usage, rop))
        return sh;
    Decoded d;
    if (!dc || !Decode(info, bits, usage, dc, 0, 0x7FFFFFFF, d))
        return 0;
    int ht = d.pixels.Height();
    // Bottom-up pictures count source rows from the bottom.
    int top = d.bottomUp ? ht - sy - sh : sy;
    POINT p = dc->ToSurface(x, y);
    BlitSource s = SourceOf(*dc, d);
    if (!Blit(*dc, p.x, p.y, w, h, &s, sx, top, sw, sh, rop))
        return 0;
    return sh < 0 ? -sh : sh;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    Dc* dc = FindDc(hdc);
    Decoded d;
    if (!dc || !Decode(info, bits, usage, dc, startScan, lines, d))
        return 0;
    int ht = d.pixels.Height();
    int top = d.bottomUp ? ht - sy - static_cast<int>(h) : sy;
    POINT p = dc->ToSurface(x, y);
    BlitSource s = SourceOf(*dc, d);
    if (!Blit(*dc, p.x, p.y, static_cast<int>(w), static_cast<int>(h), &s, sx, top,
              static_cast<int>(w), static_cast<int>(h), SRCCOPY))
        return 0;
    return static_cast<int>(lines);
}

int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage) {
    Bitmap* bm = FindBitmap(hbm);
    Decoded d;
    if (!bm || !Decode(info, bits, usage, FindDc(hdc), start, lines, d))
        return 0;
    pl::Surface& t = bm->pixels;
    int ht = d.pixels.Height(), w = std::min(t.Width(), d.pixels.Width());
    int copied = 0;
    // DIB row 0 of a bottom-up picture is the bitmap's bottom row.
    for (int r = 0; r < ht; ++r) {
        int fileRow = d.bottomUp ? ht - 1 - r : r;
        int tr = d.bottomUp ? t.Height() - 1 - fileRow : fileRow;
        if (tr < 0 || tr >= t.Height())
            continue;
        const uint8_t* m =
            d.mask.empty() ? nullptr : &d.mask[static_cast<size_t>(r) * d.pixels.Width()];
        if (m && std::find(m, m + d.pixels.Width(), 1) == m + d.pixels.Width())
            continue;
        for (int x = 0; x < w; ++x) {
            if (m && !m[x])
                continue;
            uint32_t p = d.pixels.Row(r)[x];
            t.Row(tr)[x] = bm->Mono() ? MonoOf(p) : p;
        }
        ++copied;
    }
    return copied;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (!header)
        return nullptr;
    int h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    HBITMAP hbm = hdc ? CreateCompatibleBitmap(hdc, header->biWidth, h)
                      : CreateBitmap(header->biWidth, h, 1, 1, nullptr);
    if (!hbm)
        return nullptr;
    if ((init & CBM_INIT) && bits && info &&
        !SetDIBits(hdc, hbm, 0, static_cast<UINT>(h), bits, info, usage)) {
        DeleteObject(hbm);
        return nullptr;
    }
    return hbm;
}

int GetDIBits(HDC, HBITMAP hbm, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT) {
    Bitmap* bm = FindBitmap(hbm);
    if (!bm || !info)
        return 0;
    const pl::Surface& s = bm->pixels;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    int bpp = h.biBitCount;
    if (!bits) {
        // Describe the bitmap.
        if (bpp == 0) {
            h.biBitCount = static_cast<WORD>(bm->Mono() ? 1 : 32);
            h.biWidth = s.Width();
            h.biHeight = s.Height();
            h.biPlanes = 1;
            h.biCompression = BI_RGB;
            bpp = h.biBitCount;
        }
        h.biSizeImage =
            static_cast<DWORD>(((static_cast<size_t>(s.Width()) * bpp + 31) / 32) * 4 * s.Height());
        if (bpp <= 8)
            OutputTable(bpp, info->bmiColors);
        return s.Height();
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return 0;
    if (h.biCompression != BI_RGB)
        return 0;
    int w = std::min<int>(h.biWidth, s.Width());
    if (w <= 0)
        return 0;
    bool bottomUp = h.biHeight > 0;
    size_t stride = ((static_cast<size_t>(h.biWidth) * bpp + 31) / 32) * 4;
    RGBQUAD* table = info->bmiColors;
    OutputTable(bpp, table);
    int n = bpp <= 8 ? 1 << bpp : 0;
    auto* out = static_cast<BYTE*>(bits);
    UINT end = std::min<UINT>(start + lines, static_cast<UINT>(s.Height()));
    int done = 0;
    for (UINT fr = start; fr < end; ++fr) {
        int sr = bottomUp ? s.Height() - 1 - static_cast<int>(fr) : static_cast<int>(fr);
        BYTE* row = out + (fr - start) * stride;
        std::memset(row, 0, stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = s.Pixel(x, sr);
            BYTE r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            switch (bpp) {
            case 1:
                if (Nearest(table, 2, p))
                    row[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
                break;
            case 4:
                row[x >> 1] |=
                    static_cast<BYTE>((x & 1) ? Nearest(table, n, p) : Nearest(table, n, p) << 4);
                break;
            case 8:
                row[x] = static_cast<BYTE>(((r * 7 + 127) / 255) << 5 | ((g * 7 + 127) / 255) << 2 |
                                           ((b * 3 + 127) / 255));
                break;
            case 16: {
                unsigned v = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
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
        ++done;
    }
    return done;
}
