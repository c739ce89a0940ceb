// The locations reader on a small tree with the file's quirks, and the plan
// of maps and place lists made from it.
#include <gtest/gtest.h>

#include <algorithm>

#include "authoring/atlas/AtlasSample.h"

using namespace ov::authoring;

namespace {

// Each oddity tests one rule of the reader. The time zone at the top has a name before there is
// any region to take it, the commented <city> would never be closed if it were read, and one
// timezone closes itself. The station's coordinates 1 1 must not reach a city, the state's name
// must not replace the country's, and names may carry attributes or a numeric reference.
const char kTree[] = R"(<?xml version="1.0" encoding="utf-8"?>
<gweather format="1.0">
  <named-timezone><_name>Coordinated Universal Time</_name><code>@UTC</code></named-timezone>
  <region>
    <_name>Europe</_name>
    <country>
      <!-- a comment with <city> in it -->
      <_name>Portugal</_name>
      <timezones>
        <timezone id="Europe/Lisbon"><_name>Western European Time</_name></timezone>
        <timezone id="Atlantic/Azores" />
      </timezones>
      <location><name>Lisboa airport</name><coordinates>1 1</coordinates></location>
      <city><_name>Lisbon</_name><coordinates>38.716667 -9.133333</coordinates></city>
      <city><_name msgctxt="City in Portugal">Porto</_name><coordinates>41.15 -8.616667</coordinates></city>
    </country>
    <country>
      <_name>Bosnia &amp; Herzegovina</_name>
      <state><_name>Some state</_name>
        <city><_name>Sarajevo</_name><coordinates>43.85 18.383333</coordinates></city>
      </state>
    </country>
  </region>
  <region>
    <_name msgctxt="Region">Antarctica</_name>
    <country><_name>Antarctica</_name>
      <city><_name>Z&#252;rich Base</_name><coordinates>-77.85 166.666667</coordinates></city>
    </country>
  </region>
</gweather>
)";

// The coordinates are compared as text as well as numbers, because the lists pass on the file's
// own digits.
TEST(WorldLocations, ReadsRegionsCountriesAndCitiesWithTheirTexts) {
    const auto regions = ParseWorldLocations(kTree, "t.xml");
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].name, "Europe");
    ASSERT_EQ(regions[0].countries.size(), 2u);
    const WorldCountry& pt = regions[0].countries[0];
    EXPECT_EQ(pt.name, "Portugal");
    ASSERT_EQ(pt.cities.size(), 2u) << "stations are no cities";
    EXPECT_EQ(pt.cities[0].name, "Lisbon");
    EXPECT_EQ(pt.cities[0].latitude, "38.716667");
    EXPECT_EQ(pt.cities[0].longitude, "-9.133333");
    EXPECT_DOUBLE_EQ(pt.cities[0].lon, -9.133333);
    EXPECT_EQ(pt.cities[1].name, "Porto");
    EXPECT_EQ(regions[0].countries[1].name, "Bosnia & Herzegovina");
    ASSERT_EQ(regions[0].countries[1].cities.size(), 1u) << "a state's cities are the country's";
    EXPECT_EQ(regions[1].name, "Antarctica");
}

// The trees fail, in order, on a city without coordinates, a longitude that is no number, an end
// tag that does not match the open country, a region left open at the end, and a country outside a
// region. Only the exception's type is checked, with the tree printed on failure.
TEST(WorldLocations, RefusesBrokenTrees) {
    for (const char* bad : {
             "<region><_name>A</_name><country><_name>B</_name><city><_name>C</_name></city>"
             "</country></region>",
             "<region><_name>A</_name><country><_name>B</_name><city><_name>C</_name>"
             "<coordinates>95 east</coordinates></city></country></region>",
             "<region><country></region>",
             "<region><_name>A</_name>",
             "<country><_name>B</_name></country>",
         })
        EXPECT_THROW(ParseWorldLocations(bad, "bad.xml"), std::runtime_error) << bad;
}

// -565.46 is a valid number, so the city gets through the parsing and is dropped by the range
// check alone. The city after it must still be read, which shows that a skipped one does not end
// the walk.
TEST(WorldLocations, LeavesOutCitiesOffTheGlobe) {
    std::vector<std::string> skipped;
    const auto regions = ParseWorldLocations(
        "<region><_name>A</_name><country><_name>B</_name>"
        "<city><_name>Far</_name><coordinates>-23.69 -565.46</coordinates></city>"
        "<city><name>Kigali</name><coordinates>-1.94995 30.05885</coordinates></city>"
        "</country></region>",
        "t.xml", &skipped);
    ASSERT_EQ(regions.at(0).countries.at(0).cities.size(), 1u);
    EXPECT_EQ(regions[0].countries[0].cities[0].name, "Kigali") << "an untranslated name";
    EXPECT_EQ(skipped, std::vector<std::string>{"Far (line 1)"});
}

