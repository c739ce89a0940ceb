// ov_velzimres: writes the simulation framework library's own resources as a
// C++ source that carries them as a resource image (under a name of its own:
// the modules that link the library carry theirs under the shared one): bitmap 129, the four
// faces of the spin control one below the other, and the pop-up dialog
// templates 133 (shown, no size of its own) and 134 (hidden, 204 by 183).
#include <cstdio>
#include <string>

#include "resources/art/ToolArgs.h"
#include "resources/pe/CarriedImage.h"
#include "resources/pe/ResourcePayloads.h"

namespace {

constexpr uint16_t kFaces = 129, kPopUp = 133, kPopUpHidden = 134;
constexpr int kWidth = 11, kFaceHeight = 14;
constexpr uint32_t kPopupStyle = 0x80000000, kVisible = 0x10000000;

enum : uint8_t { kFace, kLight, kShade, kInk };

// Each face is two buttons, an arrow up over an arrow down: face 0 both
// live, 1 only the lower one (the top of the range), 2 only the upper one
// (the bottom of the range), 3 both greyed.
ovres::IndexedImage Faces() {
    ovres::IndexedImage img;
    img.width = kWidth;
    img.height = 4 * kFaceHeight;
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, kFace);
    for (int f = 0; f < 4; ++f) {
        const int top = f * kFaceHeight, half = kFaceHeight / 2;
        for (int k = 0; k < 2; ++k) {
            const int y0 = top + k * half, h = k ? kFaceHeight - half : half;
            for (int x = 0; x < kWidth; ++x) {
                img.At(x, y0) = kLight;
                img.At(x, y0 + h - 1) = kShade;
            }
            for (int y = y0; y < y0 + h; ++y) {
                img.At(0, y) = kLight;
                img.At(kWidth - 1, y) = kShade;
            }
            const bool live = f == 0 || (f == 1 && k == 1) || (f == 2 && k == 0);
            const int cx = kWidth / 2, cy = y0 + h / 2;
            for (int i = 0; i < 3; ++i) {
                const int y = k == 0 ? cy - 1 + i : cy + 1 - i;
                for (int x = cx - i; x <= cx + i; ++x)
                    img.At(x, y) = live ? kInk : kShade;
            }
        }
    }
    return img;
}

ovres::DialogTemplate PopUp(bool shown) {
    ovres::DialogTemplate d;
    d.style = kPopupStyle | (shown ? kVisible : 0);
    d.cx = shown ? 0 : 204;
    d.cy = shown ? 0 : 183;
    d.pointSize = 8;
    d.face = "MS Sans Serif";
    return d;
}

std::vector<uint8_t> Image() {
    ovres::PeResourceWriter w;
    const ovres::ColourTable colours = {
        {192, 192, 192}, {255, 255, 255}, {128, 128, 128}, {0, 0, 0}};
    w.Add(2, kFaces, ovres::MakeDib8(Faces(), colours, false));
    w.Add(5, kPopUp, ovres::MakeDialogTemplate(PopUp(true)));
    w.Add(5, kPopUpHidden, ovres::MakeDialogTemplate(PopUp(false)));
    return w.Build();
}

const char kUsage[] = "usage: ov_velzimres OUT.cpp\n"
                      "Writes the simulation framework library's own resources (the spin\n"
                      "control's faces, the pop-up templates) as a source the library carries.\n";

} // namespace

int main(int argc, char** argv) {
    if (auto code = ovart::UsageExit(argc, argv, 1, kUsage))
        return *code;
    std::string error;
    if (!ovres::WriteCarriedImageSource(Image(), argv[1], "ov_velzimres", &error,
                                        "velzim_resource_image")) {
        std::fprintf(stderr, "ov_velzimres: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
