// The atlas's arithmetic, case by case, and the distances against an
// independent haversine on the same sphere.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "atlas/geo/AtlasGeo.h"

using namespace atlasgeo;

namespace {

// The rows cover a name followed by more text and a title that is nothing but the name; whatever
// fails to match, the empty title included, falls back to Political.
TEST(AtlasTheme, FromTheTitlesStart) {
    const struct {
        const char *title, *theme;
    } cases[] = {
        {"Terrain of Europe", "Terrain"},
        {"Population density of Asia", "Population density"},
        {"Average July temperatures: Africa", "Average July temperatures"},
        {"Mining and manufacturing", "Mining and manufacturing"},
        {"terrain of Europe", "Political"}, // case counts
        {"Europe: Terrain", "Political"},   // only at the start
        {"Flat World Map", "Political"},
        {"", "Political"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ThemeFromTitle(c.title), c.theme) << c.title;
}

TEST(AtlasLabel, SplitsAtTheLastSpaceThatFits) {
    // Seven pixels a character.
    auto width = [](const CString& s) { return s.GetLength() * 7; };
    // At seven pixels a character the limit of 153 admits 21 characters (147) and refuses 22
    // (154). "Average January" is 15 characters, 105 pixels, and fits; a first word that is itself
    // too wide leaves no split, so the whole text goes to the second line.
    const struct {
        const char *theme, *first, *second;
    } cases[] = {
        {"Average January temperatures", "Average January", "temperatures"},
        {"Average yearly precipitation and more", "Average yearly", "precipitation and more"},
        {"Supercalifragilisticexpialidocious", "", "Supercalifragilisticexpialidocious"},
        {"Aaaaaaaaaaaaaaaaaaaaaaaaa bbb", "", "Aaaaaaaaaaaaaaaaaaaaaaaaa bbb"},
    };
    for (const auto& c : cases) {
        CString first, second;
        SplitLabel(c.theme, width, 153, &first, &second);
        EXPECT_STREQ(first, c.first) << c.theme;
        EXPECT_STREQ(second, c.second) << c.theme;
    }
}

TEST(AtlasDistance, KnownFiguresAndEdges) {
    // Figures are cut, not rounded: 90 degrees at 69.11 miles each make 6219.9 and must read 6219.
    // Latitude 90 counts as 89.9, so 89.9 * 69.11 = 6212.99 reads 6212, while -90 keeps the full
    // 6219.
    const struct {
        const char* name;
        double lat1, lon1, lat2, lon2;
        long miles, km;
    } cases[] = {
        {"the same place", 38.7, -9.1, 38.7, -9.1, 0, 0},
        {"a quarter of the equator", 0, 0, 0, 90, 6219, 10009},
        {"north pole as 89.9", 90, 0, 0, 0, 6212, 9998},
        {"south pole as it is", -90, 0, 0, 0, 6219, 10009},
        {"half round", 0, 0, 0, 180, 12439, 20018},
        // About 11,140 km on the ground.
        {"Lisbon to Tokyo", 38.716667, -9.133333, 35.683333, 139.766667, 6927, 11148},
    };
    for (const auto& c : cases) {
        // Starting from -1 makes a call that wrote nothing fail, since 0 is a proper answer here.
        long miles = -1, km = -1;
        GreatCircle(c.lat1, c.lon1, c.lat2, c.lon2, &miles, &km);
        EXPECT_EQ(miles, c.miles) << c.name;
        EXPECT_EQ(km, c.km) << c.name;
    }
    // Places a rounding apart: c lands past 1, which must read as 0, not NaN.
    long miles = -1, km = -1;
    GreatCircle(41.00000000000001, 29.0, 41.0, 29.000000000000004, &miles, &km);
    EXPECT_EQ(miles, 0);
    EXPECT_EQ(km, 0);
}

TEST(AtlasDistance, AgreesWithHaversineOnTheSameSphere) {
    // One degree of arc is radius * pi / 180, which makes the radius 12439.8 / 3.14159, about
    // 3959.7 miles.
    const double radius = 69.11 * 180 / 3.14159; // miles, a degree being 69.11 of them
    std::mt19937 rng(31);
    // Latitudes stop at 89.9 to keep clear of the north pole's replacement: a tenth of a degree is
    // 6.9 miles, well over the tolerance of one.
    std::uniform_real_distribution<double> lat(-89.9, 89.9), lon(-180, 180);
    for (int i = 0; i < 1000; ++i) {
        const double a = lat(rng), b = lon(rng), c = lat(rng), d = lon(rng);
        const double rad = 3.14159 / 180;
        // h is the squared sine of half the angle between the places, hence twice the arcsine of
        // its root below. It stays accurate for near places, where the arccosine of a value close
        // to 1 loses digits.
        const double h =
            std::pow(std::sin((c - a) * rad / 2), 2) +
            std::cos(a * rad) * std::cos(c * rad) * std::pow(std::sin((d - b) * rad / 2), 2);
        const double expected = 2 * radius * std::asin(std::sqrt(h));
        long miles = 0, km = 0;
        GreatCircle(a, b, c, d, &miles, &km);
        // The result is cut to whole miles, so it may lie almost one below the exact distance.
        EXPECT_NEAR(static_cast<double>(miles), expected, 1.0)
            << a << "," << b << " " << c << "," << d;
    }
}

TEST(AtlasDistance, Texts) {
    EXPECT_STREQ(WithThousands(12345), "12,345");
    EXPECT_STREQ(WithThousands(999), "999");
    EXPECT_STREQ(WithThousands(1000), "1,000");
    EXPECT_STREQ(WithThousands(1234567), "1,234,567");
    EXPECT_STREQ(WithThousands(0), "0");
    // The sign turns into a letter and the hundredths are cut: 139.766667 gives 139.76, not
    // 139.77. Zero counts as north.
    const struct {
        double v;
        BOOL lat;
        const char* text;
    } cases[] = {
        {-0.5, TRUE, "0.50 S"},       {12.05, TRUE, "12.05 N"},        {0, TRUE, "0.00 N"},
        {-9.133333, FALSE, "9.13 W"}, {139.766667, FALSE, "139.76 E"}, {-180, FALSE, "180.00 W"}};
    for (const auto& c : cases)
        EXPECT_STREQ(CoordinateText(c.v, c.lat), c.text) << c.v;
    EXPECT_STREQ(PointText(-0.5, 2.25), "0.50 S, 2.25 E");
    EXPECT_EQ(RoundDegrees("-45.0"), -45);
    EXPECT_EQ(RoundDegrees("38.5"), 39);
    EXPECT_EQ(RoundDegrees("-38.5"), -39);
    EXPECT_EQ(RoundDegrees("-9.133333"), -9);
}

TEST(AtlasGlobe, MiddlesAndTurns) {
    // Without a wrap the value is the average, as 5 for 30 and -20. Longitudes 180 or more apart
    // wrap, and the value is half the short way round: -170 and 170 are 340 apart, so (360 - 340)
    // / 2 = 10. The last row, exactly 180 apart, already wraps.
    const struct {
        double a, b;
        BOOL lon;
        int value;
        BOOL same, wrap;
    } cases[] = {
        {30, -20, FALSE, 5, FALSE, FALSE},     {-60, -20, FALSE, -40, TRUE, FALSE},
        {10, 50, FALSE, 30, TRUE, FALSE},      {-170, 170, TRUE, 10, FALSE, TRUE},
        {-9.1, 139.7, TRUE, 65, FALSE, FALSE}, {-100, 80, TRUE, 90, FALSE, TRUE},
    };
    for (const auto& c : cases) {
        const Middle m = MiddleOf(c.a, c.b, c.lon);
        EXPECT_EQ(m.value, c.value) << c.a << " " << c.b;
        EXPECT_EQ(m.sameSign, c.same) << c.a << " " << c.b;
        EXPECT_EQ(m.wrap, c.wrap) << c.a << " " << c.b;
    }
    // From 30 to the middle 5: one degree a frame, one short of it.
    std::vector<int> frames = TurnFrames(30, MiddleOf(30, -20, FALSE), FALSE);
    ASSERT_EQ(frames.size(), 24u);
    EXPECT_EQ(frames.front(), 29);
    EXPECT_EQ(frames.back(), 6);
    // Across 180 from 170: ten degrees east, the last shown 179.
    frames = TurnFrames(170, MiddleOf(-170, 170, TRUE), TRUE);
    EXPECT_EQ(frames, (std::vector<int>{171, 172, 173, 174, 175, 176, 177, 178, 179}));
    // And west from the western half.
    frames = TurnFrames(-175, MiddleOf(-175, 175, TRUE), TRUE);
    EXPECT_EQ(frames, (std::vector<int>{-176, -177, -178, -179}));
    EXPECT_TRUE(TurnFrames(5, MiddleOf(5, 5, FALSE), FALSE).empty());
}

TEST(AtlasGlobe, SteeringWrapsAndStops) {
    // East goes 5 degrees and west 6: 178 + 5 = 183 wraps to -177, -177 - 6 = -183 wraps to 177,
    // and 175 + 5 stays 180 rather than becoming -180. Latitudes stop at the poles instead of
    // wrapping.
    const struct {
        Steer dir;
        int lat, lon, lat2, lon2;
    } cases[] = {
        {SteerWest, 0, -177, 0, 177}, {SteerEast, 0, 178, 0, -177}, {SteerWest, 0, 0, 0, -6},
        {SteerNorth, 88, 0, 90, 0},   {SteerSouth, -87, 0, -90, 0}, {SteerEast, 0, 175, 0, 180},
    };
    for (const auto& c : cases) {
        int lat = c.lat, lon = c.lon;
        SteerStep(c.dir, &lat, &lon);
        EXPECT_EQ(lat, c.lat2) << c.dir << " " << c.lat << "," << c.lon;
        EXPECT_EQ(lon, c.lon2) << c.dir << " " << c.lat << "," << c.lon;
    }
}

TEST(AtlasGlobe, SizeIsClamped) {
    // 200 is taken off the width first, so a pane 200 wide leaves nothing and one of 100 less than
    // nothing; the least diameter of 50 holds for both.
    EXPECT_EQ(GlobeDiameter(200, 1000, 100), 50);
    EXPECT_EQ(GlobeDiameter(100, 1000, 100), 50);
    EXPECT_EQ(GlobeDiameter(2000, 2000, 100), 400);
    // 440 x 340 with a map 100 high: (240 * 100 / 130) = 184, room 340-20-100-27 = 193.
    EXPECT_EQ(GlobeDiameter(440, 340, 100), 184);
    // Short panes give the height's room: 300-20-100-27 = 153.
    EXPECT_EQ(GlobeDiameter(440, 300, 100), 153);
}

TEST(AtlasFlatMap, RotationByQuarters) {
    // W 400 at left 0: quarters of 100.
    const struct {
        const char* name;
        int x1, x2, rotation, to1, to2;
    } cases[] = {
        {"quarters 2 and 3", 250, 350, 1, 150, 250},
        {"quarters 0 and 3 meet in the middle", 50, 350, 2, 250, 150},
        {"both in 3", 310, 390, 2, 110, 190},
        {"both in 0", 10, 90, 3, 110, 190},
        {"quarters 0 and 1", 10, 150, 3, 110, 250},
        {"quarters 1 and 2 stay", 150, 250, 0, 150, 250},
        {"quarters 1 and 3 swap when nearer", 110, 390, 2, 310, 190},
    };
    // Each quarter of rotation moves x 100 to the left, and a negative result comes back by adding
    // 400: 50 less two quarters is -150, shown at 250. In the last case the places lie 90 and 190
    // from the middle at 200, and after two quarters 110 and 10.
    for (const auto& c : cases) {
        int x1 = c.x1, x2 = c.x2;
        EXPECT_EQ(FlatMapRotation(400, 0, &x1, &x2), c.rotation) << c.name;
        EXPECT_EQ(x1, c.to1) << c.name;
        EXPECT_EQ(x2, c.to2) << c.name;
    }
    // Longitude 90 is 270 of 360 degrees from the west edge, and three quarters of 201 is 150.75,
    // read as 150; latitude -45 is 135 of 180 degrees from the top, 75 of 100.
    const POINT p = FlatMapPoint(10, 20, 201, 100, -45, 90);
    EXPECT_EQ(p.x, 10 + 150);
    EXPECT_EQ(p.y, 20 + 75);
}

} // namespace
