// ov_picture_seeds OUTDIR: writes the fuzz seeds of the picture readers: the
// generated GIFs of the decoder's tests, BMP files of every depth, run-length
// and bit-field BMPs, and small GIFs and BMPs made by netpbm from the
// photographs that the wallpaper package installs.
#include "resources/pe/ResourcePayloads.h"
#include "testing/fuzz_seeds.h"
#include "ui/dib/tests/GifFixtures.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// Puts the 14-byte BMP file header before a packed DIB. The colour count is read from biClrUsed,
// at offset 32, and must be the real number of table entries, since the pixel offset is computed
// from it: a 40-byte header with 256 colours gives 14 + 40 + 1024 = 1078.
std::string BmpFile(const std::vector<uint8_t>& packed) {
    uint32_t colours = 0, headerSize = 0;
    std::memcpy(&headerSize, packed.data(), 4);
    std::memcpy(&colours, packed.data() + 32, 4);
    const uint32_t offBits = 14 + headerSize + 4 * colours;
    const uint32_t fileSize = 14 + static_cast<uint32_t>(packed.size());
    std::string out = "BM";
    out.append(reinterpret_cast<const char*>(&fileSize), 4);
    out.append(4, '\0');
    out.append(reinterpret_cast<const char*>(&offBits), 4);
    out.append(packed.begin(), packed.end());
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: ov_picture_seeds OUTDIR\n"
                    "Writes GIF and BMP fuzz seeds for the picture readers into OUTDIR.\n");
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: ov_picture_seeds OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    ::mkdir(dir.c_str(), 0755);
    int written = 0;
    // An empty picture is reported and ends the program with 1 through the callers, so a broken
    // generator cannot leave an empty seed behind.
    auto put = [&](const std::string& name, const std::string& bytes) {
        if (bytes.empty()) {
            std::fprintf(stderr, "ov_picture_seeds: no picture for %s\n", name.c_str());
            return false;
        }
        ov::testing::WriteSeed(dir, name, bytes);
        ++written;
        return true;
    };
    for (const auto& gif : ovdib::GeneratedGifs())
        if (!put(gif.name + ".gif", gif.bytes))
            return 1;

    ovres::IndexedImage image{19, 7, {}};
    // The values stay within 0 to 15, so one image serves both the 4-bit and the 8-bit writers.
    // They grow by 1 or 2 per pixel before wrapping, so neighbours always differ.
    for (int i = 0; i < 19 * 7; ++i)
        image.pixels.push_back(static_cast<uint8_t>((i * 7 / 5) % 16));
    ovres::ColourTable colours(256);
    // The green value wraps at a byte: entry 100 gets 300 - 256 = 44.
    for (int i = 0; i < 256; ++i)
        colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), 90};
    if (!put("rle8.bmp", BmpFile(ovres::MakeDib8(image, colours, true))) ||
        !put("rle4.bmp", BmpFile(ovres::MakeDibRle4(image, colours))) ||
        !put("plain8.bmp", BmpFile(ovres::MakeDib8(image, colours, false))))
        return 1;

    // The photographs, small, so the fuzzer's runs stay quick.
    const std::string pnm = dir + "/photo.pnm.tmp";
    // With no photographs this loop does not run and the program still succeeds with the seeds
    // written so far.
    for (const std::string& jpeg : ovdib::Photographs()) {
        std::string error;
        // The running count makes the names unique, because it moves on by six with each
        // photograph.
        const std::string base = dir + "/" + std::to_string(written);
        if (!ovdib::PhotoToPnm(jpeg, 96, 64, pnm, &error) ||
            !ovdib::PhotoToGif(pnm, 96, 64, 256, true, base + "_photo.gif", &error) ||
            !ovdib::PhotoToGif(pnm, 64, 48, 16, false, base + "_photo16.gif", &error)) {
            std::fprintf(stderr, "ov_picture_seeds: %s\n", error.c_str());
            return 1;
        }
        for (int bits : {24, 8, 4, 1}) {
            const std::string bmp = base + "_photo" + std::to_string(bits) + ".bmp";
            if (!ovdib::PhotoToBmp(pnm, 48, 32, bits, bmp, &error)) {
                std::fprintf(stderr, "ov_picture_seeds: %s\n", error.c_str());
                return 1;
            }
            // Clears away a .ppm beside the BMP, which would otherwise stay among the seeds.
            std::remove((bmp + ".ppm").c_str());
        }
        // Two GIFs and four BMPs went straight into the directory without passing through put, so
        // they are counted here.
        written += 6;
    }
    std::remove(pnm.c_str());
    std::printf("ov_picture_seeds: %d seeds in %s\n", written, dir.c_str());
    return 0;
}
