// ovmovies: the sample disc's sounds, movies, scenes and bubble views, made
// from packaged pictures and speech recorded with espeak-ng, encoded by the
// ffmpeg tool.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "authoring/articles/CorpusReader.h"
#include "authoring/common/ToolOptions.h"
#include "authoring/common/WholeFile.h"
#include "authoring/media/MediaCorpus.h"
#include "platform/bubble/bub_format.h"

using namespace ov::authoring;
namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: ovmovies --disc DIR --earth FILE --wallpapers DIR [--articles DIR] [--media DIR]\n"
    "\n"
    "Writes the disc's time-based media into DIR/INFO_DAT: a spoken sound\n"
    "(Sound/AU%06d.mov) for every sound item of the article corpus, and for the\n"
    "media corpus's videos (Movies/VD%06d.mov, the picture slowly zoomed with its\n"
    "speech, and its palette file VD%06d.rgb), scenes (Movies/QR%06d.mov, an\n"
    "all-round picture) and bubble views (Photo/Bu%06d.bub). Pictures come from\n"
    "FILE (an equirectangular JPEG of the Earth) and the JPEG photographs of the\n"
    "folder given; speech from espeak-ng and encoding from ffmpeg, both found on\n"
    "PATH. Each file is written whole or not at all.\n"
    "  --articles DIR   the article corpus (default the repository's own)\n"
    "  --media DIR      the media corpus (default the repository's own)\n"
    "  --help           this text\n";

// Runs a program found on PATH and waits for it. No shell is involved, so a caption with quotes or
// spaces arrives as one argument. The strings are taken by value because execvp wants writable
// pointers, which stay valid as long as args does.
void Run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // execvp finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    // Output still buffered at the fork would exist in both processes and could be written twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("cannot start " + args[0]);
    if (pid == 0) {
        // Returns only when the program could not be started.
        execvp(argv[0], argv.data());
        std::perror(argv[0]);
        // Leaves the child at once. Throwing or returning here would run the parent's clean-up in
        // the child, including the removal of the scratch folder.
        _exit(127);
    }
    int status = 0;
    // A program ended by a signal counts as failed, just like one with a non-zero exit status.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " failed");
}

// The string serves as a byte buffer: append takes a length, so zero bytes in media files are
// kept.
std::string ReadFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        throw std::runtime_error("cannot read " + path);
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

// How long a wave file that espeak-ng wrote plays (16-bit, its own rate).
double WaveSeconds(const std::string& path) {
    const std::string w = ReadFile(path);
    if (w.size() < 44 || w.compare(0, 4, "RIFF") != 0)
        throw std::runtime_error(path + ": not a wave file");
    // Little-endian, as wave files are. Going through uint8_t first matters where char is signed,
    // since a byte above 127 would otherwise spread ones over the higher bits.
    const auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(w[at])) |
               (static_cast<uint32_t>(static_cast<uint8_t>(w[at + 1])) << 8) |
               (static_cast<uint32_t>(static_cast<uint8_t>(w[at + 2])) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(w[at + 3])) << 24);
    };
    // Offset 28 of the plain 44-byte header holds the byte rate. At 22050 samples of 16 bits in
    // mono it is 44100, so a file of 88244 bytes plays for 2 seconds. A rate of zero gives 0
    // instead of a division by it.
    const uint32_t bytesPerSecond = u32(28);
    return bytesPerSecond ? static_cast<double>(w.size() - 44) / bytesPerSecond : 0.0;
}

// The disc's folder of that name, in whatever case the disc has it; made in
// upper case, as the disc's folders are, when there is none.
fs::path DiscFolder(const fs::path& parent, const std::string& name) {
    auto same = [&](const std::string& other) {
        if (other.size() != name.size())
            return false;
        for (size_t i = 0; i < name.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(other[i])) !=
                std::toupper(static_cast<unsigned char>(name[i])))
                return false;
        return true;
    };
    std::error_code ec;
    // With the error code, a parent that cannot be opened yields no entries instead of an
    // exception, and the folder is then created below.
    for (const auto& e : fs::directory_iterator(parent, ec))
        if (e.is_directory() && same(e.path().filename().string()))
            return e.path();
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Makes missing parents as well.
    fs::create_directories(parent / upper);
    return parent / upper;
}

