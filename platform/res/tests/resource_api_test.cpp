// FindResource and friends, strings, icons, cursors and menus over a
// test-built image registered as the program's own resources.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/wingdi.h"
#include "platform/res/dialog_template.h"
#include "platform/res/icon_image.h"
#include "platform/res/load_bitmap.h"
#include "platform/res/menu_template.h"
#include "platform/res/module_table.h"
#include "platform/res/packed_dib.h"
#include "platform/res/resource.h"
#include "platform/res/string_table.h"
#include "resources/pe/ResourcePayloads.h"

namespace {

// The left half is one long run of index 3, while neighbouring pixels on the right always differ,
// so an encoder meets both repeated and literal data. Indexes stay below 7 and so also fit 4-bit
// pixels.
ovres::IndexedImage Stripes(int w, int h) {
    ovres::IndexedImage im{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.At(x, y) = static_cast<uint8_t>(x < w / 2 ? 3 : (x + y) % 7);
    return im;
}

// A square icon whose mask marks only the top-left pixel as transparent.
ovres::IconImage Icon(int size) {
    ovres::IconImage icon{Stripes(size, size),
                          std::vector<uint8_t>(static_cast<size_t>(size) * size, 0)};
    icon.transparent[0] = 1;
    return icon;
}

// Decodes BI_RLE8 bits into top-down rows, refusing anything out of bounds.
bool DecodeRle8(const BYTE* p, size_t n, int w, int h, std::vector<uint8_t>* out) {
    out->assign(static_cast<size_t>(w) * h, 0);
    // The bottom row is stored first, so decoding starts at the last output row and moves up.
    int x = 0, y = h - 1;
    size_t i = 0;
    while (i + 1 < n) {
        const BYTE a = p[i++], b = p[i++];
        if (a) {
            // A non-zero first byte is a repeat count for the second: the pair 4, 3 writes four
            // pixels of index 3.
            for (int k = 0; k < a; ++k, ++x) {
                if (x >= w || y < 0)
                    return false;
                (*out)[static_cast<size_t>(y) * w + x] = b;
            }
        } else if (b == 0) {
            // End of line. After the top row y becomes -1, which is harmless if the end marker
            // follows, as any further pixel is refused.
            x = 0;
            --y;
        } else if (b == 1) {
            return true;
        } else if (b == 2) {
            return false; // our writer never moves
        } else {
            // Here b is at least 3 and counts the literal pixels that follow, one byte each.
            for (int k = 0; k < b; ++k, ++x) {
                if (x >= w || y < 0 || i >= n)
                    return false;
                (*out)[static_cast<size_t>(y) * w + x] = p[i++];
            }
            // Literal runs are padded to an even length: three pixels take four bytes, and without
            // this skip the next pair would be read one byte out of step.
            if (b & 1)
                ++i;
        }
    }
    // Running out of bytes before the end marker counts as failure, even if every pixel was
    // written.
    return false;
}

// Builds an image with one or more resources of each kind under test and registers it as the
// program's own, so that tests can pass a null module handle. Registration is done anew for each
// test and undone afterwards.
class ProgramResources : public ::testing::Test {
protected:
    void SetUp() override {
        ovres::PeResourceWriter w;
        // Every index gets its own colour, so a pixel read back shows which index it came from.
        ovres::ColourTable colours(256);
        for (int i = 0; i < 256; ++i)
            colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 40};
        // The last argument asks for run-length encoding; the tests below rely on 604 being 8-bit
        // and 580 being 4-bit encoded.
        w.Add(2, 604, ovres::MakeDib8(Stripes(45, 33), colours, true));
        w.Add(2, 580, ovres::MakeDibRle4(Stripes(13, 13), colours));
        // The three ids fall in different blocks: 363 in 23, 57344 in 3585 and 101 in 7. The byte
        // 0xE9 lies outside ASCII, so it shows whether text is converted from UTF-16 correctly.
        ovres::AddStrings(w, {{363, "OV01K7MS"}, {57344, "Orvalen 2001"}, {101, "Caf\xE9 line"}});
        // The images take ids from 1 upwards in list order, so the 32-pixel icon is 1 and the
        // 16-pixel one is 2.
        ovres::AddIconGroup(w, 31234, 1, {Icon(32), Icon(16)}, colours);
        ovres::AddCursor(w, 261, 10, Icon(32), colours, 5, 7);
        // A group directory whose header claims 65,535 entries but holds one.
        w.Add(14, 31299, {0, 0, 1, 0, 0xFF, 0xFF, 32, 32, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 1, 0});
        // The middle entry, with empty text and id 0, is a separator.
        ovres::MenuItem file{
            "&File",
            0,
            0,
            {{"&Print...\tCtrl+P", 57607, 0, {}}, {"", 0, 0, {}}, {"E&xit", 57665, 0, {}}}};
        ovres::MenuItem help{"&Help", 0, 0, {{"&About", 57664, 1, {}}}};
        w.Add(4, 264, ovres::MakeMenuTemplate({file, help}));
        w.Add(10, 131, {2, 0, 1, 0, 2, 0, 3, 0});
        const std::vector<uint8_t> image = w.Build();
        std::string why;
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs against
        // a half-prepared program.
        ASSERT_TRUE(pl::res::RegisterProgramResources(image.data(), image.size(), &why)) << why;
    }
    void TearDown() override { pl::res::ResetProgramResources(); }
};

TEST_F(ProgramResources, FindLoadLockAndSize) {
    HRSRC r = FindResource(nullptr, MAKEINTRESOURCE(131), RT_RCDATA);
    ASSERT_NE(r, nullptr);
    // The program's own handle must act like null, and "#131" like the number 131, so both calls
    // give the same resource handle.
    EXPECT_EQ(FindResource(pl::res::ProgramInstance(), "#131", RT_RCDATA), r);
    EXPECT_EQ(SizeofResource(nullptr, r), 8u);
    const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, r)));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 2);

    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(132), RT_RCDATA), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    // A type that is absent altogether reports a different error from a missing name within a
    // known type.
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(1), "WAVE"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

