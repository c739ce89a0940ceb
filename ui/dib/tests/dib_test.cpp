// Pictures from resources, BMP files and GIF images, and how they are drawn.
#include "ui/dib/Dib.h"

#include "platform/dll/dll.h"
#include "platform/res/load_bitmap.h"
#include "resources/pe/ResourcePayloads.h"
#include "testing/drive_fixture.h"
#include "testing/ui_desktop.h"
#include "ui/dib/tests/GifFixtures.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// True when f raises an exception of class E; the exception is deleted.
template <class E, class F> bool Raises(F&& f) {
    // MFC exceptions are thrown by pointer, so each must be deleted by whoever catches it. E is
    // tried first; another CException is deleted too but gives false, as does no exception.
    // Anything else passes through.
    try {
        f();
    } catch (E* e) {
        e->Delete();
        return true;
    } catch (CException* e) {
        e->Delete();
    }
    return false;
}

// A picture drawn into a memory bitmap of its own.
class CCanvas {
public:
    // The default background, RGB(1, 2, 3), is what Painted treats as untouched, so a picture
    // holding that colour would be missed there.
    CCanvas(int w, int h, COLORREF background = RGB(1, 2, 3)) : m_w(w), m_h(h) {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateBitmap(w, h, 1, 32, nullptr);
        m_old = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, w, h, background);
    }
    // A bitmap must not be deleted while a DC holds it. This body runs before the members are
    // destroyed, and m_bitmap goes before m_dc.
    ~CCanvas() { m_dc.SelectObject(m_old); }
    CDC* operator->() { return &m_dc; }
    CDC* dc() { return &m_dc; }
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }
    // The bounding box of pixels that are not the background.
    CRect Painted(COLORREF background = RGB(1, 2, 3)) {
        // Starts inside out, which counts as empty, so the first painted pixel sets the box and
        // later ones widen it. Right and bottom are exclusive: a lone pixel at (3, 4) gives 3, 4,
        // 4, 5. With nothing painted the inside-out box is returned, not zeros.
        CRect r(m_w, m_h, 0, 0);
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                if (At(x, y) != background)
                    r.UnionRect(r.IsRectEmpty() ? CRect(x, y, x + 1, y + 1) : r,
                                CRect(x, y, x + 1, y + 1));
        return r;
    }

private:
    int m_w, m_h;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

void Put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A BMP file built field by field, so that each can be made wrong.
struct BmpShape {
    int width = 3, height = 2, bits = 8;
    uint32_t compression = BI_RGB;
    uint32_t headerSize = 40;
    uint32_t clrUsed = 0;
    uint32_t sizeImage = 0;
    std::vector<uint32_t> colours; // 0x00RRGGBB
    std::string pixels;            // as stored
    uint32_t gap = 0;              // bytes between the colour table and the pixels
    // Writes the figures as they stand, even when they contradict each other; the file size and
    // the pixel offset come from the real lengths.
    std::string Build() const {
        std::string info;
        Put32(info, headerSize);
        Put32(info, static_cast<uint32_t>(width));
        Put32(info, static_cast<uint32_t>(height));
        Put16(info, 1);
        Put16(info, static_cast<unsigned>(bits));
        Put32(info, compression);
        Put32(info, sizeImage);
        Put32(info, 0);
        Put32(info, 0);
        Put32(info, clrUsed);
        Put32(info, 0);
        // The fields above fill exactly 40 bytes. A stated size of 4000 gets 124 bytes here, while
        // one below 40 keeps all 40.
        info.resize(std::clamp<size_t>(headerSize, 40, 124), '\0'); // larger ones are left short
        for (uint32_t c : colours)
            Put32(info, c);
        std::string file = "BM";
        // info includes the colour table by now: for Grey8 the offset is 14 + 40 + 1024 = 1078,
        // plus any gap.
        const uint32_t offBits = 14 + static_cast<uint32_t>(info.size()) + gap;
        Put32(file, offBits + static_cast<uint32_t>(pixels.size()));
        Put32(file, 0);
        Put32(file, offBits);
        // The gap's filler is not zero, so pixels read from too early an offset differ from the
        // right ones.
        return file + info + std::string(gap, '\x77') + pixels;
    }
};

