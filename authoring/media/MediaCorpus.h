#pragma once
// The media corpus: pictures and maps described in text, made from
// photographs that system packages install. Each item begins with "rin:":
//
//   rin: 2000470
//   type: picture                 (or map; or video, scene, bubble: see ovmovies)
//   title: Basalt columns above a grey sea
//   article: 100033               (what Goto Article opens)
//   source: wallpaper NAME.jpg    (or "earth", the packaged picture of the Earth, or
//                                 "planet NAME.jpg", a picture beside it)
//   crop: X0 Y0 X1 Y1             (fractions of the source, default 0 0 1 1)
//   size: W H                     (the main picture's size in pixels)
//   caption: text                 ("|" ends a paragraph, *words* are bold)
//   alt: text
//   note: text
//   hotspot: link L T R B RIN | text L T R B TEXT | sound L T R B NUMBER
//   group: RIN TITLE              (one line per picture of the group)
//   overlay: RIN TITLE            (one line per map overlay)
//   zoomout: RIN
//   legend: yes
//   permission: Y                 (N forbids printing, anything else copying)
//   speech: text                  (a video's sound track, spoken)
//   spot: NAME L T R B            (a bubble view's hot spot, fractions of its picture)
#include <cstdint>
#include <string>
#include <vector>

#include "authoring/media/GrfWriter.h"
#include "resources/art/WorldMap.h"

namespace ov::authoring {

struct BubbleSpotSource {
    std::string name;
    double box[4] = {0, 0, 0, 0};
};

struct MediaItemSource {
    GrfSource record;       // everything but the pictures
    int mediaTypeDigit = 3; // 3 picture, 6 map, 2 video, 7 scene, 9 bubble view
    std::string speech;
    std::vector<BubbleSpotSource> spots;
    std::string sourceKind; // "earth", "wallpaper" or "planet"
    std::string sourceName; // the wallpaper's or planet picture's file name
    double crop[4] = {0, 0, 1, 1};
    int width = 640, height = 480;
    bool legend = false;
    std::string file; // where it was read, for messages
    int line = 0;
};

// Caption text as a record stores it: "|" ends a paragraph (byte 13), *words*
// are bold (130 ... 128).
std::string StyledText(const std::string& text);

// Reads every *.med file of a folder; throws std::runtime_error naming the
// file and line of a mistake, among them a number outside the item class of
// the item's type (which the program would show without its icon).
std::vector<MediaItemSource> ReadMediaCorpus(const std::string& folder);

// Where the photographs come from.
struct PictureSources {
    std::string earth;      // an equirectangular JPEG of the Earth
    std::string wallpapers; // a folder of JPEG photographs
};

// The photograph an item is made of.
std::string SourcePicture(const MediaItemSource& item, const PictureSources& sources);

// The record with its pictures: the source cropped and scaled, quantised
// to at most 236 colours, the thumbnail and list pictures made from it.
GrfImage BuildMediaItem(const MediaItemSource& item, const PictureSources& sources);

// A record for a picture drawn elsewhere (the atlas maps): the picture
// quantised as above with its thumbnail and list picture, a legend of its
// colours when asked, and a locator picture when one is given.
GrfImage BuildPictureRecord(GrfSource record, const ovart::RgbImage& picture, bool legend,
                            const ovart::RgbImage* locator = nullptr);

} // namespace ov::authoring
