// The two place lists: their record layouts, their files and messages, and
// the distance calculator's list made from the packaged locations, place by
// place against the package's own text.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "atlas/places/AtlasDistCalcVirtualList.h"
#include "atlas/places/AtlasPlaceRecord.h"
#include "atlas/places/AtlasVirtualList.h"
#include "authoring/atlas/AtlasSample.h"
#include "core/app/DataFileKind.h"
#include "platform/afx/afx_exception.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/fakes/RecordingMessageBox.h"

using namespace ov::authoring;

namespace {

TEST(PlaceRecord, LinesOfBothLayouts) {
    const std::string longName(120, 'n');
    // The line with four fields keeps its 7 and reads 0 or empty for the rest. Six bars make seven
    // empty fields, which is still a record because the line itself is not empty.
    const struct {
        const char* name;
        std::string line;
        BOOL distances;
        long rin, n1, n2, n3;
        const char *lat, *lon;
        std::string title;
    } cases[] = {
        {"places", "x|3000258|y|1|2|3|Paris\r\n", FALSE, 3000258, 1, 2, 3, "", "", "Paris"},
        {"distances", "x|3000301|y|220|5|1|48.85|2.35|Paris, France\r\n", TRUE, 3000301, 220, 5, 1,
         "48.85", "2.35", "Paris, France"},
        {"a bar in the name stays", "x|1|y|0|0|0|A|B\n", FALSE, 1, 0, 0, 0, "", "", "A|B"},
        {"few fields leave the rest empty", "x|3000258|y|7", TRUE, 3000258, 7, 0, 0, "", "", ""},
        {"empty fields read as nothing", "||||||", FALSE, 0, 0, 0, 0, "", "", ""},
        {"a long name is cut to 100", "x|1|y|0|0|0|" + longName, FALSE, 1, 0, 0, 0, "", "",
         longName.substr(0, 100)},
    };
    for (const auto& c : cases) {
        VirtualDataRecord r;
        ASSERT_TRUE(atlasplaces::ParsePlaceLine(c.line.c_str(), c.distances, &r)) << c.name;
        EXPECT_EQ(r.nValue, c.rin) << c.name;
        EXPECT_EQ(r.nNumber1, c.n1) << c.name;
        EXPECT_EQ(r.nNumber2, c.n2) << c.name;
        EXPECT_EQ(r.nNumber3, c.n3) << c.name;
        EXPECT_STREQ(r.strText1, c.lat) << c.name;
        EXPECT_STREQ(r.strText2, c.lon) << c.name;
        EXPECT_STREQ(r.strTitle, c.title.c_str()) << c.name;
    }
    VirtualDataRecord r;
    EXPECT_FALSE(atlasplaces::ParsePlaceLine("\r\n", FALSE, &r)) << "a blank line ends the list";
}

// Members are built in this order and destroyed in reverse, so the drives are there before the
// locator and the message recorder and outlast both.
class PlaceFiles : public ::testing::Test {
protected:
    void Write(const char* name, ListLayout layout, const std::vector<ListRecord>& records) {
        // The tests write on the host side of the folder that the locator names as C:\OV01K7MS\,
        // which is where the lists then look.
        WriteListData(drives.programFolder() + "/" + name, layout, records);
    }
    ov::testing::DriveFixture drives;
    ov::testing::FakeLocator locator{"C:\\OV01K7MS\\"};
    ov::testing::RecordingMessageBox boxes;
};

TEST_F(PlaceFiles, BothListsReadTheirRecordsInNameOrder) {
    // Porto is written before Lisbon to show that the order comes from the names and not from the
    // input.
    Write("map_loc.dat", ListLayout::Places,
          {{"CTY", 3000302, "1", 220, 9, 1, "", "", "Porto, Portugal"},
           {"CTY", 3000302, "1", 220, 4, 1, "", "", "Lisbon, Portugal"}});
    Write("distcalc.dat", ListLayout::Distances,
          {{"CTY", 3000302, "1", 220, 4, 1, "38.716667", "-9.133333", "Lisbon, Portugal"},
           {"CTY", 3000305, "1", 220, 2, 1, "35.683333", "139.766667", "Tokyo, Japan"}});
    CAtlasVirtualList places;
    EXPECT_EQ(locator.calls, 1);
    ASSERT_EQ(places.GetCount(), 2);
    VirtualDataEntry e;
    EXPECT_EQ(places.GetRecord(places.FindItem("Lisb"), &e), 3000302);
    // Both places share one RIN, so this number, 4 against Porto's 9, is what proves that Lisbon
    // was found.
    EXPECT_EQ(e.nNumber2, 4);
    EXPECT_STREQ(e.strTitle, "Lisbon, Portugal");
    CAtlasDistCalcVirtualList distances;
    VirtualDataEntryEx ex;
    // The lower-case text must still find Tokyo: finds ignore case.
    EXPECT_EQ(distances.GetRecordEx(distances.FindItem("tok"), &ex), 3000305);
    EXPECT_STREQ(ex.strText1, "35.683333");
    EXPECT_STREQ(ex.strText2, "139.766667");
    // GetRecordEx parsed Tokyo's line last, and the GetLast methods answer for the last line
    // parsed.
    EXPECT_STREQ(distances.GetLastName(), "Tokyo, Japan");
    // The seek at 0 rewinds and answers 0.
    EXPECT_EQ(distances.SeekToRecord(0), 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

// Whether making the list raised the user exception (deleted here).
template <class List> bool RaisesUserException() {
    try {
        // Only the user exception is caught; one of another type escapes and fails the test.
        List list;
    } catch (CUserException* e) {
        e->Delete();
        return true;
    }
    return false;
}

TEST_F(PlaceFiles, MissingFilesAndARefusedDiscRaiseTheUserException) {
    // Nothing has been written yet, so each list already fails on its data file; that is why the
    // second message names the .dat and not the .ndx.
    EXPECT_TRUE(RaisesUserException<CAtlasVirtualList>());
    EXPECT_TRUE(RaisesUserException<CAtlasDistCalcVirtualList>());
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "Unable to prepare Atlas' data.");
    EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(boxes.boxes[1].text, "Unable to open C:\\OV01K7MS\\distcalc.dat");
    // A refusal raises the exception while the folder is being located, before a file is tried, so
    // no third message may appear.
    locator.refuse = true;
    EXPECT_TRUE(RaisesUserException<CAtlasVirtualList>());
    EXPECT_EQ(boxes.boxes.size(), 2u) << "the locator has spoken for a refused disc";
}

// The cities of the package by name, read here without the converter.
using Cities = std::multimap<std::string, std::pair<std::string, std::string>>;
// Coordinates stay text so that they can be compared character by character, and a multimap is
// used because cities of different countries can share a name. The count takes in each match, the
// returned map only those within 90 and 180 degrees.
Cities PackageCities(const std::string& xml, size_t* count) {
    Cities cities;
    // Comments may stand before the name, and the tag may be name or _name. The three groups are
    // the name, the latitude and the longitude.
    const std::regex city(
        R"(<city>(?:\s*<!--[\s\S]*?-->)*\s*<_?name[^>]*>([^<]*)</_?name>\s*<coordinates>(\S+) (\S+)</coordinates>)");
    *count = 0;
    for (std::sregex_iterator it(xml.begin(), xml.end(), city), end; it != end; ++it) {
        ++*count;
        if (std::fabs(std::stod((*it)[2])) <= 90 && std::fabs(std::stod((*it)[3])) <= 180)
            cities.emplace(PlaceName((*it)[1]), std::make_pair((*it)[2], (*it)[3]));
    }
    return cities;
}

TEST_F(PlaceFiles, EveryPackagedCityKeepsThePackagesCoordinates) {
    const char* path = "/usr/share/libgweather-4/Locations.xml";
    std::ifstream in(path);
    if (!in)
        GTEST_SKIP() << path << " is not installed";
    std::stringstream xml;
    xml << in.rdbuf();
    size_t count = 0;
    const auto cities = PackageCities(xml.str(), &count);
    // This figure belongs to one state of the installed package; a package with more or fewer
    // cities fails here, though the checks below still run.
    EXPECT_EQ(count, 4233u);
    // The converter reads the same text by its own way, so an error in either reader shows up as a
    // difference below.
    const AtlasPlan plan = PlanAtlas(ParseWorldLocations(xml.str(), path));
    Write("distcalc.dat", ListLayout::Distances, plan.distances);
    CAtlasDistCalcVirtualList list;
    // One city of the package lies off the globe and is left out.
    ASSERT_EQ(list.GetCount(), static_cast<int>(cities.size()));
    EXPECT_EQ(cities.size(), count - 1);
    int checked = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        VirtualDataEntryEx e;
        ASSERT_NE(list.GetRecordEx(OVItemHandle(i + 1), &e), 0) << i;
        // "City, Country": the city is the part before one of the commas.
        const std::string shown(e.strTitle);
        std::string name = shown;
        // A city's own name may hold a comma, so each comma is tried from the left until the part
        // before it is a known city. With none, the whole title stays as the name.
        for (size_t at = shown.find(", "); at != std::string::npos; at = shown.find(", ", at + 1))
            if (cities.count(shown.substr(0, at))) {
                name = shown.substr(0, at);
                break;
            }
        if (name.find('&') != std::string::npos)
            continue; // written with an entity in the package, which the pattern reads as is
        // Cities of one name are all looked at, and one with exactly these coordinate texts is
        // enough.
        const auto [from, to] = cities.equal_range(name);
        bool found = false;
        for (auto it = from; it != to; ++it)
            found |= it->second == std::make_pair(std::string(e.strText1), std::string(e.strText2));
        EXPECT_TRUE(found) << name << " " << e.strText1 << " " << e.strText2;
        ++checked;
    }
    // Guards against a loop that skips too much: of the 4232 cities listed, at most 31 may go
    // unchecked.
    EXPECT_GT(checked, 4200);
}

} // namespace
