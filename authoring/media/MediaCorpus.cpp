/*
 * Turns text descriptions of media items into finished graphic records. Each line of a corpus file
 * is checked as it is read into the current item, and what can only be judged on a complete item
 * is checked when the next one begins or the file ends. Building an item loads its photograph,
 * cuts out the wanted part, scales that part to two sizes, reduces both to indexed pictures and
 * passes them as GIFs to the record writer. Pictures drawn elsewhere skip the loading and cropping
 * and join at the reduction. Mistakes are thrown as runtime errors.
 */
#include "authoring/media/MediaCorpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "authoring/articles/GifWriter.h"
#include "resources/art/WorldMap.h"

namespace ov::authoring {

// One star both opens and closes bold, so a flag tracks which is due: "a *b*|c" becomes a, space,
// 130, b, 128, 13, c.
std::string StyledText(const std::string& text) {
    std::string out;
    bool bold = false;
    for (char c : text) {
        if (c == '|') {
            out += '\r';
        } else if (c == '*') {
            out += static_cast<char>(bold ? 128 : 130);
            bold = !bold;
        } else {
            out += c;
        }
    }
    // An unpaired star would otherwise leave the bold run open at the end of the text; "*word"
    // still ends in 128.
    if (bold)
        out += static_cast<char>(128);
    return out;
}

namespace {

// Being noreturn lets Number end in its catch block without returning a value.
[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
    throw std::runtime_error(file + ":" + std::to_string(line) + ": " + what);
}

long Number(const std::string& text, const std::string& file, int line) {
    try {
        size_t used = 0;
        const long v = std::stol(text, &used);
        // stol stops at the first character it cannot use, so "12x" would pass as 12. This throw
        // lands in the catch below, where empty and overflowing text end up too, so all get the
        // same message.
        if (used != text.size())
            throw std::invalid_argument(text);
        return v;
    } catch (const std::exception&) {
        Fail(file, line, "\"" + text + "\" is not a number");
    }
}

// "RIN TITLE" of a group or overlay line.
GrfListElement Element(const std::string& value, const std::string& file, int line) {
    std::istringstream in(value);
    std::string rin;
    in >> rin;
    std::string title;
    std::getline(in, title);
    // The space after the number is still in front of the title. If nothing but spaces is left,
    // the search gives npos and the erase empties the string, which the next test refuses.
    title.erase(0, title.find_first_not_of(' '));
    if (title.empty())
        Fail(file, line, "a group or overlay line is RIN TITLE");
    return {title, static_cast<uint32_t>(Number(rin, file, line))};
}

void ReadFile(const std::string& path, std::vector<MediaItemSource>& items) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::string text;
    int number = 0;
    std::vector<GrfListElement> group, overlays;
    // Closes the item at the back of the list. Keys may come in any order after rin:, so a missing
    // title or source shows only here. Group and overlay lines are gathered outside the item and
    // attached as whole lists.
    auto finish = [&]() {
        if (items.empty())
            return;
        MediaItemSource& it = items.back();
        if (it.record.title.empty())
            Fail(it.file, it.line, "an item without a title");
        if (it.sourceKind.empty())
            Fail(it.file, it.line, "an item without a source");
        if (!group.empty()) {
            // The entry stores the index its list is about to get, so it has to be pushed before
            // the list. An item with both kinds has its group at 0 and its map overlays at 1.
            it.record.overlays.push_back({"GROUP", static_cast<uint32_t>(it.record.lists.size())});
            it.record.lists.push_back(group);
        }
        if (!overlays.empty()) {
            it.record.overlays.push_back(
                {"MAP_OLAY", static_cast<uint32_t>(it.record.lists.size())});
            it.record.lists.push_back(overlays);
        }
        if (it.legend)
            it.record.overlays.push_back({"LEGEND", 0, -1, 1});
        // Both vectors live across items; left full, they would hand this item's lists to the next
        // one.
        group.clear();
        overlays.clear();
    };
    while (std::getline(in, text)) {
        // Counted before blank and comment lines are skipped, so messages give the line an editor
        // shows.
        ++number;
        if (text.empty() || text[0] == '#')
            continue;
        // Only the first colon separates, so "title: Rome: the Forum" keeps "Rome: the Forum" as
        // its value.
        const size_t colon = text.find(':');
        if (colon == std::string::npos)
            Fail(path, number, "a line is KEY: VALUE");
        const std::string key = text.substr(0, colon);
        std::string value = text.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        if (key == "rin") {
            // Must run before the new item is added, because finish works on the last one in the
            // list.
            finish();
            items.emplace_back();
            items.back().file = path;
            // The rin: line stands for the item in errors found later, on finishing it or on
            // reading its photograph.
            items.back().line = number;
            items.back().record.rin = static_cast<uint32_t>(Number(value, path, number));
            continue;
        }
        if (items.empty())
            Fail(path, number, "an item starts with rin:");
        // Taken afresh for each line, as adding an item can move the vector's contents and leave
        // an older reference dangling.
        MediaItemSource& it = items.back();
        GrfSource& r = it.record;
        std::istringstream v(value);
        if (key == "type") {
            // Each type has its own range of numbers: the program tells an
            // item's class by its number and opens nothing outside the classes.
            struct Type {
                const char* name;
                int digit;
                uint32_t first, last;
            };
            static const Type kTypes[] = {{"picture", 3, 2000000, 2999999},
                                          {"map", 6, 3000000, 3999999},
                                          {"video", 2, 4020000, 4029999},
                                          {"scene", 7, 4040000, 4049999},
                                          {"bubble", 9, 4050000, 4059999}};
            // The default digit is that of a picture; without this reset an unknown type would
            // pass the test after the loop.
            it.mediaTypeDigit = 0;
            for (const Type& t : kTypes)
                if (value == t.name) {
                    it.mediaTypeDigit = t.digit;
                    // The number is already known here, since rin: opens the item. A picture
                    // numbered 4020001 is refused, being above 2999999.
                    if (r.rin < t.first || r.rin > t.last)
                        Fail(path, number,
                             "a " + value + " is numbered " + std::to_string(t.first) + " to " +
                                 std::to_string(t.last));
                }
            if (!it.mediaTypeDigit)
                Fail(path, number, "the type is picture, map, video, scene or bubble");
        } else if (key == "speech") {
            it.speech = value;
        } else if (key == "spot") {
            BubbleSpotSource spot;
            v >> spot.name;
            for (double& c : spot.box)
                if (!(v >> c) || c < 0 || c > 1)
                    Fail(path, number, "spot is NAME and four fractions L T R B");
            // The comparisons are strict, so a spot whose left and right or top and bottom edges
            // coincide is refused as having no area.
            if (spot.name.empty() || spot.name.size() > 31 || spot.box[0] >= spot.box[2] ||
                spot.box[1] >= spot.box[3])
                Fail(path, number, "spot is a name of 1 to 31 letters and an area");
            it.spots.push_back(spot);
        } else if (key == "title") {
            r.title = value;
        } else if (key == "article") {
            r.referenceRin = static_cast<uint32_t>(Number(value, path, number));
        } else if (key == "source") {
            v >> it.sourceKind >> it.sourceName;
            const bool named = it.sourceKind == "wallpaper" || it.sourceKind == "planet";
            // A name is a file of its folder, never a path out of it.
            if (!(it.sourceKind == "earth" ||
                  (named && !it.sourceName.empty() &&
                   it.sourceName.find('/') == std::string::npos && it.sourceName != "..")))
                Fail(path, number, "the source is earth, wallpaper NAME or planet NAME");
        } else if (key == "crop") {
            for (double& c : it.crop)
                if (!(v >> c) || c < 0 || c > 1)
                    Fail(path, number, "crop is four fractions X0 Y0 X1 Y1");
            // Equal edges fail too, so later steps can count on a positive width and height.
            if (it.crop[0] >= it.crop[2] || it.crop[1] >= it.crop[3])
                Fail(path, number, "crop runs from the top left to the bottom right");
        } else if (key == "size") {
            // The lower limit also keeps the width from being zero, which BuildMediaItem divides
            // by for the thumbnail's height.
            if (!(v >> it.width >> it.height) || it.width < 16 || it.height < 16 ||
                it.width > 4000 || it.height > 4000)
                Fail(path, number, "size is W H, 16 to 4000 pixels");
        } else if (key == "caption") {
            r.caption = StyledText(value);
        } else if (key == "alt") {
            r.altCaption = value;
        } else if (key == "note") {
            r.note = value;
        } else if (key == "hotspot") {
            std::string kind;
            int left = 0, top = 0, right = 0, bottom = 0;
            if (!(v >> kind >> left >> top >> right >> bottom))
                Fail(path, number, "hotspot is KIND L T R B ...");
            std::string rest;
            std::getline(v, rest);
            rest.erase(0, rest.find_first_not_of(' '));
            // The line gives left, top, right, bottom but the record takes top, left, bottom,
            // right: 10 20 110 70 is stored as 20, 10, 70, 110.
            GrfHotSpotSource h{static_cast<int16_t>(top), static_cast<int16_t>(left),
                               static_cast<int16_t>(bottom), static_cast<int16_t>(right)};
            if (kind == "link") {
                h.kind = 0;
                h.target = static_cast<uint32_t>(Number(rest, path, number));
            } else if (kind == "sound") {
                h.kind = 3;
                h.target = static_cast<uint32_t>(Number(rest, path, number));
            } else if (kind == "text") {
                h.kind = 1;
                // The words go into a list of their own, in the same order as the text hot spots.
                r.texts.push_back({0, rest});
            } else {
                Fail(path, number, "a hot spot is link, text or sound");
            }
            r.hotSpots.push_back(h);
        } else if (key == "group") {
            group.push_back(Element(value, path, number));
        } else if (key == "overlay") {
            overlays.push_back(Element(value, path, number));
        } else if (key == "zoomout") {
            // Added at once, so it stands ahead of the group and map overlay entries that finish
            // appends to this item.
            r.overlays.push_back({"ZOOM_OUT", static_cast<uint32_t>(Number(value, path, number))});
        } else if (key == "legend") {
            it.legend = value == "yes";
        } else if (key == "permission") {
            // Only the first character counts, so "No" is stored as N; an empty value means Y.
            r.permission = value.empty() ? 'Y' : value[0];
        } else {
            Fail(path, number, "unknown key " + key);
        }
    }
    // The last item has no following rin: line to close it.
    finish();
}

// Reduces a picture to at most the given number of colours and keeps the palette only up to the
// highest index a pixel uses. With 17 as the highest, entries 0 to 17 stay, unused ones among
// them, so no pixel needs renumbering.
IndexedPicture Indexed(const ovart::RgbImage& rgb, int colours) {
    ovres::IndexedImage image;
    ovres::ColourTable table;
    ovart::Quantise(rgb, colours, &image, &table);
    IndexedPicture p;
    p.width = image.width;
    p.height = image.height;
    p.pixels = image.pixels;
    uint8_t used = 0;
    for (uint8_t px : p.pixels)
        used = std::max(used, px);
    for (int i = 0; i <= used; ++i)
        p.colours.push_back({table[static_cast<size_t>(i)].r, table[static_cast<size_t>(i)].g,
                             table[static_cast<size_t>(i)].b});
    return p;
}

// Fractions are cut down to whole pixels: 0.25 to 0.75 of a width of 1000 gives columns 250 to
// 749.
ovart::RgbImage Crop(const ovart::RgbImage& in, const double crop[4]) {
    const int x0 = static_cast<int>(crop[0] * in.width), y0 = static_cast<int>(crop[1] * in.height);
    // A narrow crop of a small picture can fall within one pixel: 0.502 and 0.507 of 100 both give
    // 50. The right edge then becomes 51, leaving one column; rows work likewise.
    const int x1 = std::max(x0 + 1, static_cast<int>(crop[2] * in.width));
    const int y1 = std::max(y0 + 1, static_cast<int>(crop[3] * in.height));
    ovart::RgbImage out;
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y)
        std::copy_n(&in.rgb[(static_cast<size_t>(y0 + y) * in.width + x0) * 3],
                    static_cast<size_t>(out.width) * 3,
                    &out.rgb[static_cast<size_t>(y) * out.width * 3]);
    return out;
}

