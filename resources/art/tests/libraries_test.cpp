// The generated libraries and program resources, read back as the program reads
// them: every picture through LoadBitmap, the resource reader and the DIB layer.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/dll/dll.h"
#include "platform/gdi/wingdi.h"
#include "platform/res/dialog_template.h"
#include "platform/res/icon_image.h"
#include "platform/res/load_bitmap.h"
#include "platform/res/menu_template.h"
#include "platform/res/module_table.h"
#include "platform/res/packed_dib.h"
#include "platform/res/resource.h"
#include "platform/res/string_table.h"
#include "resources/art/Canvas.h"
#include "resources/art/Manifest.h"
#include "resources/art/Painter.h"
#include "resources/art/Palettes.h"

// ProgramResources calls this before each of its tests; the lookups there that pass a null module
// depend on it.
bool OvRegisterProgramResources();

namespace {

// The number k is also the index into the manifest's library and layout, so the file and its
// description must be picked with the same k.
std::string LibraryPath(int k) {
    return std::string(OV_RESOURCE_DIR) + "/ov_res" + std::to_string(k) + ".dll";
}

// The colour table every picture shares, as a DIB stores it.
std::vector<RGBQUAD> ArtTable() {
    std::vector<RGBQUAD> t;
    // RGBQUAD stores blue first, and the reserved byte is set to 0 because SameTable compares it
    // too.
    for (const ovres::Rgb& c : ovart::ArtColours())
        t.push_back(RGBQUAD{c.b, c.g, c.r, 0});
    return t;
}

// Compares raw bytes over the length of want, so the table must have at least that many entries
// behind it.
bool SameTable(const BYTE* table, const std::vector<RGBQUAD>& want) {
    return std::memcmp(table, want.data(), want.size() * sizeof(RGBQUAD)) == 0;
}

// A fatal ASSERT cannot be used in a function that returns a value. A wrong size is recorded and
// the vector still goes back, so a caller that indexes it has to check the size first.
std::vector<uint32_t> PixelsOf(HBITMAP bm, int w, int h) {
    std::vector<uint32_t> px = ovart::ReadPixels(bm, w, h);
    EXPECT_EQ(px.size(), static_cast<size_t>(w) * h) << "GetDIBits refused the bitmap";
    return px;
}

// What the generator draws for the item, in the colours of the table.
std::vector<uint32_t> Expected(ovart::Painter& painter, const ovart::ArtItem& item) {
    const ovres::IndexedImage img = painter.Paint(item);
    std::vector<uint32_t> px;
    for (uint8_t i : img.pixels) {
        const ovres::Rgb& c = ovart::ArtColours()[i];
        // Packs a colour as 0x00RRGGBB, the form that the pixels read back are compared in: (0x12,
        // 0x34, 0x56) becomes 0x123456.
        px.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
    }
    return px;
}

// Checks one bitmap resource of module `h` as the program gets it; returns its pixels.
std::vector<uint32_t> CheckBitmap(HINSTANCE h, const ovart::ArtItem& item,
                                  ovart::Painter& painter) {
    // Adds the id to every failure reported until the function returns, which tells apart the many
    // pictures checked in one test.
    SCOPED_TRACE("bitmap " + std::to_string(item.id));
    static const std::vector<RGBQUAD> table = ArtTable();
    // The stored bytes are checked first, then the bitmap made from them. A wrong header or table
    // thus shows up separately from a decoding fault.
    const auto bytes = pl::res::ResourceBytes(h, MAKEINTRESOURCE(item.id), RT_BITMAP);
    const auto dib = pl::res::CheckPackedDib(bytes);
    // The fields below need a valid DIB, so the function leaves with no pixels after recording the
    // failure.
    if (!dib) {
        ADD_FAILURE() << "not a packed DIB";
        return {};
    }
    EXPECT_EQ(dib->width, item.width);
    EXPECT_EQ(dib->height, item.height);
    EXPECT_EQ(dib->bitCount, 8);
    EXPECT_EQ(dib->compression, static_cast<DWORD>(BI_RLE8));
    EXPECT_EQ(dib->colours, 256u);
    // The colour table follows the 40-byte BITMAPINFOHEADER directly.
    EXPECT_TRUE(SameTable(dib->header + 40, table)) << "another colour table";

    HBITMAP bm = LoadBitmap(h, MAKEINTRESOURCE(item.id));
    if (!bm) {
        ADD_FAILURE() << "LoadBitmap refused it";
        return {};
    }
    BITMAP info{};
    EXPECT_TRUE(GetObject(bm, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, item.width);
    EXPECT_EQ(info.bmHeight, item.height);
    const std::vector<uint32_t> px = PixelsOf(bm, item.width, item.height);
    // The pixels are already copied out, so the bitmap can go before the remaining checks.
    DeleteObject(bm);
    // Not blank: no one colour covering nearly all of it.
    std::map<uint32_t, size_t> counts;
    for (uint32_t p : px)
        ++counts[p];
    size_t most = 0;
    for (const auto& [colour, n] : counts)
        most = std::max(most, n);
    EXPECT_GE(counts.size(), 2u) << "blank";
    // A picture of 640 by 480 has 307200 pixels, so its commonest colour must cover fewer than
    // 297984.
    EXPECT_LT(most, px.size() * 97 / 100) << "nearly one colour";
    // Every pixel decoded where the generator put it.
    EXPECT_TRUE(px == Expected(painter, item)) << "decodes to another picture";
    return px;
}

// The manifest is static, so the tests of a suite share one reading of it. Googletest runs the
// set-up once for each derived suite, before its first test.
class WithManifest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(manifest.Read(OV_MANIFEST_DIR, &error)) << error;
    }
    static ovart::Manifest manifest;
};
ovart::Manifest WithManifest::manifest;

