/*
 * Plans a sample atlas from a list of regions, countries and cities, then draws each planned map
 * from one picture of the whole Earth. PlanAtlas puts the world map first, adds the maps of each
 * region, and only then places cities and countries, because these need the finished map list to
 * choose a map and number their hot spots. Place and distance lines refer to a map by its rin and
 * to a hot spot by its index, so hot spots must keep the order in which they were added.
 * DrawAtlasMap takes one plan at a time and turns it into a picture record. Both steps treat
 * degrees as evenly spaced pixels, so dots, boxes and lines agree with the picture.
 */
#include "authoring/atlas/AtlasSample.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "authoring/media/MediaCorpus.h"

namespace ov::authoring {
namespace {

// The part of the world each region's map shows (west, north, east, south);
// a region not named here gets the box of its cities.
struct RegionBox {
    const char* name;
    double west, north, east, south;
    // The article that the region's maps give as their reference.
    uint32_t article;
};
// The order counts twice: it sets the order of the region boxes on the world map, and a region's
// place in it is added to the base numbers below to make its rins.
const RegionBox kRegionBoxes[] = {
    {"Middle East", 25, 43, 65, 10, 100013},
    {"Europe", -25, 72, 45, 34, 100017},
    {"Africa", -20, 38, 55, -36, 100022},
    {"Asia", 25, 78, 150, -12, 100009},
    {"North America", -170, 75, -50, 14, 100010},
    {"Central and South America", -120, 33, -30, -56, 100011},
    {"Australasia and Oceania", 110, 5, 180, -50, 100013},
    {"Antarctica", -180, -60, 180, -90, 100010},
};

constexpr int kMapLong = 760, kMapHigh = 520;
// The bases lie 100 apart, so each kind of map has room for 100 regions before its numbers run
// into the next kind's.
constexpr uint32_t kPoliticalBase = 3000301, kTerrainBase = 3000401;
constexpr uint32_t kCoastBase = 3000501, kBorderBase = 3000601, kRiverBase = 3000701;
constexpr uint32_t kWorldArticle = 100013;
constexpr size_t kLineRoom = kMaxListLine - 2;

// Control characters become spaces after the conversion, so a tab or line end in a name cannot
// break a list line. The unsigned cast keeps bytes from 0x80 up from being taken for negative
// values and blanked.
std::string Cleaned(const std::string& utf8) {
    std::string s = PlaceName(utf8);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return s;
}

// The record with its name cut so that the line fits what the program reads.
ListRecord Fitted(ListLayout layout, ListRecord r) {
    r.title = r.title.substr(0, kMaxListTitle);
    for (;;) {
        // The line is measured with a one-letter title, and that letter is taken off again, which
        // leaves the length of all the other fields. What remains of kLineRoom is the title's
        // room. The room does not depend on the title, so after one cut the next pass returns.
        ListRecord probe = r;
        // Not `= "x"`: GCC 12 at -O2 warns falsely of overlapping copies there.
        probe.title.assign(1, 'x');
        const size_t room = kLineRoom - (FormatListLine(layout, probe).size() - 1);
        if (r.title.size() <= room)
            return r;
        r.title.resize(room);
    }
}

GrfHotSpotSource Box(int left, int top, int right, int bottom, uint32_t target = 0) {
    GrfHotSpotSource h;
    h.left = static_cast<int16_t>(left);
    h.top = static_cast<int16_t>(top);
    h.right = static_cast<int16_t>(right);
    h.bottom = static_cast<int16_t>(bottom);
    h.target = target;
    return h;
}

// Fits the box into 760 by 520 pixels and keeps its shape in degrees. Europe, 70 by 38 degrees,
// becomes 760 by 413. The Middle East, 40 by 33, would be 627 high, so the height is held at 520
// and the width becomes 630. The box must have some height and width, since both are divided by.
AtlasMapPlan MapOf(const std::string& title, double w, double n, double e, double s) {
    AtlasMapPlan m;
    m.title = title;
    m.west = w;
    m.north = n;
    m.east = e;
    m.south = s;
    const double aspect = (e - w) / (n - s);
    m.width = kMapLong;
    m.height = static_cast<int>(std::lround(kMapLong / aspect));
    if (m.height > kMapHigh) {
        m.height = kMapHigh;
        m.width = static_cast<int>(std::lround(kMapHigh * aspect));
    }
    m.record.title = title;
    m.record.permission = 'Y';
    return m;
}

} // namespace

// Turns degrees into pixels in a straight line from the north-west corner. A point outside the box
// returns false and leaves x and y as they were. The edges count as inside, and the min brings the
// east and south edges back onto the last pixel: on the 960-wide world map, longitude 180 gives
// 960 and is set to 959.
bool AtlasMapPlan::Project(double lat, double lon, int* x, int* y) const {
    if (lon < west || lon > east || lat > north || lat < south)
        return false;
    *x = std::min(width - 1, static_cast<int>((lon - west) / (east - west) * width));
    *y = std::min(height - 1, static_cast<int>((north - lat) / (north - south) * height));
    return true;
}

AtlasPlan PlanAtlas(const std::vector<WorldRegion>& regions, bool lineOverlays) {
    AtlasPlan plan;
    AtlasMapPlan world = MapOf("Flat World Map", -180, 90, 180, -90);
    // MapOf would make the world 760 by 380; it is made larger here in the same two-to-one shape.
    world.width = 960;
    world.height = 480;
    world.rin = kWorldMapRin;
    world.record.rin = kWorldMapRin;
    world.record.referenceRin = kWorldArticle;
    plan.maps.push_back(world);

    // Regions in the order of the box table, so that the world map's smaller
    // boxes come before the ones that hold them.
    std::vector<const WorldRegion*> order;
    // The list holds addresses of the caller's regions, and these also serve as keys for the
    // political maps further down.
    for (const RegionBox& b : kRegionBoxes)
        for (const WorldRegion& r : regions)
            if (r.name == b.name)
                order.push_back(&r);
    for (const WorldRegion& r : regions)
        if (std::find(order.begin(), order.end(), &r) == order.end())
            order.push_back(&r);

    // Holds positions in plan.maps and not pointers, because the vector may move its maps as it
    // grows.
    std::map<const WorldRegion*, size_t> political;
    for (size_t i = 0; i < order.size(); ++i) {
        const WorldRegion& r = *order[i];
        // The box starts inside out so that the first city sets all four sides. An unlisted region
        // without cities keeps it that way and is skipped below; its number is then left unused.
        double w = 180, n = -90, e = -180, s = 90;
        uint32_t article = kWorldArticle;
        bool known = false;
        for (const RegionBox& b : kRegionBoxes)
            if (r.name == b.name) {
                w = b.west, n = b.north, e = b.east, s = b.south;
                article = b.article;
                known = true;
            }
        if (!known) {
            for (const WorldCountry& c : r.countries)
                for (const WorldCity& city : c.cities) {
                    // Two degrees of margin give even a single city a box of 4 by 4 degrees.
                    w = std::min(w, city.lon - 2), e = std::max(e, city.lon + 2);
                    n = std::max(n, city.lat + 2), s = std::min(s, city.lat - 2);
                }
            if (w >= e || s >= n)
                continue;
            // The margin can push a box past the pole or the 180th meridian, where the Earth
            // picture has no pixels.
            w = std::max(w, -180.0), e = std::min(e, 180.0);
            n = std::min(n, 90.0), s = std::max(s, -90.0);
        }
        const std::string name = Cleaned(r.name);
        const uint32_t pol = kPoliticalBase + static_cast<uint32_t>(i);
        const uint32_t ter = kTerrainBase + static_cast<uint32_t>(i);
        struct Variant {
            const char* theme;
            uint32_t rin;
            AtlasLayer layer;
        };
        std::vector<Variant> variants = {{"Political", pol, AtlasLayer::None},
                                         {"Terrain", ter, AtlasLayer::None}};
        if (lineOverlays) {
            const uint32_t at = static_cast<uint32_t>(i);
            variants.push_back({"Coastlines", kCoastBase + at, AtlasLayer::Coastlines});
            variants.push_back({"Borders", kBorderBase + at, AtlasLayer::Borders});
            variants.push_back({"Rivers", kRiverBase + at, AtlasLayer::Rivers});
        }
        std::vector<GrfListElement> overlayList;
        // The list is completed before the first map is made, so each map of the region offers all
        // its themes, itself included.
        for (const Variant& v : variants)
            overlayList.push_back({v.theme, v.rin});
        for (const Variant& v : variants) {
            const bool terrain = v.rin == ter;
            const std::string title = v.rin == pol ? name : std::string(v.theme) + " of " + name;
            AtlasMapPlan m = MapOf(title, w, n, e, s);
            m.region = name;
            m.terrain = terrain;
            m.layer = v.layer;
            m.rin = v.rin;
            m.record.rin = m.rin;
            m.record.referenceRin = article;
            m.record.overlays.push_back({"ZOOM_OUT", kWorldMapRin});
            m.record.overlays.push_back({"MAP_OLAY", 0});
            m.record.lists.push_back(overlayList);
            if (terrain)
                m.record.overlays.push_back({"LEGEND", 0, -1, 1});
            // Taken before the push, so the size is the index this map is about to get.
            if (v.rin == pol)
                political[&r] = plan.maps.size();
            plan.maps.push_back(m);
        }
        // The region's box on the world map opens its political map.
        AtlasMapPlan& wm = plan.maps[0];
        // The world map is looked up again for each region, because the pushes above may have
        // moved it.
        int x0, y0, x1, y1;
        // North-west is the top left corner and south-east the bottom right. Europe's box comes
        // out as 413, 48 to 600, 149.
        wm.Project(n, w, &x0, &y0);
        wm.Project(s, e, &x1, &y1);
        wm.record.hotSpots.push_back(Box(x0, y0, x1, y1, pol));
        plan.places.push_back(Fitted(ListLayout::Places,
                                     {"RGN", static_cast<long>(pol), "0", 0, 0, 0, "", "", name}));
    }

    // Cities and countries: framed on the political map of their region when
    // they lie on it, else on the world map.
    for (const WorldRegion& r : regions) {
        for (const WorldCountry& c : r.countries) {
            const std::string country = Cleaned(c.name);
            // For each map, the pixels of this country's cities on it; used below to choose the
            // country's map and frame.
            std::map<size_t, std::vector<std::pair<int, int>>> onMap;
            for (const WorldCity& city : c.cities) {
                // Index 0 is the world map, the fallback when the region has no political map or
                // the city lies outside it.
                size_t at = 0;
                int x = 0, y = 0;
                auto it = political.find(&r);
                if (it == political.end() ||
                    !plan.maps[it->second].Project(city.lat, city.lon, &x, &y)) {
                    plan.maps[0].Project(city.lat, city.lon, &x, &y);
                } else {
                    at = it->second;
                }
                // A city on a regional map gets a dot on the world map too, but no hot spot there.
                // A city that fell back to the world map gets its dot below, so it is not drawn
                // twice.
                if (at != 0) {
                    int wx = 0, wy = 0;
                    plan.maps[0].Project(city.lat, city.lon, &wx, &wy);
                    plan.maps[0].dots.emplace_back(wx, wy);
                }
                AtlasMapPlan& m = plan.maps[at];
                // The index the next hot spot will have. It must be read before the push, as the
                // place and distance lines both point to it.
                const long spot = static_cast<long>(m.record.hotSpots.size());
                m.record.hotSpots.push_back(Box(x - 4, y - 4, x + 4, y + 4));
                m.dots.emplace_back(x, y);
                onMap[at].emplace_back(x, y);
                std::string shown = Cleaned(city.name);
                if (!country.empty())
                    shown += ", " + country;
                plan.places.push_back(
                    Fitted(ListLayout::Places, {"CTY", static_cast<long>(m.rin), "1",
                                                kHotSpotSection, spot, 1, "", "", shown}));
                plan.distances.push_back(Fitted(
                    ListLayout::Distances, {"CTY", static_cast<long>(m.rin), "1", kHotSpotSection,
                                            spot, 1, city.latitude, city.longitude, shown}));
            }
            // A country without a name gets no line or frame of its own, though its cities are
            // already listed.
            if (onMap.empty() || country.empty())
                continue;
            // The country on the map that holds most of its cities.
            auto best = std::max_element(onMap.begin(), onMap.end(), [](auto& a, auto& b) {
                return a.second.size() < b.second.size();
            });
            AtlasMapPlan& m = plan.maps[best->first];
            // Starts inside out, beyond the pixels of the planned maps, so that the first city
            // sets each side.
            int l = 1 << 15, t = 1 << 15, rr = -1, b = -1;
            for (auto [x, y] : best->second)
                l = std::min(l, x), t = std::min(t, y), rr = std::max(rr, x), b = std::max(b, y);
            const long spot = static_cast<long>(m.record.hotSpots.size());
            // The frame reaches 8 pixels past the outermost cities, so it holds their 4-pixel
            // boxes with room to spare. Cities at 100, 200 and 140, 260 give a frame from 92, 192
            // to 148, 268.
            m.record.hotSpots.push_back(Box(l - 8, t - 8, rr + 8, b + 8));
            plan.places.push_back(
                Fitted(ListLayout::Places, {"CNT", static_cast<long>(m.rin), "2", kHotSpotSection,
                                            spot, 1, "", "", country}));
        }
    }
    return plan;
}

GrfImage DrawAtlasMap(const AtlasMapPlan& map, const ovart::RgbImage& earth,
                      const AtlasLines* lines) {
    // The Earth picture spans -180 to 180 and 90 to -90.
    const int x0 = static_cast<int>((map.west + 180) / 360 * earth.width);
    // A very small box may start and end in the same pixel of the Earth picture; the cut is still
    // made one pixel wide, and likewise one high.
    const int x1 = std::max(x0 + 1, static_cast<int>((map.east + 180) / 360 * earth.width));
    const int y0 = static_cast<int>((90 - map.north) / 180 * earth.height);
    const int y1 = std::max(y0 + 1, static_cast<int>((90 - map.south) / 180 * earth.height));
    ovart::RgbImage cut;
    cut.width = std::min(x1, earth.width) - x0;
    cut.height = std::min(y1, earth.height) - y0;
    cut.rgb.resize(static_cast<size_t>(cut.width) * cut.height * 3);
    for (int y = 0; y < cut.height; ++y)
        std::copy_n(&earth.rgb[(static_cast<size_t>(y0 + y) * earth.width + x0) * 3],
                    static_cast<size_t>(cut.width) * 3,
                    &cut.rgb[static_cast<size_t>(y) * cut.width * 3]);
    ovart::RgbImage pic = ovart::ScaleByArea(cut, map.width, map.height);
    // Dots are wider than their centre pixel, so one at the map's edge would write outside the
    // picture without this test.
    auto put = [&pic](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        if (x < 0 || y < 0 || x >= pic.width || y >= pic.height)
            return;
        uint8_t* p = &pic.rgb[(static_cast<size_t>(y) * pic.width + x) * 3];
        p[0] = r, p[1] = g, p[2] = b;
    };
    // The world map is told apart by its empty region name. Only regional maps other than terrain
    // get a locator.
    const bool regional = !map.terrain && !map.region.empty();
    const bool political = regional && map.layer == AtlasLayer::None;
    if (political) {
        // Paler, so that the marked cities stand out.
        for (size_t i = 0; i < pic.rgb.size(); i += 3) {
            // Each channel moves halfway to its target, 255 for red and green but 231 for blue,
            // which leaves a slight warm tint. A grey of 100 becomes 177, 177, 165.
            pic.rgb[i] = static_cast<uint8_t>((pic.rgb[i] + 255) / 2);
            pic.rgb[i + 1] = static_cast<uint8_t>((pic.rgb[i + 1] + 255) / 2);
            pic.rgb[i + 2] = static_cast<uint8_t>((pic.rgb[i + 2] + 231) / 2);
        }
    }
    // Terrain maps stay bare: their legend lists the picture's colours.
    if (lines && !map.terrain) {
        const GeoBox box{map.west, map.north, map.east, map.south};
        // Sea shores and lakes; the grounding line under Antarctica's ice is left out.
        const LineStyle shore =
            political ? LineStyle{60, 90, 150, 1, 2, 1} : LineStyle{250, 245, 200, 1, 2, 1};
        DrawGeoLines(pic, box, lines->shores, shore);
        // Shores are drawn first, then rivers or borders, so the theme's own lines lie on top
        // where they meet.
        if (map.layer == AtlasLayer::Rivers)
            DrawGeoLines(pic, box, lines->rivers, {70, 190, 255, 0, 3, 1});
        // Besides the Borders overlay, political maps and the world map show borders as well. A
        // Coastlines map gets the shores alone.
        if (political || map.region.empty() || map.layer == AtlasLayer::Borders)
            DrawGeoLines(pic, box, lines->borders,
                         political ? LineStyle{150, 40, 120, 1, 1, 1}
                                   : LineStyle{235, 50, 40, 1, 1, 1});
    }
    if (!map.terrain)
        for (auto [x, y] : map.dots)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    put(x + dx, y + dy, 170, 20, 20);
    ovart::RgbImage locator;
    if (regional) {
        // At 120 by 60, one pixel stands for three degrees each way. Europe's frame runs from 51
        // to 75 across and from 6 to 18 down.
        locator = ovart::ScaleByArea(earth, 120, 60);
        const int lx0 = static_cast<int>((map.west + 180) / 360 * 120);
        // An east edge at 180 degrees gives 120, one past the last column. It is held at 119
        // because mark, unlike put, does not test its position.
        const int lx1 = std::min(119, static_cast<int>((map.east + 180) / 360 * 120));
        const int ly0 = static_cast<int>((90 - map.north) / 180 * 60);
        const int ly1 = std::min(59, static_cast<int>((90 - map.south) / 180 * 60));
        auto mark = [&locator](int x, int y) {
            uint8_t* p = &locator.rgb[(static_cast<size_t>(y) * 120 + x) * 3];
            p[0] = 255, p[1] = 0, p[2] = 0;
        };
        for (int x = lx0; x <= lx1; ++x)
            mark(x, ly0), mark(x, ly1);
        for (int y = ly0; y <= ly1; ++y)
            mark(lx0, y), mark(lx1, y);
    }
    return BuildPictureRecord(map.record, pic, map.terrain, regional ? &locator : nullptr);
}

} // namespace ov::authoring
