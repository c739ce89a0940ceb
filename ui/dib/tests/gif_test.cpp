// The GIF decoder beside the reference library on the same files, and on
// streams that are cut short or carry codes no table can have.
#include "platform/gdi/wingdi.h"
#include "testing/temp_dir.h"
#include "ui/dib/GifDecoder.h"
#include "ui/dib/tests/GifFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Every result but Decoded leaves the header zeroed and the vectors empty, so a test checks the
// result before it looks at anything else.
struct Ours {
    GifResult result = GifResult::Corrupt;
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> colours;
    std::vector<uint8_t> topDown; // rows top first, unpadded
    size_t size = 0;
};

// Decodes from memory and takes the packed block apart by fixed offsets: a 40-byte header, 256
// table entries of 4 bytes, then the rows. A refused stream returns before the block is touched,
// so only the result is set.
Ours DecodeOurs(const std::string& bytes) {
    Ours o;
    CGifBufferSource source(bytes.data(), bytes.size());
    CGifDecoder decoder;
    GifPicture picture;
    o.result = decoder.Decode(source, &picture);
    if (o.result != GifResult::Decoded)
        return o;
    o.size = picture.size;
    std::memcpy(&o.header, picture.block.get(), sizeof o.header);
    const auto* table = reinterpret_cast<const RGBQUAD*>(picture.block.get() + 40);
    // All 256 entries are copied whatever the picture's own colour count, so the decoder has to
    // supply a full table even for a 2-colour GIF.
    o.colours.assign(table, table + 256);
    const int w = o.header.biWidth, h = o.header.biHeight;
    // DIB rows are padded to a multiple of four bytes: a width of 5 gives (5 + 3) & ~3 = 8, and a
    // width of 8 stays 8.
    const size_t stride = (static_cast<size_t>(w) + 3) & ~size_t{3};
    const BYTE* bits = picture.block.get() + 40 + 1024;
    for (int y = 0; y < h; ++y) {
        // The block stores the bottom row first, so with a height of 3 the top row, y = 0, is read
        // from stored row 2. Copying only w bytes drops the padding, which makes the result
        // comparable with the peer's pixels.
        const BYTE* row = bits + static_cast<size_t>(h - 1 - y) * stride;
        o.topDown.insert(o.topDown.end(), row, row + w);
    }
    return o;
}

// The ASSERT macros return from this helper alone, so a caller's loop goes on to its next picture
// after a failure. The trace puts the picture's name into each message.
void ExpectSameAsPeer(const std::string& name, const std::string& bytes) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(bytes.empty());
    const ovdib::PeerPicture peer = ovdib::DecodeWithGiflib(bytes);
    ASSERT_TRUE(peer.ok);
    const Ours ours = DecodeOurs(bytes);
    ASSERT_EQ(ours.result, GifResult::Decoded);
    EXPECT_EQ(ours.header.biWidth, peer.width);
    EXPECT_EQ(ours.header.biHeight, peer.height);
    EXPECT_EQ(ours.header.biBitCount, 8);
    EXPECT_EQ(ours.header.biClrUsed, 256u);
    // biClrUsed stays at 256 while biClrImportant tells how many colours the GIF's map really has;
    // entries from that count on must be black.
    EXPECT_EQ(ours.header.biClrImportant, peer.map.size());
    for (size_t i = 0; i < 256; ++i) {
        const RGBQUAD& q = ours.colours[i];
        const ovdib::Rgb want = i < peer.map.size() ? peer.map[i] : ovdib::Rgb{0, 0, 0};
        ASSERT_EQ((ovdib::Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue}), want) << "colour " << i;
    }
    // The sizes have to agree before the comparison below: std::mismatch with three iterators
    // walks the peer's pixels for as long as ours last and would run past a shorter vector.
    ASSERT_EQ(ours.topDown.size(), peer.pixels.size());
    const auto diff = std::mismatch(ours.topDown.begin(), ours.topDown.end(), peer.pixels.begin());
    EXPECT_TRUE(diff.first == ours.topDown.end())
        << "first differing pixel " << (diff.first - ours.topDown.begin());
}

TEST(GifDecoder, MatchesTheReferenceOnGeneratedPictures) {
    for (const auto& c : ovdib::GeneratedGifs())
        ExpectSameAsPeer(c.name, c.bytes);
}