// A key of the picture's commonest colours, as a strip of swatches.
std::vector<uint8_t> LegendFor(const IndexedPicture& p) {
    std::map<uint8_t, size_t> counts;
    for (uint8_t px : p.pixels)
        ++counts[px];
    std::vector<std::pair<size_t, uint8_t>> order;
    for (auto [index, n] : counts)
        order.emplace_back(n, index);
    // Sorting the pairs backwards puts the largest count first and, on a tie, the higher index, so
    // the same picture gives the same legend.
    std::sort(order.rbegin(), order.rend());
    order.resize(std::min<size_t>(order.size(), 6));
    IndexedPicture legend;
    // Each swatch is 20 pixels wide with a gap of 4, plus a closing margin of 4: six swatches make
    // 148. The height is 20 with 4 above and below.
    legend.width = 24 * static_cast<int>(order.size()) + 4;
    legend.height = 28;
    // Entry 0 is the background and 1 the swatch edges, so the swatches' own colours start at 2.
    legend.colours = {{255, 255, 255}, {0, 0, 0}};
    legend.pixels.assign(static_cast<size_t>(legend.width * legend.height), 0);
    for (size_t i = 0; i < order.size(); ++i) {
        legend.colours.push_back(p.colours[order[i].second]);
        const uint8_t index = static_cast<uint8_t>(legend.colours.size() - 1);
        for (int y = 4; y < 24; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool edge = y == 4 || y == 23 || x == 0 || x == 19;
                legend.pixels[static_cast<size_t>(y * legend.width + 4 + 24 * i + x)] =
                    edge ? 1 : index;
            }
    }
    return WriteGif(legend);
}

} // namespace

