// ovsims: puts the sample simulations on a disc: their graphic records (for
// the article store), their modules in the disc's simulation folder, and
// their narration and button sounds with the segment file that names them.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "authoring/articles/GifWriter.h"
#include "authoring/common/ToolOptions.h"
#include "authoring/common/WholeFile.h"
#include "authoring/media/GrfWriter.h"
#include "authoring/media/MediaCorpus.h"
#include "authoring/simart/SimPictures.h"

namespace {

using namespace ov::authoring;

// RunTool is handed this text along with Run. The options named here are the ones Run accepts, so
// a change to either needs the other.
const char kUsage[] =
    "usage: ovsims --records DIR --disc DIR --modules DIR... [--no-speech]\n"
    "Writes the sample simulations' graphic records (RIN-5.gr) into --records, and\n"
    "copies their modules (found in the --modules folders, which may be given more\n"
    "than once) into the disc's INFO_DAT/SIMS folder with\n"
    "their narration (spoken by espeak-ng when it is installed), button sounds and\n"
    "segment files.\n"
    "  --no-speech      leave the narration out\n"
    "  --help           this text\n";

// One row drives everything WriteSample does: rin names the graphic record, module is the base
// name of the DLL and of the sound and segment files, and kind picks the thumbnail. Two rows with
// the same rin or module would overwrite each other's files.
struct Sample {
    uint32_t rin;
    const char* module;
    const char* kind;
    const char* title;
    const char* caption;
    uint32_t article;
    // Entry i is written as segment i + 1, so the order here is the numbering in the segment file.
    std::vector<const char*> narration; // one segment per scene
};

// Asterisks in a caption are markup passed on to StyledText. The narration is spoken as it stands,
// so it has none.
const Sample kSamples[] = {
    {5000101,
     "si000101",
     "pendulum",
     "Swinging pendulum",
     "A *pendulum* on a 6 m rod. Press Run to let it swing, Next for a wider swing and for "
     "a swing in air.",
     100017,
     {"Press Run to release the pendulum. For small swings, the time of one swing hardly "
      "depends on how far it swings.",
      "Now the pendulum starts far out. Wide swings take longer than the simple formula says.",
      "Here the air slows the pendulum. Each swing is a little smaller than the one before."}},
    {5000102,
     "si000102",
     "projectile",
     "Thrown ball",
     "A ball thrown at 25 metres a second. Press Run to throw it, Next to throw it through air.",
     100017,
     {"Press Run to throw the ball. Without air, its path is a parabola.",
      "Now the air pushes back. The ball falls short and comes down more steeply."}},
    {5000103,
     "si000103",
     "mirror",
     "Curved mirror",
     "A tree seen in a *curved mirror*. Change the radius to see the image turn over, and "
     "Next for a convex mirror.",
     100017,
     {"A concave mirror. Make its radius larger and watch the tree's image turn upright.",
      "A convex mirror. Its image is always upright and smaller than the tree."}},
    {5000104,
     "si000104",
     "wing",
     "Wing and lift",
     "A wing tilted into the air. Raise the *angle of attack* to see the lift grow until the "
     "wing stalls.",
     100017,
     {"Raise the angle of attack. Lift grows with it, until the air breaks away from the wing."}},
};

// Sounds are written at this rate, and ReadWave refuses speech at another, since no step here
// resamples. It is an int because sample counts are worked out as kRate * ms / 1000, which fits an
// int up to about 97 seconds.
constexpr int kRate = 22050;

// A mono track that grows at its end. Its length so far is also the start time of whatever is
// appended next, which is how the segment times are found.
struct Pcm {
    std::vector<int16_t> samples;
    // Rounds down: a 90 ms tone has 1984 samples, which reads back as 89 ms.
    int Milliseconds() const { return static_cast<int>(samples.size() * 1000 / kRate); }
};

// Puts four little-endian bytes together whatever the host's byte order. The top byte is cast
// first because shifting it as a signed int could run into the sign bit.
uint32_t Le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The 16-bit mono samples of a RIFF wave at kRate; false when it is not one.
bool ReadWave(const std::vector<uint8_t>& b, Pcm* out) {
    // memcmp gives nonzero for a difference. The length at offset 4 is not looked at; the walk
    // below is bounded by the bytes really present.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
        return false;
    // Stays false until a fitting "fmt " chunk has been met, so a "data" chunk that comes first
    // makes the result false.
    bool fmtOk = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = Le32(&b[at + 4]);
        const uint8_t* body = &b[at + 8];
        const size_t room = b.size() - at - 8;
        // The fields read below end at byte 16 of the chunk, hence the test on room.
        if (!std::memcmp(&b[at], "fmt ", 4) && room >= 16) {
            const int channels = body[2] | body[3] << 8;
            const uint32_t rate = Le32(body + 4);
            const int bits = body[14] | body[15] << 8;
            fmtOk = channels == 1 && rate == kRate && bits == 16;
        } else if (!std::memcmp(&b[at], "data", 4)) {
            // A stream written to a pipe gives no real length: the rest is data.
            const size_t n = std::min<size_t>(size, room) / 2;
            // Samples are appended, so repeated calls string several waves into one track. An odd
            // last byte is dropped by the halving above. The samples go in even when the result is
            // false, so a caller must then discard them.
            for (size_t i = 0; i < n; ++i)
                out->samples.push_back(static_cast<int16_t>(body[2 * i] | body[2 * i + 1] << 8));
            return fmtOk;
        }
        // RIFF chunks are padded to an even length that the size field leaves out: a chunk of 5
        // bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return false;
}

// Builds a 44-byte header followed by the samples, in the same form that ReadWave accepts.
std::vector<uint8_t> WaveFile(const Pcm& pcm) {
    const uint32_t data = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::vector<uint8_t> b;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF length leaves out its own 8-byte header: 4 for "WAVE", 8 + 16 for the format chunk
    // and 8 for the data chunk's header make 36, plus the samples.
    put32(36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk's 16 bytes follow: PCM, one channel, samples a second, bytes a second,
    // bytes per sample and bits per sample. A change of width or channels touches the last four of
    // these together.
    put32(16);
    put16(1);
    put16(1);
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    // Two bytes a sample keep this even, so no padding byte is needed at the end.
    put32(data);
    for (int16_t s : pcm.samples)
        put16(static_cast<uint16_t>(s));
    return b;
}

void Silence(Pcm& pcm, int ms) {
    pcm.samples.insert(pcm.samples.end(), static_cast<size_t>(kRate * ms / 1000), 0);
}

// A short tone with soft ends, for a button.
void Tone(Pcm& pcm, double hz, int ms) {
    // Rounded down to whole samples: 60 ms gives 1323.
    const int n = kRate * ms / 1000;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Rises over the first 10 ms (220.5 samples) and falls over the last, so that the tone
        // does not click. Sample 110 gets about 0.5 and the middle of a 90 ms tone gets 1. A tone
        // under 20 ms would not reach full strength.
        const double edge = std::min(1.0, std::min(i, n - i) / (kRate * 0.01));
        // The peak of 8000 is about a quarter of the 16-bit range.
        pcm.samples.push_back(static_cast<int16_t>(8000 * edge * std::sin(2 * M_PI * hz * t)));
    }
}

// Spoken text from espeak-ng, or nothing when it cannot be had.
bool Speak(const std::string& text, Pcm* out) {
    // The wave comes through the pipe and error messages are dropped. The text stands between
    // double quotes, so an apostrophe as in "tree's" reaches espeak-ng unchanged.
    const std::string command = "espeak-ng --stdout -s 150 \"" + text + "\" 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return false;
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        bytes.insert(bytes.end(), buf, buf + n);
    // A missing espeak-ng shows here and not at popen: the shell starts, then ends with a nonzero
    // status. The status is tested first, so a failed run adds nothing to out.
    const int status = pclose(p);
    return status == 0 && ReadWave(bytes, out);
}

// The pixels are indexes into the colour table, so the colours must be copied in their order.
IndexedPicture Thumbnail(const std::string& kind) {
    const ovres::IndexedImage image = ovsim::ModuleThumbnail(kind);
    const ovres::ColourTable& colours = ovsim::ThumbnailColours();
    IndexedPicture p;
    p.width = image.width;
    p.height = image.height;
    for (const ovres::Rgb& c : colours)
        p.colours.push_back({c.r, c.g, c.b});
    p.pixels = image.pixels;
    return p;
}

// Writes the graphic record first, then copies the module, then makes the sounds. A module that is
// not found therefore ends the run with this sample's record already written.
void WriteSample(const Sample& s, const std::string& records, const std::string& folder,
                 const std::vector<std::string>& modules, bool speech) {
    GrfSource r;
    r.rin = s.rin;
    r.referenceRin = s.article;
    r.title = s.title;
    r.caption = StyledText(s.caption);
    r.thumbnail = WriteGif(Thumbnail(s.kind));
    r.listPicture = r.thumbnail;
    WriteWholeFile(records + "/" + std::to_string(s.rin) + "-5.gr", WriteGrfRecord(r).bytes);

    std::string module;
    // The search does not stop at a hit, so the last folder given that holds the module wins.
    for (const std::string& m : modules)
        if (std::filesystem::exists(m + "/" + s.module + ".dll"))
            module = m + "/" + s.module + ".dll";
    if (module.empty())
        throw std::runtime_error(std::string(s.module) +
                                 ".dll is in none of the --modules folders");
    // Without this option copy_file reports an error when the module is already there, and a
    // second run would fail.
    std::filesystem::copy_file(module, folder + "/" + s.module + ".dll",
                               std::filesystem::copy_options::overwrite_existing);

    // Gathers both sections. SegmentStart_1 can appear in each, and only the section heading above
    // it tells voice from effects.
    std::string ini;
    Pcm voice;
    if (speech) {
        ini += "[Default Voice Over]\r\n";
        for (size_t i = 0; i < s.narration.size(); ++i) {
            // Must be taken before Speak, which lengthens the track.
            const int start = voice.Milliseconds();
            // One failure gives up the whole narration, heading included, so that no times point
            // into a missing sound. The effects are still written.
            if (!Speak(s.narration[i], &voice)) {
                std::fprintf(stderr, "ovsims: no speech (espeak-ng); %s stays silent\n", s.title);
                ini.clear();
                voice.samples.clear();
                break;
            }
            ini += "SegmentStart_" + std::to_string(i + 1) + "=" + std::to_string(start) + "\r\n";
            ini += "SegmentEnd_" + std::to_string(i + 1) + "=" +
                   std::to_string(voice.Milliseconds()) + "\r\n";
            // The pause comes after the end time is noted, so it belongs to no segment.
            Silence(voice, 200);
        }
        if (!voice.samples.empty())
            WriteWholeFile(folder + "/" + s.module + ".wav", WaveFile(voice));
    }
    Pcm effects;
    ini += "[Default Sound Effects]\r\n";
    const struct {
        const char* name;
        double hz;
    } buttons[] = {{"Reset", 440}, {"RunStop", 660}, {"SceneNext", 880}, {"ScenePrev", 550}};
    // Traced: Reset runs from 0 to 89, and after 40 ms of silence RunStop starts at 129.
    for (const auto& b : buttons) {
        const int start = effects.Milliseconds();
        Tone(effects, b.hz, 90);
        ini += std::string(b.name) + "Start=" + std::to_string(start) + "\r\n";
        ini += std::string(b.name) + "End=" + std::to_string(effects.Milliseconds()) + "\r\n";
        Silence(effects, 40);
    }
    // The ticks of a spinner's two arrows, by number, and the click of a
    // stepping button and the chime of a pop-up, by name.
    const double ticks[2] = {990, 740};
    // The four buttons before take 11464 samples, so the first tick runs from 519 to 559 and the
    // second starts at 599.
    for (int i = 0; i < 2; ++i) {
        const int start = effects.Milliseconds();
        Tone(effects, ticks[i], 40);
        ini += "SegmentStart_" + std::to_string(i + 1) + "=" + std::to_string(start) + "\r\n";
        ini += "SegmentEnd_" + std::to_string(i + 1) + "=" +
               std::to_string(effects.Milliseconds()) + "\r\n";
        Silence(effects, 40);
    }
    const struct {
        const char* name;
        double hz;
        int ms;
    } named[] = {{"Step", 1200, 60}, {"Open", 520, 160}};
    for (const auto& n : named) {
        const int start = effects.Milliseconds();
        Tone(effects, n.hz, n.ms);
        ini += std::string(n.name) + "Start=" + std::to_string(start) + "\r\n";
        ini += std::string(n.name) + "End=" + std::to_string(effects.Milliseconds()) + "\r\n";
        Silence(effects, 40);
    }
    // The "f" keeps the effects apart from the narration's file. Both files' times are in the one
    // .ini.
    WriteWholeFile(folder + "/" + s.module + "f.wav", WaveFile(effects));
    WriteWholeFile(folder + "/" + s.module + ".ini", ini);
}

int Run(int argc, char** argv) {
    std::string records, disc;
    std::vector<std::string> modules;
    bool speech = true;
    for (ToolArguments args(argc, argv); args.Next();) {
        const std::string a = args.Current();
        if (a == "--records")
            records = ExistingFolder(a, args.Value());
        else if (a == "--disc")
            disc = ExistingFolder(a, args.Value());
        else if (a == "--modules")
            modules.push_back(ExistingFolder(a, args.Value()));
        else if (a == "--no-speech")
            speech = false;
        else
            throw UsageError("unknown argument " + a);
    }
    // Tested before the folder is made, so an incomplete command line changes nothing on the disc.
    if (records.empty() || disc.empty() || modules.empty())
        throw UsageError("give --records, --disc and --modules");
    const std::string folder = disc + "/INFO_DAT/SIMS";
    // Makes INFO_DAT as well when it is absent, and accepts folders that exist.
    std::filesystem::create_directories(folder);
    for (const Sample& s : kSamples)
        WriteSample(s, records, folder, modules, speech);
    std::printf("ovsims: %zu simulations in %s\n", std::size(kSamples), folder.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return RunTool("ovsims", kUsage, argc, argv, [&] { return Run(argc, argv); });
}
