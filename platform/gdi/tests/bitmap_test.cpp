/*
 * Exercises bitmap and DIB drawing by painting through GDI calls on the fixture's DC and reading
 * the result back as pixels. Sources come either from a memory DC that owns its bitmap or from a
 * DIB assembled byte by byte, and expectations are worked out by hand, by formula, or by drawing
 * the same data through a second call and comparing. Tests in one body share the DC's clip,
 * colours, brush and origin, so a setting that matters to a later step is set or restored in
 * between. GDI objects are taken out of use before they are deleted, since a selected bitmap
 * cannot be deleted.
 */
#include "gdi_fixture.h"

#include "platform/base/macros.h"
#include "platform/gdi/dc_pixels.h"

#include <cstring>
#include <vector>

namespace {
// These are XRGB values, not COLORREFs: kRed is 0xFF0000, while RGB(255, 0, 0) is 0x0000FF.
// Convert before passing them to a GDI call; Px results compare with them directly.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF,
                   kBlack = 0;

// A memory DC holding a new compatible bitmap filled with one colour.
struct MemDc {
    HDC dc;
    // old is the bitmap the DC held at creation. It has to be kept, because selecting it back is
    // what frees bm for deletion.
    HBITMAP bm, old;
    MemDc(HDC ref, int w, int h, uint32_t fill, bool mono = false) {
        dc = CreateCompatibleDC(ref);
        bm = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(ref, w, h);
        old = static_cast<HBITMAP>(SelectObject(dc, bm));
        // The fill goes through the DC, so it must follow SelectObject; before that the DC does
        // not hold the new bitmap.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(dc, x, y, pl::XrgbToColorref(fill));
    }
    ~MemDc() {
        // The order matters: DeleteObject fails on a bitmap that is still selected, so bm is
        // swapped out first, then deleted, and the DC goes last.
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    uint32_t Px(int x, int y) { return pl::ColorrefToXrgb(GetPixel(dc, x, y)); }
};

// A packed DIB: header, colour table and bits in one buffer.
struct Dib {
    // Holds the header, then any extra bytes, then the colour table, without gaps. The pixel data
    // sits apart in bits, which matches calls that take the two as separate pointers.
    std::vector<uint8_t> info;
    std::vector<uint8_t> bits;
    // extra reserves bytes between header and table. The BI_BITFIELDS case passes 12 there for its
    // three colour masks and fills them in later.
    Dib(int w, int h, int bpp, DWORD comp, std::vector<uint32_t> table, std::vector<uint8_t> b,
        size_t extra = 0) {
        // Filling with zeros also clears the header fields not set below, and the masks. Five
        // colours and no extra give 40 + 0 + 20 = 60 bytes.
        info.assign(sizeof(BITMAPINFOHEADER) + extra + table.size() * 4, 0);
        auto* hdr = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
        hdr->biSize = sizeof(BITMAPINFOHEADER);
        hdr->biWidth = w;
        hdr->biHeight = h;
        hdr->biPlanes = 1;
        hdr->biBitCount = static_cast<WORD>(bpp);
        hdr->biCompression = comp;
        // A run-length stream has no length that follows from width and height, so the exact byte
        // count is recorded. It must be read before b is moved from at the end.
        hdr->biSizeImage = static_cast<DWORD>(b.size());
        hdr->biClrUsed = static_cast<DWORD>(table.size());
        for (size_t i = 0; i < table.size(); ++i) {
            uint32_t c = table[i];
            // RGBQUAD stores blue first: 0xFF0000 becomes the bytes 0, 0, 255, 0.
            RGBQUAD q{static_cast<BYTE>(c & 0xFF), static_cast<BYTE>((c >> 8) & 0xFF),
                      static_cast<BYTE>(c >> 16), 0};
            std::memcpy(info.data() + sizeof(BITMAPINFOHEADER) + extra + i * 4, &q, 4);
        }
        bits = std::move(b);
    }
    // Both accessors point into info, so a pointer taken from them dies when info is resized. Call
    // them again afterwards, as the palette test does.
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
    BITMAPINFOHEADER* Header() { return reinterpret_cast<BITMAPINFOHEADER*>(info.data()); }
};
} // namespace

TEST_F(GdiTest, TernaryRasterOperationsFollowTheirOpcode) {
    // P works out to 0x0FF00F. The top bytes 0x0F, 0x33 and 0x5A already contain all eight
    // combinations of a pattern, source and destination bit, so one pixel checks an operation's
    // whole truth table.
    const uint32_t P = 0x0F0F0F ^ 0x00FF00, S = 0x3355AA, D = 0x5A5A5A;
    // Bits 16 to 23 of a code are its truth table, indexed by 4P + 2S + D. For 0x00B8074A, 0xB8
    // has bits 3, 4, 5 and 7 set: 3 and 7 are S & D, 4 and 5 are ~S & P.
    struct Case {
        DWORD rop;
        uint32_t expect;
    } cases[] = {{SRCCOPY, S},
                 {SRCPAINT, S | D},
                 {SRCAND, S & D},
                 {SRCINVERT, S ^ D},
                 {SRCERASE, S & ~D},
                 {NOTSRCCOPY, ~S},
                 {NOTSRCERASE, ~(S | D)},
                 {MERGECOPY, P & S},
                 {MERGEPAINT, ~S | D},
                 {PATCOPY, P},
                 {PATPAINT, P | ~S | D},
                 {PATINVERT, P ^ D},
                 {DSTINVERT, ~D},
                 {BLACKNESS, 0},
                 {WHITENESS, 0xFFFFFF},
                 {0x00B8074A, (S & D) | (~S & P)},
                 {0x00E20746, (S & P) | (~S & D)}};
    MemDc src(dc, 1, 1, S);
    HBRUSH brush = CreateSolidBrush(pl::XrgbToColorref(P));
    SelectObject(dc, brush);
    for (auto& c : cases) {
        // Each blit overwrites the destination, which is also an operand, so D is put back for
        // every case.
        surface.SetPixel(0, 0, D);
        ASSERT_TRUE(BitBlt(dc, 0, 0, 1, 1, src.dc, 0, 0, c.rop));
        // The expectations are computed in 32 bits, and ~S sets the top byte as well; the mask
        // leaves the 24 colour bits.
        EXPECT_EQ(Px(0, 0), c.expect & 0xFFFFFF) << std::hex << c.rop;
    }
    // Selecting a stock brush releases the test's own one, so that it can be deleted.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    EXPECT_FALSE(PatBlt(dc, 0, 0, 1, 1, SRCCOPY)); // PatBlt takes no source
}

TEST_F(GdiTest, MonochromeConversionUsesTextAndBackgroundColours) {
    // CreateBitmap rows are padded to 16 bits, so eight pixels take two bytes. 0xF0 sets the four
    // leftmost pixels and the second byte is padding.
    const BYTE bits[] = {0xF0, 0x00};
    HBITMAP mono = CreateBitmap(8, 1, 1, 1, bits);
    HDC mdc = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mdc, mono);
    // These are set on the destination DC: when a monochrome source is drawn in colour, 0 bits
    // take the text colour and 1 bits the background colour. The four set pixels therefore come
    // out green.
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 255, 0));
    BitBlt(dc, 0, 0, 8, 1, mdc, 0, 0, SRCCOPY);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Px(x, 0), x < 4 ? kGreen : kRed) << x;

    // Colour to monochrome: the source's background colour becomes white.
    MemDc colour(dc, 8, 1, kRed);
    SetPixel(colour.dc, 2, 0, RGB(255, 0, 255));
    // In this direction the source DC's background colour decides. Only pixel 2 matches it, and
    // with the leftmost pixel in bit 7 that is bit 5, or 0x20.
    SetBkColor(colour.dc, RGB(255, 0, 255));
    BitBlt(mdc, 0, 0, 8, 1, colour.dc, 0, 0, SRCCOPY);
    BYTE out[2] = {};
    EXPECT_EQ(GetBitmapBits(mono, 2, out), 2);
    EXPECT_EQ(out[0], 0x20);

    // A compatible bitmap of a memory DC holding a monochrome bitmap is monochrome.
    BITMAP bm;
    // The reference DC's selected bitmap decides the depth, so this must be created while mono is
    // still selected into mdc.
    HBITMAP fromMono = CreateCompatibleBitmap(mdc, 4, 4);
    GetObject(fromMono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HBITMAP fromScreen = CreateCompatibleBitmap(dc, 4, 4);
    GetObject(fromScreen, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // Four pixels of four bytes each make 16 bytes a row.
    EXPECT_EQ(bm.bmWidthBytes, 16);
    EXPECT_FALSE(DeleteObject(mono)); // still selected
    SelectObject(mdc, old);
    EXPECT_TRUE(DeleteObject(mono));
    DeleteObject(fromMono);
    DeleteObject(fromScreen);
    DeleteDC(mdc);
}

TEST_F(GdiTest, MaskedBlitsShowOnlyTheOpaquePixels) {
    // An image of red on magenta (the transparent colour) and its mask.
    MemDc image(dc, 4, 1, 0xFF00FF);
    // Pixels 1 and 2 become the opaque part; 0 and 3 stay magenta.
    SetPixel(image.dc, 1, 0, RGB(255, 0, 0));
    SetPixel(image.dc, 2, 0, RGB(255, 0, 0));
    MemDc mask(dc, 4, 1, kBlack, true);
    // Making magenta the background colour turns the next blit into the mask builder: magenta
    // pixels become 1 (white) and others 0 (black), so the mask reads 1, 0, 0, 1.
    SetBkColor(image.dc, RGB(255, 0, 255));
    BitBlt(mask.dc, 0, 0, 4, 1, image.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(mask.Px(0, 0), kWhite);
    EXPECT_EQ(mask.Px(1, 0), kBlack);

    surface.Fill(surface.Bounds(), kBlue);
    // With black text and a white background the mask expands to 0x000000 and 0xFFFFFF, so SRCAND
    // either clears a pixel or leaves it alone. Other colours would tint the result.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    // Where the mask is white the two XORs cancel: 0x0000FF ^ 0xFF00FF = 0xFF0000, and XOR with
    // magenta again gives blue back. Where it is black the AND leaves 0, and the last XOR puts in
    // plain red.
    BitBlt(dc, 0, 0, 4, 1, image.dc, 0, 0, SRCINVERT);
    BitBlt(dc, 0, 0, 4, 1, mask.dc, 0, 0, SRCAND);
    BitBlt(dc, 0, 0, 4, 1, image.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(Px(0, 0), kBlue);
    EXPECT_EQ(Px(1, 0), kRed);
    EXPECT_EQ(Px(2, 0), kRed);
    EXPECT_EQ(Px(3, 0), kBlue);

    // The other way: mask with SRCAND, then the image on black with SRCPAINT.
    surface.Fill(surface.Bounds(), kBlue);
    // SRCPAINT is an OR, so the transparent pixels of the image must be 0 to leave the destination
    // unchanged.
    SetPixel(image.dc, 0, 0, 0);
    SetPixel(image.dc, 3, 0, 0);
    // The mask has to go first to clear the opaque pixels. Red ORed onto uncleared blue would give
    // 0xFF00FF instead of red.
    BitBlt(dc, 0, 1, 4, 1, mask.dc, 0, 0, SRCAND);
    BitBlt(dc, 0, 1, 4, 1, image.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(Px(0, 1), kBlue);
    EXPECT_EQ(Px(1, 1), kRed);
    EXPECT_EQ(Px(3, 1), kBlue);
}

TEST_F(GdiTest, OverlappingCopyOnOneSurfaceSeesTheOldPicture) {
    for (int x = 0; x < 10; ++x)
        surface.SetPixel(x, 0, static_cast<uint32_t>(x));
    // The rectangles overlap with the target to the right. Copying in place from left to right
    // would read pixels already overwritten: pixel 4 would get the new pixel 2, which is 0,
    // instead of the old value 2.
    BitBlt(dc, 2, 0, 8, 1, dc, 0, 0, SRCCOPY);
    for (int x = 2; x < 10; ++x)
        EXPECT_EQ(Px(x, 0), static_cast<uint32_t>(x - 2));
}

TEST_F(GdiTest, DibsOfEveryDepthDrawTheSameColours) {
    // Two rows of two pixels, bottom-up: file row 0 (bottom) red, green; row 1 blue, white.
    const std::vector<uint32_t> t2 = {kRed, kGreen}, t4 = {0, kRed, kGreen, kBlue, kWhite};
    // Keeps the top five bits of each channel and stores the low byte first: kRed becomes 0x7C00,
    // written as 0x00, 0x7C. The test's channels are all 0 or 255, so they can survive the loss of
    // bits.
    auto rgb555 = [](uint32_t c) {
        unsigned v = ((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31);
        return std::vector<uint8_t>{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    };
    // Green keeps six bits here, hence the shift by 10 instead of 11: kGreen becomes 0x07E0.
    auto rgb565 = [](uint32_t c) {
        unsigned v = ((c >> 19) & 31) << 11 | ((c >> 10) & 63) << 5 | ((c >> 3) & 31);
        return std::vector<uint8_t>{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    };
    // DIB rows are padded to a multiple of four bytes. Two 16-bit pixels already fill four, so the
    // loop adds nothing for these cases.
    auto row = [](std::vector<uint8_t> a, std::vector<uint8_t> b) {
        a.insert(a.end(), b.begin(), b.end());
        while (a.size() % 4)
            a.push_back(0);
        return a;
    };
    auto cat = [](std::vector<uint8_t> a, std::vector<uint8_t> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The mono case has expectations of its own because its two-entry table holds only red and
    // green. Its bytes 0x40 and 0x80 start with the bits 01 and 10, so the bottom row is red,
    // green and the top row green, red.
    struct Case {
        const char* name;
        Dib dib;
        bool mono;
    } cases[] = {
        {"8-bit", Dib(2, 2, 8, BI_RGB, t4, {1, 2, 0, 0, 3, 4, 0, 0}), false},
        {"4-bit", Dib(2, 2, 4, BI_RGB, t4, {0x12, 0, 0, 0, 0x34, 0, 0, 0}), false},
        {"24-bit",
         Dib(2, 2, 24, BI_RGB, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}),
         false},
        {"32-bit",
         Dib(2, 2, 32, BI_RGB, {}, {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0}),
         false},
        {"16-bit",
         Dib(2, 2, 16, BI_RGB, {},
             cat(row(rgb555(kRed), rgb555(kGreen)), row(rgb555(kBlue), rgb555(kWhite)))),
         false},
        {"16-bit fields",
         Dib(2, 2, 16, BI_BITFIELDS, {},
             cat(row(rgb565(kRed), rgb565(kGreen)), row(rgb565(kBlue), rgb565(kWhite))), 12),
         false},
        {"1-bit", Dib(2, 2, 1, BI_RGB, t2, {0x40, 0, 0, 0, 0x80, 0, 0, 0}), true},
    };
    for (auto& c : cases) {
        if (c.dib.Header()->biCompression == BI_BITFIELDS) {
            // The masks for 5-6-5 pixels go right behind the 40-byte header, into the 12 bytes
            // reserved through extra.
            DWORD m[3] = {0xF800, 0x07E0, 0x001F};
            std::memcpy(c.dib.info.data() + 40, m, 12);
        }
        // No picture here contains this colour, so a pixel that was not drawn cannot pass as a
        // right one.
        surface.Fill(surface.Bounds(), 0x123456);
        ASSERT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, c.dib.bits.data(), c.dib.Info(),
                                DIB_RGB_COLORS, SRCCOPY),
                  2)
            << c.name;
        if (c.mono) {
            EXPECT_EQ(Px(0, 1), kRed) << c.name;
            EXPECT_EQ(Px(1, 1), kGreen) << c.name;
            EXPECT_EQ(Px(0, 0), kGreen) << c.name;
            EXPECT_EQ(Px(1, 0), kRed) << c.name;
            continue;
        }
        EXPECT_EQ(Px(0, 1), kRed) << c.name; // the file's first row is the bottom row
        EXPECT_EQ(Px(1, 1), kGreen) << c.name;
        EXPECT_EQ(Px(0, 0), kBlue) << c.name;
        EXPECT_EQ(Px(1, 0), kWhite) << c.name;
        // The same picture top-down.
        c.dib.Header()->biHeight = -2;
        // With a negative height the first row in memory is the top one, so the same bytes now
        // show red at the top left and white at the bottom right. Drawing at x = 10 keeps clear of
        // the first copy.
        SetDIBitsToDevice(dc, 10, 0, 2, 2, 0, 0, 0, 2, c.dib.bits.data(), c.dib.Info(),
                          DIB_RGB_COLORS);
        EXPECT_EQ(Px(10, 0), kRed) << c.name;
        EXPECT_EQ(Px(11, 1), kWhite) << c.name;
    }
}

// Unstretched 8-bit, 32-bit and run-length copies take a path of their own;
// what they draw is what the decoding path (SetDIBitsToDevice) draws, at the
// edges and clips too, and 32-bit pictures lose their unused byte. Run-length
// pictures leave the pixels their escapes skip as they were.
TEST_F(GdiTest, UnstretchedCopiesDrawAsTheDecodingPathDoes) {
    std::vector<uint32_t> table;
    // The values rise steadily and stay within 24 bits, so all 200 colours differ and a wrong
    // index shows up as a wrong pixel. None of them equals the 0x123456 used as background.
    for (int i = 0; i < 200; ++i)
        table.push_back(static_cast<uint32_t>(i * 0x010307 + 0x20));
    std::vector<uint8_t> bits8, bits32;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) // rows of 11 pixels padded to 12
            bits8.push_back(static_cast<uint8_t>(x < 11 ? (y * 11 + x) % 200 : 0));
    // Takes every second table entry, wrapping at 200. The fourth byte is deliberately not 0, so
    // that carrying it over can be told from dropping it.
    for (int i = 0; i < 11 * 9; ++i) {
        const uint32_t c = table[static_cast<size_t>(i) * 2 % 200];
        const uint8_t q[4] = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                              static_cast<uint8_t>(c >> 16), 0xAB};
        bits32.insert(bits32.end(), q, q + 4);
    }
    // 11 x 9, rows from the bottom: runs and an odd absolute run; a delta
    // right and up; a run past the right edge; a row ended early; a delta
    // along a row; the picture ended before its top row.
    const std::vector<uint8_t> rle8 = {5,  1,  0, 3,  2, 3,  4,  0,  3,  5, 0, 0, // row 0
                                       0,  4,  6, 7,  8, 9,  2,  10, 0,  2, 3, 1,
                                       2,  11, 0, 0,                              // rows 1 and 2
                                       20, 12, 0, 0,                              // row 3
                                       0,  5,  1, 2,  3, 4,  5,  0,  0,  0,       // row 4
                                       11, 13, 0, 0,                              // row 5
                                       0,  2,  4, 0,  0, 3,  14, 15, 16, 0, 0, 0, // row 6
                                       1,  17, 1, 18, 9, 19, 0,  0,               // row 7
                                       0,  1};
    // The same in nibbles: alternating runs, absolute runs of odd and even
    // length, a delta, a run past the edge, and the top rows left out.
    const std::vector<uint8_t> rle4 = {11, 0x12, 0,    0,                               // row 0
                                       0,  5,    0x34, 0x56, 0x70, 0,    6, 0x89, 0, 0, // row 1
                                       0,  2,    5,    1,    4,    0xAB, 0, 0,          // rows 2, 3
                                       15, 0xCD, 0,    0,                               // row 4
                                       0,  3,    0xEF, 0x10, 0,    0,                   // row 5
                                       0,  1};
    // Four-bit pixels can address only 16 colours. Format keeps references, so both vectors must
    // outlive the formats array.
    const std::vector<uint32_t> table16(table.begin(), table.begin() + 16), none;
    // w and h serve as source and destination size alike, so nothing is stretched. A request may
    // exceed the picture: 20 x 15 from (3, 2) of an 11 x 9 picture leaves only 8 x 7 pixels to
    // draw.
    struct Case {
        const char* name;
        bool topDown;
        int x, y, w, h, sx, sy;
        RECT clip;
    } cases[] = {
        {"whole, bottom-up", false, 3, 4, 11, 9, 0, 0, {0, 0, kW, kH}},
        {"whole, top-down", true, 3, 4, 11, 9, 0, 0, {0, 0, kW, kH}},
        {"a part from inside", false, 5, 6, 6, 4, 2, 3, {0, 0, kW, kH}},
        {"a part top-down", true, 5, 6, 6, 4, 2, 3, {0, 0, kW, kH}},
        {"an odd part", false, 4, 1, 5, 3, 1, 4, {0, 0, kW, kH}},
        {"off the top left", false, -4, -3, 11, 9, 0, 0, {0, 0, kW, kH}},
        {"off the bottom right", true, kW - 5, kH - 4, 11, 9, 0, 0, {0, 0, kW, kH}},
        {"off the bottom right, bottom-up", false, kW - 5, kH - 4, 11, 9, 0, 0, {0, 0, kW, kH}},
        {"wider than the picture", false, 2, 2, 20, 15, 3, 2, {0, 0, kW, kH}},
        {"clipped", false, 3, 4, 11, 9, 0, 0, {6, 5, 10, 20}},
    };
    struct Format {
        const char* name;
        int bpp;
        DWORD comp;
        const std::vector<uint32_t>& table;
        const std::vector<uint8_t>& bits;
    } formats[] = {{"8 bits", 8, BI_RGB, table, bits8},
                   {"32 bits", 32, BI_RGB, none, bits32},
                   {"run-length 8 bits", 8, BI_RLE8, table, rle8},
                   {"run-length 4 bits", 4, BI_RLE4, table16, rle4}};
    for (const Format& f : formats)
        for (const Case& c : cases) {
            if (c.topDown && f.comp != BI_RGB)
                continue; // run-length pictures are bottom-up only
            // The bytes are the same for both directions; only the sign of the height changes
            // which row is on top.
            Dib d(11, c.topDown ? -9 : 9, f.bpp, f.comp, f.table, f.bits);
            HRGN clip = CreateRectRgnIndirect(&c.clip);
            SelectClipRgn(dc, clip);
            surface.Fill(surface.Bounds(), 0x123456);
            StretchDIBits(dc, c.x, c.y, c.w, c.h, c.sx, c.sy, c.w, c.h, d.bits.data(), d.Info(),
                          DIB_RGB_COLORS, SRCCOPY);
            // A snapshot is needed because the surface is wiped and drawn again for the
            // comparison.
            const pl::Surface fast = surface;
            surface.Fill(surface.Bounds(), 0x123456);
            SetDIBitsToDevice(dc, c.x, c.y, static_cast<DWORD>(c.w), static_cast<DWORD>(c.h), c.sx,
                              c.sy, 0, 9, d.bits.data(), d.Info(), DIB_RGB_COLORS);
            SelectClipRgn(dc, nullptr);
            DeleteObject(clip);
            // differ covers the whole surface, so a stray write outside the rectangle counts too.
            // drawn guards against both calls agreeing only because neither drew anything.
            int differ = 0, drawn = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    differ += fast.Pixel(x, y) != Px(x, y);
                    drawn += Px(x, y) != 0x123456u;
                }
            EXPECT_EQ(differ, 0) << c.name << ", " << f.name;
            EXPECT_GT(drawn, 0) << c.name << ", " << f.name;
        }
    // A top-down run-length picture is refused, and draws nothing.
    Dib down(11, -9, 8, BI_RLE8, table, rle8);
    // Restoring the background first makes the pixel check below meaningful.
    surface.Fill(surface.Bounds(), 0x123456);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 11, 9, 0, 0, 11, 9, down.bits.data(), down.Info(),
                            DIB_RGB_COLORS, SRCCOPY),
              0);
    EXPECT_EQ(Px(0, 0), 0x123456u);
}

