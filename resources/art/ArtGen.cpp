// ov_artgen MANIFEST_DIR OUT_DIR [WORLD_MAP]
// Draws every picture of the manifest, makes its world maps from WORLD_MAP, and writes the three
// screen-size libraries (ov_res0.dll, ov_res1.dll, ov_res2.dll), the program's own resource image
// (program_resources.pe), a C++ source that compiles that image into the program
// (program_resources.cpp) and the disc's splash.bmp.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>

#include "resources/art/Emblem.h"
#include "resources/art/Manifest.h"
#include "resources/art/Painter.h"
#include "resources/art/Palettes.h"
#include "resources/art/Sounds.h"
#include "resources/art/ToolArgs.h"
#include "resources/art/WorldMap.h"

namespace {

namespace fs = std::filesystem;
using ovart::ArtItem;
using Bytes = std::vector<uint8_t>;

const char kUsage[] =
    "usage: ov_artgen MANIFEST_DIR OUT_DIR [WORLD_MAP]\n"
    "Draws the pictures of the resource manifest in MANIFEST_DIR and writes into the\n"
    "existing folder OUT_DIR: ov_res0.dll, ov_res1.dll, ov_res2.dll (the screen-size\n"
    "resource libraries), program_resources.pe and program_resources.cpp (the program's\n"
    "own resources) and splash.bmp. Files are replaced whole or not at all.\n"
    "WORLD_MAP is an equirectangular JPEG picture of the Earth, from which the maps of\n"
    "the manifest's maps.txt are made; it is needed when that file lists any.\n";

ovres::IconImage IconFor(const std::string& glyph, int size) {
    // Drawn on a marker colour that no emblem uses; what keeps it is see-through.
    const uint8_t marker = 1;
    ovart::Canvas c(size, size, marker);
    ovart::Emblem(c, glyph, size / 2.0, size / 2.0, size - 2, ovart::Slate(0.3),
                  ovart::named::kWhite);
    ovres::IconImage icon{c.Indexed(), std::vector<uint8_t>(static_cast<size_t>(size) * size, 0)};
    for (size_t i = 0; i < icon.transparent.size(); ++i)
        if (icon.image.pixels[i] == marker) {
            icon.transparent[i] = 1;
            icon.image.pixels[i] = 0;
        }
    return icon;
}

void AddIcons(ovres::PeResourceWriter& w, const std::vector<ovart::IconEntry>& icons) {
    uint16_t nextImage = 1;
    for (const auto& e : icons) {
        if (e.cursor) {
            ovres::IconImage img = IconFor(e.glyph, e.sizes.at(0));
            ovres::AddCursor(w, static_cast<uint16_t>(e.id), nextImage++, img, ovart::ArtColours(),
                             4, 4);
            continue;
        }
        std::vector<ovres::IconImage> images;
        for (int s : e.sizes)
            images.push_back(IconFor(e.glyph, s));
        ovres::AddIconGroup(w, static_cast<uint16_t>(e.id), nextImage, images, ovart::ArtColours());
        nextImage = static_cast<uint16_t>(nextImage + images.size());
    }
}

std::string CppSource(const Bytes& image) {
    std::string s = "// Made by ov_artgen from resources/manifest; do not edit.\n"
                    "#include \"platform/res/module_table.h\"\n\n"
                    "namespace {\nconst unsigned char kImage[] = {\n";
    char buf[8];
    for (size_t i = 0; i < image.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%u,", image[i]);
        s += buf;
        if (i % 24 == 23)
            s += '\n';
    }
    s += "};\n} // namespace\n\n"
         "// Puts the program's own resources in force; true when they were accepted.\n"
         "bool OvRegisterProgramResources() {\n"
         "    return pl::res::RegisterProgramResourcesInPlace(kImage, sizeof kImage);\n}\n";
    return s;
}

Bytes BmpFile(const Bytes& dib) {
    Bytes bmp = {'B', 'M'};
    auto put32 = [&bmp](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put32(static_cast<uint32_t>(14 + dib.size()));
    put32(0);
    put32(14 + 40 + 1024);
    bmp.insert(bmp.end(), dib.begin(), dib.end());
    return bmp;
}

// The picture the world maps are made from, read before anything is drawn so
// that a missing or broken one fails at once.
ovart::RgbImage ReadWorldMap(const ovart::Manifest& m, const std::string& worldMap) {
    ovart::RgbImage picture;
    if (m.maps.empty())
        return picture;
    if (worldMap.empty())
        throw std::runtime_error("maps.txt lists world maps but no world map picture was given");
    std::string error;
    if (!ovart::ReadJpeg(worldMap, &picture, &error))
        throw std::runtime_error(error);
    return picture;
}

// The world maps of the manifest, from one picture.
void AddMaps(ovres::PeResourceWriter& prog, const ovart::Manifest& m,
             const ovart::RgbImage& picture) {
    for (const ovart::MapEntry& e : m.maps) {
        ovres::IndexedImage image;
        ovres::ColourTable table;
        ovart::Quantise(ovart::ScaleByArea(picture, e.width, e.height), e.colours, &image, &table);
        prog.Add(2, static_cast<uint16_t>(e.id), ovres::MakeDib8(image, table, false));
    }
}

// Every output, drawn in memory first.
std::map<std::string, Bytes> Render(const ovart::Manifest& m, const std::string& worldMap) {
    // Without the faces the pictures would lose their lettering without a word.
    const ovart::Canvas probe(1, 1);
    for (const char* face : {ovart::kSans, ovart::kSerif, ovart::kDialog})
        if (probe.TextWidth("Orvalen", ovart::Font{face, 12}) <= 0)
            throw std::runtime_error(std::string("no font for ") + face +
                                     " (the Liberation faces are missing)");
    const ovart::RgbImage picture = ReadWorldMap(m, worldMap);
    std::map<std::string, Bytes> out;
    const auto& colours = ovart::ArtColours();
    for (int k = 0; k < 3; ++k) {
        ovart::Painter painter(m.library[k], m.layout[k]);
        ovres::PeResourceWriter lib;
        for (const ArtItem& it : m.library[k])
            lib.Add(2, static_cast<uint16_t>(it.id),
                    ovres::MakeDib8(painter.Paint(it), colours, true));
        lib.Add(4, "OVMENU", ovres::MakeMenuTemplate(m.menu));
        out["ov_res" + std::to_string(k) + ".dll"] = lib.Build();
    }
    const std::vector<ArtItem> none;
    const std::map<int, ovart::Placement> nowhere;
    ovart::Painter painter(none, nowhere);
    ovres::PeResourceWriter prog;
    for (const ArtItem& it : m.program)
        prog.Add(2, static_cast<uint16_t>(it.id),
                 ovres::MakeDib8(painter.Paint(it), colours, true));
    // The outline's printed pictures, by the codes its lines carry.
    const std::pair<int, const char*> printIcons[] = {
        {199, "film"}, {200, "atlas"}, {201, "picture"}, {202, "bubble"}, {203, "page"},
        {204, "gear"}, {205, "sound"}, {215, "video"},   {330, "picture"}};
    for (const auto& [code, glyph] : printIcons) {
        const ArtItem icon{code, "icon", "up", 32, 32, glyph, "-"};
        prog.Add("ICON", static_cast<uint16_t>(code),
                 ovres::MakeDib8(painter.Paint(icon), colours, true));
    }
    AddMaps(prog, m, picture);
    AddIcons(prog, m.icons);
    ovres::AddStrings(prog, m.strings);
    prog.Add(4, 264, ovres::MakeMenuTemplate(m.menu));
    for (const auto& [id, d] : m.dialogs)
        prog.Add(5, id, ovres::MakeDialogTemplate(d));
    prog.Add(10, 130, ovart::PaletteRcData(ovart::FullPalette()));
    prog.Add(10, 131, ovart::PaletteRcData(ovart::AppPalette()));
    prog.Add(10, 135, ovart::PaletteRcData(ovart::AtlasPalette()));
    for (auto& [id, wave] : ovart::InterfaceSounds())
        prog.Add("WAVE", id, std::move(wave));
    const Bytes image = prog.Build();
    out["program_resources.pe"] = image;
    const std::string source = CppSource(image);
    out["program_resources.cpp"] = Bytes(source.begin(), source.end());
    // The splash picture is a file of the disc, not a resource.
    const ArtItem splash{0, "splash", "up", 480, 300, "-", "Orvalen 2001"};
    out["splash.bmp"] = BmpFile(ovres::MakeDib8(painter.Paint(splash), colours, false));
    return out;
}

bool WriteAll(const fs::path& dir, const std::map<std::string, Bytes>& files, std::string* error) {
    std::vector<fs::path> temps;
    auto fail = [&](const std::string& why) {
        std::error_code ec;
        for (const fs::path& t : temps)
            fs::remove(t, ec);
        *error = why;
        return false;
    };
    for (const auto& [name, bytes] : files) {
        const fs::path temp = dir / ("." + name + ".tmp");
        temps.push_back(temp);
        FILE* f = std::fopen(temp.c_str(), "wb");
        if (!f)
            return fail("cannot write " + temp.string() + ": " + std::strerror(errno));
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (std::fclose(f) != 0 || !ok)
            return fail("cannot write " + temp.string() + ": " + std::strerror(errno));
    }
    size_t i = 0;
    for (const auto& entry : files) {
        std::error_code ec;
        fs::rename(temps[i++], dir / entry.first, ec);
        if (ec)
            return fail("cannot replace " + (dir / entry.first).string() + ": " + ec.message());
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int positional = argc == 4 ? 3 : 2;
    if (const auto exit = ovart::UsageExit(argc, argv, positional, kUsage))
        return *exit;
    const fs::path out = argv[2];
    std::error_code ec;
    if (!fs::is_directory(out, ec)) {
        std::fprintf(stderr, "ov_artgen: %s is not a folder\n", argv[2]);
        return 1;
    }
    try {
        ovart::Manifest m;
        std::string error;
        if (!m.Read(argv[1], &error) ||
            !WriteAll(out, Render(m, argc == 4 ? argv[3] : ""), &error)) {
            std::fprintf(stderr, "ov_artgen: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        // A number in the manifest that does not parse, or a picture that cannot be drawn.
        std::fprintf(stderr, "ov_artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
