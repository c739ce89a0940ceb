/*
 * Turns the text files of a manifest folder into the lists and maps of a Manifest, one line at a
 * time. Manifest::Read pairs each file name with a line reader, loads the file whole through
 * Lines, drops blanks and comments through Skip, and hands over what is left. The readers share no
 * state but the Manifest and the error string, except that dialog lines also depend on the last
 * dialog opened before them. When a reader returns false, Read stops there, and what was stored up
 * to that point stays in the Manifest.
 */
#include "resources/art/Manifest.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace ovart {

namespace {

bool Lines(const std::string& path, std::vector<std::string>* out, std::string* error) {
    std::ifstream f(path);
    if (!f) {
        *error = "cannot read " + path;
        return false;
    }
    std::string line;
    while (std::getline(f, line)) {
        // getline removes only the line feed, so a file with CRLF endings can leave a carriage
        // return that would end up in labels, strings and titles.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out->push_back(line);
    }
    return true;
}

// True for blank lines and for lines whose first mark after the indent is '#', so an indented
// comment among the menu items is dropped too.
bool Skip(const std::string& line) {
    const size_t p = line.find_first_not_of(" \t");
    return p == std::string::npos || line[p] == '#';
}

// Takes what the extractions before it left on the line, less the blanks in front, so a label may
// hold spaces. With nothing left, getline sets the stream's fail bit, which the callers' test of
// the stream then sees.
std::string Rest(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    const size_t p = rest.find_first_not_of(" \t");
    return p == std::string::npos ? "" : rest.substr(p);
}

// Splits words and "quoted text".
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
        } else if (line[i] == '"') {
            // Without a closing quote the word runs to the end of the line. An empty pair of
            // quotes still gives an empty word, which keeps the positions of later words right.
            const size_t e = line.find('"', i + 1);
            w.push_back(line.substr(i + 1, e == std::string::npos ? std::string::npos : e - i - 1));
            i = e == std::string::npos ? line.size() : e + 1;
        } else {
            // A quote inside a bare word is kept as an ordinary character; it opens quoted text
            // only at the start of a word.
            size_t e = line.find_first_of(" \t", i);
            if (e == std::string::npos)
                e = line.size();
            w.push_back(line.substr(i, e - i));
            i = e;
        }
    }
    return w;
}

// One line of each file of the manifest; false with a message on a fault.
bool LibraryLine(Manifest& m, const std::string& l, std::string* error) {
    std::istringstream in(l);
    ArtItem base;
    // Width and height for each of the three size classes, in the order of Manifest::library.
    int size[3][2] = {};
    in >> base.id >> base.style >> base.state;
    for (auto& s : size)
        in >> s[0] >> s[1];
    in >> base.glyph;
    base.label = Rest(in);
    bool sized = true;
    for (const auto& s : size)
        sized = sized && s[0] > 0 && s[1] > 0 && s[0] <= 4096 && s[1] <= 4096;
    if (!in || !sized || base.label.empty()) {
        *error = "bad library line: " + l;
        return false;
    }
    // The three items differ only in size, and one is added to every list, so an item has the same
    // index in all three classes.
    for (int k = 0; k < 3; ++k) {
        ArtItem it = base;
        it.width = size[k][0];
        it.height = size[k][1];
        m.library[k].push_back(it);
    }
    return true;
}

// An id followed by one x y pair per size class: "5 10 20 30 40 50 60" puts picture 5 at (10, 20),
// (30, 40) and (50, 60). A later line with the same id replaces the earlier places.
bool LayoutLine(Manifest& m, const std::string& l, std::string*) {
    std::istringstream in(l);
    int id;
    in >> id;
    for (auto& placements : m.layout) {
        Placement p;
        in >> p.x >> p.y;
        placements[id] = p;
    }
    return true;
}

// Like a library line but with a single size, so it yields one item. Both sides must lie in 1 to
// 4096 and the label must not be empty.
bool ProgramLine(Manifest& m, const std::string& l, std::string* error) {
    std::istringstream in(l);
    ArtItem it;
    in >> it.id >> it.style >> it.state >> it.width >> it.height >> it.glyph;
    it.label = Rest(in);
    if (!in || it.width <= 0 || it.height <= 0 || it.width > 4096 || it.height > 4096 ||
        it.label.empty()) {
        *error = "bad picture line: " + l;
        return false;
    }
    m.program.push_back(it);
    return true;
}