TEST_F(GdiTest, RunLengthPicturesHonourTheirEscapes) {
    const std::vector<uint32_t> table = {kBlack, kRed, kGreen, kBlue};
    std::vector<uint8_t> rle8 = {3, 1,             // three red
                                 0, 0,             // end of line
                                 0, 3, 2, 3, 2, 0, // absolute: green, blue, green (padded)
                                 0, 0,             // end of line
                                 0, 2, 2, 0,       // delta: two to the right
                                 1, 3,             // one blue
                                 0, 1};            // end of picture
    // The height is positive, so the stream's first line lands at y = 2 and its last at y = 0,
    // while expect is listed from the top. The delta moves from x = 0 to x = 2, which is why the
    // blue pixel stands at (2, 0) with white on both sides.
    Dib d(4, 3, 8, BI_RLE8, table, rle8);
    surface.Fill(surface.Bounds(), kWhite);
    ASSERT_EQ(
        StretchDIBits(dc, 0, 0, 4, 3, 0, 0, 4, 3, d.bits.data(), d.Info(), DIB_RGB_COLORS, SRCCOPY),
        3);
    const uint32_t expect[3][4] = {{kWhite, kWhite, kBlue, kWhite},
                                   {kGreen, kBlue, kGreen, kWhite},
                                   {kRed, kRed, kRed, kWhite}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Px(x, y), expect[y][x]) << x << "," << y;

    // The absolute run of five takes the nibbles 1, 2, 3, 1, 2 and ignores the sixth. Its three
    // bytes are odd in number, so one padding byte follows before the end of line. The pair 2,
    // 0x33 then draws two blue pixels in the upper row.
    std::vector<uint8_t> rle4 = {0, 5, 0x12, 0x31, 0x20, 0, 0, 0, 2, 0x33, 0, 1};
    Dib d4(5, 2, 4, BI_RLE4, table, rle4);
    surface.Fill(surface.Bounds(), kWhite);
    ASSERT_EQ(
        SetDIBitsToDevice(dc, 0, 0, 5, 2, 0, 0, 0, 2, d4.bits.data(), d4.Info(), DIB_RGB_COLORS),
        2);
    const uint32_t e4[2][5] = {{kBlue, kBlue, kWhite, kWhite, kWhite},
                               {kRed, kGreen, kBlue, kRed, kGreen}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Px(x, y), e4[y][x]) << x << "," << y;
}

