// Showing the desktop in the SDL window (needs a display, e.g. under
// xvfb-run): the screen's own path, the desktop kept in memory the X server
// reads, with only the changed part sent, beside SDL's
// software renderer, which copies the whole desktop through a texture for
// every change (the screen's earlier path). A caret-sized change and a whole
// frame.
#include "bench/bench_main.h"
#include "platform/screen/screen.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
const RECT kCaret{200, 200, 202, 216};
const RECT kWhole{0, 0, kWidth, kHeight};

void Layer(benchmark::State& state, const RECT& r) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    pl::SetScreenSize(kWidth, kHeight);
    auto screen = pl::OpenScreen("sdl");
    if (!screen) {
        state.SkipWithError("no SDL screen");
        return;
    }
    uint32_t colour = 0;
    for (auto _ : state) {
        screen->Desktop().Fill(r, colour++ & 0xFFFFFF);
        screen->Present(r);
    }
}

void Renderer(benchmark::State& state, const RECT& r) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); // no OpenGL probe on either side
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* win = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       kWidth, kHeight, 0);
    SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* tex = ren ? SDL_CreateTexture(ren, SDL_PIXELFORMAT_RGB888,
                                               SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                           : nullptr;
    if (!tex) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    SDL_RenderSetLogicalSize(ren, kWidth, kHeight);
    pl::Surface desktop(kWidth, kHeight);
    uint32_t colour = 0;
    for (auto _ : state) {
        desktop.Fill(r, colour++ & 0xFFFFFF);
        SDL_Rect sr{r.left, r.top, r.right - r.left, r.bottom - r.top};
        SDL_UpdateTexture(tex, &sr, desktop.Row(r.top) + r.left,
                          static_cast<int>(desktop.Stride() * 4));
        SDL_RenderClear(ren);
        SDL_RenderCopy(ren, tex, nullptr, nullptr);
        SDL_RenderPresent(ren);
        SDL_PumpEvents();
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
}

void BM_PresentCaret_Screen(benchmark::State& s) {
    Layer(s, kCaret);
}
void BM_PresentCaret_SoftwareRenderer(benchmark::State& s) {
    Renderer(s, kCaret);
}
void BM_PresentWhole_Screen(benchmark::State& s) {
    Layer(s, kWhole);
}
void BM_PresentWhole_SoftwareRenderer(benchmark::State& s) {
    Renderer(s, kWhole);
}
BENCHMARK(BM_PresentCaret_Screen);
BENCHMARK(BM_PresentCaret_SoftwareRenderer);
BENCHMARK(BM_PresentWhole_Screen);
BENCHMARK(BM_PresentWhole_SoftwareRenderer);

} // namespace

int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures =
             "Showing the desktop in the SDL window: a caret-sized change and a whole frame "
             "through the screen's own path (only the changed part sent to the X server).",
         .peers = "SDL's software renderer copying the whole desktop through a texture for every "
                  "change.",
         .knobs = {{"DISPLAY", "the X display to show on (run under xvfb-run); without it every "
                               "benchmark is skipped"}}});
}