TEST(GifDecoder, MatchesTheReferenceOnPhotographsWrittenByASecondEncoder) {
    // An empty list fails here; otherwise the loop would run zero times and the test would pass
    // with nothing compared.
    const auto photos = ovdib::Photographs();
    ASSERT_FALSE(photos.empty())
        << "the wallpaper package of scripts/deps.d/pictures.txt is missing";
    ov::testing::TempDir dir;
    struct Variant {
        int w, h, colours;
        bool interlace;
    };
    for (const std::string& jpeg : photos) {
        const std::string photo = dir / "photo.ppm";
        std::string error;
        ASSERT_TRUE(ovdib::PhotoToPnm(jpeg, 1024, 768, photo, &error)) << error;
        // The width of 301 is the one that needs row padding, 304 bytes for 301 pixels; the other
        // widths are multiples of four. All five variants write the same output file, which is
        // read into memory before the next one replaces it.
        for (const Variant v : {Variant{640, 480, 256, false}, Variant{1024, 768, 256, true},
                                Variant{300, 200, 16, false}, Variant{301, 199, 4, true},
                                Variant{160, 120, 2, false}}) {
            const std::string out = dir / "photo.gif";
            ASSERT_TRUE(ovdib::PhotoToGif(photo, v.w, v.h, v.colours, v.interlace, out, &error))
                << error;
            ExpectSameAsPeer(jpeg + " " + std::to_string(v.colours) + " colours" +
                                 (v.interlace ? " interlaced" : ""),
                             ovdib::ReadFile(out));
        }
    }
}

// Rows are filled in the order of the four passes.
TEST(GifDecoder, PutsInterlacedLinesOnTheirRows) {
    struct Case {
        int height;
        std::vector<int> rows; // the row each line lands on
    };
    // The passes start at rows 0, 4, 2 and 1 and step by 8, 8, 4 and 2. With a height of 4 the
    // first pass fills row 0, the second has no row, the third fills row 2 and the last fills rows
    // 1 and 3, hence 0, 2, 1, 3. Such short pictures show that an empty pass must use up no line.
    for (const Case& c :
         {Case{4, {0, 2, 1, 3}}, Case{3, {0, 2, 1}}, Case{2, {0, 1}}, Case{1, {0}}}) {
        // Line k is all pixel value k.
        std::vector<int> codes = {4};
        // Each line is two pixels sent as literal codes. A code size of 2 has only the literals 0
        // to 3, with 4 as clear and 5 as end, so this loop can go no higher than four lines.
        for (int k = 0; k < c.height; ++k)
            for (int x = 0; x < 2; ++x)
                codes.push_back(k);
        codes.push_back(5);
        std::string gif = ovdib::GifFromCodes(2, c.height, 2, codes);
        // The offset is 13 bytes of signature and screen descriptor, 12 bytes for the 4-colour
        // map, then 9 bytes into the image descriptor, where its flags lie. The codes stay the
        // same; the flag changes only the rows they land on.
        gif[13 + 12 + 9] |= 0x40; // the descriptor's interlace flag
        const Ours o = DecodeOurs(gif);
        ASSERT_EQ(o.result, GifResult::Decoded) << c.height;
        for (int k = 0; k < c.height; ++k)
            EXPECT_EQ(o.topDown[static_cast<size_t>(c.rows[k]) * 2], k)
                << "height " << c.height << " line " << k;
    }
    // Height 8 with 8 line values needs a code size of 3.
    std::vector<int> codes = {8};
    for (int k = 0; k < 8; ++k)
        codes.push_back(k);
    codes.push_back(9);
    std::string gif = ovdib::GifFromCodes(1, 8, 3, codes);
    // Eight colours take 24 map bytes instead of 12, which moves the flags byte.
    gif[13 + 24 + 9] |= 0x40;
    const Ours o = DecodeOurs(gif);
    ASSERT_EQ(o.result, GifResult::Decoded);
    EXPECT_EQ(o.topDown, (std::vector<uint8_t>{0, 4, 2, 5, 1, 6, 3, 7}));
}