TEST_F(GdiTest, DamagedRunLengthPicturesStayInBounds) {
    const std::vector<uint32_t> table = {kBlack, kRed, kGreen, kBlue};
    // bottomLeft is the pixel at (0, 1), where the stream starts in a picture two rows high. It is
    // red when a valid run came before the damage, and white when nothing reached the picture: the
    // far delta moves to (200, 200) before its run, and a lone 3 has no colour byte.
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        uint32_t bottomLeft;
    } cases[] = {
        {"cut in an absolute run", {3, 1, 0, 0, 0, 3, 2}, kRed},
        {"cut in a delta", {3, 1, 0, 2, 1}, kRed},
        {"runs past the right edge", {255, 1, 0, 0, 255, 2, 0, 1}, kRed},
        {"delta far outside", {0, 2, 200, 200, 9, 3, 0, 0, 4, 2}, kWhite},
        {"odd length", {3}, kWhite},
    };
    for (auto& c : cases) {
        Dib d(4, 2, 8, BI_RLE8, table,
              c.data); // biSizeImage is the exact size: reading past it is caught
        surface.Fill(surface.Bounds(), kWhite);
        // The return value is not checked; for damaged data this test looks only at pixels.
        StretchDIBits(dc, 0, 0, 4, 2, 0, 0, 4, 2, d.bits.data(), d.Info(), DIB_RGB_COLORS, SRCCOPY);
        // Looks right of the picture along its bottom row, where a run of 255 in a picture four
        // wide would spill. The next loop looks below it.
        for (int x = 4; x < kW; ++x)
            ASSERT_EQ(Px(x, 1), kWhite) << c.name;
        for (int y = 2; y < kH; ++y)
            ASSERT_EQ(Px(0, y), kWhite) << c.name;
        EXPECT_EQ(Px(0, 1), c.bottomLeft) << c.name; // what came before the damage is kept
    }
}

