#pragma once
// Graphic records as the discs store them: the header, the texts and tables
// it points at, the list picture and the thumbnail, with the item's main
// picture (and a legend or locator picture) following the record's end.
#include <cstdint>
#include <string>
#include <vector>

namespace ov::authoring {

struct GrfHotSpotSource {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    uint32_t target = 0; // kind 0 a RIN, kind 3 a sound number
    int16_t kind = 0;    // 0 link, 1 text pop-up, 3 sound
};

struct GrfListElement {
    std::string title;
    uint32_t rin = 0;
};

struct GrfOverlaySource {
    std::string kind;   // ZOOM_OUT, MAP_OLAY, TRA_OLAY, GROUP or LEGEND
    uint32_t value = 0; // ZOOM_OUT a RIN; the list kinds a list number
    // LEGEND: -1 places it at the legend picture written behind the main picture.
    int64_t legendOffset = -1;
    uint32_t present = 1;
};

struct GrfTextSource {
    uint32_t key = 0; // non-zero for the named texts, which come first
    std::string text;
};

struct GrfSource {
    uint32_t rin = 0;          // the record's own RIN
    uint32_t referenceRin = 0; // the article "Goto Article" opens
    std::string title;
    std::string caption; // empty: no caption (length 0)
    std::string altCaption, note;
    std::vector<GrfTextSource> texts; // at most 20
    std::vector<GrfHotSpotSource> hotSpots;
    std::vector<GrfOverlaySource> overlays;
    std::vector<std::vector<GrfListElement>> lists; // at most 10
    uint32_t linkedMedia = 0;
    char permission = 'Y';
    std::vector<uint8_t> thumbnail;   // GIF
    std::vector<uint8_t> listPicture; // GIF, may be empty
    std::vector<uint8_t> picture;     // the main GIF, behind the record
    std::vector<uint8_t> legend;      // GIF behind the main picture, may be empty
    std::vector<uint8_t> locator;     // GIF behind the legend, may be empty
};

struct GrfImage {
    std::vector<uint8_t> bytes; // record, main picture, legend, locator
    size_t recordLength = 0;    // the record alone: its thumbnail end
};

// Throws std::invalid_argument when a count exceeds the format's tables or
// a text holds a NUL.
GrfImage WriteGrfRecord(const GrfSource& source);

} // namespace ov::authoring
