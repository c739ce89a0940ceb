#pragma once
// The sample disc's atlas from packaged geography: the flat world map and one
// map of every region in two themes (political, with the cities marked, and
// terrain), cut from an equirectangular picture of the Earth; and the two
// place lists, whose places are framed on their maps through hot spots.
#include <cstdint>
#include <string>
#include <vector>

#include "authoring/atlas/GeoLines.h"
#include "authoring/atlas/WorldLocations.h"
#include "authoring/listdata/ListDataWriter.h"
#include "authoring/media/GrfWriter.h"
#include "resources/art/WorldMap.h"

namespace ov::authoring {

constexpr uint32_t kWorldMapRin = 3000258;
// The section of a text location that names hot spots (offset the first, length the count).
constexpr long kHotSpotSection = 220;

// The line overlay a map of a region is drawn with.
enum class AtlasLayer { None, Coastlines, Borders, Rivers };

struct AtlasMapPlan {
    uint32_t rin = 0;
    std::string title;
    std::string region; // "" for the world map
    bool terrain = false;
    AtlasLayer layer = AtlasLayer::None;
    double west = -180, north = 90, east = 180, south = -90;
    int width = 0, height = 0;
    GrfSource record; // everything but the pictures
    // Where the places marked on a political map lie (pixels).
    std::vector<std::pair<int, int>> dots;
    // Picture x and y of a place; false when it lies outside the map.
    bool Project(double lat, double lon, int* x, int* y) const;
};

struct AtlasPlan {
    std::vector<AtlasMapPlan> maps;
    std::vector<ListRecord> places;    // map_loc.dat: cities, countries, regions
    std::vector<ListRecord> distances; // distcalc.dat: the cities with their coordinates
};

// Lays the maps and lists out from the locations; names go to Windows-1252.
// With line overlays every region also gets a map of its coastlines, one of
// its borders and one of its rivers, listed beside its two themes.
AtlasPlan PlanAtlas(const std::vector<WorldRegion>& regions, bool lineOverlays = false);

// Coastlines, borders and rivers, each as ReadGeoLines gives them.
struct AtlasLines {
    std::vector<GeoLine> shores, borders, rivers;
};

// The graphic record of one planned map, drawn from the Earth picture, with
// the coastlines and borders of its theme and its overlay's lines when given.
GrfImage DrawAtlasMap(const AtlasMapPlan& map, const ovart::RgbImage& earth,
                      const AtlasLines* lines = nullptr);

} // namespace ov::authoring
