// ovmedia: writes the graphic records of the media corpus, made from
// photographs that system packages install, for ovarticles --media.
#include <cstdio>
#include <filesystem>
#include <string>

#include "authoring/common/ToolOptions.h"
#include "authoring/common/WholeFile.h"
#include "authoring/media/MediaCorpus.h"

using namespace ov::authoring;

namespace {

const char kUsage[] = "usage: ovmedia [--corpus DIR] --earth FILE --wallpapers DIR --out FOLDER\n"
                      "\n"
                      "Writes one graphic record a media item, FOLDER/RIN-T.gr (T the media-type\n"
                      "digit), from a corpus of *.med files (default the repository's own,\n"
                      "authoring/corpus/media). The pictures are cropped and scaled from the\n"
                      "photographs named: FILE an equirectangular JPEG of the Earth, DIR a folder\n"
                      "of JPEG photographs. Each record is written whole or not at all.\n"
                      "  --help           this text\n";

int Run(int argc, char** argv) {
    std::string corpus = OV_MEDIA_CORPUS, out;
    PictureSources sources;
    for (ToolArguments args(argc, argv); args.Next();) {
        const std::string a = args.Current();
        if (a == "--corpus")
            corpus = ExistingFolder(a, args.Value());
        else if (a == "--earth")
            sources.earth = args.Value();
        else if (a == "--wallpapers")
            sources.wallpapers = ExistingFolder(a, args.Value());
        else if (a == "--out")
            out = ExistingFolder(a, args.Value());
        else
            throw UsageError("unknown argument " + a);
    }
    if (out.empty() || sources.earth.empty() || sources.wallpapers.empty())
        throw UsageError("give --earth, --wallpapers and --out");
    const std::vector<MediaItemSource> items = ReadMediaCorpus(corpus);
    for (const MediaItemSource& item : items) {
        const GrfImage image = BuildMediaItem(item, sources);
        const std::string name =
            std::to_string(item.record.rin) + "-" + std::to_string(item.mediaTypeDigit) + ".gr";
        WriteWholeFile(out + "/" + name, image.bytes);
    }
    std::printf("ovmedia: %zu graphic records in %s\n", items.size(), out.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return RunTool("ovmedia", kUsage, argc, argv, [&] { return Run(argc, argv); });
}