class Libraries : public WithManifest, public ::testing::WithParamInterface<int> {};

TEST_P(Libraries, EveryPictureLoadsAtItsClassSizeInTheOneColourTable) {
    const int k = GetParam();
    HINSTANCE lib = pl::dll::LoadLibraryFromHostPath(LibraryPath(k));
    // Fatal, because the next statement reads the resources through this handle.
    ASSERT_NE(lib, nullptr) << LibraryPath(k);
    std::set<int> inLibrary, inManifest;
    // Type number 2 is RT_BITMAP; menus and other resource types are left out of the comparison.
    for (const auto& r : pl::res::ImageOf(lib)->Resources())
        if (r.type.isId && r.type.id == 2)
            inLibrary.insert(r.name.id);
    for (const auto& item : manifest.library[k])
        inManifest.insert(item.id);
    EXPECT_EQ(inLibrary, inManifest);
    // These are distinct ids, since a set drops repeats.
    EXPECT_EQ(inManifest.size(), 197u);

    // One painter serves the whole library and is given the layout as well, which the program's
    // own pictures do without.
    ovart::Painter painter(manifest.library[k], manifest.layout[k]);
    std::map<int, std::vector<uint32_t>> pixels;
    // The pixels are kept by id because the checks below compare pictures with one another.
    for (const auto& item : manifest.library[k])
        pixels[item.id] = CheckBitmap(lib, item, painter);

    // The start screen shows the Update Now face where its button stands (the
    // program copies the face in pixel by pixel), and the captions carry the
    // screen's own background at their place.
    const auto& screen = manifest.library[k].front();
    // Fatal, because screenAt combines the pixels stored under 8048 with the width of the first
    // item.
    ASSERT_EQ(screen.id, 8048);
    const auto& layout = manifest.layout[k];
    // Returns a copy, and a default item for an id that the library does not have.
    auto itemOf = [&](int id) {
        for (const auto& it : manifest.library[k])
            if (it.id == id)
                return it;
        return ovart::ArtItem{};
    };
    auto screenAt = [&](int x, int y) { return pixels[8048][size_t(y) * screen.width + x]; };
    const auto face = itemOf(8189);
    // The place is filed under 8012, while the picture that is compared there has the id 8189.
    const ovart::Placement update = layout.at(8012);
    // The ASSERT stops at the first differing pixel, so a shifted face gives one message and not
    // one for each pixel.
    for (int y = 0; y < face.height; ++y)
        for (int x = 0; x < face.width; ++x)
            ASSERT_EQ(pixels[8189][size_t(y) * face.width + x],
                      screenAt(update.x + x, update.y + y))
                << "Update Now face differs from the screen at " << x << "," << y;
    for (int id : {8274, 8277}) {
        const auto caption = itemOf(id);
        const ovart::Placement at = layout.at(id);
        // Only the top row of each caption is compared with the screen.
        for (int x = 0; x < caption.width; ++x)
            EXPECT_EQ(pixels[id][x], screenAt(at.x + x, at.y)) << "caption " << id << " at " << x;
    }
    EXPECT_TRUE(pl::res::LoadMenuTemplate(lib, "OVMENU"));
    EXPECT_TRUE(FreeLibrary(lib));
}

