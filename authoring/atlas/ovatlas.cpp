// ovatlas: the atlas of a disc from packaged geography: the maps' graphic
// records for ovarticles --media, and the place lists with their indexes.
#include <cstdio>
#include <memory>
#include <string>

#include "authoring/atlas/AtlasSample.h"
#include "authoring/common/ToolOptions.h"
#include "authoring/common/WholeFile.h"

using namespace ov::authoring;

namespace {

// The option names must match the comparisons in Run, and the three netCDF names the paths built
// there.
const char kUsage[] =
    "usage: ovatlas --locations FILE [--earth FILE --maps FOLDER [--lines FOLDER]]\n"
    "               [--lists FOLDER]\n"
    "\n"
    "Reads the regions, countries and cities of a weather-location database\n"
    "(FILE, an XML file such as Locations.xml) and writes:\n"
    "  --maps FOLDER   one graphic record a map, FOLDER/RIN-6.gr: the flat world map\n"
    "                  and every region under the themes Political and Terrain, cut\n"
    "                  from --earth, an equirectangular JPEG of the Earth\n"
    "  --lines FOLDER  draws coastlines and borders on the maps, and gives every region\n"
    "                  three more maps, Coastlines, Borders and Rivers, from the binned\n"
    "                  vector files binned_GSHHS_l.nc, binned_border_l.nc and\n"
    "                  binned_river_l.nc (netCDF) in FOLDER\n"
    "  --lists FOLDER  the place lists map_loc.dat and distcalc.dat with their .ndx\n"
    "                  indexes (a disc keeps them in INFO_DAT)\n"
    "Every file is written whole or not at all.\n"
    "  --help          this text\n";

// Works in a fixed order: take the options, check that they fit together, read and plan, and only
// then write the maps and after them the lists. It returns 0 or throws, with UsageError for a
// wrong command line.
int Run(int argc, char** argv) {
    std::string locations, earth, maps, lists, lineFolder;
    // An option given twice keeps its last value, since each one is a plain assignment.
    for (ToolArguments args(argc, argv); args.Next();) {
        const std::string a = args.Current();
        if (a == "--locations")
            locations = args.Value();
        else if (a == "--earth")
            earth = args.Value();
        else if (a == "--maps")
            maps = ExistingFolder(a, args.Value());
        else if (a == "--lines")
            lineFolder = ExistingFolder(a, args.Value());
        else if (a == "--lists")
            lists = ExistingFolder(a, args.Value());
        else
            throw UsageError("unknown argument " + a);
    }
    if (locations.empty() || (maps.empty() && lists.empty()))
        throw UsageError("give --locations and --maps or --lists");
    // The reverse is accepted: with --lists alone, an --earth picture is named but not read.
    if (!maps.empty() && earth.empty())
        throw UsageError("--maps needs --earth");
    if (!lineFolder.empty() && maps.empty())
        throw UsageError("--lines needs --maps");
    // Read before anything is written, so that a bad file leaves nothing behind.
    std::unique_ptr<AtlasLines> lines;
    // Without --lines the pointer stays null, which both tells PlanAtlas to plan no overlay maps
    // and tells DrawAtlasMap that there are no lines to draw.
    if (!lineFolder.empty()) {
        lines = std::make_unique<AtlasLines>();
        lines->shores = ReadGeoLines(lineFolder + "/binned_GSHHS_l.nc");
        lines->borders = ReadGeoLines(lineFolder + "/binned_border_l.nc");
        lines->rivers = ReadGeoLines(lineFolder + "/binned_river_l.nc");
    }
    std::vector<std::string> skipped;
    const AtlasPlan plan = PlanAtlas(ReadWorldLocations(locations, &skipped), lines != nullptr);
    // A city left out is only a warning on stderr and does not change the result of 0.
    for (const std::string& city : skipped)
        std::fprintf(stderr, "ovatlas: %s: left out, its coordinates lie off the globe\n",
                     city.c_str());
    if (!maps.empty()) {
        ovart::RgbImage picture;
        std::string error;
        // The picture is decoded once, ahead of the first map, and shared by all of them. A
        // failure here also comes before the lists are written.
        if (!ovart::ReadJpeg(earth, &picture, &error))
            throw std::runtime_error(earth + ": " + error);
        // Maps are drawn and written one at a time, so only one record is held in memory. The
        // world map, RIN 3000258, goes to 3000258-6.gr.
        for (const AtlasMapPlan& m : plan.maps)
            WriteWholeFile(maps + "/" + std::to_string(m.rin) + "-6.gr",
                           DrawAtlasMap(m, picture, lines.get()).bytes);
        std::printf("ovatlas: %zu maps in %s\n", plan.maps.size(), maps.c_str());
    }
    if (!lists.empty()) {
        // The two lists come from the same plan but need different layouts, so each call must pair
        // its layout with its own records.
        WriteListData(lists + "/map_loc.dat", ListLayout::Places, plan.places);
        WriteListData(lists + "/distcalc.dat", ListLayout::Distances, plan.distances);
        std::printf("ovatlas: %zu places and %zu distance places in %s\n", plan.places.size(),
                    plan.distances.size(), lists.c_str());
    }
    return 0;
}

} // namespace

// Run lets its exceptions pass to RunTool, which is given the tool's name and usage text along
// with it.
int main(int argc, char** argv) {
    return RunTool("ovatlas", kUsage, argc, argv, [&] { return Run(argc, argv); });
}