TEST_F(GdiTest, PaletteIndexedDibsUseTheSelectedPalette) {
    // LOGPALETTE ends in an array of one entry. This struct has the same leading fields with room
    // for 64, so it can be passed by a cast.
    struct {
        WORD version, count;
        PALETTEENTRY e[64];
    } lp{0x300, 64, {}};
    lp.e[56] = PALETTEENTRY{1, 2, 3, 0};
    lp.e[3] = PALETTEENTRY{200, 100, 50, 0};
    HPALETTE pal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    HPALETTE old = SelectPalette(dc, pal, FALSE);
    // The pixel bytes 0 and 1 index the table of words, and those words index the palette: pixel 0
    // gives 56, which gives (1, 2, 3); pixel 1 gives 3, which gives (200, 100, 50), or 0xC86432.
    Dib d(2, 1, 8, BI_RGB, {}, {0, 1, 0, 0});
    const WORD idx[2] = {56, 3};
    // DIB_PAL_COLORS tables hold 16-bit indices, not RGBQUADs, so the constructor gets an empty
    // table and four bytes are added here.
    d.info.resize(sizeof(BITMAPINFOHEADER) + 4);
    std::memcpy(d.info.data() + sizeof(BITMAPINFOHEADER), idx, 4);
    // The empty table left this at 0, which would mean a full table of 256 entries for an 8-bit
    // picture.
    d.Header()->biClrUsed = 2;
    StretchDIBits(dc, 0, 0, 2, 1, 0, 0, 2, 1, d.bits.data(), d.Info(), DIB_PAL_COLORS, SRCCOPY);
    EXPECT_EQ(Px(0, 0), 0x010203u);
    EXPECT_EQ(Px(1, 0), 0xC86432u);
    // The previous palette goes back into the DC before pal is deleted.
    SelectPalette(dc, old, FALSE);
    DeleteObject(pal);
}