std::vector<MediaItemSource> ReadMediaCorpus(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".med")
            files.push_back(e.path());
    // Directory order is unspecified; sorting gives the items the same order on each run.
    std::sort(files.begin(), files.end());
    std::vector<MediaItemSource> items;
    for (const auto& f : files)
        ReadFile(f.string(), items);
    return items;
}

std::string SourcePicture(const MediaItemSource& item, const PictureSources& sources) {
    if (item.sourceKind == "earth")
        return sources.earth;
    // An Earth at /p/earth.jpg and the name sun.jpg give /p/sun.jpg.
    if (item.sourceKind == "planet") // the other pictures of the Earth's package
        return (std::filesystem::path(sources.earth).parent_path() / item.sourceName).string();
    return sources.wallpapers + "/" + item.sourceName;
}

GrfImage BuildMediaItem(const MediaItemSource& item, const PictureSources& sources) {
    const std::string path = SourcePicture(item, sources);
    ovart::RgbImage photo;
    std::string error;
    if (!ovart::ReadJpeg(path, &photo, &error))
        throw std::runtime_error(item.file + ":" + std::to_string(item.line) + ": " + error);
    // Both sizes are scaled from this full crop, so the thumbnail does not inherit the main
    // picture's reduced colours.
    const ovart::RgbImage cropped = Crop(photo, item.crop);
    const IndexedPicture main = Indexed(ovart::ScaleByArea(cropped, item.width, item.height), 236);
    // The thumbnail keeps the proportions: 640 by 480 gives 96 by 72. A size of 4000 by 16 would
    // give a height of 0, so 8 is the least.
    const int tw = 96, th = std::max(8, 96 * item.height / item.width);
    const IndexedPicture thumb = Indexed(ovart::ScaleByArea(cropped, tw, th), 64);
    GrfSource record = item.record;
    record.picture = WriteGif(main);
    record.thumbnail = WriteGif(thumb);
    record.listPicture = record.thumbnail;
    // Drawn from the reduced picture, so the swatches show colours that the record's picture
    // really has.
    if (item.legend)
        record.legend = LegendFor(main);
    return WriteGrfRecord(record);
}

// The picture keeps its size and must not have a width of zero, as the thumbnail's height is
// divided by it. The record is taken by value, so the caller's own copy stays without pictures.
GrfImage BuildPictureRecord(GrfSource record, const ovart::RgbImage& picture, bool legend,
                            const ovart::RgbImage* locator) {
    const IndexedPicture main = Indexed(picture, 236);
    const int tw = 96, th = std::max(8, 96 * picture.height / picture.width);
    record.picture = WriteGif(main);
    record.thumbnail = WriteGif(Indexed(ovart::ScaleByArea(picture, tw, th), 64));
    record.listPicture = record.thumbnail;
    if (legend)
        record.legend = LegendFor(main);
    if (locator)
        record.locator = WriteGif(Indexed(*locator, 32));
    return WriteGrfRecord(record);
}

} // namespace ov::authoring
