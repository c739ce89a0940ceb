// The view is worked out row by row: tilting moves every ray of a row alike,
// so only the across-the-row part changes from pixel to pixel.
#include "platform/movie/panorama.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pl::movie {

namespace {

constexpr double kPi = 3.14159265358979323846;

// atan2 to within about 1e-5 radians, far below a picture's pixel (a 4096-wide
// picture has 1.5e-3 radians a pixel), at a fraction of the library's cost.
inline float FastAtan2(float y, float x) {
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float hi = std::max(ax, ay), lo = std::min(ax, ay);
    if (hi == 0.0f)
        return 0.0f;
    const float a = lo / hi, s = a * a;
    float r =
        a * (0.99997726f +
             s * (-0.33262347f +
                  s * (0.19354346f + s * (-0.11643287f + s * (0.05265332f + s * -0.01172120f)))));
    if (ay > ax)
        r = 1.57079637f - r;
    if (x < 0)
        r = 3.14159274f - r;
    return y < 0 ? -r : r;
}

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
        // Pixels mirrored about the middle of the row see the same height
        // and opposite turns, so each pair costs one lookup of the angles.
        for (int x = 0; x < (dw + 1) / 2; ++x) {
            const float X = x + 0.5f - dw / 2.0f;
            const float turn = FastAtan2(X, z) * uScale;
            const float v = 0.5f - FastAtan2(-yy, std::sqrt(X * X + z2)) * vScale;
            const int sv = std::clamp(static_cast<int>(v * sh), 0, sh - 1);
            const uint32_t* line = s32 + static_cast<size_t>(sv) * sw;
            // The mirror first: the middle pixel of an odd row is its own.
            float um = panU - turn;
            um -= std::floor(um);
            row[dw - 1 - x] = line[std::min(static_cast<int>(um * sw), sw - 1)];
            float u = panU + turn;
            u -= std::floor(u);
            row[x] = line[std::min(static_cast<int>(u * sw), sw - 1)];
        }
    }
}

} // namespace pl::movie