TEST_F(GdiTest, BitmapBitsRoundTripByBytesPerPixel) {
    for (int bpp : {8, 16, 24, 32}) {
        // Rows are padded to 16 bits: three 24-bit pixels are 72 bits, so (72 + 15) / 16 = 5 words
        // or 10 bytes. The final factor 2 is for the two rows.
        std::vector<uint8_t> in(static_cast<size_t>(((3 * bpp + 15) / 16) * 2) * 2, 0);
        HBITMAP bm = CreateBitmap(3, 2, 1, static_cast<UINT>(bpp), nullptr);
        // White and black survive every depth exactly.
        std::fill(in.begin(), in.begin() + static_cast<ptrdiff_t>(in.size() / 2), 0xFF);
        EXPECT_EQ(SetBitmapBits(bm, static_cast<DWORD>(in.size()), in.data()),
                  static_cast<LONG>(in.size()));
        // 0x55 is neither of the expected values, so a byte that was not written fails the check.
        std::vector<uint8_t> out(in.size(), 0x55);
        EXPECT_EQ(GetBitmapBits(bm, static_cast<LONG>(out.size()), out.data()),
                  static_cast<LONG>(out.size()));
        size_t rowBytes = in.size() / 2;
        // Only bytes that hold pixels are compared: at 24 bits that is 9 of the 10 in a row, the
        // last being padding. The unused fourth byte of 32-bit pixels is skipped as well.
        for (size_t i = 0; i < static_cast<size_t>(3 * bpp / 8); ++i) {
            if (bpp == 32 && i % 4 == 3)
                continue;
            EXPECT_EQ(out[i], 0xFF) << bpp;
            EXPECT_EQ(out[rowBytes + i], 0) << bpp;
        }
        DeleteObject(bm);
    }
    HBITMAP c = CreateCompatibleBitmap(dc, 2, 1);
    // Bytes run blue, green, red, unused, so the first pixel reads back as RGB(0x10, 0x20, 0x30).
    const uint8_t bgrx[8] = {0x30, 0x20, 0x10, 0, 1, 2, 3, 0};
    SetBitmapBits(c, 8, bgrx);
    HDC m = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(m, c);
    EXPECT_EQ(GetPixel(m, 0, 0), RGB(0x10, 0x20, 0x30));
    SelectObject(m, old);
    DeleteDC(m);
    DeleteObject(c);
}

