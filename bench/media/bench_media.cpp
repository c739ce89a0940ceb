// The media display window opening a 1600x1200 map cut from the packaged
// picture of the Earth (request to the first complete paint) and repainting
// it for a scroll step, beside giflib decoding the same GIF and drawing it
// into the same desktop.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "authoring/media/MediaCorpus.h"
#include "bench/bench_main.h"
#include "core/data/MediaDisplayRef.h"
#include "core/mainwin/FeatureWindowId.h"
#include "media/display/MediaResourceMainWin.h"
#include "media/grf/GrfDocument.h"
#include "media/picture/GrfPictureWin.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "testing/idle_objects.h"
#include "testing/media_disc.h"
#include "ui/dib/Dib.h"

namespace {

// The item's key, used in three places that must agree: the record built in main, the bytes added
// to the disc, and the reference each open asks for.
constexpr long kMapRin = 3000900;

// Both are filled once in main before the benchmarks run: g_record holds the whole built item,
// g_gif only the GIF that follows its record header.
std::vector<uint8_t> g_record, g_gif;

// The frame's routing as far as the window needs it: its open requests come
// back to it, the states it hands to the history are dropped.
class Router : public CWnd {
public:
    // Not owned; Scene sets it once the media window exists, since that window needs the router as
    // its parent first.
    CWnd* media = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_OV_OPEN_REFERENCE && wParam == idMediaWin)
            return media->SendMessage(message, wParam, lParam);
        // The state object arrives as a raw pointer in lParam and no history keeps it here, so it
        // is deleted on receipt; otherwise every pushed state would leak.
        if (message == WM_OV_PUSH_STATE) {
            delete reinterpret_cast<COVStateObj*>(lParam);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

struct Scene {
    ov::testing::MediaDisc disc;
    Router router;
    std::unique_ptr<CMediaResourceMainWin> win;
    bool ok = false;
    // The order matters: the screen and a reset desktop come before any window, the disc is
    // written before anything can be opened, and the router is created before its child. A failure
    // leaves ok false, which the benchmarks check before their loops.
    Scene() {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
        pl::user::Reset();
        disc.AddBytes(kMapRin, g_record, '6');
        disc.Write();
        ok = router.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE,
                             CRect(0, 0, 1024, 768), nullptr, 0);
        win = std::make_unique<CMediaResourceMainWin>();
        ok = ok && win->Create(CRect(0, 0, 1024, 740), &router);
        router.media = win.get();
        if (ok)
            win->ShowWindow(SW_SHOW);
    }
    // The reference stays alive in ref until SendMessage returns, so the state built from it can
    // be used throughout the handling. The message's result is what tells the caller whether the
    // map was shown.
    BOOL Open() {
        auto ref = disc.Ref(kMapRin);
        auto* state = new CMediaDisplayRef(ref.get(), nullptr, FALSE);
        return static_cast<BOOL>(
            win->SendMessage(WM_OV_OPEN_MEDIA, idMediaWin, reinterpret_cast<LPARAM>(state)));
    }
    // The child window goes before its parent, and the desktop is reset only after both are gone.
    ~Scene() {
        win.reset();
        router.DestroyWindow();
        ov::testing::FreeIdleObjects();
        pl::user::Reset();
    }
};

// The program's idle time between two of the reader's requests, untimed.
void Idle(benchmark::State& st) {
    st.PauseTiming();
    ov::testing::FreeIdleObjects();
    st.ResumeTiming();
}

// Building the scene lies outside the loop and is not timed. One window serves all iterations, so
// each open after the first replaces a map already on show.
void OpenMap(benchmark::State& st) {
    Scene scene;
    if (!scene.ok) {
        st.SkipWithError("no window");
        return;
    }
    for (auto _ : st) {
        if (!scene.Open()) {
            st.SkipWithError("not shown");
            break;
        }
        Idle(st);
    }
}

void ScrollRepaint(benchmark::State& st) {
    Scene scene;
    if (!scene.ok || !scene.Open() || !scene.win->GetPictureWin()) {
        st.SkipWithError("not shown");
        return;
    }
    CGrfPictureWin* picture = scene.win->GetPictureWin();
    int step = 0;
    for (auto _ : st) {
        // Even steps scroll down and odd ones up, so the picture moves back and forth by one line
        // and never runs into its end, however many iterations there are.
        picture->SendMessage(WM_VSCROLL, (step++ & 1) ? SB_LINEUP : SB_LINEDOWN, 0);
        Idle(st);
    }
}

// giflib's read callback, with UserData pointing to the caller's offset into g_gif. The count is
// cut to what is left: asked for 256 bytes with 10 remaining, it copies and returns 10, and at the
// end it returns 0.
int ReadMemory(GifFileType* gif, GifByteType* out, int n) {
    auto* at = static_cast<size_t*>(gif->UserData);
    const size_t k = std::min<size_t>(static_cast<size_t>(n), g_gif.size() - *at);
    std::memcpy(out, g_gif.data() + *at, k);
    *at += k;
    return static_cast<int>(k);
}

// giflib's decode into an 8-bit DIB, drawn into a window of the same desktop.
void GiflibDecodeAndBlit(benchmark::State& st) {
    pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
    pl::user::Reset();
    CWnd window;
    window.CreateEx(0, AfxRegisterWndClass(0), "peer", WS_POPUP | WS_VISIBLE,
                    CRect(0, 0, 1024, 768), nullptr, 0);
    CClientDC dc(&window);
    for (auto _ : st) {
        // A fresh offset for each iteration, so every decode starts at the first byte.
        size_t at = 0;
        int error = 0;
        GifFileType* gif = DGifOpen(&at, ReadMemory, &error);
        if (!gif || DGifSlurp(gif) != GIF_OK) {
            st.SkipWithError("not decoded");
            break;
        }
        const int w = gif->SWidth, h = gif->SHeight;
        const ColorMapObject* map = gif->SColorMap;
        // DIB rows are padded to a multiple of four bytes: a width of 1600 stays 1600, while 1601
        // becomes 1604.
        const int stride = (w + 3) & ~3;
        std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) +
                                static_cast<size_t>(stride) * h);
        auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biWidth = w;
        info->bmiHeader.biHeight = h;
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = 8;
        info->bmiHeader.biClrUsed = 256;
        // GIF colours come as red, green, blue and RGBQUAD wants blue first. Entries the map
        // doesn't supply stay zero, as the vector is zero-filled.
        for (int i = 0; map && i < map->ColorCount && i < 256; ++i)
            info->bmiColors[i] = {map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red, 0};
        BYTE* bits = block.data() + sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
        const GifByteType* raster = gif->SavedImages[0].RasterBits;
        for (int y = 0; y < h; ++y)
            std::memcpy(bits + static_cast<size_t>(h - 1 - y) * stride, raster + y * w,
                        static_cast<size_t>(w));
        ::SetDIBitsToDevice(dc.GetSafeHdc(), 0, 0, static_cast<DWORD>(std::min(w, 996)),
                            static_cast<DWORD>(std::min(h, 640)), 0,
                            static_cast<UINT>(h - std::min(h, 640)), 0, static_cast<UINT>(h), bits,
                            info, DIB_RGB_COLORS);
        DGifCloseFile(gif, &error);
    }
    window.DestroyWindow();
    ov::testing::FreeIdleObjects();
    pl::user::Reset();
}

} // namespace

