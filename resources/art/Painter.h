#pragma once
// The look of every generated picture: one family of rounded slate plates with
// brass edges, cream lettering in the pixel capitals, and a small emblem per
// command.
#include <map>
#include <string>
#include <vector>

#include "resources/art/Canvas.h"

namespace ovart {

struct ArtItem {
    int id = 0;
    std::string style; // screen, caption, menu, tool, strip, kit, close, frame, icon, plate, ...
    std::string state; // up, sel, focus, dis, alt, hover, hi, face, online, loading
    int width = 0;
    int height = 0;
    std::string glyph;
    std::string label;
};

struct Placement {
    int x = 0, y = 0;
};

// Draws an emblem centred at (cx, cy) within a square of `size`.
void Emblem(Canvas& c, const std::string& glyph, double cx, double cy, double size, uint8_t ink,
            uint8_t paper);

// One picture. The start screen needs every start-screen item of its class and
// where each stands.
Canvas Paint(const ArtItem& item, const std::vector<ArtItem>& classItems,
             const std::map<int, Placement>& layout);

// The screen's background at row y of a screen `height` tall (captions are
// drawn over it and must match).
uint8_t ScreenBackground(int x, int y, int width, int height);

} // namespace ovart