TEST_F(GdiTest, DeviceBitmapsFromDibsAndSectionsShareWhatTheyShow) {
    // CreateDIBitmap with CBM_INIT: a bottom-up 8-bit picture becomes a device bitmap.
    Dib d(2, 2, 8, BI_RGB, {kRed, kGreen, kBlue, kWhite}, {0, 1, 0, 0, 2, 3, 0, 0});
    HBITMAP bm = CreateDIBitmap(dc, d.Header(), CBM_INIT, d.bits.data(), d.Info(), DIB_RGB_COLORS);
    ASSERT_NE(bm, nullptr);
    HDC m = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(m, bm);
    // The first row in memory holds indices 0 and 1 and is the bottom one, so red shows at (0, 1);
    // index 3, white, ends up at the top right.
    EXPECT_EQ(GetPixel(m, 0, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(m, 1, 0), RGB(255, 255, 255));
    SelectObject(m, old);
    DeleteObject(bm);

    // A 32-bit section: the program's writes and GDI's drawing meet in one buffer.
    BITMAPINFOHEADER h{sizeof(BITMAPINFOHEADER), 4, 3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP sec =
        CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(sec, nullptr);
    // Points into the section's own memory, so it is usable only until sec is deleted. Keeping it
    // apart from bits matters, because the failing call below overwrites bits.
    auto* px = static_cast<uint32_t*>(bits);
    px[0] = 0x00ABCDEF; // bottom-up: the first row in memory is the bottom row
    old = SelectObject(m, sec);
    EXPECT_EQ(GetPixel(m, 0, 2), RGB(0xAB, 0xCD, 0xEF));
    SetPixel(m, 3, 0, RGB(1, 2, 3));
    // The top row of three is the last in memory: 2 rows of 4 pixels plus x = 3 is element 11.
    EXPECT_EQ(px[2 * 4 + 3], 0x010203u);
    // Sections of 8 bits are refused here, and the output pointer is cleared rather than left at
    // the earlier section's pixels.
    h.biBitCount = 8;
    EXPECT_EQ(
        CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS, &bits, nullptr, 0),
        nullptr);
    EXPECT_EQ(bits, nullptr);
    SelectObject(m, old);
    DeleteObject(sec);
    DeleteDC(m);

    // A system-colour index plus one stands for its brush.
    RECT r{0, 0, 2, 2};
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_HIGHLIGHT + 1)));
    // The rectangle's right and bottom edges are exclusive, so (1, 1) is its last pixel.
    EXPECT_EQ(Px(1, 1), 0x000080u);
}