TEST(GifDecoder, LaysOutTheDibAsTheProgramExpects) {
    ovdib::GifImageShape s;
    s.width = 5;
    s.height = 3;
    s.globalMap = ovdib::ColourMap(16, 4);
    s.pixels = ovdib::Pattern(5, 3, 16, 4);
    const Ours o = DecodeOurs(ovdib::EncodeWithGiflib(s));
    ASSERT_EQ(o.result, GifResult::Decoded);
    EXPECT_EQ(o.header.biSize, 40u);
    EXPECT_EQ(o.header.biPlanes, 1);
    EXPECT_EQ(o.header.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(o.header.biSizeImage, 8u * 3); // rows of 8 bytes
    // The reported size covers the whole block, 40 + 1024 + 24 = 1088 bytes, while biSizeImage
    // counts only the 24 bytes of padded rows.
    EXPECT_EQ(o.size, 40u + 1024 + 8 * 3);
    EXPECT_EQ(o.header.biClrImportant, 16u);
    for (int i = 16; i < 256; ++i)
        EXPECT_EQ(o.colours[i].rgbRed | o.colours[i].rgbGreen | o.colours[i].rgbBlue, 0);
}

// M = 2: clear 4, end 5, first free 6.
TEST(GifDecoder, JudgesCraftedCodeStreams) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<int> codes;
        GifResult result;
        std::vector<uint8_t> pixels; // when decoded
    };
    // In {4, 1, 6, 5} the code 6 is the one about to be defined, so it means the previous string
    // plus its own first pixel: 1, then 1 1. Code 7 at that point names nothing, and neither does
    // 6 right after a clear. Pixels missing before an end code become 0. Surplus pixels are
    // dropped while they are fewer than a line: 3 extra at width 4 pass, 2 extra at width 2 do
    // not.
    const std::vector<Case> cases = {
        {"a plain stream", 4, 1, {4, 1, 2, 3, 0, 5}, GifResult::Decoded, {1, 2, 3, 0}},
        {"a code that is being defined", 3, 1, {4, 1, 6, 5}, GifResult::Decoded, {1, 1, 1}},
        {"no leading clear", 2, 1, {3, 2, 5}, GifResult::Decoded, {3, 2}},
        {"clear codes in a row", 2, 1, {4, 4, 4, 2, 2, 5}, GifResult::Decoded, {2, 2}},
        {"a code past the next free one", 3, 1, {4, 1, 7, 5}, GifResult::Corrupt, {}},
        {"a table code first after a clear", 3, 1, {4, 1, 2, 4, 6, 5}, GifResult::Corrupt, {}},
        {"an end code straight away", 2, 2, {4, 5}, GifResult::Decoded, {0, 0, 0, 0}},
        {"an early end code", 2, 2, {4, 3, 3, 5}, GifResult::Decoded, {3, 3, 0, 0}},
        {"less than a line too many",
         4,
         1,
         {4, 1, 1, 1, 1, 2, 2, 2, 5},
         GifResult::Decoded,
         {1, 1, 1, 1}},
        {"a whole line too many", 2, 1, {4, 1, 1, 2, 2, 5}, GifResult::Corrupt, {}},
        // Sixteen bits of codes, so no padding bits follow the last one.
        {"no end code, the picture complete",
         4,
         1,
         {4, 1, 2, 3, 0},
         GifResult::Decoded,
         {1, 2, 3, 0}},
        {"no end code, the picture cut short", 5, 1, {4, 1, 2, 3, 0}, GifResult::Corrupt, {}},
    };
    for (const Case& c : cases) {
        const Ours o = DecodeOurs(ovdib::GifFromCodes(c.width, c.height, 2, c.codes));
        EXPECT_EQ(o.result, c.result) << c.what;
        // Pixels are compared only when both results are Decoded, so a wrong result is reported
        // once and not again as a pixel difference.
        if (c.result == GifResult::Decoded && o.result == c.result) {
            EXPECT_EQ(o.topDown, c.pixels) << c.what;
        }
    }
}