// An 8-bit picture with the colours 0x0000ii at index ii, rows padded to 4.
BmpShape Grey8(int w, int h, const std::vector<uint8_t>& topDown) {
    BmpShape s;
    s.width = w;
    s.height = h;
    // Entry i has red, green and blue all equal to i, so index 200 draws as RGB(200, 200, 200).
    // clrUsed stays 0, which at 8 bits means 256 entries.
    for (uint32_t i = 0; i < 256; ++i)
        s.colours.push_back(i * 0x010101);
    // Rounds up to a multiple of 4: width 3 or 4 gives 4, width 6 gives 8.
    const size_t stride = (static_cast<size_t>(w) + 3) & ~size_t{3};
    // BMP rows run from the bottom up, while topDown starts with the top row.
    for (int y = h - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < w; ++x)
            row[x] = static_cast<char>(topDown[static_cast<size_t>(y) * w + x]);
        s.pixels += row;
    }
    return s;
}

struct Ppm {
    int w = 0, h = 0;
    std::vector<COLORREF> px;
};

// Reads a binary PPM of 8 bits a channel. A missing or short file, or another kind, gives an empty
// Ppm of width 0, which the caller has to test.
Ppm ReadPpm(const std::string& path) {
    Ppm p;
    const std::string bytes = ovdib::ReadFile(path);
    std::istringstream in(bytes);
    std::string magic;
    int maxval = 0;
    in >> magic >> p.w >> p.h >> maxval;
    // One whitespace byte ends the header and the pixels follow at once; >> would skip pixel bytes
    // that look like blanks.
    in.get();
    const size_t at = static_cast<size_t>(in.tellg());
    if (magic != "P6" || maxval != 255 || bytes.size() < at + 3u * p.w * p.h)
        return {};
    for (size_t i = 0; i < static_cast<size_t>(p.w) * p.h; ++i)
        p.px.push_back(RGB(static_cast<uint8_t>(bytes[at + 3 * i]),
                           static_cast<uint8_t>(bytes[at + 3 * i + 1]),
                           static_cast<uint8_t>(bytes[at + 3 * i + 2])));
    return p;
}

class DibTest : public ov::testing::UiTest {
protected:
    // The recorded message texts; a reference, so that a test can clear them between cases.
    std::vector<std::string>& Messages() { return desk.app->messages; }
    // A file on drive C:, by its Windows name.
    std::string File(const std::string& name, const std::string& bytes) {
        drives.File('C', name, bytes);
        return "C:\\" + name;
    }
    // The host path of the same file that the code under test opens by its name on C:, for
    // programs and helpers that know no drives.
    std::string Host(const std::string& name) const { return drives.cRoot() + "/" + name; }
    ov::testing::DriveFixture drives;
};

TEST_F(DibTest, BitmapNumbersFrom7000ComeFromTheLibraryAndLowerOnesFromTheProgram) {
    CDib own(551);
    ASSERT_NE(own.GetHeader(), nullptr);
    EXPECT_EQ(own.GetWidth(), 60);
    EXPECT_EQ(own.GetHeight(), 24);
    CDib library(7556);
    ASSERT_NE(library.GetHeader(), nullptr);
    EXPECT_EQ(library.GetWidth(), 23); // the 1024-wide class
    // One number on each side of 7000 that has no picture; both raise.
    EXPECT_TRUE(Raises<CResourceException>([&] { CDib missing(6999); }));
    EXPECT_TRUE(Raises<CResourceException>([&] { CDib missing(7999); }));
    // Without the library, 7556 raises instead of being sought in the program, while 551 still
    // loads.
    desk.app->FreeResolutionLibrary();
    EXPECT_TRUE(Raises<CResourceException>([&] { CDib noLibrary(7556); }));
    CDib later;
    EXPECT_TRUE(later.LoadResourceBitmap(551));
    EXPECT_EQ(later.GetWidth(), 60);
}

