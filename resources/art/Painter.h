#pragma once
// The look of every generated picture: rounded slate plates with brass edges,
// cream lettering in the program's own faces and a small emblem per command;
// the start screen a night-blue field with the title and a brass globe.
#include <map>
#include <memory>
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

// Paints the pictures of one size class: the start screen needs every
// start-screen item of its class and where each stands, and its buttons and
// captions are drawn over the screen's own background at their place. The
// program's pictures get an empty class.
class Painter {
public:
    Painter(const std::vector<ArtItem>& classItems, const std::map<int, Placement>& layout);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    ovres::IndexedImage Paint(const ArtItem& item);

private:
    Canvas Draw(const ArtItem& item);
    Canvas MenuFace(const ArtItem& item);
    Placement PlaceOf(const ArtItem& item) const;
    const Canvas& Background();

    const std::vector<ArtItem>& m_items;
    const std::map<int, Placement>& m_layout;
    const ArtItem* m_screen = nullptr;
    double m_menuFont = 0; // one label size for all the start screen's buttons
    std::unique_ptr<Canvas> m_background;
};

} // namespace ovart
