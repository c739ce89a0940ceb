// The binned line reader on small files written here, with their broken
// counts and offsets, then on the packaged shores, borders and rivers laid
// over the packaged Earth picture.
#include <gtest/gtest.h>
#include <netcdf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numbers>

#include "authoring/atlas/GeoLines.h"
#include "testing/temp_dir.h"

using namespace ov::authoring;

namespace {

constexpr const char* kLines = "/usr/share/gmt-gshhg";
constexpr const char* kEarth = "/usr/share/xplanet/images/earth.jpg";

// The variables of a binned file, filled from pieces and then spoilt at will.
struct Binned {
    bool shore = false;
    // The defaults agree with one another: 600 minutes are 10 degrees, so 36 bins span 360
    // degrees, 18 span 180, and 36 * 18 gives 648. A case can then break one number alone.
    int binMinutes = 600, across = 36, down = 18, bins = 648;
    // Three lengths are in play: firstSegment and segmentsInBin have an entry per bin, firstPoint,
    // pointCount and level an entry per segment, and dx and dy an entry per point.
    std::vector<int> firstSegment, segmentsInBin, firstPoint, pointCount, level, dx, dy;
};

// Bins are numbered row by row from the north-west, so bin = row * 36 + column with row 0 at
// 80..90 N.
struct Piece {
    int bin, level;
    std::vector<std::pair<int, int>> offsets; // 0..65535 of the bin's side
};

// Walks the bins in order, not the pieces, so that the segments of one bin end up next to each
// other, as a first index and a count can only name a contiguous range.
Binned MakeBinned(bool shore, const std::vector<Piece>& pieces) {
    Binned b;
    b.shore = shore;
    b.firstSegment.assign(648, 0);
    b.segmentsInBin.assign(648, 0);
    for (int bin = 0; bin < 648; ++bin) {
        // An empty bin still gets the index the next segment will have, with a count of 0. With
        // kPieces, bin 0 has first 0 and count 2, bins 1 to 199 have first 2 and count 0, and bin
        // 200 has first 2 and count 1.
        b.firstSegment[bin] = static_cast<int>(b.firstPoint.size());
        for (const Piece& p : pieces) {
            if (p.bin != bin)
                continue;
            ++b.segmentsInBin[bin];
            // Must be taken before the offsets below are appended; the three pieces of kPieces, of
            // 2, 1 and 3 points, start at 0, 2 and 3.
            b.firstPoint.push_back(static_cast<int>(b.dx.size()));
            b.pointCount.push_back(static_cast<int>(p.offsets.size()));
            b.level.push_back(p.level);
            for (auto [x, y] : p.offsets)
                b.dx.push_back(x), b.dy.push_back(y);
        }
    }
    return b;
}

// Returns void because the ASSERT macros need it; a failed one leaves only this function or the
// lambda it stands in, and the calling test goes on.
void Write(const std::string& path, const Binned& b) {
    int nc = 0;
    ASSERT_EQ(nc_create(path.c_str(), NC_CLOBBER | NC_NETCDF4, &nc), NC_NOERR);
    // Every variable has a length of its own, so that a spoilt one keeps its length.
    std::vector<std::function<void()>> puts;
    // Defines a variable at once but queues its values, since all definitions come before
    // nc_enddef and the data after it.
    auto def = [&](const char* name, nc_type type, std::vector<int> values) {
        int dim = 0, var = 0;
        ASSERT_EQ(nc_def_dim(nc, (std::string("n_") + name).c_str(), values.size(), &dim),
                  NC_NOERR);
        ASSERT_EQ(nc_def_var(nc, name, type, 1, &dim, &var), NC_NOERR) << name;
        // Captures by copy: values is a parameter of def and is gone by the time the queue runs.
        puts.push_back([=] {
            if (type == NC_SHORT) {
                std::vector<short> s(values.size());
                // Keeps the low 16 bits, so 65535 is stored as -1 and 32768 as -32768; a reader
                // has to take them back as unsigned.
                for (size_t i = 0; i < values.size(); ++i)
                    s[i] = static_cast<short>(static_cast<uint16_t>(values[i]));
                nc_put_var_short(nc, var, s.data());
            } else {
                nc_put_var_int(nc, var, values.data());
            }
        });
    };
    // The totals are counted from the lists as they stand after spoiling, the points from dx
    // alone. Dropping one dy therefore leaves 5 values against a stated 6.
    const int segments = static_cast<int>(b.firstPoint.size()),
              points = static_cast<int>(b.dx.size());
    def("Bin_size_in_minutes", NC_INT, {b.binMinutes});
    def("N_bins_in_360_longitude_range", NC_INT, {b.across});
    def("N_bins_in_180_degree_latitude_range", NC_INT, {b.down});
    def("N_bins_in_file", NC_INT, {b.bins});
    def("N_segments_in_file", NC_INT, {segments});
    def("N_points_in_file", NC_INT, {points});
    def("Id_of_first_segment_in_a_bin", NC_INT, b.firstSegment);
    def("N_segments_in_a_bin", NC_SHORT, b.segmentsInBin);
    def("Id_of_first_point_in_a_segment", NC_INT, b.firstPoint);
    if (b.shore) {
        // The shore layout packs a segment into one int: the point count from bit 9 up, the level
        // in bits 6 to 8, and octal 011, which puts a 1 in both of the lowest three-bit fields.
        // Two points at level 1 give 1024 + 64 + 9 = 1097. A level above 7 would spill into the
        // count.
        std::vector<int> packed(b.pointCount.size());
        for (size_t i = 0; i < packed.size(); ++i)
            packed[i] = b.pointCount[i] << 9 | b.level[i] << 6 | 011;
        def("Embedded_npts_levels_exit_entry_for_a_segment", NC_INT, packed);
    } else {
        def("N_points_for_a_segment", NC_SHORT, b.pointCount);
        def("Hierarchial_level_of_a_segment", NC_SHORT, b.level);
    }
    def("Relative_longitude_from_SW_corner_of_bin", NC_SHORT, b.dx);
    def("Relative_latitude_from_SW_corner_of_bin", NC_SHORT, b.dy);
    ASSERT_EQ(nc_enddef(nc), NC_NOERR);
    for (auto& put : puts)
        put();
    ASSERT_EQ(nc_close(nc), NC_NOERR);
}

// Bin 0 lies at 0..10 E, 80..90 N; bin 5 * 36 + 20 at 160..150 W, 30..40 N.
const std::vector<Piece> kPieces = {
    {0, 1, {{0, 0}, {65535, 65535}}},
    {0, 2, {{100, 100}}}, // a single point draws nothing
    {5 * 36 + 20, 3, {{32768, 0}, {0, 6554}, {65535, 65535}}},
};

TEST(GeoLines, ReadsBothLayoutsWithBinsEastOfTheDateLineShownWest) {
    ov::testing::TempDir dir;
    for (bool shore : {false, true}) {
        SCOPED_TRACE(shore ? "shores" : "borders and rivers");
        Write(dir / "f.nc", MakeBinned(shore, kPieces));
        const std::vector<GeoLine> lines = ReadGeoLines(dir / "f.nc");
        // Three pieces go in and two lines come out, as the single point is dropped; lines[1] is
        // therefore the third piece.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].level, 1);
        ASSERT_EQ(lines[0].points.size(), 2u);
        EXPECT_DOUBLE_EQ(lines[0].points[0].first, 0);
        EXPECT_DOUBLE_EQ(lines[0].points[0].second, 80);
        // Offset 65535 stands for the far side of the bin: 65535 / 65535 * 10 degrees is exactly
        // 10. Read as signed it would be -1 and fall just west of 0.
        EXPECT_DOUBLE_EQ(lines[0].points[1].first, 10) << "offsets are unsigned";
        EXPECT_DOUBLE_EQ(lines[0].points[1].second, 90);
        EXPECT_EQ(lines[1].level, 3);
        ASSERT_EQ(lines[1].points.size(), 3u);
        // Column 20 starts at 200 E, which is 160 W, and offset 32768 is a hair over half of
        // 65535, giving about -154.9999; hence a tolerance here and exact equality at the bin's
        // sides.
        EXPECT_NEAR(lines[1].points[0].first, -155, 1e-3);
        EXPECT_DOUBLE_EQ(lines[1].points[0].second, 30);
        EXPECT_NEAR(lines[1].points[1].second, 31, 1e-3);
        EXPECT_DOUBLE_EQ(lines[1].points[2].first, -150);
        // The three points touch all four sides of their bin, so the extent of the points and that
        // of the bin are the same here.
        EXPECT_DOUBLE_EQ(lines[1].west, -160);
        EXPECT_DOUBLE_EQ(lines[1].east, -150);
        EXPECT_DOUBLE_EQ(lines[1].north, 40);
    }
}

TEST(GeoLines, RefusesFilesThatDoNotAddUp) {
    ov::testing::TempDir dir;
    // Each entry spoils one thing in an otherwise sound file of 3 segments and 6 points. For
    // instance 36 * 500 minutes is 300 degrees, not 360, and a last segment of 3 points starting
    // at 4 would end at 7.
    const std::vector<std::pair<const char*, std::function<void(Binned&)>>> cases = {
        {"bins that do not tile the globe", [](Binned& b) { b.binMinutes = 500; }},
        {"a bin count unlike the grid's", [](Binned& b) { b.bins = 600; }},
        {"a bin naming segments past the end", [](Binned& b) { b.segmentsInBin[0] = 9; }},
        {"a negative first segment", [](Binned& b) { b.firstSegment[0] = -1; }},
        {"a segment naming points past the end", [](Binned& b) { b.firstPoint.back() = 4; }},
        {"a list shorter than its count", [](Binned& b) { b.dy.pop_back(); }},
    };
    for (const auto& [what, spoil] : cases) {
        // Built afresh for each case, so that no damage carries over to the next one.
        Binned b = MakeBinned(false, kPieces);
        spoil(b);
        Write(dir / "bad.nc", b);
        EXPECT_THROW(ReadGeoLines(dir / "bad.nc"), std::runtime_error) << what;
    }
    ov::testing::WriteHostFile(dir / "text.nc", "not a netCDF file\n");
    for (const std::string& path : {dir / "text.nc", dir / "missing.nc"}) {
        // Caught by hand, since EXPECT_THROW does not look at the message, which has to name the
        // file.
        try {
            ReadGeoLines(path);
            ADD_FAILURE() << path;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST(GeoLines, DrawsTheLevelsAskedForInsideTheBox) {
    GeoLine line;
    line.level = 1;
    line.points = {{-175, 85}, {-135, 85}};
    // No reader fills the bounds here, so they are set by hand to match the points; changing the
    // points means changing these too.
    line.west = -175, line.east = -135, line.south = line.north = 85;
    GeoLine small = line;
    small.level = 4;
    for (auto& p : small.points)
        p.second = -85;
    small.south = small.north = -85;
    ovart::RgbImage pic{36, 18, std::vector<uint8_t>(36 * 18 * 3, 0)};
    // The picture starts black and the lines are red, so a red byte other than 0 marks a drawn
    // pixel.
    auto lit = [&pic](int x, int y) { return pic.rgb[(static_cast<size_t>(y) * 36 + x) * 3] != 0; };
    // The whole globe on 36 by 18 pixels makes 10 degrees a pixel: -175 falls in column 0, -135 in
    // column 4 and latitude 85 in row 0. Levels 1 to 3 are drawn one pixel wide, which leaves out
    // the level 4 line in row 17.
    DrawGeoLines(pic, GeoBox{}, {line, small}, {255, 0, 0, 1, 3, 1});
    for (int x = 0; x <= 4; ++x)
        EXPECT_TRUE(lit(x, 0)) << x;
    EXPECT_FALSE(lit(5, 0));
    EXPECT_FALSE(lit(0, 17)) << "a level not asked for";
    // Counting the whole picture also catches stray pixels that the single checks above would
    // miss.
    int count = 0;
    for (size_t i = 0; i < pic.rgb.size(); i += 3)
        count += pic.rgb[i] != 0;
    EXPECT_EQ(count, 5);

    // Two pixels wide, and nothing of a piece that lies outside the box.
    ovart::RgbImage region{40, 40, std::vector<uint8_t>(40 * 40 * 3, 0)};
    // Here 40 degrees lie on 40 pixels, so the line starts at column 5 of row 5 and runs past the
    // right edge at 140 W. Levels 0 to 9 take in the level 4 line as well, so only the box keeps
    // it out.
    DrawGeoLines(region, GeoBox{-180, 90, -140, 50}, {line, small}, {255, 0, 0, 0, 9, 2});
    EXPECT_NE(region.rgb[(6 * 40 + 5) * 3], 0) << "the second row of the line";
    count = 0;
    for (size_t i = 0; i < region.rgb.size(); i += 3)
        count += region.rgb[i] != 0;
    EXPECT_EQ(count, 2 * 35) << "from 5 to the right edge";
}

// The packaged data: known places lie on its lines, and its shores drawn on
// the packaged Earth picture run between sea and land.
class PackagedLines : public ::testing::Test {
protected:
    // A skip raised in SetUp also keeps the test body from running.
    void SetUp() override {
        if (!std::filesystem::exists(std::string(kLines) + "/binned_GSHHS_l.nc") ||
            !std::filesystem::exists(kEarth))
            GTEST_SKIP() << "the packaged lines or Earth picture are not installed";
    }
    // Distance in degrees to the nearest point of the level's lines, not to the stretch between
    // two points. Longitudes shrink with the cosine of the latitude: at 65.6 N a degree counts
    // about 0.41. Nothing wraps at 180, so a place should not lie near the date line. With no line
    // of the level the result is 1e9, which fails the check.
    static double Nearest(const std::vector<GeoLine>& lines, int level, double lon, double lat) {
        double best = 1e9;
        for (const GeoLine& l : lines)
            if (l.level == level)
                for (auto [x, y] : l.points)
                    best = std::min(
                        best,
                        std::hypot((x - lon) * std::cos(lat * std::numbers::pi / 180), y - lat));
        return best;
    }
};

TEST_F(PackagedLines, KnownPlacesLieOnTheirLines) {
    const auto shores = ReadGeoLines(std::string(kLines) + "/binned_GSHHS_l.nc");
    const auto borders = ReadGeoLines(std::string(kLines) + "/binned_border_l.nc");
    const auto rivers = ReadGeoLines(std::string(kLines) + "/binned_river_l.nc");
    // Guards the loops below, which would pass on an empty set.
    ASSERT_GT(shores.size(), 5000u);
    for (const auto* set : {&shores, &borders, &rivers})
        for (const GeoLine& l : *set)
            for (auto [lon, lat] : l.points)
                ASSERT_TRUE(lon >= -180 && lon <= 180 && lat >= -90 && lat <= 90)
                    << lon << " " << lat;
    struct Place {
        const char* name;
        const std::vector<GeoLine>* lines;
        int level;
        double lon, lat;
    };
    // The limit of 0.3 degrees is about 33 km, room for the coarse points of the lines and the
    // rounded coordinates.
    for (const Place& p : {
             Place{"Cabo da Roca", &shores, 1, -9.50, 38.78},
             Place{"Cape of Good Hope", &shores, 1, 18.47, -34.36},
             Place{"Cape Prince of Wales", &shores, 1, -167.99, 65.60},
             Place{"Lake Victoria at Kisumu", &shores, 2, 34.75, -0.10},
             Place{"Basel, where France, Germany and Switzerland meet", &borders, 1, 7.59, 47.59},
             Place{"the Nile at Aswan", &rivers, 1, 32.89, 24.09},
         })
        EXPECT_LT(Nearest(*p.lines, p.level, p.lon, p.lat), 0.3) << p.name;
}

TEST_F(PackagedLines, ShoresDrawnOnTheEarthPictureRunBetweenSeaAndLand) {
    ovart::RgbImage earth;
    std::string error;
    ASSERT_TRUE(ovart::ReadJpeg(kEarth, &earth, &error)) << error;
    const ovart::RgbImage world = ovart::ScaleByArea(earth, 960, 480);
    ovart::RgbImage drawn = world;
    // Sea shores between the sea ice of the Arctic and the ice of the Antarctic,
    // without the islands too small to show at this size.
    std::vector<GeoLine> shores = ReadGeoLines(std::string(kLines) + "/binned_GSHHS_l.nc");
    // Width plus height under 2 degrees is about 5 pixels at 960 across 360 degrees. The measure
    // is taken per line, so short pieces of a long shore go as well.
    std::erase_if(shores, [](const GeoLine& l) { return l.east - l.west + l.north - l.south < 2; });
    DrawGeoLines(drawn, GeoBox{}, shores, {255, 0, 255, 1, 1, 1});
    auto at = [](const ovart::RgbImage& p, int x, int y) {
        return &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
    };
    // Counts as sea when blue leads red by more than 20 and is not below green; everything else,
    // ice included, counts as land.
    auto sea = [](const uint8_t* c) { return c[2] > c[0] + 20 && c[2] >= c[1]; };
    int lines = 0, between = 0;
    // Rows 53 to 399, at 0.375 degrees a row, run from about 70 N to 60 S.
    for (int y = 20 * 480 / 180; y < 150 * 480 / 180; ++y)
        for (int x = 0; x < 960; ++x) {
            const uint8_t* c = at(drawn, x, y);
            // A pixel counts only if it is magenta now and was not so in the picture before
            // drawing.
            if (!(c[0] == 255 && c[1] == 0 && c[2] == 255) ||
                std::memcmp(c, at(world, x, y), 3) == 0)
                continue;
            ++lines;
            bool water = false, land = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    // The five by five window wraps round in longitude, where the picture's sides
                    // meet, but stops at the top and bottom rows.
                    const int nx = (x + dx + 960) % 960, ny = std::clamp(y + dy, 0, 479);
                    (sea(at(world, nx, ny)) ? water : land) = true;
                }
            between += water && land;
        }
    // The minimum keeps the share below from being met by a handful of pixels, or by none.
    ASSERT_GT(lines, 10000);
    EXPECT_GT(between, lines * 95 / 100) << between << " of " << lines << " shore pixels";
}

} // namespace