// Run-length pictures are kept compressed and drawn as the layer's own
// bitmap loader draws them.
TEST_F(DibTest, DrawsResourcePicturesAsTheirDeviceBitmap) {
    ovres::PeResourceWriter w;
    ovres::ColourTable colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(3 * i), 200};
    // 13 is not a multiple of 4, so uncompressed rows need padding. The indices stay below 16
    // because the same image is also stored at 4 bits.
    ovres::IndexedImage image{13, 9, {}};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            image.pixels.push_back(static_cast<uint8_t>((x * 3 + y * 5) % 16));
    w.Add(2, 7001, ovres::MakeDib8(image, colours, true));
    w.Add(2, 7002, ovres::MakeDibRle4(image, colours));
    w.Add(2, 7003, ovres::MakeDib8(image, colours, false));
    auto tooLong = ovres::MakeDib8(image, colours, true);
    // Only the stated size grows; the data stay as they were. Drawing must still match, and the
    // size must be cut back.
    reinterpret_cast<BITMAPINFOHEADER*>(tooLong.data())->biSizeImage += 5000;
    w.Add(2, 7004, tooLong);
    auto badTable = ovres::MakeDib8(image, colours, false);
    reinterpret_cast<BITMAPINFOHEADER*>(badTable.data())->biClrUsed = 100000;
    w.Add(2, 7005, badTable);
    ASSERT_TRUE(w.WriteFile(Host("pictures.dll")));
    desk.app->FreeResolutionLibrary();
    HMODULE lib = pl::dll::LoadLibraryFromHostPath(Host("pictures.dll"));
    ASSERT_NE(lib, nullptr);
    desk.app->UseResolutionLibrary(lib);

    // 7003 serves as reference for all four numbers, since they hold the same image and colours.
    HBITMAP reference = LoadBitmap(lib, MAKEINTRESOURCE(7003));
    ASSERT_NE(reference, nullptr);
    CCanvas want(13, 9);
    {
        // The reference is taken out of the DC before it is deleted, since a selected bitmap
        // cannot be.
        CDC src;
        src.CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(src.GetSafeHdc(), reference);
        want->BitBlt(0, 0, 13, 9, &src, 0, 0, SRCCOPY);
        ::SelectObject(src.GetSafeHdc(), old);
        ::DeleteObject(reference);
    }
    for (UINT id : {7001u, 7002u, 7003u, 7004u}) {
        CDib dib(id);
        ASSERT_NE(dib.GetHeader(), nullptr) << id;
        CCanvas got(13, 9);
        EXPECT_TRUE(dib.Draw(got.dc(), 0, 0));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(got.At(x, y), want.At(x, y)) << id << " at " << x << "," << y;
    }
    // A run-length size past the resource is cut to what the resource holds.
    CDib clamped(7004);
    EXPECT_EQ(clamped.GetImageSize(), CDib(7001).GetImageSize());
    EXPECT_TRUE(Raises<CResourceException>([&] { CDib broken(7005); }));
}

// The program's own pictures and the library's, drawn on the desktop as the
// layer's own bitmap loader draws them.
TEST_F(DibTest, DrawsTheProgramsPicturesOnTheDesktop) {
    CClientDC dc(&desk.frame);
    dc.FillSolidRect(0, 0, 1024, 768, RGB(40, 40, 40));
    // Pictures are laid out in rows with gaps of 8 pixels; rowHeight is the tallest so far in the
    // current row.
    int x = 8, y = 8, rowHeight = 0;
    for (UINT id : {551u, 550u, 592u, 486u, 452u, 189u, 484u, 604u, 339u, 236u, 7556u, 7557u, 7947u,
                    7854u, 7816u, 8274u}) {
        CDib dib(id);
        ASSERT_NE(dib.GetHeader(), nullptr) << id;
        const int w = dib.GetWidth(), h = dib.GetHeight();
        if (x + w > 1016) {
            x = 8;
            y += rowHeight + 8;
            rowHeight = 0;
        }
        ASSERT_TRUE(dib.Draw(&dc, x, y)) << id;
        // The module is chosen by the same boundary at 7000 that CDib uses.
        HBITMAP reference =
            LoadBitmap(id >= 7000 ? desk.app->GetResolutionLibrary() : AfxGetResourceHandle(),
                       MAKEINTRESOURCE(id));
        ASSERT_NE(reference, nullptr) << id;
        CDC src;
        src.CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(src, reference);
        for (int py = 0; py < h; py += 3)
            for (int px = 0; px < w; px += 3)
                ASSERT_EQ(dc.GetPixel(x + px, y + py), src.GetPixel(px, py))
                    << id << " at " << px << "," << py;
        ::SelectObject(src, old);
        ::DeleteObject(reference);
        x += w + 8;
        rowHeight = std::max(rowHeight, h);
    }
    // Setting OV_DIB_SHOT to a file name saves the drawn desktop as a PNG for looking at.
    if (const char* shot = std::getenv("OV_DIB_SHOT"))
        desk.Screen().SavePng(shot, CRect(0, 0, 1024, 768));
}