TEST_F(ProgramResources, Rle8BitmapDecodesToThePicture) {
    const auto bytes = pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(604), RT_BITMAP);
    // The pixel data comes after a 40-byte header and a colour table of 256 * 4 = 1024 bytes.
    ASSERT_GT(bytes.size(), 40u + 1024u);
    int32_t w, h;
    uint32_t compression;
    // Copying the fields out avoids any need for the resource bytes to be aligned for 32-bit
    // reads.
    std::memcpy(&w, bytes.data() + 4, 4);
    std::memcpy(&h, bytes.data() + 8, 4);
    std::memcpy(&compression, bytes.data() + 16, 4);
    EXPECT_EQ(w, 45);
    EXPECT_EQ(h, 33);
    EXPECT_EQ(compression, 1u);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(DecodeRle8(bytes.data() + 40 + 1024, bytes.size() - 40 - 1024, w, h, &pixels));
    // Compares every pixel with the source picture, so encoding, storage and lookup are checked
    // together.
    EXPECT_EQ(pixels, Stripes(45, 33).pixels);
}

TEST_F(ProgramResources, PackedDibLayoutIsCheckedAgainstItsBytes) {
    const auto rle8 = pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(604), RT_BITMAP);
    auto d = pl::res::CheckPackedDib(rle8);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->width, 45);
    EXPECT_EQ(d->colours, 256u);
    // The result must point into the resource's own bytes, not at a copy.
    EXPECT_EQ(d->bits, rle8.data() + 40 + 1024);
    const auto rle4 = pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(580), RT_BITMAP);
    d = pl::res::CheckPackedDib(rle4);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->compression, 2u);
    // Sixteen is the full palette at 4 bits, although the picture was made with a table of 256
    // colours.
    EXPECT_EQ(d->colours, 16u);

    std::vector<BYTE> plain(ovres::MakeDib8(Stripes(5, 3), ovres::ColourTable(256), false));
    ASSERT_TRUE(pl::res::CheckPackedDib(plain));
    EXPECT_EQ(pl::res::CheckPackedDib(plain)->bitsSize, 8u * 3u); // rows padded to 4 bytes
    // Cut short, or claiming more colours or bits than it holds, it is refused.
    EXPECT_FALSE(pl::res::CheckPackedDib(std::span<const BYTE>(plain.data(), plain.size() - 1)));
    std::vector<BYTE> bad = plain;
    bad[32] = 0x10;
    bad[33] = 0x01; // 272 colours
    EXPECT_FALSE(pl::res::CheckPackedDib(bad));
    // Each damaged field starts from the good copy again, so that an earlier fault cannot cause
    // the refusal.
    bad = plain;
    bad[14] = 7; // no such depth
    EXPECT_FALSE(pl::res::CheckPackedDib(bad));
    bad = plain;
    // The size field now reads 65,535, against data of 40 + 1024 + 24 = 1088 bytes.
    bad[0] = 0xFF; // header larger than the data
    bad[1] = 0xFF;
    EXPECT_FALSE(pl::res::CheckPackedDib(bad));
}