// Makes the disc's files one at a time. Sound and Item have the outside tools write into a scratch
// folder, and the result is written to the disc only after the tool has succeeded. INFO_DAT is
// looked up once, on construction, while the folders inside it are looked up at each write.
class Maker {
public:
    Maker(std::string disc, PictureSources sources)
        : m_data(DiscFolder(disc, "INFO_DAT")), m_sources(std::move(sources)) {
        // The process number keeps two runs at the same time out of each other's files.
        m_scratch = fs::temp_directory_path() / ("ovmovies-" + std::to_string(getpid()));
        fs::create_directories(m_scratch);
    }
    ~Maker() {
        // An exception must not leave a destructor, so a failed removal is ignored.
        std::error_code ec;
        fs::remove_all(m_scratch, ec);
    }

    void Sound(uint32_t rin, const std::string& text) {
        char name[32];
        // The class digit is dropped from the number: 6000123 becomes AU000123.mov.
        std::snprintf(name, sizeof name, "AU%06u.mov", rin % 1000000);
        const std::string wav = Speech(text);
        Encode("Sound", name,
               {"-i", wav, "-ar", "22050", "-ac", "1", "-c:a", "pcm_s16le", "-f", "mov"});
    }

    void Item(const MediaItemSource& item) {
        const std::string picture = Picture(item);
        char name[32];
        // Videos, scenes and bubble views each have a range of 10000 numbers, so the remainder
        // stays unique within a type: 4020019 becomes VD000019.mov.
        const uint32_t n = item.record.rin % 10000;
        if (item.mediaTypeDigit == 2) {
            std::snprintf(name, sizeof name, "VD%06u.mov", n);
            // A video without a speech line has its title spoken.
            const std::string wav = Speech(item.speech.empty() ? item.record.title : item.speech);
            // A slow zoom into the picture, as long as the speech and a second more.
            char seconds[32];
            // Used twice in the command, to limit the looped still, which has no end of its own,
            // and to limit the whole movie. Speech of 3.2 seconds gives "4.20".
            std::snprintf(seconds, sizeof seconds, "%.2f", WaveSeconds(wav) + 1.0);
            // The x and y expressions keep the zoom centred: at a zoom of 1.25 on a width of 640,
            // x is 320 - 256 = 64 and the view runs from 64 to 576. The +faststart flag puts the
            // movie's index ahead of its data.
            Encode("Movies", name,
                   {"-framerate",
                    "15",
                    "-loop",
                    "1",
                    "-t",
                    seconds,
                    "-i",
                    picture,
                    "-i",
                    wav,
                    "-filter_complex",
                    "[0:v]" + Crop(item) +
                        ",scale=640:480,zoompan=z='min(zoom+0.0015,1.4)':d=1:"
                        "x='iw/2-(iw/zoom/2)':y='ih/2-(ih/zoom/2)':s=320x240:fps=15,"
                        "format=yuv420p[v]",
                    "-map",
                    "[v]",
                    "-map",
                    "1:a",
                    "-t",
                    seconds,
                    "-c:v",
                    "libx264",
                    "-preset",
                    "veryfast",
                    "-c:a",
                    "aac",
                    "-b:a",
                    "64k",
                    "-movflags",
                    "+faststart",
                    "-f",
                    "mov"});
            char palette[32];
            std::snprintf(palette, sizeof palette, "VD%06u.rgb", n);
            // The palette is made from the same crop as the movie, so the two have to be changed
            // together.
            Palette(item, picture, palette);
        } else if (item.mediaTypeDigit == 7) {
            std::snprintf(name, sizeof name, "QR%06u.mov", n);
            // The scene is a movie of a single JPEG frame, twice as wide as high.
            Encode("Movies", name,
                   {"-i", picture, "-vf", Crop(item) + ",scale=2048:1024", "-frames:v", "1", "-c:v",
                    "mjpeg", "-q:v", "3", "-metadata", "comment=panorama", "-f", "mov"});
        } else if (item.mediaTypeDigit == 9) {
            std::snprintf(name, sizeof name, "Bu%06u.bub", n);
            Bubble(item, picture, name);
        }
    }

private:
    std::string Scratch(const std::string& name) { return (m_scratch / name).string(); }

