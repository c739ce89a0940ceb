// ovmedia: writes the graphic records of the media corpus, made from
// photographs that system packages install, for ovarticles --media.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "authoring/articles/CorpusReader.h"
#include "authoring/common/ToolOptions.h"
#include "authoring/common/WholeFile.h"
#include "authoring/media/MediaCorpus.h"

using namespace ov::authoring;

namespace {

const char kUsage[] =
    "usage: ovmedia [--corpus DIR] [--articles DIR] --earth FILE --wallpapers DIR --out FOLDER\n"
    "\n"
    "Writes one graphic record a media item, FOLDER/RIN-T.gr (T the media-type\n"
    "digit), from a corpus of *.med files (default the repository's own,\n"
    "authoring/corpus/media). The pictures are cropped and scaled from the\n"
    "photographs named: FILE an equirectangular JPEG of the Earth, DIR a folder\n"
    "of JPEG photographs. Each sound item of the article corpus (--articles,\n"
    "default the repository's own) gets a record too, titled and captioned as\n"
    "the article lists it. Each record is written whole or not at all.\n"
    "  --help           this text\n";

// Sound items are numbered 6,000,000 to 6,999,999.
bool IsSoundRin(uint32_t rin) {
    return rin >= 6000000 && rin < 7000000;
}

// The records of the sound items the articles list: what the program reads
// for a sound's caption. Their picture is a plain one: the program shows its
// own loudspeaker for a sound item.
int WriteSoundRecords(const std::string& articles, const std::string& out) {
    ovart::RgbImage plain;
    plain.width = 64;
    plain.height = 48;
    // Three equal bytes a pixel make one even grey.
    plain.rgb.assign(static_cast<size_t>(plain.width) * plain.height * 3, 0xC0);
    std::set<uint32_t> done;
    // Captions belong to media by position, so the inner loop stops at the end of the shorter
    // list.
    for (const ArticleSource& a : ReadCorpus(articles))
        for (size_t i = 0; i < a.media.size() && i < a.mediaCaptions.size(); ++i) {
            const uint32_t rin = a.media[i].rin;
            // The insertion comes last so that the set holds only numbers that passed the other
            // tests. A sound listed again is skipped: the first article to list it supplies the
            // caption and the reference.
            if (a.media[i].kind != 'S' || !IsSoundRin(rin) || !done.insert(rin).second)
                continue;
            GrfSource r;
            r.rin = rin;
            r.referenceRin = a.rin;
            r.title = a.mediaCaptions[i];
            r.caption = StyledText(a.mediaCaptions[i]);
            // Sound records carry the digit 3, like pictures: sound 6000001 goes to 6000001-3.gr.
            WriteWholeFile(out + "/" + std::to_string(rin) + "-3.gr",
                           BuildPictureRecord(r, plain, false).bytes);
        }
    return static_cast<int>(done.size());
}

int Run(int argc, char** argv) {
    std::string corpus = OV_MEDIA_CORPUS, articles = OV_ARTICLE_CORPUS, out;
    PictureSources sources;
    for (ToolArguments args(argc, argv); args.Next();) {
        const std::string a = args.Current();
        if (a == "--corpus")
            corpus = ExistingFolder(a, args.Value());
        else if (a == "--articles")
            articles = ExistingFolder(a, args.Value());
        else if (a == "--earth")
            sources.earth = args.Value();
        else if (a == "--wallpapers")
            sources.wallpapers = ExistingFolder(a, args.Value());
        else if (a == "--out")
            out = ExistingFolder(a, args.Value());
        else
            throw UsageError("unknown argument " + a);
    }
    // The two corpora have defaults from the build, so only these three have to be given.
    if (out.empty() || sources.earth.empty() || sources.wallpapers.empty())
        throw UsageError("give --earth, --wallpapers and --out");
    // The whole media corpus is read before anything is written, so a mistake in a .med file stops
    // the run with no record made. A photograph that cannot be read is found only in the loop,
    // after earlier records are in place.
    const std::vector<MediaItemSource> items = ReadMediaCorpus(corpus);
    for (const MediaItemSource& item : items) {
        const GrfImage image = BuildMediaItem(item, sources);
        // Item 2000470 of type picture becomes 2000470-3.gr.
        const std::string name =
            std::to_string(item.record.rin) + "-" + std::to_string(item.mediaTypeDigit) + ".gr";
        WriteWholeFile(out + "/" + name, image.bytes);
    }
    // The article corpus is read in here, so a failure in it comes after the media records are
    // written.
    const int sounds = WriteSoundRecords(articles, out);
    std::printf("ovmedia: %zu graphic records and %d of sounds in %s\n", items.size(), sounds,
                out.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Run reports trouble by throwing, so it is handed over as a callable for RunTool to run
    // rather than called here.
    return RunTool("ovmedia", kUsage, argc, argv, [&] { return Run(argc, argv); });
}
