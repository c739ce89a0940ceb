// GIF decoding beside the reference library on the same pictures (netpbm's
// GIFs of the installed photographs, and a noisy picture that fills the
// string table many times), and 8-bit pictures drawn into the desktop.
#include "bench/bench_main.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "ui/dib/Dib.h"
#include "ui/dib/GifDecoder.h"
#include "ui/dib/tests/GifFixtures.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// One GIF to decode. pixels stays 0 while the list is built; main fills it from giflib's decode
// before the benchmarks run.
struct Picture {
    std::string name;
    std::string bytes;
    long long pixels = 0;
};

// Input callback for giflib. UserData carries the string and the offset already read, so each call
// goes on where the last one stopped. A request past the end is cut short: with 10 bytes left and
// n = 256 it copies 10, and the next call returns 0.
int ReadMemory(GifFileType* gif, GifByteType* out, int n) {
    auto* in = static_cast<std::pair<const std::string*, size_t>*>(gif->UserData);
    const size_t k = std::min<size_t>(static_cast<size_t>(n), in->first->size() - in->second);
    std::memcpy(out, in->first->data() + in->second, k);
    in->second += k;
    return static_cast<int>(k);
}

// Times our decoder. One CGifDecoder serves all iterations, while the source and the output
// picture are made anew, so each round reads from the first byte and also pays for releasing its
// picture.
void Ours(benchmark::State& st, const Picture* p) {
    CGifDecoder decoder;
    for (auto _ : st) {
        CGifBufferSource source(p->bytes.data(), p->bytes.size());
        GifPicture out;
        if (decoder.Decode(source, &out) != GifResult::Decoded) {
            st.SkipWithError("not decoded");
            break;
        }
        benchmark::DoNotOptimize(out.block.get());
    }
    // Bytes are those of the compressed GIF, items are decoded pixels, so the two rates differ by
    // the compression ratio.
    st.SetBytesProcessed(st.iterations() * static_cast<long long>(p->bytes.size()));
    st.SetItemsProcessed(st.iterations() * p->pixels);
}

// The same work through giflib, counted in the same units as Ours. The offset restarts at 0 and
// the file is opened again in each iteration, because a slurp uses up the stream.
void Giflib(benchmark::State& st, const Picture* p) {
    for (auto _ : st) {
        std::pair<const std::string*, size_t> in{&p->bytes, 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&in, ReadMemory, &error);
        // A failed open leaves gif null, while a failed slurp leaves an open handle that still has
        // to be closed.
        if (!gif || DGifSlurp(gif) != GIF_OK) {
            st.SkipWithError("not decoded");
            if (gif)
                DGifCloseFile(gif, &error);
            break;
        }
        // Has to come before the close, which frees SavedImages and the raster with it.
        benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
        DGifCloseFile(gif, &error);
    }
    st.SetBytesProcessed(st.iterations() * static_cast<long long>(p->bytes.size()));
    st.SetItemsProcessed(st.iterations() * p->pixels);
}

// A window over the whole headless desktop and a picture to draw into it.
struct DrawScene {
    CWnd window;
    CDib dib;
    bool ok = false;
    // Sets up screen, window and picture in that order. A failure at any step leaves ok false, and
    // DrawInto then skips the run.
    explicit DrawScene(const std::string& gif) {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
        pl::user::Reset();
        ok = window.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE,
                             CRect(0, 0, 1024, 768), nullptr, 0);
        CGifBufferSource source(gif.data(), gif.size());
        CGifDecoder decoder;
        GifPicture picture;
        ok = ok && decoder.Decode(source, &picture) == GifResult::Decoded &&
             dib.AttachPackedDib(picture.block.get(), picture.size);
        // Until the attach succeeds, picture owns the block and frees it. Afterwards it must let
        // go, or the block would be freed while dib still uses it.
        if (ok)
            picture.block.release();
    }
    // The window goes while the desktop state it was created in still exists; only then is that
    // state reset.
    ~DrawScene() {
        window.DestroyWindow();
        pl::user::Reset();
    }
};

std::string g_drawGif;