    std::string Speech(const std::string& text) {
        // The serial number gives each speech its own file, which stays until the destructor
        // clears the folder.
        const std::string wav = Scratch("speech" + std::to_string(++m_serial) + ".wav");
        Run({"espeak-ng", "-v", "en", "-s", "150", "-w", wav, text});
        return wav;
    }

    std::string Picture(const MediaItemSource& item) const {
        return SourcePicture(item, m_sources);
    }

    // Turns the corner fractions into ffmpeg's width, height, x and y: 0.25 0.1 0.75 0.9 gives
    // crop=iw*0.5000:ih*0.8000:iw*0.2500:ih*0.1000. ffmpeg fills in iw and ih, so the picture's
    // size need not be known here.
    static std::string Crop(const MediaItemSource& item) {
        char f[200];
        std::snprintf(f, sizeof f, "crop=iw*%.4f:ih*%.4f:iw*%.4f:ih*%.4f",
                      item.crop[2] - item.crop[0], item.crop[3] - item.crop[1], item.crop[0],
                      item.crop[1]);
        return f;
    }

    // Runs ffmpeg into a temporary file, then moves it into place.
    void Encode(const std::string& folder, const std::string& name,
                const std::vector<std::string>& options) {
        const fs::path dir = DiscFolder(m_data, folder);
        const std::string target = (dir / name).string();
        const std::string part = Scratch(name);
        std::vector<std::string> args = {"ffmpeg", "-loglevel", "error", "-y", "-nostdin"};
        // The options, inputs included, go before the output path, which ffmpeg expects last.
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(part);
        Run(args);
        // Reached only when ffmpeg succeeded, as Run throws otherwise; until then a file already
        // on the disc is left as it was.
        WriteWholeFile(target, ReadFile(part));
        fs::remove(part);
    }

    // The movie's palette file, which the media window shows it with: a
    // header of 212 bytes (our signature, then zeros), the palette entries
    // from entry 63 on as red, green, blue and a zero byte (63 black, then the
    // picture's 182 commonest colours) and four closing zero bytes.
    void Palette(const MediaItemSource& item, const std::string& picture, const std::string& name) {
        const std::string raw = Scratch("palette.rgb24");
        Run({"ffmpeg", "-loglevel", "error", "-y", "-nostdin", "-i", picture, "-vf",
             Crop(item) + ",scale=320:240,palettegen=max_colors=182:reserve_transparent=0", "-f",
             "rawvideo", "-pix_fmt", "rgb24", raw});
        const std::string colours = ReadFile(raw);
        fs::remove(raw);
        // The loop below reads 182 colours of 3 bytes, 546 in all, so a shorter result has to stop
        // here.
        if (colours.size() < 182 * 3)
            throw std::runtime_error(item.file + ": no palette could be made of its picture");
        std::vector<uint8_t> out(212, 0);
        const char signature[] = "Orvalen movie palette";
        // The length leaves out the literal's closing zero; the rest of the header is zero
        // already.
        std::copy(signature, signature + sizeof signature - 1, out.begin());
        out.insert(out.end(), 4, 0);
        for (size_t i = 0; i < 182; ++i) {
            for (size_t c = 0; c < 3; ++c)
                out.push_back(static_cast<uint8_t>(colours[i * 3 + c]));
            out.push_back(0);
        }
        // The file comes to 212 + 4 + 182 * 4 + 4 = 948 bytes.
        out.insert(out.end(), 4, 0);
        WriteWholeFile((DiscFolder(m_data, "Movies") / name).string(), out);
    }

