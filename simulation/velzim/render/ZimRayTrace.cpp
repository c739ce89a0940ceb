#include "simulation/velzim/render/ZimRayTrace.h"

#include <algorithm>
#include <cmath>
#include <vector>

ZimNearestColour::ZimNearestColour(CPalette* pPalette) : m_pPalette(pPalette) {
    if (pPalette && pPalette->GetSafeHandle()) {
        const int n = pPalette->GetEntryCount();
        if (n > 0) {
            m_entries.resize(static_cast<size_t>(n));
            pPalette->GetPaletteEntries(0, static_cast<UINT>(n), m_entries.data());
            m_cache.resize(4096);
        }
    }
}

COLORREF ZimNearestColour::Map(COLORREF c) {
    if (m_entries.empty())
        return c;
    c &= 0xFFFFFF;
    Slot& s = m_cache[(c ^ (c >> 12) ^ (c >> 20)) & 0xFFF];
    if (s.key == c)
        return s.value;
    ++m_nLookups;
    const UINT i = m_pPalette->GetNearestPaletteIndex(c);
    const PALETTEENTRY& e = m_entries[std::min<size_t>(i, m_entries.size() - 1)];
    s.key = c;
    s.value = RGB(e.peRed, e.peGreen, e.peBlue);
    return s.value;
}

BOOL ZimLayOutMirror(tagZIM_RAYTRACE_INFO& info) {
    const int n = std::clamp(info.nArcs, 0, static_cast<int>(ZIM_MIRROR_MAX_ARCS));
    const double E = info.dMirrorDistance;
    double p = 0;
    for (int i = 0; i < n; ++i) {
        const double c = info.bChordWidths ? info.dChordWidth[i] : info.dMirrorWidth / n;
        const double r = info.dRadius[i];
        if (r < c / 2 || r <= 0)
            return FALSE;
        const double theta = std::asin(c / (2 * r));
        const bool concave = info.bConcave[i] != 0;
        tagZIM_RAYTRACE_ARC& a = info.arcs[i];
        const bool first = n > 1 && i == 0, last = n > 1 && i == n - 1;
        if (first) {
            a.dCentreZ = p + c;
            a.dCentreX = concave ? E - r : E + r;
            a.dStartAngle = concave ? -2 * theta : M_PI;
            a.dEndAngle = concave ? 0 : M_PI + 2 * theta;
        } else if (last) {
            a.dCentreZ = p;
            a.dCentreX = concave ? E - r : E + r;
            a.dStartAngle = concave ? 0 : M_PI - 2 * theta;
            a.dEndAngle = concave ? 2 * theta : M_PI;
        } else {
            a.dCentreZ = p + c / 2;
            a.dCentreX = concave ? E - r * std::cos(theta) : E + r * std::cos(theta);
            a.dStartAngle = concave ? -theta : M_PI - theta;
            a.dEndAngle = concave ? theta : M_PI + theta;
        }
        p += c;
    }
    return TRUE;
}