// The values are the library numbers, so each library is tested and reported on its own.
INSTANTIATE_TEST_SUITE_P(SizeClasses, Libraries, ::testing::Values(0, 1, 2));

class ProgramResources : public WithManifest {
protected:
    void SetUp() override { ASSERT_TRUE(OvRegisterProgramResources()); }
    // Runs after a failed test too, so registered resources do not carry over into the next one.
    void TearDown() override { pl::res::ResetProgramResources(); }
};

TEST_F(ProgramResources, EveryPictureLoadsThroughLoadBitmap) {
    // The program's pictures are painted without library items or placements, so they must not
    // depend on either.
    const std::vector<ovart::ArtItem> none;
    const std::map<int, ovart::Placement> nowhere;
    ovart::Painter painter(none, nowhere);
    for (const auto& item : manifest.program)
        CheckBitmap(nullptr, item, painter);
}

// The distance calculator draws its panel picture at its corner and writes
// the two distances on it at y 288: the picture is the pane's own grey, blank
// where the numbers go, with each number's unit beside it on that line.
TEST_F(ProgramResources, TheDistancePanelNamesTheUnitsBesideTheDistances) {
    const int w = 196, h = 304;
    HBITMAP bm = LoadBitmap(nullptr, MAKEINTRESOURCE(444));
    ASSERT_NE(bm, nullptr);
    const std::vector<uint32_t> px = PixelsOf(bm, w, h);
    DeleteObject(bm);
    // Fatal, because the code below indexes the pixels by this width and height.
    ASSERT_EQ(px.size(), static_cast<size_t>(w) * h);
    const uint32_t grey = 0xC0C0C0;
    // Counts the pixels that differ from the grey in a rectangle whose right and bottom edges are
    // excluded.
    auto inked = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += px[static_cast<size_t>(y) * w + x] != grey;
        return n;
    };
    EXPECT_EQ(px[static_cast<size_t>(h - 1) * w + w - 1], grey);
    EXPECT_EQ(px[100 * w + 190], grey);
    EXPECT_GT(inked(0, w, 0, 28), 0) << "the Places banner";
    // The number line is tested in four strips: columns 6 to 72 and 100 to 159 must be empty,
    // while 73 to 99 and 160 to 195 must hold the units. A unit needs more than 20 inked pixels,
    // so a few strays do not pass for text.
    EXPECT_EQ(inked(6, 73, 288, 303), 0) << "where the miles go";
    EXPECT_EQ(inked(100, 160, 288, 303), 0) << "where the kilometres go";
    EXPECT_GT(inked(73, 100, 288, 303), 20) << "miles";
    EXPECT_GT(inked(160, w, 288, 303), 20) << "kilometres";
}

TEST_F(ProgramResources, IconsAndTheCursorHaveEverySizeDrawnAndMasked) {
    for (const auto& e : manifest.icons)
        for (int size : e.sizes) {
            SCOPED_TRACE("icon " + std::to_string(e.id) + " at " + std::to_string(size));
            auto img = pl::res::FindIconImage(nullptr, MAKEINTRESOURCE(e.id), e.cursor, size, size);
            ASSERT_TRUE(img);
            EXPECT_EQ(img->width, size);
            EXPECT_EQ(img->height, size);
            EXPECT_EQ(img->bitCount, 8);
            // Colour rows, then the mask (set = see-through): some of each.
            const size_t colourBytes = 40 + 1024 + static_cast<size_t>((size + 3) / 4 * 4) * size;
            // Mask rows are padded to 4 bytes. At size 32 the colour part is 40 + 1024 + 1024 =
            // 2088 bytes and the mask 4 * 32 = 128, which makes 2216 in all.
            const size_t maskRow = static_cast<size_t>((size + 31) / 32 * 4);
            ASSERT_EQ(img->dib.size(), colourBytes + maskRow * size);
            size_t opaque = 0;
            // The leftmost pixel is the top bit of its byte: x = 10 is tested with 0x20 in byte 1.
            // A clear bit counts as opaque.
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    opaque += !(img->dib[colourBytes + y * maskRow + x / 8] & (0x80 >> (x % 8)));
            // At size 32 more than 64 and fewer than 1024 pixels must be opaque, which rules out
            // an all but empty image and one with no see-through part.
            EXPECT_GT(opaque, static_cast<size_t>(size * size / 16));
            EXPECT_LT(opaque, static_cast<size_t>(size * size));
        }
}