    void Bubble(const MediaItemSource& item, const std::string& picture, const std::string& name) {
        const std::string jpeg = Scratch("bubble.jpg");
        Run({"ffmpeg", "-loglevel", "error", "-y", "-nostdin", "-i", picture, "-vf",
             Crop(item) + ",scale=2048:1024", "-frames:v", "1", "-q:v", "3", jpeg});
        const std::string bytes = ReadFile(jpeg);
        pl::bubble::BubFile f;
        f.fov = 75;
        f.picture.assign(bytes.begin(), bytes.end());
        // Fractions become pixels of the 2048 by 1024 picture made above, so the two sizes must
        // agree: 0.25 0.5 0.5 0.75 gives 512, 512, 1024, 768.
        for (const BubbleSpotSource& s : item.spots)
            f.hotSpots.push_back({s.name, static_cast<int>(std::lround(s.box[0] * 2048)),
                                  static_cast<int>(std::lround(s.box[1] * 1024)),
                                  static_cast<int>(std::lround(s.box[2] * 2048)),
                                  static_cast<int>(std::lround(s.box[3] * 1024))});
        const std::vector<uint8_t> out = pl::bubble::WriteBub(f);
        // An empty result means that the writer refused the view, so nothing is put on the disc.
        if (out.empty())
            throw std::runtime_error(item.file + ": the bubble view does not fit its format");
        const fs::path dir = DiscFolder(m_data, "Photo");
        WriteWholeFile((dir / name).string(), out);
    }

    std::string m_data;
    PictureSources m_sources;
    // Owned by this object: made in the constructor and removed with its contents in the
    // destructor.
    fs::path m_scratch;
    int m_serial = 0;
};

// Sound items are numbered 6,000,000 to 6,999,999 (others listed under 'S'
// are simulations).
bool IsSoundRin(uint32_t rin) {
    return rin >= 6000000 && rin < 7000000;
}

int Main(int argc, char** argv) {
    std::string disc, articles = OV_ARTICLE_CORPUS, media = OV_MEDIA_CORPUS;
    PictureSources sources;
    for (ToolArguments args(argc, argv); args.Next();) {
        const std::string a = args.Current();
        if (a == "--disc")
            disc = ExistingFolder(a, args.Value());
        else if (a == "--earth")
            sources.earth = args.Value();
        else if (a == "--wallpapers")
            sources.wallpapers = ExistingFolder(a, args.Value());
        else if (a == "--articles")
            articles = ExistingFolder(a, args.Value());
        else if (a == "--media")
            media = ExistingFolder(a, args.Value());
        else
            throw UsageError("unknown argument " + a);
    }
    if (disc.empty() || sources.earth.empty() || sources.wallpapers.empty())
        throw UsageError("give --disc, --earth and --wallpapers");
    // Created only after the arguments are checked, since construction already makes the scratch
    // folder and, where it is missing, INFO_DAT.
    Maker maker(disc, sources);
    int sounds = 0, items = 0;
    // A sound listed by several articles is made once, with the caption of the first that lists
    // it.
    std::set<uint32_t> done;
    for (const ArticleSource& a : ReadCorpus(articles))
        for (size_t i = 0; i < a.media.size() && i < a.mediaCaptions.size(); ++i)
            if (a.media[i].kind == 'S' && IsSoundRin(a.media[i].rin) &&
                done.insert(a.media[i].rin).second) {
                maker.Sound(a.media[i].rin, a.mediaCaptions[i]);
                ++sounds;
            }
    // Read only after the sounds are made, so a mistake in a .med file shows up with the sounds
    // already on the disc.
    for (const MediaItemSource& item : ReadMediaCorpus(media))
        if (item.mediaTypeDigit == 2 || item.mediaTypeDigit == 7 || item.mediaTypeDigit == 9) {
            maker.Item(item);
            ++items;
        }
    std::printf("ovmovies: %d sounds and %d movies, scenes and bubble views in %s\n", sounds, items,
                disc.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return RunTool("ovmovies", kUsage, argc, argv, [&] { return Main(argc, argv); });
}
