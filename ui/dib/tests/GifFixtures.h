#pragma once
// GIF pictures for the decoder's tests, fuzz seeds and benchmark: written by
// the reference library's encoder, by a small writer of our own that makes
// what that encoder never does (deferred clears, clears every few codes, no
// leading clear), and by netpbm from the photographs a package installs; and
// the reference library's decoding of any of them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ovdib {

using Rgb = std::array<uint8_t, 3>;

struct GifImageShape {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // top row first
    std::vector<Rgb> globalMap;  // empty: none
    std::vector<Rgb> localMap;   // empty: none
    bool interlace = false;
    bool extensions = false; // a transparency block, a comment and a loop block first
};

// The colours of a map of n entries (n a power of two from 2 to 256).
std::vector<Rgb> ColourMap(int n, uint32_t seed);
// Pixels below `colours`: runs, gradients and noise mixed by row.
std::vector<uint8_t> Pattern(int width, int height, int colours, uint32_t seed);

std::string EncodeWithGiflib(const GifImageShape& shape);

enum class ClearPolicy {
    Deferred,       // one leading clear; a full table stays full
    Frequent,       // a clear every 300 codes
    NoLeadingClear, // no clear at all, the table filling and staying full
};
std::string EncodeWithOwnWriter(const GifImageShape& shape, ClearPolicy policy);

struct PeerPicture {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // top row first
    std::vector<Rgb> map;        // the image's own map, else the global one
};
// A picture of width by height with a global map of 1 << minCodeSize
// colours whose data are exactly these codes (each written at the size the
// decoder's table has reached), valid or not.
std::string GifFromCodes(int width, int height, int minCodeSize, const std::vector<int>& codes);

PeerPicture DecodeWithGiflib(const std::string& bytes);

struct NamedGif {
    std::string name;
    std::string bytes;
};
// Interlace at many heights, local tables, every code size 2 to 8,
// extensions, odd widths, table resets and deferred clears.
std::vector<NamedGif> GeneratedGifs();

// The photographs that the wallpaper package installs (empty when missing).
std::vector<std::string> Photographs();
// The photograph scaled into maxW by maxH as a PNM, from which the calls
// below make their pictures faster than from the JPEG.
bool PhotoToPnm(const std::string& photo, int maxW, int maxH, const std::string& outPath,
                std::string* pError);
// The photograph (a JPEG or a PNM) scaled into maxW by maxH, cut to `colours` colours and
// written by netpbm's GIF writer to outPath; false with a reason in *pError.
bool PhotoToGif(const std::string& photo, int maxW, int maxH, int colours, bool interlace,
                const std::string& outPath, std::string* pError);
// The same photograph as a BMP by netpbm at 24 bits, or at 8 bits after
// cutting it to 256 colours; its pixels as a PPM beside it (outPath + ".ppm").
bool PhotoToBmp(const std::string& photo, int maxW, int maxH, int bits, const std::string& outPath,
                std::string* pError);

std::string ReadFile(const std::string& path);

} // namespace ovdib
