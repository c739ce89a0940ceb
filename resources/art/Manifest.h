#pragma once
// Reading the resource manifest in resources/manifest/.
#include <map>
#include <string>
#include <vector>

#include "resources/art/Painter.h"
#include "resources/pe/ResourcePayloads.h"

namespace ovart {

struct IconEntry {
    int id = 0;
    bool cursor = false;
    std::vector<int> sizes;
    std::string glyph;
};

// A bitmap of the program made from the world map picture.
struct MapEntry {
    int id = 0;
    int width = 0, height = 0;
    int colours = 0;
};

struct Manifest {
    std::vector<ArtItem> library[3]; // per size class
    std::map<int, Placement> layout[3];
    std::vector<ArtItem> program;
    std::vector<IconEntry> icons;
    std::map<uint16_t, std::string> strings;
    std::vector<ovres::MenuItem> menu;
    std::map<uint16_t, ovres::DialogTemplate> dialogs;
    std::vector<MapEntry> maps;

    // Reads every file of the folder; false with a message on the first fault.
    bool Read(const std::string& folder, std::string* error);
};

} // namespace ovart
