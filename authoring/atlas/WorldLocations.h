#pragma once
// The world's regions, countries and cities as a weather-location database
// lists them (an XML tree of <region>, <country>, <state> and <city>, each
// with its <_name>, the cities with "<coordinates>LAT LON</coordinates>").
// Only that tree is read; names stay UTF-8 as the file has them and the
// coordinates keep the file's own text.
#include <string>
#include <vector>

namespace ov::authoring {

struct WorldCity {
    std::string name;
    std::string latitude, longitude; // decimal degrees, north and east positive, as written
    double lat = 0, lon = 0;
};

struct WorldCountry {
    std::string name;
    std::vector<WorldCity> cities; // those of its states too
};

struct WorldRegion {
    std::string name;
    std::vector<WorldCountry> countries;
};

// A UTF-8 name in Windows-1252, as the program shows it: letters the code
// page lacks lose their accents (Č to C, ł to l), "|" becomes "/".
std::string PlaceName(const std::string& utf8);

// Throws std::runtime_error naming the file and what is wrong with its tree.
// A city whose coordinates lie off the globe (the package has one, at
// longitude -565) is left out and named in pSkipped ("name (line N)").
std::vector<WorldRegion> ReadWorldLocations(const std::string& path,
                                            std::vector<std::string>* pSkipped = nullptr);
std::vector<WorldRegion> ParseWorldLocations(const std::string& xml, const std::string& name,
                                             std::vector<std::string>* pSkipped = nullptr);

} // namespace ov::authoring
