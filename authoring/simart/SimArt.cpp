// ov_simart: writes a module's pictures as a C++ source that carries them.
#include <cstdio>
#include <string>

#include "authoring/simart/SimPictures.h"
#include "resources/art/ToolArgs.h"
#include "resources/pe/CarriedImage.h"

static const char kUsage[] =
    "usage: ov_simart KIND OUT.cpp\n"
    "Writes the pictures of a simulation module (test, pendulum, projectile, mirror\n"
    "or wing) as a source file that the module is built with.\n";

int main(int argc, char** argv) {
    // UsageExit gives a code when the run should end here; past it, both arguments are there to be
    // used.
    if (auto code = ovart::UsageExit(argc, argv, 2, kUsage))
        return *code;
    // An empty result is how ModulePictures reports an unknown kind, so it is checked before
    // anything is written.
    const std::vector<unsigned char> image = ovsim::ModulePictures(argv[1]);
    if (image.empty()) {
        std::fprintf(stderr, "ov_simart: unknown module kind %s\n", argv[1]);
        return 1;
    }
    std::string error;
    // The third argument joins tool and kind, as in "ov_simart wing".
    if (!ovres::WriteCarriedImageSource(image, argv[2], std::string("ov_simart ") + argv[1],
                                        &error)) {
        std::fprintf(stderr, "ov_simart: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