TEST_F(DibTest, ReadsPhotographsThatASecondProgramWroteAsBmp) {
    const auto photos = ovdib::Photographs();
    ASSERT_FALSE(photos.empty())
        << "the wallpaper package of scripts/deps.d/pictures.txt is missing";
    // Below 24 bits the photograph is first cut to 2 to the power of bits colours, so 4 bits means
    // 16.
    for (int bits : {24, 8, 4, 1}) {
        SCOPED_TRACE(bits);
        std::string error;
        ASSERT_TRUE(ovdib::PhotoToBmp(photos[0], 97, 61, bits, Host("photo.bmp"), &error)) << error;
        // The PPM holds the pixels after the colours were cut, so the comparison can be exact. Its
        // size decides the canvas, as the fit into 97 by 61 keeps the proportions.
        const Ppm want = ReadPpm(Host("photo.bmp.ppm"));
        ASSERT_GT(want.w, 0);
        CDib dib;
        dib.LoadBitmapFile("C:\\photo.bmp");
        ASSERT_NE(dib.GetHeader(), nullptr);
        EXPECT_EQ(dib.GetHeader()->biBitCount, bits);
        ASSERT_EQ(dib.GetWidth(), want.w);
        ASSERT_EQ(dib.GetHeight(), want.h);
        CCanvas got(want.w, want.h);
        ASSERT_TRUE(dib.Draw(got.dc(), 0, 0));
        for (int y = 0; y < want.h; ++y)
            for (int x = 0; x < want.w; ++x)
                ASSERT_EQ(got.At(x, y), want.px[static_cast<size_t>(y) * want.w + x])
                    << x << "," << y;
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DibTest, RefusesBitmapFilesWhoseFiguresDoNotFitTheirBytes) {
    const BmpShape good = Grey8(3, 2, {1, 2, 3, 4, 5, 6});
    struct Case {
        const char* what;
        std::string bytes;
    };
    BmpShape bigHeader = good;
    // Build stores 124 bytes of header, far short of the 4000 stated.
    bigHeader.headerSize = 4000;
    BmpShape manyColours = good;
    manyColours.clrUsed = 300;
    BmpShape shortTable = good;
    // With clrUsed 0 the reader must expect 256 entries, 1024 bytes, but 40 bytes are there.
    shortTable.colours.resize(10);
    shortTable.pixels.clear();
    BmpShape shortPixels = good;
    // Two rows of 4 bytes are due, and 5 bytes are there.
    shortPixels.pixels.resize(5);
    BmpShape depth = good;
    depth.bits = 7;
    BmpShape huge = good;
    // Two rows of 2^30 bytes make 2^31, one more than a signed 32-bit number holds.
    huge.width = 1 << 30;
    std::string core = good.Build(); // a 12-byte header of the older kind
    // Byte 14 is the first after the file header: the low byte of the header size, 40 before.
    core[14] = 12;
    const std::vector<Case> cases = {
        {"not BM", "XM" + good.Build().substr(2)},
        {"a file header only", good.Build().substr(0, 10)},
        {"a header larger than the file", bigHeader.Build()},
        {"more colours than 8 bits hold", manyColours.Build()},
        {"a colour table past the end", shortTable.Build()},
        {"rows past the end", shortPixels.Build()},
        {"7 bits per pixel", depth.Build()},
        {"a billion pixels wide", huge.Build()},
        {"a 12-byte header", core},
    };
    // Each refusal leaves an empty picture and exactly one message.
    for (const Case& c : cases) {
        Messages().clear();
        CDib dib;
        dib.LoadBitmapFile(File("bad.bmp", c.bytes).c_str());
        EXPECT_EQ(dib.GetHeader(), nullptr) << c.what;
        EXPECT_EQ(dib.GetWidth(), 0) << c.what;
        EXPECT_EQ(Messages(), std::vector<std::string>{"Not a bitmap file"}) << c.what;
    }
    CDib dib;
    // A missing file, an empty one and one that ends right after its 14-byte file header raise
    // CFileException instead of giving the message.
    EXPECT_TRUE(Raises<CFileException>([&] { dib.LoadBitmapFile("C:\\missing.bmp"); }));
    EXPECT_TRUE(Raises<CFileException>([&] { dib.LoadBitmapFile(File("empty.bmp", "").c_str()); }));
    const std::string head = File("head.bmp", good.Build().substr(0, 14));
    EXPECT_TRUE(Raises<CFileException>([&] { dib.LoadBitmapFile(head.c_str()); }));
}

TEST_F(DibTest, TakesBitmapFilesAsTheirHeadersDescribeThem) {
    // Rows placed after a gap that the file header points past.
    BmpShape gap = Grey8(3, 2, {10, 20, 30, 40, 50, 60});
    gap.gap = 6;
    CDib dib;
    dib.LoadBitmapFile(File("gap.bmp", gap.Build()).c_str());
    ASSERT_NE(dib.GetHeader(), nullptr);
    // Rows are 4 bytes apart: byte 0 is the bottom row's 40, byte 4 + 2 the third pixel of the row
    // above.
    EXPECT_EQ(dib.GetBits()[0], 40); // the bottom row first
    EXPECT_EQ(dib.GetBits()[4 + 2], 30);

    // 16 and 24 bits with biClrUsed 0: no colour table, pixels after the header.
    for (int bits : {16, 24}) {
        BmpShape s;
        s.bits = bits;
        s.width = 2;
        s.height = 1;
        // One row of two pixels: 4 bytes at 16 bits; 6 bytes padded to 8 at 24.
        s.pixels = std::string(bits == 16 ? 4 : 8, '\x1F');
        CDib deep;
        deep.LoadBitmapFile(File("deep.bmp", s.Build()).c_str());
        ASSERT_NE(deep.GetHeader(), nullptr) << bits;
        EXPECT_EQ(deep.GetNumColors(), 0u);
        EXPECT_EQ(deep.GetBits() - reinterpret_cast<BYTE*>(deep.GetHeader()), 40);
        // The palette still has 256 entries, all black, when there is no colour table.
        HPALETTE pal = deep.CreatePalette();
        PALETTEENTRY e[256];
        ASSERT_EQ(::GetPaletteEntries(pal, 0, 256, e), 256u);
        for (const PALETTEENTRY& p : e)
            EXPECT_EQ(p.peRed | p.peGreen | p.peBlue | p.peFlags, 0);
        ::DeleteObject(pal);
    }

    // Bit fields keep their three masks between the header and the pixels.
    BmpShape fields;
    fields.bits = 16;
    fields.width = 2;
    fields.height = 1;
    fields.compression = BI_BITFIELDS;
    // Build writes these where a colour table would go, which is where BI_BITFIELDS has its masks.
    fields.colours = {0xF800, 0x07E0, 0x001F};
    // The explicit length is needed because the first byte is zero and would end the string.
    fields.pixels = std::string("\x00\xF8\xE0\x07", 4); // red, green in 5-6-5
    CDib masks;
    masks.LoadBitmapFile(File("fields.bmp", fields.Build()).c_str());
    ASSERT_NE(masks.GetHeader(), nullptr);
    CCanvas got(2, 1);
    masks.Draw(got.dc(), 0, 0);
    EXPECT_EQ(got.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(got.At(1, 0), RGB(0, 255, 0));

    // A run-length file whose stated size runs past the end draws what is there.
    BmpShape rle = Grey8(4, 2, std::vector<uint8_t>(8, 0));
    rle.compression = BI_RLE8;
    rle.pixels = std::string("\x04\x09\x00\x00\x04\x05\x00\x01", 8);
    rle.sizeImage = 100000;
    CDib runs;
    runs.LoadBitmapFile(File("rle.bmp", rle.Build()).c_str());
    ASSERT_NE(runs.GetHeader(), nullptr);
    EXPECT_EQ(runs.GetImageSize(), 8u);
    CCanvas two(4, 2);
    runs.Draw(two.dc(), 0, 0);
    // The first run belongs to the bottom row, y = 1, and the second to the top.
    EXPECT_EQ(two.At(0, 1), RGB(9, 9, 9));
    EXPECT_EQ(two.At(3, 0), RGB(5, 5, 5));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DibTest, ReadsGifImagesAtAnOffsetOfAFileAndFromMemory) {
    ovdib::GifImageShape s;
    s.width = 21;
    s.height = 11;
    s.interlace = true;
    s.globalMap = ovdib::ColourMap(64, 5);
    s.pixels = ovdib::Pattern(21, 11, 64, 5);
    const std::string gif = ovdib::EncodeWithGiflib(s);
    // Filler on both sides shows that reading starts at the given offset and is not disturbed by
    // what follows the GIF.
    const std::string store = std::string(1000, 'x') + gif + std::string(50, 'y');
    const std::string path = File("store.dat", store);

    CDib fromFile(path.c_str(), 1000);
    // The cast picks the constructor that takes memory; a char pointer would fit the one that
    // takes a path.
    CDib fromMemory(static_cast<const void*>(gif.data()), static_cast<UINT>(gif.size()));
    {
        ASSERT_NE(fromFile.GetHeader(), nullptr);
        ASSERT_NE(fromMemory.GetHeader(), nullptr);
        EXPECT_EQ(fromFile.GetWidth(), 21);
        EXPECT_EQ(fromFile.GetHeight(), 11);
        // The map has 64 colours, but the DIB has a full table of 256.
        EXPECT_EQ(fromFile.GetNumColors(), 256u);
        // Header, colour table of 256 times 4 bytes and pixels lie in one block, so one comparison
        // covers all three.
        EXPECT_EQ(std::memcmp(fromFile.GetHeader(), fromMemory.GetHeader(),
                              40 + 1024 + fromFile.GetImageSize()),
                  0);
        // Bottom-up: the DIB's first row is the picture's last.
        EXPECT_EQ(std::memcmp(fromFile.GetBits(), s.pixels.data() + 10 * 21, 21), 0);
    }
    // An offset past the end is no picture and no message.
    CDib past(path.c_str(), static_cast<long>(store.size()) + 1);
    EXPECT_EQ(past.GetHeader(), nullptr);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Raises<CFileException>([&] { CDib missing("C:\\missing.dat", 0); }));
}

TEST_F(DibTest, TellsTheReaderWhatIsWrongWithAGif) {
    // Four colours: 4 is the clear code, 1 and 2 are pixels and 5 ends the data.
    const std::string good = ovdib::GifFromCodes(2, 1, 2, {4, 1, 2, 5});
    std::string noMap = good;
    // Byte 10 is the flag byte, after 6 of signature and 4 of size. With it zero no global table
    // is announced, so the 12 bytes of 4 colours at offset 13 go too.
    noMap[10] = 0;
    noMap.erase(13, 12);
    // After the single code 1 the next code to be defined is 6, so 7 names nothing yet.
    std::string badCode = ovdib::GifFromCodes(2, 1, 2, {4, 1, 7, 5});
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
        bool raises;
    };
    // raises tells the two outcomes apart: an exception besides the message, or an object left
    // empty. The cut takes both data bytes, the closing zero and the trailer.
    const Case cases[] = {
        {"no signature", "JFIF" + good, "GIF Signature not found", true},
        {"no colour map", noMap, "I could not find a color map.", true},
        {"a bad code", badCode,
         "A corrupt image was found.\nThis may affect the display in some sections of the "
         "program.",
         false},
        {"cut short", good.substr(0, good.size() - 4),
         "A corrupt image was found.\nThis may affect the display in some sections of the "
         "program.",
         false},
    };
    for (const Case& c : cases) {
        for (bool memory : {false, true}) {
            Messages().clear();
            const std::string path = File("bad.gif", c.bytes);
            const std::string before = c.bytes;
            auto make = [&] {
                return memory ? std::make_unique<CDib>(static_cast<const void*>(c.bytes.data()),
                                                       static_cast<UINT>(c.bytes.size()))
                              : std::make_unique<CDib>(path.c_str(), 0L);
            };
            std::unique_ptr<CDib> dib;
            if (c.raises) {
                EXPECT_TRUE(Raises<CUserException>([&] { dib = make(); })) << c.what;
            } else {
                dib = make();
                ASSERT_NE(dib, nullptr);
                EXPECT_EQ(dib->GetHeader(), nullptr) << c.what;
                EXPECT_EQ(dib->GetWidth(), 0) << c.what;
            }
            EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.what;
            EXPECT_EQ(c.bytes, before); // the caller's buffer is left alone
        }
    }
}

