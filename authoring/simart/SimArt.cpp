// ov_simart: writes a module's pictures as a C++ source that carries them.
#include <cstdio>
#include <fstream>
#include <string>

#include "authoring/simart/SimPictures.h"
#include "resources/art/ToolArgs.h"

static const char kUsage[] =
    "usage: ov_simart KIND OUT.cpp\n"
    "Writes the pictures of a simulation module (test, pendulum, projectile, mirror\n"
    "or wing) as a source file that the module is built with.\n";

int main(int argc, char** argv) {
    if (auto code = ovart::UsageExit(argc, argv, 2, kUsage))
        return *code;
    const std::vector<unsigned char> image = ovsim::ModulePictures(argv[1]);
    if (image.empty()) {
        std::fprintf(stderr, "ov_simart: unknown module kind %s\n", argv[1]);
        return 1;
    }
    const std::string out = argv[2];
    const std::string tmp = out + ".tmp";
    {
        std::ofstream f(tmp, std::ios::trunc);
        f << "// Made by ov_simart " << argv[1] << "; not to be edited.\n"
          << "#include \"platform/dll/dll.h\"\n\n"
          << "static const BYTE kImage[] = {";
        for (size_t i = 0; i < image.size(); ++i)
            f << (i % 24 == 0 ? "\n    " : "") << static_cast<unsigned>(image[i]) << ",";
        f << "\n};\n\nextern \"C\" const PL_RESOURCE_IMAGE pl_resource_image;\n"
          << "extern \"C\" const PL_RESOURCE_IMAGE pl_resource_image = {kImage, sizeof kImage};\n";
        if (!f) {
            std::fprintf(stderr, "ov_simart: cannot write %s\n", tmp.c_str());
            std::remove(tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "ov_simart: cannot write %s\n", out.c_str());
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