void ZimTraceMirror(tagZIM_RAYTRACE_INFO& info, IZimTracePixels& pixels) {
    if (!info.pTrackedMirrorX || !info.pTrackedMirrorY || !info.pTrackedMirrorZ)
        info.nTracked = 0;
    const int tracked = std::clamp(info.nTracked, 0, static_cast<int>(ZIM_MIRROR_MAX_TRACKED));
    const int n = info.nArcs;
    const int W = info.nTargetWidth, H = info.nTargetHeight;
    if (n < 1 || n > ZIM_MIRROR_MAX_ARCS || W < 1 || H < 1 || !ZimLayOutMirror(info))
        return;
    ZimNearestColour nearest(info.pPalette);
    const double E = info.dMirrorDistance, eyeZ = info.dEyeZ;
    const double planeH = info.dImagePlaneHeight, planeW = info.dImagePlaneWidth;
    const double halfMirror = info.dMirrorHeight / 2;
    const double A = std::atan(info.dMirrorHeight / E) / 2;
    const double B0 = std::atan(-eyeZ / E), B1 = std::atan((info.dMirrorWidth - eyeZ) / E);
    int horizon = H;
    // Each arc's middle direction and the cosine of its half span: a hit is
    // on the arc when its direction from the centre is within the half span
    // of the middle, which asks no angle of the hit itself.
    double midX[ZIM_MIRROR_MAX_ARCS], midZ[ZIM_MIRROR_MAX_ARCS], minDot[ZIM_MIRROR_MAX_ARCS];
    for (int k = 0; k < n; ++k) {
        const tagZIM_RAYTRACE_ARC& arc = info.arcs[k];
        const double mid = (arc.dStartAngle + arc.dEndAngle) / 2;
        midX[k] = std::cos(mid);
        midZ[k] = std::sin(mid);
        minDot[k] = std::cos((arc.dEndAngle - arc.dStartAngle) / 2);
    }
    std::vector<double> cosA(static_cast<size_t>(W)), sinA(static_cast<size_t>(W));
    for (int i = 0; i < W; ++i) {
        const double a = W > 1 ? -A + i * 2 * A / (W - 1) : 0;
        cosA[static_cast<size_t>(i)] = std::cos(a);
        sinA[static_cast<size_t>(i)] = std::sin(a);
    }
    for (int j = 0; j < H; ++j) {
        const double b = H > 1 ? B1 - j * (B1 - B0) / (H - 1) : B1;
        const double cb = std::cos(b), sb = std::sin(b);
        for (int i = 0; i < W; ++i) {
            double dx = cb * cosA[static_cast<size_t>(i)], dy = sinA[static_cast<size_t>(i)],
                   dz = sb;
            const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
            dx /= len;
            dy /= len;
            dz /= len;
            for (int k = 0; k < n; ++k) {
                const tagZIM_RAYTRACE_ARC& arc = info.arcs[k];
                const double r = info.dRadius[k];
                const double ez = eyeZ - arc.dCentreZ;
                const double a2 = dx * dx + dz * dz;
                const double b2 = 2 * (ez * dz - arc.dCentreX * dx);
                const double c2 = ez * ez + arc.dCentreX * arc.dCentreX - r * r;
                const double disc = b2 * b2 - 4 * a2 * c2;
                if (disc < 0 || a2 <= 0)
                    continue;
                const double root = std::sqrt(disc);
                const bool concave = info.bConcave[k] != 0;
                const double t = concave ? (-b2 + root) / (2 * a2) : (-b2 - root) / (2 * a2);
                if (t < 0)
                    continue;
                const double hx = t * dx, hy = t * dy, hz = eyeZ + t * dz;
                if (hy < -halfMirror || hy > halfMirror)
                    continue;
                // The normal at the hit, (cos phi, sin phi) in (x, z).
                const double cp = (hx - arc.dCentreX) / r, sp = (hz - arc.dCentreZ) / r;
                if (cp * midX[k] + sp * midZ[k] < minDot[k])
                    continue;
                // A unit ray reflected about a unit normal stays a unit ray.
                const double kk = dz * sp + dx * cp;
                const double rx = dx - 2 * kk * cp, ry = dy, rz = dz - 2 * kk * sp;
                if (rx < 0) {
                    const double s = -hx / rx;
                    const double pz = hz + s * rz, py = hy + s * ry;
                    if (pz < 0 || pz > planeW || py < -planeH / 2 || py > planeH / 2)
                        continue;
                    const int u = static_cast<int>((planeH / 2 + py) * info.nSourceWidth / planeH);
                    const int v = static_cast<int>((planeW - pz) * info.nSourceHeight / planeW);
                    for (int q = 0; q < tracked; ++q)
                        if (std::abs(info.nTrackedX[q] - u) < 2 &&
                            std::abs(info.nTrackedY[q] - v) < 2) {
                            info.pTrackedMirrorX[q] = hx;
                            info.pTrackedMirrorZ[q] = hz;
                            info.pTrackedMirrorY[q] = hy;
                        }
                    COLORREF c;
                    if (u >= 0 && v >= 0 && u < info.nSourceWidth && v < info.nSourceHeight &&
                        pixels.Source(u, v, &c))
                        pixels.SetTarget(i, j, nearest.Map(c));
                } else if (i == W / 2 && horizon == H) {
                    horizon = j;
                }
            }
        }
    }
    if (nearest.HasPalette())
        pixels.FillTarget(horizon, nearest.Map(info.crBelowHorizon));
}

namespace {

// The two pictures' bits, read once and written back once.
class BitmapPixels : public IZimTracePixels {
public:
    BitmapPixels(CBitmap* pTarget, CBitmap* pSource) : m_pTarget(pTarget) {
        Read(pTarget, &m_target, &m_tw, &m_th);
        Read(pSource, &m_source, &m_sw, &m_sh);
    }
    void Write() {
        if (!m_target.empty())
            m_pTarget->SetBitmapBits(static_cast<DWORD>(m_target.size() * 4), m_target.data());
    }
    BOOL Source(int u, int v, COLORREF* pColour) override {
        if (u >= m_sw || v >= m_sh)
            return FALSE;
        const uint32_t p = m_source[static_cast<size_t>(v) * m_sw + u];
        *pColour = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        return TRUE;
    }
    void SetTarget(int i, int j, COLORREF c) override {
        if (i < m_tw && j < m_th)
            m_target[static_cast<size_t>(j) * m_tw + i] = Pack(c);
    }
    void FillTarget(int top, COLORREF c) override {
        const uint32_t p = Pack(c);
        for (int y = std::max(top, 0); y < m_th - 1; ++y)
            std::fill_n(m_target.begin() + static_cast<ptrdiff_t>(y) * m_tw, m_tw - 1, p);
    }

private:
    static uint32_t Pack(COLORREF c) {
        return (static_cast<uint32_t>(GetRValue(c)) << 16) |
               (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
    }
    // Only a 32-bit picture is read; any other leaves nothing to trace.
    static void Read(CBitmap* b, std::vector<uint32_t>* bits, int* w, int* h) {
        *w = *h = 0;
        BITMAP bm{};
        if (!b || !b->GetSafeHandle() || !b->GetBitmap(&bm) || bm.bmBitsPixel != 32)
            return;
        *w = bm.bmWidth;
        *h = bm.bmHeight;
        bits->assign(static_cast<size_t>(*w) * *h, 0);
        b->GetBitmapBits(static_cast<DWORD>(bits->size() * 4), bits->data());
    }

    CBitmap* m_pTarget;
    std::vector<uint32_t> m_target, m_source;
    int m_tw, m_th, m_sw, m_sh;
};

} // namespace

void ZimTraceMirrorBitmaps(tagZIM_RAYTRACE_INFO& info) {
    if (!info.pTarget || !info.pSource)
        return;
    BitmapPixels pixels(info.pTarget, info.pSource);
    ZimTraceMirror(info, pixels);
    pixels.Write();
}