TEST_F(DibTest, DrawsIntoTheRectanglesEachCallMeans) {
    BmpShape s = Grey8(4, 4, std::vector<uint8_t>(16, 200));
    CDib dib;
    dib.LoadBitmapFile(File("grey.bmp", s.Build()).c_str());
    ASSERT_NE(dib.GetHeader(), nullptr);
    struct Case {
        const char* what;
        std::function<BOOL(CDib&, CDC*)> draw;
        CRect painted;
    };
    // DrawSized reads right and bottom as width and height, so it paints to 10 + 30 and 20 + 40;
    // DrawInRect reads them as edges.
    const RECT r{10, 20, 30, 40};
    const Case cases[] = {
        {"Draw", [](CDib& d, CDC* dc) { return d.Draw(dc, 3, 4); }, CRect(3, 4, 7, 8)},
        {"StretchDraw", [](CDib& d, CDC* dc) { return d.StretchDraw(dc, 1, 2, 8, 3); },
         CRect(1, 2, 9, 5)},
        {"DrawSized", [&](CDib& d, CDC* dc) { return d.DrawSized(dc, &r); }, CRect(10, 20, 40, 60)},
        {"DrawInRect", [&](CDib& d, CDC* dc) { return d.DrawInRect(dc, &r); },
         CRect(10, 20, 30, 40)},
    };
    for (const Case& c : cases) {
        CCanvas canvas(64, 64);
        EXPECT_TRUE(c.draw(dib, canvas.dc())) << c.what;
        EXPECT_EQ(canvas.Painted(), c.painted) << c.what;
    }
    CDib empty;
    CCanvas canvas(8, 8);
    EXPECT_FALSE(empty.Draw(canvas.dc(), 0, 0));
    EXPECT_EQ(empty.GetNumColors(), 0u);
    EXPECT_EQ(empty.GetImageSize(), 0u);
}