TEST_F(ProgramResources, LoadBitmapMakesADeviceBitmapOfThePicture) {
    HBITMAP hbm = LoadBitmap(nullptr, MAKEINTRESOURCE(604));
    ASSERT_NE(hbm, nullptr);
    BITMAP bm;
    ASSERT_EQ(GetObject(hbm, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 45);
    EXPECT_EQ(bm.bmHeight, 33);
    // Sized by the row length the bitmap reports, since a row may be longer than its visible
    // pixels.
    std::vector<BYTE> pixels(static_cast<size_t>(bm.bmWidthBytes) * bm.bmHeight);
    ASSERT_GT(GetBitmapBits(hbm, static_cast<LONG>(pixels.size()), pixels.data()), 0);
    // Top-left pixel is index 3 of the colour table: (3, 252, 40), stored BGRX.
    EXPECT_EQ(pixels[0], 40);
    EXPECT_EQ(pixels[1], 252);
    EXPECT_EQ(pixels[2], 3);
    DeleteObject(hbm);
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(9999)), nullptr);
}

TEST_F(ProgramResources, LoadStringCopiesTruncatesAndConverts) {
    char buf[64];
    EXPECT_EQ(LoadString(nullptr, 363, buf, sizeof buf), 8);
    EXPECT_STREQ(buf, "OV01K7MS");
    // Room for five bytes means four characters and the terminator, and the result counts only the
    // characters.
    EXPECT_EQ(LoadString(nullptr, 57344, buf, 5), 4);
    EXPECT_STREQ(buf, "Orva");
    // The fallback turns a missing string into an ordinary mismatch instead of reading an empty
    // optional.
    EXPECT_EQ(pl::res::LoadStringText(nullptr, 101).value_or(""), "Caf\xE9 line");
    // Id 364 is slot 12 of block 23, next to 363, so the block is found but the slot has length
    // zero. Id 9999 would be in block 625, which does not exist; both cases return 0.
    EXPECT_EQ(LoadString(nullptr, 364, buf, sizeof buf), 0); // same block, empty slot
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(LoadString(nullptr, 9999, buf, sizeof buf), 0);
}

TEST_F(ProgramResources, IconAndCursorImagesBySize) {
    // With no size given the 32-pixel image is chosen; asking for 16 by 16 below must pick the
    // other one.
    auto big = pl::res::FindIconImage(nullptr, MAKEINTRESOURCE(31234), false);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width, 32);
    EXPECT_EQ(big->height, 32);
    auto small = pl::res::FindIconImage(nullptr, MAKEINTRESOURCE(31234), false, 16, 16);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 16);
    EXPECT_EQ(small->bitCount, 8);

    const auto dir = pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(31234), RT_GROUP_ICON);
    // The result is the id of the chosen image's resource, not its position in the directory.
    EXPECT_EQ(LookupIconIdFromDirectoryEx(dir.data(), TRUE, 16, 16, 0), 2);
    EXPECT_EQ(LookupIconIdFromDirectory(dir.data(), TRUE), 1);
    // A directory is read within its resource, not as far as its count says.
    const auto damaged = pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(31299), RT_GROUP_ICON);
    // The 20 bytes are a 6-byte header and a single 14-byte entry, far short of the 65,535
    // claimed, and the lookup must answer 0.
    ASSERT_EQ(damaged.size(), 20u);
    EXPECT_EQ(LookupIconIdFromDirectoryEx(damaged.data(), TRUE, 16, 16, 0), 0);

    auto cursor = pl::res::FindIconImage(nullptr, MAKEINTRESOURCE(261), true);
    ASSERT_TRUE(cursor);
    // The hot spot must come back as the 5, 7 given to AddCursor.
    EXPECT_EQ(cursor->hotSpot.x, 5);
    EXPECT_EQ(cursor->hotSpot.y, 7);
    EXPECT_EQ(cursor->width, 32);
    // Icon and cursor groups are separate resource types, so a cursor's id finds nothing when an
    // icon is wanted.
    EXPECT_FALSE(pl::res::FindIconImage(nullptr, MAKEINTRESOURCE(261), false));
}