bool IconLine(Manifest& m, const std::string& l, std::string*) {
    std::istringstream in(l);
    IconEntry e;
    std::string kind, sizes;
    in >> e.id >> kind >> sizes >> e.glyph;
    // Any kind other than "cursor" counts as an icon.
    e.cursor = kind == "cursor";
    std::istringstream s(sizes);
    std::string one;
    // The sizes are one word with commas and no blanks: "16,32,48" gives 16, 32 and 48.
    while (std::getline(s, one, ','))
        e.sizes.push_back(std::stoi(one));
    m.icons.push_back(e);
    return true;
}

// The number before the first tab is the id; later tabs belong to the text. A repeated id keeps
// the last text.
bool StringLine(Manifest& m, const std::string& l, std::string* error) {
    const size_t tab = l.find('\t');
    if (tab == std::string::npos) {
        *error = "bad string line: " + l;
        return false;
    }
    std::string text;
    for (size_t i = tab + 1; i < l.size(); ++i) {
        // Only a backslash followed by 'n' becomes a line break; a backslash before anything else
        // is kept as it is.
        if (l[i] == '\\' && i + 1 < l.size() && l[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += l[i];
        }
    }
    m.strings[static_cast<uint16_t>(std::stoi(l.substr(0, tab)))] = text;
    return true;
}

bool MenuLine(Manifest& m, const std::string& l, std::string* error) {
    const size_t indent = l.find_first_not_of(' ');
    // Two spaces make one level, and an odd space is rounded away: four or five spaces both give
    // depth 2.
    const size_t depth = indent / 2;
    ovres::MenuItem item;
    const std::string body = l.substr(indent);
    const size_t tab = body.find('\t');
    item.text = body.substr(0, tab);
    if (tab != std::string::npos)
        item.id = static_cast<uint16_t>(std::stoi(body.substr(tab + 1)));
    // A dash stands for an item with empty text.
    if (item.text == "-")
        item.text.clear();
    // Goes down through the last item of each level, so an item joins the nearest shallower one
    // above it. Depth 2 means the last item of the last top-level item. The push comes after the
    // descent, so no vector grows while `level` is being moved through it.
    std::vector<ovres::MenuItem>* level = &m.menu;
    for (size_t d = 0; d < depth; ++d) {
        if (level->empty()) {
            *error = "menu item without a parent: " + l;
            return false;
        }
        level = &level->back().items;
    }
    level->push_back(item);
    return true;
}

// Word order: "dialog", id, x, y, cx, cy, any flags, title. The returned reference points into a
// std::map, so it stays valid while further dialogs are added.
ovres::DialogTemplate& DialogHead(Manifest& m, const std::vector<std::string>& w) {
    auto& d = m.dialogs[static_cast<uint16_t>(std::stoi(w[1]))];
    d.x = static_cast<int16_t>(std::stoi(w[2]));
    d.y = static_cast<int16_t>(std::stoi(w[3]));
    d.cx = static_cast<int16_t>(std::stoi(w[4]));
    d.cy = static_cast<int16_t>(std::stoi(w[5]));
    // Stops one short of the end because the last word is the title; a dialog titled "popup" does
    // not gain that style.
    for (size_t i = 6; i + 1 < w.size(); ++i) {
        if (w[i] == "popup")
            d.style |= 0x80000000u;
        if (w[i] == "caption")
            d.style |= 0x00C00000u;
        if (w[i] == "sysmenu")
            d.style |= 0x00080000u;
        if (w[i] == "modalframe")
            d.style |= 0x80u;
        if (w[i] == "center")
            d.style |= 0x800u;
    }
    d.title = w.back();
    return d;
}

// A control's class and style by the kind the manifest names.
bool ControlKind(const std::string& kind, ovres::DialogItem* it) {
    const uint32_t child = 0x40000000u | 0x10000000u; // WS_CHILD | WS_VISIBLE
    const uint32_t tab = 0x00010000u, group = 0x00020000u;
    // "radiofirst" and "radiogroup" carry the tab and group bits and "radio" carries neither, so
    // the first button opens the group and the following ones belong to it.
    static const struct {
        const char* kind;
        uint16_t atom;
        uint32_t style;
    } kKinds[] = {
        {"default", 0x80, child | tab | 0x1},
        {"push", 0x80, child | tab},
        {"checkleft", 0x80, child | tab | 0x3 | 0x20},
        {"radiofirst", 0x80, child | tab | group | 0x9 | 0x20},
        {"radio", 0x80, child | 0x9},
        {"radiogroup", 0x80, child | tab | group | 0x9},
        {"group", 0x80, child | 0x7 | 0x300},
        {"label", 0x82, child | group},
        {"rlabel", 0x82, child | group | 0x2},
        {"static", 0x82, child | group},
        {"sunken", 0x82, child | 0x1000},
        {"edit", 0x81, child | tab | 0x00800000u | 0x80},
        {"dropdown", 0x85, child | tab | 0x3 | 0x100 | 0x00200000u},
    };
    for (const auto& k : kKinds)
        if (kind == k.kind) {
            it->classAtom = k.atom;
            it->style = k.style;
            return true;
        }
    return false;
}

// `current` carries the open dialog from line to line, since font and control lines do not name
// theirs.
bool DialogLine(Manifest& m, const std::string& l, ovres::DialogTemplate** current,
                std::string* error) {
    const std::vector<std::string> w = Words(l);
    if (w[0] == "dialog") {
        *current = &DialogHead(m, w);
        return true;
    }
    if (!*current) {
        *error = "control before any dialog: " + l;
        return false;
    }
    if (w[0] == "font") {
        (*current)->pointSize = static_cast<uint16_t>(std::stoi(w[1]));
        (*current)->face = w[2];
        return true;
    }
    // A control needs id, kind, x, y, cx, cy and text: 101 push 10 20 50 14 "OK" is exactly seven
    // words. Further words are ignored.
    if (w.size() < 7) {
        *error = "bad control line: " + l;
        return false;
    }
    ovres::DialogItem it;
    it.id = static_cast<uint16_t>(std::stoi(w[0]));
    it.x = static_cast<int16_t>(std::stoi(w[2]));
    it.y = static_cast<int16_t>(std::stoi(w[3]));
    it.cx = static_cast<int16_t>(std::stoi(w[4]));
    it.cy = static_cast<int16_t>(std::stoi(w[5]));
    it.text = w[6];
    if (!ControlKind(w[1], &it)) {
        *error = "unknown control kind: " + l;
        return false;
    }
    (*current)->items.push_back(it);
    return true;
}

bool MapLine(Manifest& m, const std::string& l, std::string* error) {
    std::istringstream in(l);
    MapEntry e;
    in >> e.id >> e.width >> e.height >> e.colours;
    // Accepts ids 1 to 6999, sides of 2 to 4096 and 2 to 256 colours, both ends included.
    if (!in || e.id <= 0 || e.id >= 7000 || e.width < 2 || e.height < 2 || e.width > 4096 ||
        e.height > 4096 || e.colours < 2 || e.colours > 256) {
        *error = "bad map line: " + l;
        return false;
    }
    m.maps.push_back(e);
    return true;
}

} // namespace