TEST_F(DibTest, DrawPartCountsSourceRowsFromTheBottom) {
    // Rows 0..3 from the top hold grey 10, 20, 30, 40.
    std::vector<uint8_t> px;
    for (int y = 0; y < 4; ++y)
        px.insert(px.end(), 4, static_cast<uint8_t>(10 * (y + 1)));
    CDib dib;
    dib.LoadBitmapFile(File("rows.bmp", Grey8(4, 4, px).Build()).c_str());
    // The top row, asked for as height - bottom .. height - top.
    const RECT dest{0, 0, 4, 1}, source{0, 3, 4, 4};
    CCanvas canvas(4, 1);
    // Row 3 from the bottom of 4 rows is the top row; counted from the top it would be the one
    // holding 40.
    ASSERT_TRUE(dib.DrawPart(canvas.dc(), &dest, &source));
    EXPECT_EQ(canvas.At(0, 0), RGB(10, 10, 10));
}

TEST_F(DibTest, UsageOneTakesTheColourTableAsIndicesIntoThePalette) {
    BmpShape s = Grey8(1, 1, {0});
    s.colours.assign(2, 0);
    s.colours[0] = 12; // the WORD 12 (and a second WORD 0)
    s.clrUsed = 2;
    CDib dib;
    dib.LoadBitmapFile(File("index.bmp", s.Build()).c_str());
    ASSERT_NE(dib.GetHeader(), nullptr);
    CCanvas canvas(1, 1);
    CPalette* full = OVGetFullPalette();
    ASSERT_NE(full, nullptr);
    PALETTEENTRY e;
    full->GetPaletteEntries(12, 1, &e);
    // The indices are resolved through the DC's palette, so it has to be selected before drawing.
    CPalette* old = canvas->SelectPalette(full, TRUE);
    dib.Draw(canvas.dc(), 0, 0, 1);
    canvas->SelectPalette(old, TRUE);
    EXPECT_EQ(canvas.At(0, 0), RGB(e.peRed, e.peGreen, e.peBlue));
}

