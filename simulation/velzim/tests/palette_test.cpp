// Pictures made anew for the stage palette: the colour table widened to the
// palette, the pixels found after the table the picture really has.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/dll/dll.h"
#include "resources/pe/PeResourceWriter.h"
#include "simulation/velzim/elements/ZimPaletteBitmap.h"
#include "testing/ui_desktop.h"

namespace {

// A packed DIB, rows bottom first, with `table` as its colour table; its
// header says `used` colours (0: the full 2^bits).
std::vector<uint8_t> Dib(int w, int h, int bits, const std::vector<RGBQUAD>& table, DWORD used,
                         const std::vector<std::vector<uint32_t>>& rowsTopFirst) {
    // The table may be shorter than the bit depth allows, and biClrUsed tells a reader where the
    // pixels begin. A wrong count would shift the whole picture.
    BITMAPINFOHEADER head{};
    head.biSize = sizeof head;
    head.biWidth = w;
    head.biHeight = h;
    head.biPlanes = 1;
    head.biBitCount = static_cast<WORD>(bits);
    head.biClrUsed = used;
    std::vector<uint8_t> out(sizeof head);
    std::memcpy(out.data(), &head, sizeof head);
    for (const RGBQUAD& q : table) {
        const auto* p = reinterpret_cast<const uint8_t*>(&q);
        out.insert(out.end(), p, p + 4);
    }
    // Rows are padded to four bytes: 3 pixels of 8 bits take 4 bytes, and 2 pixels of 24 bits take
    // 8.
    const size_t stride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < w; ++x) {
            const uint32_t v = rowsTopFirst[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (bits == 8) {
                row[static_cast<size_t>(x)] = static_cast<uint8_t>(v);
            } else if (bits == 4) {
                // Two pixels share a byte, the even one in the high half: 0 and 3 become 0x03.
                row[static_cast<size_t>(x / 2)] |= static_cast<uint8_t>(x % 2 ? v : v << 4);
            } else { // 24: v is 0xRRGGBB
                // The bytes are stored blue, green, red, so the lowest byte of v comes first.
                row[static_cast<size_t>(3 * x)] = static_cast<uint8_t>(v);
                row[static_cast<size_t>(3 * x + 1)] = static_cast<uint8_t>(v >> 8);
                row[static_cast<size_t>(3 * x + 2)] = static_cast<uint8_t>(v >> 16);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

RGBQUAD Q(BYTE r, BYTE g, BYTE b) {
    return RGBQUAD{b, g, r, 0x55}; // a reserved byte the conversion must clear
}

// Builds a real module file with three pictures, loads it, and offers a 256-entry palette and a
// window context to convert them with.
class PaletteTest : public ov::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // LOGPALETTE has room for one entry already, so the buffer is one entry larger than
        // needed.
        palette.assign(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY), 0);
        auto* lp = Palette();
        lp->palVersion = 0x300;
        lp->palNumEntries = 256;
        // Each entry tells its own index, so a pixel shows where its colour came from: entry 5 is
        // (5, 10, 250).
        for (int i = 0; i < 256; ++i)
            lp->palPalEntry[i] =
                PALETTEENTRY{static_cast<BYTE>(i), 10, static_cast<BYTE>(255 - i), 0};
        // Resource type 2 is RT_BITMAP; the numbers 1 to 3 are the ids the tests load.
        ovres::PeResourceWriter w;
        // Two colours of its own, but index 5 is used: the palette's fifth.
        w.Add(2, 1, Dib(3, 2, 8, {Q(200, 0, 0), Q(0, 200, 0)}, 2, {{0, 1, 5}, {1, 0, 0}}));
        // Sixteen colours of its own under a palette of 256.
        std::vector<RGBQUAD> sixteen;
        // Index 3 is (48, 207, 7) and index 15 is (240, 15, 7). The blue of 7 does not occur in
        // the palette entries used here, so the two sources cannot be confused.
        for (int i = 0; i < 16; ++i)
            sixteen.push_back(Q(static_cast<BYTE>(16 * i), static_cast<BYTE>(255 - 16 * i), 7));
        w.Add(2, 2, Dib(4, 1, 4, sixteen, 0, {{0, 3, 15, 8}}));
        // Above 8 bits: the picture's own colours.
        w.Add(2, 3, Dib(2, 1, 24, {}, 0, {{0x123456, 0xFEDCBA}}));
        path = (std::filesystem::temp_directory_path() /
                ("ov_palette_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 ".dll"))
                   .string();
        ASSERT_TRUE(w.WriteFile(path));
        module = pl::dll::LoadLibraryFromHostPath(path);
        ASSERT_NE(module, nullptr);
        screen = std::make_unique<CClientDC>(&desk.frame);
        dc.CreateCompatibleDC(screen.get());
    }
    // The contexts go before the window they came from, and the module is freed before its file is
    // removed, as a loaded file may not be deletable.
    void TearDown() override {
        dc.DeleteDC();
        screen.reset();
        FreeLibrary(module);
        std::filesystem::remove(path);
        UiTest::TearDown();
    }
    LOGPALETTE* Palette() { return reinterpret_cast<LOGPALETTE*>(palette.data()); }
    // The bitmap is taken out of the context again before returning, because the caller may delete
    // it and a selected bitmap cannot be deleted.
    std::vector<COLORREF> Row(HBITMAP h, int y, int w) {
        CBitmap* old = dc.SelectObject(CBitmap::FromHandle(h));
        std::vector<COLORREF> out;
        for (int x = 0; x < w; ++x)
            out.push_back(dc.GetPixel(x, y));
        dc.SelectObject(old);
        return out;
    }

    std::vector<BYTE> palette;
    std::string path;
    HINSTANCE module = nullptr;
    std::unique_ptr<CClientDC> screen; // the window's context, as the stage gives it
    CDC dc;                            // for reading pixels back
};

TEST_F(PaletteTest, PicturesAreMadeAnewWithTheTableWidenedToThePalette) {
    // Picture 1 uses index 5 with a table of two, so that pixel takes the palette's entry 5 while
    // 0 and 1 keep the picture's colours. If the pixels were looked for after a full table of 256,
    // both rows would come out wrong.
    const struct {
        int id, width, row;
        std::vector<COLORREF> expected;
    } cases[] = {
        {1, 3, 0, {RGB(200, 0, 0), RGB(0, 200, 0), RGB(5, 10, 250)}},
        {1, 3, 1, {RGB(0, 200, 0), RGB(200, 0, 0), RGB(200, 0, 0)}},
        {2, 4, 0, {RGB(0, 255, 7), RGB(48, 207, 7), RGB(240, 15, 7), RGB(128, 127, 7)}},
        {3, 2, 0, {RGB(0x12, 0x34, 0x56), RGB(0xFE, 0xDC, 0xBA)}},
    };
    for (const auto& c : cases) {
        // Id and row in one number: 12 would be picture 1, row 2.
        SCOPED_TRACE(c.id * 10 + c.row);
        HBITMAP h = ZimLoadBitmapForPalette(module, c.id, Palette(), screen.get(), ZIM_FIT_IMAGE);
        ASSERT_NE(h, nullptr);
        BITMAP bm{};
        ::GetObject(h, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, c.width);
        EXPECT_EQ(Row(h, c.row, c.width), c.expected);
        ::DeleteObject(h);
    }
    // The background's palette was made from its own table: that table only.
    Palette()->palNumEntries = 2;
    HBITMAP h = ZimLoadBitmapForPalette(module, 1, Palette(), screen.get(), ZIM_FIT_BACKGROUND);
    ASSERT_NE(h, nullptr);
    // Row 1 uses just the indices 0 and 1, which the two-colour table covers.
    EXPECT_EQ(Row(h, 1, 3),
              (std::vector<COLORREF>{RGB(0, 200, 0), RGB(200, 0, 0), RGB(200, 0, 0)}));
    ::DeleteObject(h);
}

// A null palette counts as success with nothing done, while a missing context or an unknown id is
// a failure. In these three cases the image must keep the handle it had.
TEST_F(PaletteTest, APictureThatCannotBeMadeAnewStays) {
    CBitmap image;
    image.CreateCompatibleBitmap(screen.get(), 4, 4);
    const HGDIOBJ kept = image.GetSafeHandle();
    EXPECT_TRUE(ZimPrepareForPalette(module, 1, nullptr, screen.get(), ZIM_FIT_IMAGE, &image))
        << "no palette: nothing to do";
    EXPECT_EQ(image.GetSafeHandle(), kept);
    EXPECT_FALSE(ZimPrepareForPalette(module, 1, Palette(), nullptr, ZIM_FIT_IMAGE, &image));
    EXPECT_FALSE(ZimPrepareForPalette(module, 99, Palette(), screen.get(), ZIM_FIT_IMAGE, &image));
    EXPECT_EQ(image.GetSafeHandle(), kept);
    EXPECT_TRUE(ZimPrepareForPalette(module, 2, Palette(), screen.get(), ZIM_FIT_IMAGE, &image));
    // On success the CBitmap holds a different handle, so a handle copied earlier must not be used
    // any more.
    EXPECT_NE(image.GetSafeHandle(), kept);
    EXPECT_EQ(Row(static_cast<HBITMAP>(image.GetSafeHandle()), 0, 1)[0], RGB(0, 255, 7));
}

} // namespace