// The scene is built before the timed loop, so decoding and window creation don't count. Each mode
// adds the pixels it writes to the destination: mode 1 counts 640 x 480 = 307,200, whatever the
// size of the source.
void DrawInto(benchmark::State& st, int mode) {
    DrawScene scene(g_drawGif);
    if (!scene.ok) {
        st.SkipWithError("no picture");
        return;
    }
    CClientDC dc(&scene.window);
    const long long w = scene.dib.GetWidth(), h = scene.dib.GetHeight();
    // Both rectangles are 160 x 120 (560 - 400 and 420 - 300), so the part is drawn without
    // scaling.
    const RECT dest{0, 0, 160, 120}, source{400, 300, 560, 420};
    long long drawn = 0;
    for (auto _ : st) {
        switch (mode) {
        case 0: // the whole picture in its own size
            scene.dib.Draw(&dc, 0, 0);
            drawn += w * h;
            break;
        case 1: // stretched to 640x480
            scene.dib.StretchDraw(&dc, 0, 0, 640, 480);
            drawn += 640 * 480;
            break;
        default: // a 160x120 part, as thumbnails and strips take them
            scene.dib.DrawPart(&dc, &dest, &source);
            drawn += 160 * 120;
            break;
        }
    }
    st.SetItemsProcessed(drawn);
    // kIsRate divides by the elapsed time, which turns the total of megapixels into megapixels per
    // second.
    st.counters["Mpixel/s"] =
        benchmark::Counter(static_cast<double>(drawn) / 1e6, benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv) {
    ov::bench::AnswerHelp(
        argc, argv,
        {.measures =
             "GIF decoding of netpbm's GIFs of the installed photographs (256 colours, interlaced, "
             "16 colours) and of a noisy picture that fills the string table many times; 8-bit "
             "pictures drawn into the desktop whole, stretched and in part.",
         .peers = "giflib decoding the same pictures.",
         .knobs = {}});
    ov::bench::Initialize(&argc, argv);
    // A writable array, since mkdtemp replaces the X's in place.
    char dir[] = "/tmp/bench_dib_XXXXXX";
    if (!::mkdtemp(dir)) {
        std::fprintf(stderr, "bench_dib: no temporary folder\n");
        return 1;
    }
    static std::vector<Picture> pictures;
    const auto photos = ovdib::Photographs();
    if (photos.empty()) {
        std::fprintf(stderr, "bench_dib: the wallpaper package of scripts/deps.d/pictures.txt "
                             "is missing\n");
        return 1;
    }
    const std::string pnm = std::string(dir) + "/photo.pnm", gif = std::string(dir) + "/p.gif";
    struct Variant {
        const char* name;
        int w, h, colours;
        bool interlace;
    };
    const Variant variants[] = {{"photo_1024x768_256", 1024, 768, 256, false},
                                {"photo_1024x768_256_interlaced", 1024, 768, 256, true},
                                {"photo_640x480_16", 640, 480, 16, false}};
    std::string error;
    // Every photograph and variant goes through the same two file names, so each GIF is read into
    // memory before the next one overwrites it. The index k keeps the benchmark names apart, as in
    // photo_640x480_16_0.
    for (size_t k = 0; k < photos.size(); ++k) {
        if (!ovdib::PhotoToPnm(photos[k], 1024, 768, pnm, &error))
            break;
        for (const Variant& v : variants) {
            if (!ovdib::PhotoToGif(pnm, v.w, v.h, v.colours, v.interlace, gif, &error))
                break;
            Picture p{std::string(v.name) + "_" + std::to_string(k), ovdib::ReadFile(gif), 0};
            pictures.push_back(std::move(p));
        }
    }
    // Cleaned up before the error check, so a failed conversion leaves nothing behind either. The
    // files go first because rmdir removes only an empty folder.
    std::remove(pnm.c_str());
    std::remove(gif.c_str());
    ::rmdir(dir);
    if (!error.empty()) {
        std::fprintf(stderr, "bench_dib: %s\n", error.c_str());
        return 1;
    }
    ovdib::GifImageShape noise;
    noise.width = 1024;
    noise.height = 768;
    noise.globalMap = ovdib::ColourMap(256, 1);
    noise.pixels = ovdib::Pattern(1024, 768, 256, 1);
    pictures.push_back({"generated_1024x768_256", ovdib::EncodeWithGiflib(noise), 0});
    for (Picture& p : pictures) {
        const auto peer = ovdib::DecodeWithGiflib(p.bytes);
        p.pixels = static_cast<long long>(peer.width) * peer.height;
    }
    // The benchmarks keep pointers into the vector, so nothing may be added to it from here on: a
    // reallocation would leave them dangling.
    for (const Picture& p : pictures) {
        benchmark::RegisterBenchmark(("GifDecode/ours/" + p.name).c_str(), Ours, &p);
        benchmark::RegisterBenchmark(("GifDecode/giflib/" + p.name).c_str(), Giflib, &p);
    }
    // The first picture is the first photograph in the first variant, 1024 x 768. The name
    // whole_1024x768 and the source rectangle in DrawInto rely on that, so keep this variant at
    // the head of the list.
    g_drawGif = pictures.front().bytes;
    benchmark::RegisterBenchmark("DibDraw/whole_1024x768", DrawInto, 0);
    benchmark::RegisterBenchmark("DibDraw/stretched_to_640x480", DrawInto, 1);
    benchmark::RegisterBenchmark("DibDraw/part_160x120", DrawInto, 2);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
