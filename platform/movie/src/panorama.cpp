// The view is worked out row by row: tilting moves every ray of a row alike,
// so only the across-the-row part changes from pixel to pixel.
#include "platform/movie/panorama.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pl::movie {

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

PanoramaView Normalised(PanoramaView v) {
    v.pan = std::fmod(v.pan, 360.0);
    if (v.pan < 0)
        v.pan += 360.0;
    v.tilt = std::clamp(v.tilt, -89.0, 89.0);
    v.fov = std::clamp(v.fov, 10.0, 120.0);
    return v;
}

void PanoramaPoint(int sw, int sh, const PanoramaView& view, int dw, int dh, int x, int y,
                   double* u, double* v) {
    const PanoramaView n = Normalised(view);
    const double f = (dw / 2.0) / std::tan(n.fov * kPi / 360.0);
    const double t = n.tilt * kPi / 180.0;
    const double X = x + 0.5 - dw / 2.0, Y = y + 0.5 - dh / 2.0;
    const double z = f * std::cos(t) + Y * std::sin(t);
    const double yy = Y * std::cos(t) - f * std::sin(t);
    const double lon = n.pan * kPi / 180.0 + std::atan2(X, z);
    const double lat = std::atan2(-yy, std::hypot(X, z));
    double uu = std::fmod(lon / (2 * kPi) + 0.5, 1.0);
    if (uu < 0)
        uu += 1.0;
    *u = uu * sw;
    *v = std::clamp((0.5 - lat / kPi) * sh, 0.0, sh - 1e-9);
}

void RenderPanorama(const uint8_t* src, int sw, int sh, const PanoramaView& view, uint8_t* dst,
                    int dw, int dh) {
    if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    const PanoramaView n = Normalised(view);
    const float f = static_cast<float>((dw / 2.0) / std::tan(n.fov * kPi / 360.0));
    const float ct = static_cast<float>(std::cos(n.tilt * kPi / 180.0));
    const float st = static_cast<float>(std::sin(n.tilt * kPi / 180.0));
    const float panU = static_cast<float>(n.pan / 360.0 + 0.5);
    const float uScale = static_cast<float>(1.0 / (2 * kPi));
    const float vScale = static_cast<float>(1.0 / kPi);
    const auto* s32 = reinterpret_cast<const uint32_t*>(src);
    auto* d32 = reinterpret_cast<uint32_t*>(dst);
    for (int y = 0; y < dh; ++y) {
        const float Y = y + 0.5f - dh / 2.0f;
        const float z = f * ct + Y * st;
        const float yy = Y * ct - f * st;
        const float z2 = z * z;
        uint32_t* row = d32 + static_cast<size_t>(y) * dw;
        for (int x = 0; x < dw; ++x) {
            const float X = x + 0.5f - dw / 2.0f;
            float u = panU + std::atan2(X, z) * uScale;
            u -= std::floor(u);
            const float v = 0.5f - std::atan2(-yy, std::sqrt(X * X + z2)) * vScale;
            const int su = std::min(static_cast<int>(u * sw), sw - 1);
            const int sv = std::clamp(static_cast<int>(v * sh), 0, sh - 1);
            row[x] = s32[static_cast<size_t>(sv) * sw + su];
        }
    }
}

} // namespace pl::movie
