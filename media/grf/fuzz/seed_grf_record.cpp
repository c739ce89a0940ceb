// Seeds for the graphic record fuzz target: records of every shape the writer
// makes, each behind the byte that picks the mode and the disc.
#include <string>
#include <vector>

#include "authoring/articles/GifWriter.h"
#include "authoring/media/GrfWriter.h"
#include "testing/fuzz_seeds.h"

using namespace ov::authoring;

namespace {

// The picture is solid: all w * h pixels carry palette index 1, which is white.
std::vector<uint8_t> Gif(int w, int h) {
    IndexedPicture p;
    p.width = w;
    p.height = h;
    p.colours = {{0, 0, 0}, {255, 255, 255}};
    p.pixels.assign(static_cast<size_t>(w * h), 1);
    return WriteGif(p);
}

// The mode byte must come first, because the fuzz target strips data[0] before it loads the
// record. Bit 0 asks for thumbnail mode, bit 1 for disc 2.
void Seed(const std::string& folder, const std::string& name, uint8_t mode, const GrfSource& s) {
    const GrfImage image = WriteGrfRecord(s);
    std::vector<uint8_t> seed{mode};
    seed.insert(seed.end(), image.bytes.begin(), image.bytes.end());
    ov::testing::WriteSeed(folder, name, seed);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: seed_grf_record FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    GrfSource plain;
    plain.rin = 3000001;
    plain.title = "Plain";
    plain.thumbnail = Gif(4, 4);
    plain.picture = Gif(16, 16);
    Seed(folder, "plain-display", 0, plain);
    Seed(folder, "plain-thumbnail", 1, plain);

    // The copy keeps the RIN, thumbnail and picture of plain.
    GrfSource full = plain;
    full.title = "Full";
    full.caption = "A \x82styled\x80 caption\r";
    full.altCaption = "alt";
    full.note = "note";
    full.texts = {{1, "named"}, {0, "pop-up"}};
    // One hot spot for each kind: type 0 links to RIN 100, type 1 opens the pop-up text, type 3
    // names sound 6000001.
    full.hotSpots = {{0, 0, 8, 8, 100, 0}, {8, 8, 16, 16, 0, 1}, {2, 2, 6, 6, 6000001, 3}};
    full.lists = {{{"a", 3000002}, {"b", 3000003}}, {{"c", 3000004}}};
    full.overlays = {{"ZOOM_OUT", 4000001, -1, 1}, {"MAP_OLAY", 0, -1, 1}, {"TRA_OLAY", 1, -1, 1},
                     {"GROUP", 1, -1, 1},          {"LEGEND", 0, -1, 1},   {"LEGEND", 0, 40, 1}};
    full.listPicture = Gif(3, 3);
    full.legend = Gif(5, 5);
    full.locator = Gif(2, 2);
    Seed(folder, "full-display", 0, full);
    Seed(folder, "full-thumbnail", 1, full);
    // Mode 2 sets bit 1 alone, so the same record is read in display mode as one of disc 2.
    Seed(folder, "full-disc2", 2, full);
    return 0;
}