TEST_F(DibTest, DrawTransparentLeavesTheBackgroundWhereThePictureHasTheColour) {
    CDib dib;
    dib.LoadBitmapFile(File("t.bmp", Grey8(3, 1, {0, 100, 0}).Build()).c_str());
    CClientDC dc(&desk.frame);
    dc.FillSolidRect(0, 0, 50, 50, RGB(0, 0, 255));
    ASSERT_TRUE(dib.DrawTransparent(&dc, 10, 10, RGB(0, 0, 0)));
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(11, 10), RGB(100, 100, 100));
    EXPECT_EQ(dc.GetPixel(12, 10), RGB(0, 0, 255));
    // The stored row has a fourth byte, 0 as padding, which is outside the picture.
    EXPECT_EQ(dc.GetPixel(13, 10), RGB(0, 0, 255));
}

TEST_F(DibTest, ReplaceColorChangesOnlyThisPicturesCopy) {
    CDib first(551);
    // Copied, not referenced: the table changes below.
    const RGBQUAD q = first.GetColorTable()[3];
    const COLORREF old = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    EXPECT_EQ(first.ReplaceColor(old, RGB(1, 2, 250)), old);
    const RGBQUAD& now = first.GetColorTable()[3];
    EXPECT_EQ(RGB(now.rgbRed, now.rgbGreen, now.rgbBlue), RGB(1, 2, 250));
    CDib second(551);
    const RGBQUAD& kept = second.GetColorTable()[3];
    EXPECT_EQ(RGB(kept.rgbRed, kept.rgbGreen, kept.rgbBlue), old);

    // A palette index names an entry of the picture's own table.
    const RGBQUAD e5 = second.GetColorTable()[5];
    second.ReplaceColor(old, PALETTEINDEX(5));
    const RGBQUAD& got = second.GetColorTable()[3];
    EXPECT_EQ(RGB(got.rgbRed, got.rgbGreen, got.rgbBlue), RGB(e5.rgbRed, e5.rgbGreen, e5.rgbBlue));
    second.ReplaceColor(RGB(e5.rgbRed, e5.rgbGreen, e5.rgbBlue), PALETTEINDEX(4000));
    EXPECT_EQ(second.GetColorTable()[5].rgbRed, e5.rgbRed); // no such entry: nothing changes
}

