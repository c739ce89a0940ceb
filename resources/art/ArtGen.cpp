// ov_artgen MANIFEST_DIR OUT_DIR
// Draws every picture of the manifest and writes the three screen-size
// libraries (ov_res0.dll, ov_res1.dll, ov_res2.dll), the program's own
// resource image (program_resources.pe) and a C++ source that compiles that
// image into the program (program_resources.cpp).
#include <cstdio>
#include <fstream>
#include <string>

#include "resources/art/Manifest.h"
#include "resources/art/Painter.h"
#include "resources/art/Palettes.h"
#include "resources/art/Sounds.h"

namespace {

using ovart::ArtItem;

ovres::IconImage IconFor(const std::string& glyph, int size) {
    ovart::Canvas c(size, size, 0);
    ovres::IconImage icon{{}, std::vector<uint8_t>(static_cast<size_t>(size) * size, 0)};
    // Draw on a marker colour, then make whatever kept it see-through.
    const uint8_t marker = 1;
    c.FillRect(0, 0, size, size, marker);
    ovart::Emblem(c, glyph, size / 2.0, size / 2.0, size - 2, ovart::Slate(0.3),
                  ovart::named::kWhite);
    icon.image = c.Image();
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

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

std::string CppSource(const std::vector<uint8_t>& image) {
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
         "    return pl::res::RegisterProgramResources(kImage, sizeof kImage);\n}\n";
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ov_artgen MANIFEST_DIR OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[2];
    ovart::Manifest m;
    std::string error;
    if (!m.Read(argv[1], &error)) {
        std::fprintf(stderr, "ov_artgen: %s\n", error.c_str());
        return 1;
    }
    const auto& colours = ovart::ArtColours();
    for (int k = 0; k < 3; ++k) {
        ovres::PeResourceWriter lib;
        for (const ArtItem& it : m.library[k])
            lib.Add(2, static_cast<uint16_t>(it.id),
                    ovres::MakeDib8(ovart::Paint(it, m.library[k], m.layout[k]).Image(), colours,
                                    true));
        lib.Add(4, "OVMENU", ovres::MakeMenuTemplate(m.menu));
        const std::string path = out + "/ov_res" + std::to_string(k) + ".dll";
        if (!lib.WriteFile(path)) {
            std::fprintf(stderr, "ov_artgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    ovres::PeResourceWriter prog;
    for (const ArtItem& it : m.program)
        prog.Add(2, static_cast<uint16_t>(it.id),
                 ovres::MakeDib8(ovart::Paint(it, {}, {}).Image(), colours, true));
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
    // The splash picture is a file of the disc, not a resource.
    {
        ArtItem splash{0, "splash", "up", 480, 300, "-", "Orvalen 2001"};
        const std::vector<uint8_t> dib =
            ovres::MakeDib8(ovart::Paint(splash, {}, {}).Image(), colours, false);
        std::vector<uint8_t> bmp = {'B', 'M'};
        auto put32 = [&bmp](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bmp.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        put32(static_cast<uint32_t>(14 + dib.size()));
        put32(0);
        put32(14 + 40 + 1024);
        bmp.insert(bmp.end(), dib.begin(), dib.end());
        if (!WriteText(out + "/splash.bmp", std::string(bmp.begin(), bmp.end()))) {
            std::fprintf(stderr, "ov_artgen: cannot write splash.bmp\n");
            return 1;
        }
    }
    const std::vector<uint8_t> image = prog.Build();
    if (!prog.WriteFile(out + "/program_resources.pe") ||
        !WriteText(out + "/program_resources.cpp", CppSource(image))) {
        std::fprintf(stderr, "ov_artgen: cannot write the program's resources\n");
        return 1;
    }
    return 0;
}
