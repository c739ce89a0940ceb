// ov_contactsheet LIBRARY OUT.png
// Lays out every bitmap of a resource library (or of a resource image) on one
// sheet with its number and size, the way a reviewer would want to see them.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/dll/dll.h"
#include "platform/res/module_table.h"
#include "resources/art/Canvas.h"
#include "resources/art/DibDecode.h"
#include "resources/art/PixelFont.h"
#include "resources/art/PngWriter.h"

namespace {

struct Sheet {
    int w, h;
    std::vector<uint8_t> rgb;
    void Put(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
    void Label(int x, int y, const std::string& text) {
        ovart::Canvas c(ovart::TextWidth(text, 1) + 2, 9, 0);
        c.Text(1, 1, text, 1, 1);
        for (int j = 0; j < c.Height(); ++j)
            for (int i = 0; i < c.Width(); ++i)
                if (c.Get(i, j))
                    Put(x + i, y + j, 30, 30, 30);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ov_contactsheet LIBRARY OUT.png\n");
        return 2;
    }
    HINSTANCE lib = pl::dll::LoadLibraryFromHostPath(argv[1]);
    const pl::PeImage* image = lib ? pl::res::ImageOf(lib) : nullptr;
    if (!image) {
        std::fprintf(stderr, "ov_contactsheet: %s is no resource library\n", argv[1]);
        return 1;
    }
    struct Pic {
        int id;
        ovart::RgbPicture pic;
    };
    std::vector<Pic> pics;
    for (const pl::PeResource& r : image->Resources()) {
        if (!r.type.isId || r.type.id != 2 || !r.name.isId)
            continue;
        auto pic = ovart::DecodeDib8(std::span<const uint8_t>(image->Data(r), r.size));
        if (!pic) {
            std::fprintf(stderr, "ov_contactsheet: bitmap %u does not decode\n", r.name.id);
            return 1;
        }
        pics.push_back({r.name.id, std::move(*pic)});
    }
    // The largest picture first, the rest by number in rows.
    std::sort(pics.begin(), pics.end(), [](const Pic& a, const Pic& b) {
        const long sa = long(a.pic.width) * a.pic.height, sb = long(b.pic.width) * b.pic.height;
        return sa > 100000 || sb > 100000 ? sa > sb : a.id < b.id;
    });
    int sheetW = 900;
    for (const Pic& p : pics)
        sheetW = std::max(sheetW, p.pic.width + 16);
    int x = 8, y = 8, rowH = 0;
    std::vector<std::pair<int, int>> at;
    for (const Pic& p : pics) {
        const int cellW =
            std::max(p.pic.width, ovart::TextWidth(std::to_string(p.id) + " 0000X000", 1)) + 10;
        if (x + cellW > sheetW) {
            x = 8;
            y += rowH + 6;
            rowH = 0;
        }
        at.push_back({x, y});
        x += cellW;
        rowH = std::max(rowH, p.pic.height + 12);
    }
    Sheet s{sheetW, y + rowH + 8, {}};
    s.rgb.assign(static_cast<size_t>(s.w) * s.h * 3, 236);
    for (size_t k = 0; k < pics.size(); ++k) {
        const auto& p = pics[k].pic;
        for (int j = 0; j < p.height; ++j)
            for (int i = 0; i < p.width; ++i) {
                const uint8_t* c = &p.rgb[(static_cast<size_t>(j) * p.width + i) * 3];
                s.Put(at[k].first + i, at[k].second + j, c[0], c[1], c[2]);
            }
        s.Label(at[k].first, at[k].second + p.height + 2,
                std::to_string(pics[k].id) + " " + std::to_string(p.width) + "X" +
                    std::to_string(p.height));
    }
    if (!ovart::WritePng(argv[2], s.w, s.h, s.rgb)) {
        std::fprintf(stderr, "ov_contactsheet: cannot write %s\n", argv[2]);
        return 1;
    }
    FreeLibrary(lib);
    return 0;
}