bool Manifest::Read(const std::string& folder, std::string* error) {
    // Declared outside the loop and captured by reference, so it lasts through all the lines of
    // dialogs.txt.
    ovres::DialogTemplate* dialog = nullptr;
    using Reader = std::function<bool(const std::string&)>;
    const std::pair<const char*, Reader> files[] = {
        {"library.txt", [&](const std::string& l) { return LibraryLine(*this, l, error); }},
        {"layout.txt", [&](const std::string& l) { return LayoutLine(*this, l, error); }},
        {"program.txt", [&](const std::string& l) { return ProgramLine(*this, l, error); }},
        {"icons.txt", [&](const std::string& l) { return IconLine(*this, l, error); }},
        {"strings.txt", [&](const std::string& l) { return StringLine(*this, l, error); }},
        {"menu264.txt", [&](const std::string& l) { return MenuLine(*this, l, error); }},
        {"dialogs.txt", [&](const std::string& l) { return DialogLine(*this, l, &dialog, error); }},
        {"maps.txt", [&](const std::string& l) { return MapLine(*this, l, error); }},
    };
    for (const auto& [name, read] : files) {
        std::vector<std::string> lines;
        if (!Lines(folder + "/" + name, &lines, error))
            return false;
        // Skip has to come first: MenuLine and DialogLine rely on the line holding something other
        // than blanks.
        for (const std::string& l : lines)
            if (!Skip(l) && !read(l))
                return false;
    }
    return true;
}

} // namespace ovart