TEST_F(DibTest, CreatePaletteHasAlways256Entries) {
    BmpShape s = Grey8(1, 1, {0});
    s.colours = {0x102030, 0x405060};
    s.clrUsed = 2;
    CDib dib;
    dib.LoadBitmapFile(File("two.bmp", s.Build()).c_str());
    HPALETTE pal = dib.CreatePalette();
    PALETTEENTRY e[256];
    ASSERT_EQ(::GetPaletteEntries(pal, 0, 256, e), 256u);
    EXPECT_EQ(e[0].peRed, 0x10);
    EXPECT_EQ(e[1].peBlue, 0x60);
    EXPECT_EQ(e[2].peRed | e[255].peGreen, 0);
    ::DeleteObject(pal);
}

TEST_F(DibTest, CopyBlockKeepsTheBlocksTopDownOrderAndStaysInsideBothPictures) {
    std::vector<uint8_t> src(6 * 5), dst(7 * 6, 0);
    // Values 1 to 30, all different and none 0, so each copied pixel shows where it came from and
    // 0 means untouched.
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<uint8_t>(i + 1);
    CDib from, to;
    from.LoadBitmapFile(File("from.bmp", Grey8(6, 5, src).Build()).c_str());
    to.LoadBitmapFile(File("to.bmp", Grey8(7, 6, dst).Build()).c_str());
    auto at = [](CDib& d, int x, int y) { // top-down coordinates
        const size_t stride = (static_cast<size_t>(d.GetWidth()) + 3) & ~size_t{3};
        return d.GetBits()[static_cast<size_t>(d.GetHeight() - 1 - y) * stride + x];
    };
    // Three columns by two rows from (2, 1) land at (1, 2); columns 0 and 4 beside them must stay
    // 0.
    to.CopyBlock(1, 2, &from, 2, 1, 3, 2);
    EXPECT_EQ(at(to, 1, 2), at(from, 2, 1));
    EXPECT_EQ(at(to, 3, 3), at(from, 4, 2));
    EXPECT_EQ(at(to, 0, 2), 0);
    EXPECT_EQ(at(to, 4, 2), 0);
    // Blocks reaching past either picture are cut to fit.
    to.CopyBlock(5, 4, &from, 4, 3, 10, 10);
    // Both pictures have 2 by 2 pixels left there, so the last pixel of one lands on the last of
    // the other.
    EXPECT_EQ(at(to, 6, 5), at(from, 5, 4));
    // Two columns and three rows fall off the target, and the source start moves with them, from
    // (0, 0) to (2, 3).
    to.CopyBlock(-2, -3, &from, 0, 0, 4, 4);
    EXPECT_EQ(at(to, 0, 0), at(from, 2, 3));
    // Nothing overlaps here; the calls just have to return.
    to.CopyBlock(0, 0, &from, -100, 0, 3, 3);
    to.CopyBlock(100, 0, &from, 0, 0, 3, 3);
}

} // namespace