TEST_F(GdiTest, RandomRunLengthDataNeverLeavesItsBuffersOrRectangle) {
    // Deterministic noise: every stream sits in a buffer of exactly its size,
    // so a read past it or a write past the picture is caught; and drawing
    // straight from the runs shows what decoding them first shows.
    uint32_t seed = 12345;
    // A linear congruential generator whose unsigned arithmetic wraps by definition. Bits 16 to 30
    // are returned, giving 0 to 32767. The fixed seed makes a failing i repeatable.
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int i = 0; i < 1500; ++i) {
        bool four = (i & 1) != 0;
        // The two initialisers run in order, so w always takes the earlier number. Sizes range
        // over 1 to 12 and 1 to 8.
        int w = 1 + static_cast<int>(next() % 12), h = 1 + static_cast<int>(next() % 8);
        std::vector<uint8_t> data(next() % 48);
        // About a quarter of the bytes are forced to 0, 1 or 2. A zero opens an escape and the
        // others can complete one, so escapes turn up far more often than in even noise.
        for (auto& b : data)
            b = static_cast<uint8_t>(next() % 4 == 0 ? next() % 3 : next() & 0xFF);
        // The table has three colours while the data can name up to 256, so indices beyond the
        // table are exercised too. An empty stream is possible as well.
        Dib d(w, h, four ? 4 : 8, four ? BI_RLE4 : BI_RLE8, {kRed, kGreen, kBlue}, data);
        surface.Fill(surface.Bounds(), kWhite);
        StretchDIBits(dc, 1, 1, w, h, 0, 0, w, h, d.bits.data(), d.Info(), DIB_RGB_COLORS, SRCCOPY);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (x < 1 || y < 1 || x > w || y > h) {
                    // Drawing at (1, 1) leaves a border on the left and top as well, so writes
                    // straying in any direction are seen. The picture covers x from 1 to w and y
                    // from 1 to h.
                    ASSERT_EQ(Px(x, y), kWhite) << i;
                }
        const pl::Surface direct = surface;
        surface.Fill(surface.Bounds(), kWhite);
        SetDIBitsToDevice(dc, 1, 1, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0,
                          static_cast<UINT>(h), d.bits.data(), d.Info(), DIB_RGB_COLORS);
        ASSERT_TRUE(direct.SamePixels(surface)) << i;
    }
}

