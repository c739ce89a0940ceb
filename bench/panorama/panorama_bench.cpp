// The panorama renderer at 640x480 while panning and tilting, frames per
// second, beside a renderer that keeps a direction for every pixel of the
// view and turns the whole table for each frame. Both sample the packaged
// picture of the Earth (an all-round picture already) at 2048x1024 when it is
// installed, else a generated one of the same size.
#include "bench/bench_main.h"
#include "platform/mm/media_reader.h"
#include "platform/movie/panorama.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The source is twice as wide as it is high because it spans 360 degrees across and 180 down,
// which gives about 5.7 pixels per degree both ways.
constexpr int kW = 640, kH = 480, kSw = 2048, kSh = 1024;
constexpr double kPi = 3.14159265358979323846;

const std::vector<uint32_t>& Source() {
    // Built on the first call and shared by both benchmarks. Each calls Source() before its timed
    // loop, so reading and decoding the picture stay out of the figures.
    static const std::vector<uint32_t> src = [] {
        std::vector<uint32_t> out(static_cast<size_t>(kSw) * kSh);
        std::ifstream in("/usr/share/xplanet/images/earth.jpg", std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        auto pic = pl::mm::DecodePicture(bytes);
        for (int y = 0; y < kSh; ++y)
            for (int x = 0; x < kSw; ++x) {
                // The generated pattern, kept when there is no decoded picture. Both products stay
                // below 16384, so it fills only the blue byte and the lower part of the green one.
                uint32_t v = static_cast<uint32_t>((x * 7) ^ (y * 13));
                if (pic) {
                    // Picks the nearest source pixel by integer scaling: in a picture 4096 wide, x
                    // = 2047 reads column 4094, so the index stays inside the picture.
                    const int sx = x * pic->width / kSw, sy = y * pic->height / kSh;
                    const uint8_t* p = &pic->bgra[(static_cast<size_t>(sy) * pic->width + sx) * 4];
                    v = p[0] | (p[1] << 8) | (p[2] << 16);
                }
                out[static_cast<size_t>(y) * kSw + x] = v;
            }
        return out;
    }();
    return src;
}

// Pan moves one degree a frame and starts over after 360 frames; tilt swings between -30 and 30
// degrees about every 126 frames. The view depends on i alone, so both renderers go through the
// same sequence.
pl::movie::PanoramaView Step(int64_t i) {
    return {static_cast<double>(i % 360), 30 * std::sin(i * 0.05), 75};
}

void BM_Ours(benchmark::State& state) {
    const auto& src = Source();
    std::vector<uint32_t> dst(static_cast<size_t>(kW) * kH);
    int64_t i = 0;
    for (auto _ : state) {
        pl::movie::RenderPanorama(reinterpret_cast<const uint8_t*>(src.data()), kSw, kSh, Step(i++),
                                  reinterpret_cast<uint8_t*>(dst.data()), kW, kH);
        benchmark::DoNotOptimize(dst.data());
    }
    // The rate is frames divided by elapsed real time, as UseRealTime asks: 200 frames in 4
    // seconds show as 50.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();

// The table-keeping renderer: unit directions of the view's pixels, turned
// by tilt then pan for every frame, then looked up.
void BM_DirectionTable(benchmark::State& state) {
    const auto& src = Source();
    std::vector<uint32_t> dst(static_cast<size_t>(kW) * kH);
    std::vector<float> dir(static_cast<size_t>(kW) * kH * 3);
    // Distance from the eye to the view plane in pixels, for a view 75 degrees wide: 320 /
    // tan(37.5 degrees) is about 417. The 75 has to match the one in Step(), since the table is
    // built once and v's own angle is not read.
    const double f = (kW / 2.0) / std::tan(75 * kPi / 360.0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Half a pixel is added to aim at pixel centres, so X runs evenly from -319.5 to
            // 319.5. Y is negated below because rows count downwards while directions point up.
            const double X = x + 0.5 - kW / 2.0, Y = y + 0.5 - kH / 2.0;
            const double n = std::sqrt(X * X + Y * Y + f * f);
            float* d = &dir[(static_cast<size_t>(y) * kW + x) * 3];
            d[0] = static_cast<float>(X / n);
            d[1] = static_cast<float>(-Y / n);
            d[2] = static_cast<float>(f / n);
        }
    int64_t i = 0;
    for (auto _ : state) {
        const auto v = Step(i++);
        const float ct = static_cast<float>(std::cos(v.tilt * kPi / 180)),
                    st = static_cast<float>(std::sin(v.tilt * kPi / 180));
        const float cp = static_cast<float>(std::cos(v.pan * kPi / 180)),
                    sp = static_cast<float>(std::sin(v.pan * kPi / 180));
        for (size_t p = 0; p < dst.size(); ++p) {
            const float* d = &dir[p * 3];
            // Tilt has to come before pan, so that it turns about the view's own horizontal axis.
            // With tilt 30 the centre direction (0, 0, 1) becomes y1 = 0.5, z1 = 0.866, and t
            // below is 1/3, row 341.
            const float y1 = d[1] * ct + d[2] * st, z1 = d[2] * ct - d[1] * st;
            const float x2 = d[0] * cp + z1 * sp, z2 = z1 * cp - d[0] * sp;
            // The added half puts straight ahead in the middle column, 1024; a pan of 90 degrees
            // gives u = 0.75, about column 1536. Taking off the floor wraps u at the seam.
            float u = std::atan2(x2, z2) / static_cast<float>(2 * kPi) + 0.5f;
            u -= std::floor(u);
            // Rounding can carry y1 just past 1 or -1, where asin gives NaN, which has no valid
            // conversion to int.
            const float t =
                0.5f - std::asin(std::fmax(-1.f, std::fmin(1.f, y1))) / static_cast<float>(kPi);
            // A u or t of exactly 1 would give 2048 or 1024, one past the end, so both indices are
            // held to the last column and row.
            const int su = std::min(static_cast<int>(u * kSw), kSw - 1);
            const int sv = std::min(std::max(static_cast<int>(t * kSh), 0), kSh - 1);
            dst[p] = src[static_cast<size_t>(sv) * kSw + su];
        }
        benchmark::DoNotOptimize(dst.data());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DirectionTable)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures =
             "The panorama renderer at 640x480 while panning and tilting, frames per second, over "
             "the packaged all-round picture of the Earth (or a generated one of the same size).",
         .peers = "A renderer that keeps a direction for every pixel of the view and turns the "
                  "whole table each frame.",
         .knobs = {}});
}