TEST(GifDecoder, RefusesBadHeadersWithTheirOwnResult) {
    const std::string good = ovdib::GifFromCodes(2, 1, 2, {4, 1, 2, 5});
    // Gives a copy of the good stream with one byte changed, so each refusal has a single cause.
    auto with = [&](size_t at, char v) {
        std::string s = good;
        s[at] = v;
        return s;
    };
    // Points at the image separator. The width starts 5 bytes on and the minimum code size follows
    // the 10-byte descriptor. The width of 2 fits its low byte, so zeroing that byte alone makes
    // the width 0.
    const size_t desc = 13 + 12; // after the 4-colour global map
    struct Case {
        const char* what;
        std::string bytes;
        GifResult result;
    };
    std::string noMap = good;
    // Clearing the screen flags says that there is no global map; the 12 map bytes must then go
    // too, or they would be read as the start of the next block.
    noMap[10] = 0;
    noMap.erase(13, 12);
    std::string huge = good;
    huge.replace(desc + 5, 4, "\xFF\xFF\xFF\xFF");
    // The first three bytes separate two results: "GIF" alone has its signature and is Corrupt for
    // lack of a header, while "GIX" is NoSignature. A missing image is NoImage with or without the
    // trailer.
    const std::vector<Case> cases = {
        {"empty", "", GifResult::NoSignature},
        {"not a GIF", "GIX89a" + good.substr(6), GifResult::NoSignature},
        {"a signature only", "GIF", GifResult::Corrupt},
        {"no colour table at all", noMap, GifResult::NoColorMap},
        {"no image", good.substr(0, desc) + ";", GifResult::NoImage},
        {"no image and no trailer", good.substr(0, desc), GifResult::NoImage},
        {"stray bytes before the image", good.substr(0, desc) + "\x01\x02" + good.substr(desc),
         GifResult::Decoded},
        {"width 0", with(desc + 5, 0), GifResult::Corrupt},
        {"minimum code size 0", with(desc + 10, 0), GifResult::Corrupt},
        {"minimum code size 9", with(desc + 10, 9), GifResult::Corrupt},
        {"minimum code size 12", with(desc + 10, 12), GifResult::Corrupt},
        {"65535 by 65535", huge, GifResult::TooLarge},
        {"an extension cut short", good.substr(0, desc) + "\x21\xF9\x04\x01", GifResult::Corrupt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeOurs(c.bytes).result, c.result) << c.what;
        // The size alone is refused for the same reasons.
        CGifBufferSource source(c.bytes.data(), c.bytes.size());
        SIZE size{};
        // ReadSize must agree even on the minimum code size, so it has to look at the byte after
        // the descriptor and the colour maps, not just at the width and height.
        EXPECT_EQ(CGifDecoder::ReadSize(source, &size), c.result) << c.what;
    }
}

// A layout takes a picture's size from its header: the size the decode gives,
// and given even when the data after the header are cut off.
TEST(GifDecoder, ReadsTheSizeFromTheHeaderAlone) {
    ovdib::GifImageShape s;
    s.width = 37;
    s.height = 21;
    s.extensions = true;
    s.globalMap = ovdib::ColourMap(4, 8);
    s.localMap = ovdib::ColourMap(16, 9);
    s.pixels = ovdib::Pattern(37, 21, 16, 10);
    const std::string gif = ovdib::EncodeWithGiflib(s);
    const Ours decoded = DecodeOurs(gif);
    ASSERT_EQ(decoded.result, GifResult::Decoded);
    // Half of the file still holds everything up to the image data, so the size is found there
    // although decoding the same bytes ends in Corrupt.
    for (const std::string& bytes : {gif, gif.substr(0, gif.size() / 2)}) {
        CGifBufferSource source(bytes.data(), bytes.size());
        SIZE size{};
        ASSERT_EQ(CGifDecoder::ReadSize(source, &size), GifResult::Decoded);
        EXPECT_EQ(size.cx, decoded.header.biWidth);
        EXPECT_EQ(size.cy, decoded.header.biHeight);
    }
    EXPECT_EQ(DecodeOurs(gif.substr(0, gif.size() / 2)).result, GifResult::Corrupt);
}

// Cut anywhere, a picture is refused or decoded, never read past its bytes.
TEST(GifDecoder, EveryPrefixOfAPictureIsHandled) {
    ovdib::GifImageShape s;
    s.width = 40;
    s.height = 30;
    s.interlace = true;
    s.extensions = true;
    s.globalMap = ovdib::ColourMap(4, 8);
    s.localMap = ovdib::ColourMap(32, 9);
    s.pixels = ovdib::Pattern(40, 30, 32, 10);
    const std::string gif = ovdib::EncodeWithGiflib(s);
    ASSERT_EQ(DecodeOurs(gif).result, GifResult::Decoded);
    size_t decoded = 0;
    // Lengths run from 0 to one byte short of the file; the whole file is decoded above.
    for (size_t n = 0; n < gif.size(); ++n) {
        const std::string cut = gif.substr(0, n);
        const GifResult r = DecodeOurs(cut).result;
        // Cutting the end off cannot enlarge a 40 by 30 picture, so TooLarge would mean that a
        // size was judged from bytes the stream does not have.
        EXPECT_NE(r, GifResult::TooLarge) << n;
        decoded += r == GifResult::Decoded;
    }
    // Only the cuts after the data's last code keep the picture.
    EXPECT_LE(decoded, 3u);
}

} // namespace