TEST_F(ProgramResources, MenuTemplateTree) {
    auto menu = pl::res::LoadMenuTemplate(nullptr, MAKEINTRESOURCE(264));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->size(), 2u);
    EXPECT_EQ((*menu)[0].text, "&File");
    ASSERT_EQ((*menu)[0].items.size(), 3u);
    EXPECT_EQ((*menu)[0].items[0].id, 57607);
    EXPECT_EQ((*menu)[0].items[0].text, "&Print...\tCtrl+P");
    EXPECT_EQ((*menu)[0].items[1].id, 0);
    EXPECT_TRUE((*menu)[0].items[1].text.empty());
    // Flag bit 1, which greys an item, must survive the round trip on "&About".
    EXPECT_EQ((*menu)[1].items[0].flags & 1, 1);

    // A template cut short anywhere is refused.
    const auto bytes = pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(264), RT_MENU);
    // The loop stops one short of the full length, so each template tried lacks at least its last
    // byte.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(pl::res::ParseMenuTemplate(bytes.first(n))) << n;
}

// Works on template bytes alone, so it needs no registered program and does not use the fixture.
TEST(DialogTemplates, FrameFontAndControlsInOrder) {
    ovres::DialogTemplate d;
    // Bit 0x40 is clear here but set in the style parsed back, where the low byte is 0x80 | 0x40 =
    // 0xC0.
    d.style = 0x80C80080u;
    d.cx = 295;
    d.cy = 127;
    d.title = "Orvalen 2001";
    d.pointSize = 8;
    d.face = "MS Sans Serif";
    // The first control names its class by the ordinal 0x80, the predefined button class; the
    // second uses a string, so both forms are parsed.
    d.items.push_back({0x50010001u, 0, 108, 253, 50, 14, 1, 0x80, "", "OK"});
    d.items.push_back({0x50000000u, 0, 15, 19, 91, 8, 1078, 0, "MyClass", "Caf\xE9"});
    const auto bytes = ovres::MakeDialogTemplate(d);
    auto t = pl::res::ParseDialogTemplate(bytes);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->style, 0x80C800C0u); // DS_SETFONT added with the font
    EXPECT_EQ(t->cx, 295);
    EXPECT_EQ(t->title, "Orvalen 2001");
    EXPECT_EQ(t->pointSize, 8);
    EXPECT_EQ(t->face, "MS Sans Serif");
    ASSERT_EQ(t->items.size(), 2u);
    EXPECT_EQ(t->items[0].id, 1);
    EXPECT_TRUE(t->items[0].windowClass.isOrdinal);
    EXPECT_EQ(t->items[0].windowClass.ordinal, 0x80);
    EXPECT_EQ(t->items[0].title.text, "OK");
    // Checked on the first control, where 253 differs from its other coordinates, so swapped
    // fields would show.
    EXPECT_EQ(t->items[0].y, 253);
    EXPECT_EQ(t->items[1].windowClass.text, "MyClass");
    EXPECT_EQ(t->items[1].title.text, "Caf\xE9");
    // Every shorter prefix must be refused, including those that end inside the last control.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(pl::res::ParseDialogTemplate(std::span<const BYTE>(bytes.data(), n))) << n;
}

TEST_F(ProgramResources, ResourceHandleDefaultsToTheProgram) {
    EXPECT_EQ(AfxGetResourceHandle(), pl::res::ProgramInstance());
    HINSTANCE lib = pl::res::AddModule("lib.dll", nullptr, nullptr, nullptr);
    AfxSetResourceHandle(lib);
    EXPECT_EQ(AfxGetResourceHandle(), lib);
    // Releasing the module that is the current resource handle must put the default back to the
    // program, so no stale handle stays in use.
    EXPECT_TRUE(pl::res::ReleaseModule(lib));
    EXPECT_EQ(AfxGetResourceHandle(), pl::res::ProgramInstance());
    // A second release of the same handle fails, because the module is no longer registered.
    EXPECT_FALSE(pl::res::ReleaseModule(lib));
}

} // namespace