int main(int argc, char** argv) {
    ov::bench::AnswerHelp(
        argc, argv,
        {.measures = "The media display window opening a 1600x1200 map cut from the packaged "
                     "picture of the Earth, from the request to the first complete paint, and its "
                     "repaint for a scroll step.",
         .peers = "giflib decoding the same GIF and drawing it into the same desktop.",
         .knobs = {}});
    ov::bench::Initialize(&argc, argv);
    ov::authoring::MediaItemSource map;
    map.record.rin = kMapRin;
    map.record.title = "The world, 1600 by 1200";
    map.record.caption = "A large map";
    map.mediaTypeDigit = 6;
    map.sourceKind = "earth";
    map.width = 1600;
    map.height = 1200;
    ov::authoring::PictureSources sources;
    sources.earth = "/usr/share/xplanet/images/earth.jpg";
    // Runs before the benchmarks are registered, so a picture that can't be built ends the program
    // with 1 instead of timing empty data.
    try {
        const ov::authoring::GrfImage image = ov::authoring::BuildMediaItem(map, sources);
        g_record = image.bytes;
        g_gif.assign(image.bytes.begin() + static_cast<long>(image.recordLength),
                     image.bytes.end());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_media: %s (xplanet-images of scripts/deps.d)\n", e.what());
        return 1;
    }
    benchmark::RegisterBenchmark("MediaWindow/open_1600x1200_map_to_first_paint", OpenMap)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MediaWindow/scroll_line_repaint", ScrollRepaint)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Peer/giflib_decode_and_blit_1600x1200", GiflibDecodeAndBlit)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
