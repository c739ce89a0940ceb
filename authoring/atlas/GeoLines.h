#pragma once
// Coastlines, borders and rivers from binned vector files (netCDF): the world
// is cut into square bins, each holding line pieces whose points are 16-bit
// offsets from the bin's south-west corner. Pieces never leave their bin, so
// none crosses the date line.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "resources/art/WorldMap.h"

namespace ov::authoring {

struct GeoLine {
    // Shores: 1 sea, 2 lake, 3 island in a lake, 4 pond, 6 Antarctic grounding
    // line. Borders: 1 national, 2 internal, 3 maritime. Rivers: 0 river lakes,
    // 1 major rivers, then ever smaller ones.
    int level = 0;
    double west = 0, south = 0, east = 0, north = 0; // bounds of the points
    std::vector<std::pair<double, double>> points;   // longitude (-180..180), latitude
};

// Every piece of one file. Throws std::runtime_error naming the file when it
// cannot be read or its counts and offsets do not add up.
std::vector<GeoLine> ReadGeoLines(const std::string& path);

struct GeoBox {
    double west = -180, north = 90, east = 180, south = -90;
};

struct LineStyle {
    uint8_t r = 0, g = 0, b = 0;
    int minLevel = 0, maxLevel = 0; // the levels drawn
    int width = 1;                  // 1 or 2 pixels
};

// Draws the pieces that fall in the box onto a picture of that box
// (equirectangular, the box's west-north corner at pixel 0, 0).
void DrawGeoLines(ovart::RgbImage& picture, const GeoBox& box, const std::vector<GeoLine>& lines,
                  const LineStyle& style);

} // namespace ov::authoring