TEST_F(ProgramResources, PalettesStringsMenuDialogsAndSounds) {
    // A palette is a two-byte count, low byte first, followed by six bytes for each entry: 74
    // entries take 2 + 444 = 446 bytes.
    for (auto [id, count] : {std::pair{130, 256}, std::pair{131, 74}, std::pair{135, 58}}) {
        const auto data = pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(id), RT_RCDATA);
        ASSERT_EQ(data.size(), 2u + 6u * count) << id;
        EXPECT_EQ(data[0] | data[1] << 8, count) << id;
    }
    EXPECT_EQ(pl::res::LoadStringText(nullptr, 363).value_or(""), "OV01K7MS");
    EXPECT_EQ(pl::res::LoadStringText(nullptr, 57344).value_or(""), "Orvalen 2001");
    for (UINT help = 114; help <= 119; ++help)
        EXPECT_TRUE(pl::res::LoadStringText(nullptr, help)) << help;
    auto menu = pl::res::LoadMenuTemplate(nullptr, MAKEINTRESOURCE(264));
    ASSERT_TRUE(menu);
    // Fatal, because the next checks index into the menu.
    ASSERT_EQ(menu->size(), 5u);
    EXPECT_EQ((*menu)[1].items[4].text, "F&ont size");
    EXPECT_EQ((*menu)[1].items[4].items[2].id, 9038);
    const struct {
        int id;
        const char* title;
        short cx, cy;
        size_t controls;
    } dialogs[] = {{273, "Orvalen 2001", 295, 127, 0},
                   {316, "Options", 226, 274, 29},
                   {255, "Select a Wizard", 347, 270, 11}};
    for (const auto& d : dialogs) {
        auto t = pl::res::LoadDialogTemplate(nullptr, MAKEINTRESOURCE(d.id));
        ASSERT_TRUE(t) << d.id;
        EXPECT_EQ(t->title, d.title);
        EXPECT_EQ(t->cx, d.cx);
        EXPECT_EQ(t->cy, d.cy);
        EXPECT_EQ(t->items.size(), d.controls) << d.id;
        EXPECT_EQ(t->face, "MS Sans Serif");
    }
    // Dialog 316 was already loaded under an ASSERT in the loop above, so the result is used here
    // without another check.
    auto options = pl::res::LoadDialogTemplate(nullptr, MAKEINTRESOURCE(316));
    EXPECT_EQ(options->items[0].title.text, "OK");
    EXPECT_EQ(options->items.back().id, 1088);
    EXPECT_EQ(options->items.back().title.text, "Quicktime");
    // The numbers are listed one by one because they are not a run: 9031 is not among them.
    for (int w : {9026, 9027, 9028, 9029, 9030, 9032}) {
        const auto wave = pl::res::ResourceBytes(nullptr, MAKEINTRESOURCE(w), "WAVE");
        // A plain WAV header takes 44 bytes, so a longer resource has something after it.
        ASSERT_GT(wave.size(), 44u) << w;
        EXPECT_EQ(std::memcmp(wave.data(), "RIFF", 4), 0);
    }
}

TEST(Splash, IsAnUncompressedPictureOfTheDiscInTheArtColours) {
    std::ifstream f(std::string(OV_RESOURCE_DIR) + "/splash.bmp", std::ios::binary);
    const std::vector<BYTE> file((std::istreambuf_iterator<char>(f)),
                                 std::istreambuf_iterator<char>());
    // Fatal, because the signature bytes are read next and the 14-byte file header is cut off
    // after that.
    ASSERT_GT(file.size(), 14u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // The DIB on its own, aligned as a loaded resource is.
    const std::vector<BYTE> packed(file.begin() + 14, file.end());
    const auto dib = pl::res::CheckPackedDib(packed);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->width, 480);
    EXPECT_EQ(dib->height, 300);
    EXPECT_EQ(dib->bitCount, 8);
    EXPECT_EQ(dib->compression, static_cast<DWORD>(BI_RGB));
    EXPECT_TRUE(SameTable(dib->header + 40, ArtTable()));
    HBITMAP bm = CreateBitmap(480, 300, 1, 32, nullptr);
    // SetDIBits returns the number of rows it set, so 300 means that the whole picture was taken.
    ASSERT_EQ(SetDIBits(nullptr, bm, 0, 300, dib->bits,
                        reinterpret_cast<const BITMAPINFO*>(dib->header), DIB_RGB_COLORS),
              300);
    const auto px = PixelsOf(bm, 480, 300);
    DeleteObject(bm);
    EXPECT_GT(std::set<uint32_t>(px.begin(), px.end()).size(), 20u);
}

} // namespace
