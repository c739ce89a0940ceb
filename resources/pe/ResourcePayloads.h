#pragma once
// Builders for the byte layouts of the standard resource types: packed DIBs
// (plain and RLE8), string tables, icons and cursors with their group
// directories, menu and dialog templates, and PCM wave files.
#include "resources/pe/PeResourceWriter.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ovres {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};
using ColourTable = std::vector<Rgb>;

// An 8-bit indexed picture, rows top first.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Packed DIB (BITMAPINFOHEADER, colour table, bits), 8 bits per pixel; with
// rle8 the bits are BI_RLE8 encoded.
std::vector<uint8_t> MakeDib8(const IndexedImage& image, const ColourTable& colours, bool rle8);
// BI_RLE8 stream of bottom-up rows, each ended by an end-of-line and the whole by end-of-bitmap.
std::vector<uint8_t> EncodeRle8(const IndexedImage& image);
// Packed DIB, 4 bits per pixel, BI_RLE4 encoded (indices must be below 16).
std::vector<uint8_t> MakeDibRle4(const IndexedImage& image, const ColourTable& colours);

// String table blocks: strings numbered n go to block n / 16 + 1.
void AddStrings(PeResourceWriter& w, const std::map<uint16_t, std::string>& strings);

// Icon and cursor images: 8-bit colour pixels plus a mask where the mask is
// set for transparent pixels.
struct IconImage {
    IndexedImage image;
    std::vector<uint8_t> transparent; // one byte per pixel, non-zero = see-through
};
std::vector<uint8_t> MakeIconDib(const IconImage& icon, const ColourTable& colours);
// Adds the images as RT_ICON firstImageId, firstImageId+1, ... and the group as RT_GROUP_ICON.
void AddIconGroup(PeResourceWriter& w, uint16_t groupId, uint16_t firstImageId,
                  const std::vector<IconImage>& images, const ColourTable& colours);
void AddCursor(PeResourceWriter& w, uint16_t groupId, uint16_t imageId, const IconImage& image,
               const ColourTable& colours, uint16_t hotX, uint16_t hotY);

// Menu template (the plain format, not the extended one).
struct MenuItem {
    std::string text; // empty with id 0 = separator
    uint16_t id = 0;
    uint16_t flags = 0; // MF_GRAYED and the like; MF_POPUP and MF_END are set here
    std::vector<MenuItem> items;
};
std::vector<uint8_t> MakeMenuTemplate(const std::vector<MenuItem>& bar);

// Dialog template (DLGTEMPLATE with DS_SETFONT when a font is given).
struct DialogItem {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t id = 0;
    uint16_t classAtom =
        0; // 0x80 button, 0x81 edit, 0x82 static, 0x83 list box, 0x84 scroll bar, 0x85 combo
    std::string className; // used when classAtom is 0
    std::string text;
};
struct DialogTemplate {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string title;
    uint16_t pointSize = 0; // 0 = no font
    std::string face;
    std::vector<DialogItem> items;
};
std::vector<uint8_t> MakeDialogTemplate(const DialogTemplate& d);

// A RIFF WAVE file of 16-bit mono PCM.
std::vector<uint8_t> MakeWave(const std::vector<int16_t>& samples, uint32_t rate);

} // namespace ovres