TEST(AtlasPlan, FramesEveryPlaceOnTheMapItNames) {
    const AtlasPlan plan = PlanAtlas(ParseWorldLocations(kTree, "t.xml"));
    // World, then Europe and Antarctica in both themes.
    ASSERT_EQ(plan.maps.size(), 5u);
    EXPECT_EQ(plan.maps[0].rin, kWorldMapRin);
    EXPECT_EQ(plan.maps[0].record.title, "Flat World Map");
    // Lisbon, Porto, Sarajevo and the Antarctic base: cities only, without countries or regions.
    EXPECT_EQ(plan.distances.size(), 4u);
    // A missing title is reported but yields an empty record, so the checks that follow still run.
    auto find = [&](const std::vector<ListRecord>& list, const std::string& title) {
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const ListRecord& r) { return r.title == title; });
        EXPECT_NE(it, list.end()) << title;
        return it == list.end() ? ListRecord() : *it;
    };
    const ListRecord lisbon = find(plan.distances, "Lisbon, Portugal");
    EXPECT_EQ(lisbon.text1, "38.716667");
    EXPECT_EQ(lisbon.text2, "-9.133333");
    // A list record names its map by RIN in value. The map is looked up by it and not by position,
    // so the order of the maps may change.
    auto map = std::find_if(plan.maps.begin(), plan.maps.end(),
                            [&](const AtlasMapPlan& m) { return m.rin == lisbon.value; });
    // Must stop the test here, since the iterator is dereferenced from the next line on.
    ASSERT_NE(map, plan.maps.end());
    EXPECT_EQ(map->title, "Europe");
    // number1 names the hot spot section and number2 is the index within it. Both are checked
    // before number2 is used as an index.
    ASSERT_EQ(lisbon.number1, kHotSpotSection);
    ASSERT_LT(lisbon.number2, static_cast<long>(map->record.hotSpots.size()));
    const GrfHotSpotSource& spot = map->record.hotSpots[static_cast<size_t>(lisbon.number2)];
    int x = 0, y = 0;
    // The frame is compared with the same projection the plan offers to its users, so the test
    // needs no fixed pixel numbers. The place must lie strictly inside its frame.
    ASSERT_TRUE(map->Project(38.716667, -9.133333, &x, &y));
    EXPECT_TRUE(spot.left < x && x < spot.right && spot.top < y && y < spot.bottom);
    EXPECT_EQ(spot.target, 0u) << "a place's frame opens nothing";

    EXPECT_EQ(find(plan.places, "Bosnia & Herzegovina").value, static_cast<long>(map->rin));
    EXPECT_EQ(find(plan.places, "Europe").number1, 0) << "a region is its whole map";
    // The world map's box for Europe opens the political map.
    const auto& boxes = plan.maps[0].record.hotSpots;
    // Any box will do, as the order of the regions on the world map is not part of the check.
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(),
                            [&](const GrfHotSpotSource& h) { return h.target == map->rin; }));
    // Names go to Windows-1252; the Antarctic base is shown on its own map.
    EXPECT_EQ(find(plan.distances, "Z\xFCrich Base, Antarctica").text1, "-77.85");
    // Both themes of a region list each other as overlays, and zoom out to the world.
    EXPECT_EQ(map->record.lists.at(0).at(1).title, "Terrain");
    EXPECT_EQ(map->record.overlays.at(0).kind, "ZOOM_OUT");
}

TEST(AtlasPlan, LineOverlaysAddThreeMapsARegionListedWithItsThemes) {
    const AtlasPlan plain = PlanAtlas(ParseWorldLocations(kTree, "t.xml"));
    const AtlasPlan plan = PlanAtlas(ParseWorldLocations(kTree, "t.xml"), true);
    // One world map and five maps for each of the two regions: 1 + 2 * 5 = 11.
    ASSERT_EQ(plan.maps.size(), 11u);
    EXPECT_EQ(plan.places.size(), plain.places.size());
    std::vector<uint32_t> rins;
    for (const AtlasMapPlan& m : plan.maps)
        rins.push_back(m.rin);
    std::sort(rins.begin(), rins.end());
    // After sorting, equal RINs would stand side by side, so finding no such pair proves that all
    // are different.
    EXPECT_EQ(std::adjacent_find(rins.begin(), rins.end()), rins.end()) << "one RIN a map";
    for (const AtlasMapPlan& m : plan.maps) {
        if (m.region != "Europe")
            continue;
        // Each of Europe's five maps must carry the full list, its own entry included, with the
        // rivers last.
        const auto& list = m.record.lists.at(0);
        ASSERT_EQ(list.size(), 5u) << m.title;
        EXPECT_EQ(list[4].title, "Rivers");
        if (m.layer == AtlasLayer::Rivers) {
            EXPECT_EQ(m.title, "Rivers of Europe");
            // The rivers map's entry in its own list must lead back to itself.
            EXPECT_EQ(list[4].rin, m.rin);
            EXPECT_FALSE(m.terrain);
            EXPECT_TRUE(m.record.hotSpots.empty()) << "places are framed on the political map";
        }
    }
    // Places keep their frames on the same maps.
    for (size_t i = 0; i < plan.places.size(); ++i)
        EXPECT_EQ(plan.places[i].value, plain.places[i].value) << plan.places[i].title;
}

} // namespace