TEST_F(GdiTest, PatternBrushesTileFromTheBrushOrigin) {
    // A 3x2 colour pattern and an 8x8 monochrome one, filled into rectangles
    // that start off the pattern's grid, with the brush origin moved.
    const uint32_t colours[2][3] = {{kRed, kGreen, kBlue}, {kBlack, kWhite, kRed}};
    MemDc picture(dc, 3, 2, kWhite);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            SetPixel(picture.dc, x, y, pl::XrgbToColorref(colours[y][x]));
    // The bitmap is taken out of its DC while it serves as the brush's pattern, and selected back
    // after the loop.
    SelectObject(picture.dc, picture.old);
    // Each row is one byte of pixels and one of padding, which is why the check below reads
    // checker[py * 2].
    const BYTE checker[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0,
                              0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    HBITMAP mono = CreateBitmap(8, 8, 1, 1, checker);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
    for (bool isMono : {false, true}) {
        SCOPED_TRACE(isMono ? "monochrome" : "colour");
        HBRUSH brush = CreatePatternBrush(isMono ? mono : picture.bm);
        SetBrushOrgEx(dc, 5, 1, nullptr);
        // Starts two pixels right of and below the brush origin (5, 1), so a pattern anchored at
        // the rectangle's corner gives wrong colours.
        const RECT r{7, 3, 30, 20};
        FillRect(dc, &r, brush);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                uint32_t want;
                if (isMono) {
                    // Adding 8 before the second remainder keeps the result in 0 to 7 for points
                    // left of or above the origin too. At (7, 3) both are 2: row 2 is 0xAA, whose
                    // bit 5 is set, so the pixel is blue; its right neighbour is red.
                    const int px = ((x - 5) % 8 + 8) % 8, py = ((y - 1) % 8 + 8) % 8;
                    const bool set = (checker[py * 2] >> (7 - px)) & 1;
                    want = set ? kBlue : kRed;
                } else {
                    // The same wrap with the 3 x 2 size: (7, 3) gives row 0 and column 2, which is
                    // blue.
                    want = colours[((y - 1) % 2 + 2) % 2][((x - 5) % 3 + 3) % 3];
                }
                ASSERT_EQ(Px(x, y), want) << x << "," << y;
            }
        // x = 30 is the exclusive right edge, so the fill must not reach it.
        EXPECT_EQ(Px(r.right, r.top), kWhite);
        // The brush was passed to FillRect and not selected, so it can be deleted at once.
        DeleteObject(brush);
    }
    SelectObject(picture.dc, picture.bm);
    DeleteObject(mono);
}

// Pictures made a frame at a time may be written straight into the surface,
// but only where all of their rectangle shows.
TEST_F(GdiTest, VisiblePixelsAreGivenOnlyWhereAllOfTheRectangleShows) {
    struct Case {
        const char* name;
        RECT r, clip; // logical; device
        POINT org;
        bool given;
    } cases[] = {
        {"inside", {4, 5, 20, 15}, {0, 0, kW, kH}, {0, 0}, true},
        {"moved by the viewport", {4, 5, 20, 15}, {0, 0, kW, kH}, {3, 2}, true},
        {"the clip just around it", {4, 5, 20, 15}, {4, 5, 20, 15}, {0, 0}, true},
        {"partly clipped", {4, 5, 20, 15}, {10, 0, kW, kH}, {0, 0}, false},
        {"past the right edge", {50, 5, 70, 15}, {0, 0, kW, kH}, {0, 0}, false},
        {"above the top", {4, -1, 20, 15}, {0, 0, kW, kH}, {0, 0}, false},
        {"empty", {4, 5, 4, 15}, {0, 0, kW, kH}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SetViewportOrgEx(dc, c.org.x, c.org.y, nullptr);
        HRGN clip = CreateRectRgnIndirect(&c.clip);
        SelectClipRgn(dc, clip);
        const auto px = pl::gdi::VisiblePixels(dc, c.r);
        // Clip and origin are reset before the assertion, because a failing ASSERT leaves the test
        // at once.
        SelectClipRgn(dc, nullptr);
        DeleteObject(clip);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        ASSERT_EQ(px.has_value(), c.given) << c.name;
        if (!px)
            continue;
        // Compares addresses, not colours, so a copy of the pixels would not pass. With the origin
        // at (3, 2), the corner (4, 5) must be row 7, column 7.
        EXPECT_EQ(px->topLeft, surface.Row(c.r.top + c.org.y) + c.r.left + c.org.x) << c.name;
        EXPECT_EQ(px->stride, surface.Stride()) << c.name;
    }
    // A memory DC gives its colour bitmap's pixels, and none of a mono one.
    MemDc colour(dc, 8, 8, kWhite), mono(dc, 8, 8, kWhite, true);
    const RECT all{0, 0, 8, 8};
    EXPECT_FALSE(pl::gdi::VisiblePixels(mono.dc, all));
    const auto px = pl::gdi::VisiblePixels(colour.dc, all);
    ASSERT_TRUE(px);
    // The stride counts pixels, not bytes, so this is two rows down and three to the right.
    // Reading it back through GDI shows that the pointer reaches the bitmap itself.
    px->topLeft[2 * px->stride + 3] = kRed;
    EXPECT_EQ(colour.Px(3, 2), kRed);
}
