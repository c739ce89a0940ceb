#include "simulation/velzim/render/ZimRayTrace.h"

#include <algorithm>
#include <cmath>
#include <vector>

ZimNearestColour::ZimNearestColour(CPalette* pPalette) {
    if (pPalette && pPalette->GetSafeHandle()) {
        const int n = pPalette->GetEntryCount();
        if (n > 0) {
            m_entries.resize(static_cast<size_t>(n));
            pPalette->GetPaletteEntries(0, static_cast<UINT>(n), m_entries.data());
            m_cache.resize(4096);
            static std::vector<PALETTEENTRY> lastEntries;
            static std::shared_ptr<Cells> lastCells;
            auto same = [](const PALETTEENTRY& x, const PALETTEENTRY& y) {
                return x.peRed == y.peRed && x.peGreen == y.peGreen && x.peBlue == y.peBlue;
            };
            if (!lastCells || !std::equal(m_entries.begin(), m_entries.end(), lastEntries.begin(),
                                          lastEntries.end(), same)) {
                lastEntries = m_entries;
                lastCells = std::make_shared<Cells>(kCells * kCells * kCells);
            }
            m_cells = lastCells;
        }
    }
}

// The entries that can be nearest to some colour of a cell: those no farther
// from the cell than the farthest corner of the entry whose farthest corner
// is nearest. They keep the palette's order, so ties go to the lower index.
const ZimNearestColour::Cell& ZimNearestColour::CellOf(int r, int g, int b) {
    const int cr = r / kCellSize, cg = g / kCellSize, cb = b / kCellSize;
    Cell& cell = (*m_cells)[static_cast<size_t>((cr * kCells + cg) * kCells + cb)];
    if (!cell.made)
        MakeCell(cell, cr * kCellSize, cg * kCellSize, cb * kCellSize);
    return cell;
}

void ZimNearestColour::MakeCell(Cell& cell, int r0, int g0, int b0) const {
    cell.made = true;
    auto near = [](int v, int lo) {
        const int d = v < lo ? lo - v : (v > lo + kCellSize - 1 ? v - (lo + kCellSize - 1) : 0);
        return d * d;
    };
    auto far = [](int v, int lo) {
        const int d = std::max(std::abs(v - lo), std::abs(v - (lo + kCellSize - 1)));
        return d * d;
    };
    int bound = 1 << 30;
    for (const PALETTEENTRY& e : m_entries)
        bound = std::min(bound, far(e.peRed, r0) + far(e.peGreen, g0) + far(e.peBlue, b0));
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const PALETTEENTRY& e = m_entries[i];
        if (near(e.peRed, r0) + near(e.peGreen, g0) + near(e.peBlue, b0) <= bound) {
            cell.index.push_back(static_cast<int>(i));
            cell.r.push_back(e.peRed);
            cell.g.push_back(e.peGreen);
            cell.b.push_back(e.peBlue);
        }
    }
}

// The palette's own rule: the smallest sum of squared differences, the
// lowest index among equals.
COLORREF ZimNearestColour::MapUncached(COLORREF c) {
    if (m_entries.empty())
        return c;
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    const Cell& cell = CellOf(r, g, b);
    size_t best = 0;
    int bestD = 1 << 30;
    for (size_t i = 0; i < cell.index.size(); ++i) {
        const int dr = r - cell.r[i], dg = g - cell.g[i], db = b - cell.b[i];
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    const PALETTEENTRY& e =
        m_entries[static_cast<size_t>(cell.index.empty() ? 0 : cell.index[best])];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

COLORREF ZimNearestColour::Map(COLORREF c) {
    if (m_entries.empty())
        return c;
    c &= 0xFFFFFF;
    Slot& s = m_cache[(c ^ (c >> 12) ^ (c >> 20)) & 0xFFF];
    if (s.key == c)
        return s.value;
    ++m_nLookups;
    s.key = c;
    s.value = MapUncached(c);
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

namespace {

// An arc's circle and what every ray asks of it, worked out once per trace.
struct ArcSetup {
    double cx, cz, r, invR, ez, c2;
    double midX, midZ, minDot; // the arc is where the normal is within the half span of this
    double xLo, xHi, zLo, zHi; // a box round the arc: a ray that misses it misses the arc
    bool concave;
};

ArcSetup SetUpArc(const tagZIM_RAYTRACE_INFO& info, int k) {
    const tagZIM_RAYTRACE_ARC& arc = info.arcs[k];
    ArcSetup a{};
    a.cx = arc.dCentreX;
    a.cz = arc.dCentreZ;
    a.r = info.dRadius[k];
    a.invR = 1 / a.r;
    a.ez = info.dEyeZ - a.cz;
    a.c2 = a.ez * a.ez + a.cx * a.cx - a.r * a.r;
    a.concave = info.bConcave[k] != 0;
    const double mid = (arc.dStartAngle + arc.dEndAngle) / 2;
    a.midX = std::cos(mid);
    a.midZ = std::sin(mid);
    a.minDot = std::cos((arc.dEndAngle - arc.dStartAngle) / 2);
    // The box holds both ends and every quarter turn between them; it is a
    // little larger than the arc so that rounding never culls a hit.
    a.xLo = a.zLo = 1e300;
    a.xHi = a.zHi = -1e300;
    auto take = [&a](double phi) {
        const double x = a.cx + a.r * std::cos(phi), z = a.cz + a.r * std::sin(phi);
        a.xLo = std::min(a.xLo, x);
        a.xHi = std::max(a.xHi, x);
        a.zLo = std::min(a.zLo, z);
        a.zHi = std::max(a.zHi, z);
    };
    take(arc.dStartAngle);
    take(arc.dEndAngle);
    for (double q = std::ceil(arc.dStartAngle / M_PI_2); q * M_PI_2 <= arc.dEndAngle; ++q)
        take(q * M_PI_2);
    const double margin = 1e-6 * (1 + a.r);
    a.xLo -= margin;
    a.xHi += margin;
    a.zLo -= margin;
    a.zHi += margin;
    return a;
}

// The trace: sink.Hit(i, j, u, v) for each target pixel that sees source
// pixel (u, v) (inside the source), sink.Fill(row) with the horizon row.
//
// Columns i and W - 1 - i look up and down by the same angle, so their rays
// share everything in the x-z plane (the hit, the normal, the reflection)
// and differ only in the sign of y: each pair is worked out once. The rays
// are not made unit length: nothing below depends on their length.
template <class Sink> void Trace(tagZIM_RAYTRACE_INFO& info, Sink& sink) {
    if (!info.pTrackedMirrorX || !info.pTrackedMirrorY || !info.pTrackedMirrorZ)
        info.nTracked = 0;
    const int tracked = std::clamp(info.nTracked, 0, static_cast<int>(ZIM_MIRROR_MAX_TRACKED));
    const int n = info.nArcs;
    const int W = info.nTargetWidth, H = info.nTargetHeight;
    if (n < 1 || n > ZIM_MIRROR_MAX_ARCS || W < 1 || H < 1 || !ZimLayOutMirror(info))
        return;
    const double E = info.dMirrorDistance, eyeZ = info.dEyeZ;
    const double planeH = info.dImagePlaneHeight, planeW = info.dImagePlaneWidth;
    const double halfPlane = planeH / 2, halfMirror = info.dMirrorHeight / 2;
    const double uScale = info.nSourceWidth / planeH, vScale = info.nSourceHeight / planeW;
    const double A = std::atan(info.dMirrorHeight / E) / 2;
    const double B0 = std::atan(-eyeZ / E), B1 = std::atan((info.dMirrorWidth - eyeZ) / E);
    const int sw = info.nSourceWidth, sh = info.nSourceHeight;
    int horizon = H;
    ArcSetup arcs[ZIM_MIRROR_MAX_ARCS];
    for (int k = 0; k < n; ++k)
        arcs[k] = SetUpArc(info, k);
    const int pairs = (W + 1) / 2;
    std::vector<double> cosA(static_cast<size_t>(pairs)), sinA(static_cast<size_t>(pairs));
    for (int i = 0; i < pairs; ++i) {
        const double a = W > 1 ? -A + i * 2 * A / (W - 1) : 0;
        cosA[static_cast<size_t>(i)] = std::cos(a);
        sinA[static_cast<size_t>(i)] = std::sin(a);
    }
    // A tracked point keeps the hit of the last pixel (in row, column and arc
    // order) that sees it, as a plain walk over the pixels would leave it.
    long long lastSeen[ZIM_MIRROR_MAX_TRACKED];
    std::fill(std::begin(lastSeen), std::end(lastSeen), -1LL);
    auto track = [&](int i, int j, int k, int u, int v, double hx, double hy, double hz) {
        const long long order = (static_cast<long long>(j) * W + i) * ZIM_MIRROR_MAX_ARCS + k;
        for (int q = 0; q < tracked; ++q)
            if (order > lastSeen[q] && std::abs(info.nTrackedX[q] - u) < 2 &&
                std::abs(info.nTrackedY[q] - v) < 2) {
                lastSeen[q] = order;
                info.pTrackedMirrorX[q] = hx;
                info.pTrackedMirrorZ[q] = hz;
                info.pTrackedMirrorY[q] = hy;
            }
    };
    const double cosEdge = std::cos(A); // the smallest cos of a column's angle
    for (int j = 0; j < H; ++j) {
        const double b = H > 1 ? B1 - j * (B1 - B0) / (H - 1) : B1;
        const double cb = std::cos(b), sb = std::sin(b);
        // The arcs this row's rays can reach: a row's rays turn sideways
        // between the slopes of its middle and its edge columns.
        int active[ZIM_MIRROR_MAX_ARCS], nActive = 0;
        for (int k = 0; k < n; ++k) {
            const ArcSetup& arc = arcs[k];
            bool reach = cb <= 0;
            if (!reach) {
                const double s0 = sb / cb, s1 = sb / (cb * cosEdge);
                const double z[4] = {eyeZ + arc.xLo * s0, eyeZ + arc.xHi * s0, eyeZ + arc.xLo * s1,
                                     eyeZ + arc.xHi * s1};
                reach = *std::max_element(z, z + 4) >= arc.zLo - 1e-9 &&
                        *std::min_element(z, z + 4) <= arc.zHi + 1e-9;
            }
            if (reach)
                active[nActive++] = k;
        }
        for (int i = 0; i < pairs; ++i) {
            const int mirror = W - 1 - i; // looks down where i looks up
            const double dx = cb * cosA[static_cast<size_t>(i)], dz = sb;
            const double dy = sinA[static_cast<size_t>(i)];
            const double a2 = dx * dx + dz * dz;
            if (a2 <= 0)
                continue;
            const double half = 0.5 / a2;
            const double slope = dx > 0 ? dz / dx : 0;
            for (int m = 0; m < nActive; ++m) {
                const int k = active[m];
                const ArcSetup& arc = arcs[k];
                // Where the ray crosses the box's width: past its sides, no hit.
                if (dx > 0) {
                    const double z0 = eyeZ + arc.xLo * slope, z1 = eyeZ + arc.xHi * slope;
                    if (std::max(z0, z1) < arc.zLo || std::min(z0, z1) > arc.zHi)
                        continue;
                }
                const double b2 = 2 * (arc.ez * dz - arc.cx * dx);
                const double disc = b2 * b2 - 4 * a2 * arc.c2;
                if (disc < 0)
                    continue;
                const double root = std::sqrt(disc);
                const double t = arc.concave ? (-b2 + root) * half : (-b2 - root) * half;
                if (t < 0)
                    continue;
                const double hx = t * dx, hy = t * dy, hz = eyeZ + t * dz;
                if (hy < -halfMirror || hy > halfMirror)
                    continue;
                // The normal at the hit, (cos phi, sin phi) in (x, z).
                const double cp = (hx - arc.cx) * arc.invR, sp = (hz - arc.cz) * arc.invR;
                if (cp * arc.midX + sp * arc.midZ < arc.minDot)
                    continue;
                const double kk = dz * sp + dx * cp;
                const double rx = dx - 2 * kk * cp, rz = dz - 2 * kk * sp;
                if (rx < 0) {
                    const double s = -hx / rx;
                    const double pz = hz + s * rz, py = hy + s * dy;
                    if (pz < 0 || pz > planeW || py < -halfPlane || py > halfPlane)
                        continue;
                    const int v = static_cast<int>((planeW - pz) * vScale);
                    const int u = static_cast<int>((halfPlane + py) * uScale);
                    if (tracked)
                        track(i, j, k, u, v, hx, hy, hz);
                    if (u >= 0 && v >= 0 && u < sw && v < sh)
                        sink.Hit(i, j, u, v);
                    if (mirror != i) {
                        const int um = static_cast<int>((halfPlane - py) * uScale);
                        if (tracked)
                            track(mirror, j, k, um, v, hx, -hy, hz);
                        if (um >= 0 && v >= 0 && um < sw && v < sh)
                            sink.Hit(mirror, j, um, v);
                    }
                } else if ((i == W / 2 || mirror == W / 2) && horizon == H) {
                    horizon = j;
                }
            }
        }
    }
    sink.Fill(horizon);
}

// The trace over pixels the caller supplies, each colour mapped through the cache.
class InterfaceSink {
public:
    InterfaceSink(IZimTracePixels& pixels, CPalette* pPalette, COLORREF below)
        : m_pixels(pixels), m_nearest(pPalette), m_below(below) {}
    void Hit(int i, int j, int u, int v) {
        COLORREF c;
        if (m_pixels.Source(u, v, &c))
            m_pixels.SetTarget(i, j, m_nearest.Map(c));
    }
    void Fill(int horizon) {
        if (m_nearest.HasPalette())
            m_pixels.FillTarget(horizon, m_nearest.Map(m_below));
    }

private:
    IZimTracePixels& m_pixels;
    ZimNearestColour m_nearest;
    COLORREF m_below;
};

} // namespace

void ZimTraceMirror(tagZIM_RAYTRACE_INFO& info, IZimTracePixels& pixels) {
    InterfaceSink sink(pixels, info.pPalette, info.crBelowHorizon);
    Trace(info, sink);
}

namespace {

// The two pictures' bits, read once and written back once; each source
// pixel is mapped to the palette the first time a ray sees it.
class BitmapSink {
public:
    BitmapSink(CBitmap* pTarget, CBitmap* pSource, CPalette* pPalette, COLORREF below)
        : m_pTarget(pTarget), m_nearest(pPalette), m_below(below) {
        Read(pTarget, &m_target, &m_tw, &m_th);
        Read(pSource, &m_source, &m_sw, &m_sh);
        if (!m_nearest.HasPalette())
            return;
        // A simulation traces the same picture with the same palette frame
        // after frame: what the last trace mapped serves again.
        Kept& kept = Last();
        if (kept.palette && kept.palette == m_nearest.Identity() && kept.source == m_source)
            m_mapped.swap(kept.mapped);
        else
            m_mapped.assign(m_source.size(), kUnmapped);
    }
    void Write() {
        if (!m_target.empty())
            m_pTarget->SetBitmapBits(static_cast<DWORD>(m_target.size() * 4), m_target.data());
        if (m_nearest.HasPalette()) {
            Kept& kept = Last();
            kept.palette = m_nearest.Identity();
            kept.source.swap(m_source);
            kept.mapped.swap(m_mapped);
        }
    }
    void Hit(int i, int j, int u, int v) {
        if (u >= m_sw || v >= m_sh || i >= m_tw || j >= m_th)
            return;
        const size_t at = static_cast<size_t>(v) * m_sw + u;
        uint32_t p = m_source[at];
        if (!m_mapped.empty()) {
            if (m_mapped[at] == kUnmapped)
                m_mapped[at] = Pack(m_nearest.MapUncached(Unpack(p)));
            p = m_mapped[at];
        }
        m_target[static_cast<size_t>(j) * m_tw + i] = p;
    }
    void Fill(int top) {
        if (!m_nearest.HasPalette())
            return;
        const uint32_t p = Pack(m_nearest.Map(m_below));
        for (int y = std::max(top, 0); y < m_th - 1; ++y)
            std::fill_n(m_target.begin() + static_cast<ptrdiff_t>(y) * m_tw, m_tw - 1, p);
    }

private:
    static constexpr uint32_t kUnmapped = 0xFFFFFFFF; // no packed colour has a top byte
    struct Kept {
        std::shared_ptr<const void> palette;
        std::vector<uint32_t> source, mapped;
    };
    static Kept& Last() {
        static Kept kept;
        return kept;
    }
    static uint32_t Pack(COLORREF c) {
        return (static_cast<uint32_t>(GetRValue(c)) << 16) |
               (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
    }
    static COLORREF Unpack(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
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
    ZimNearestColour m_nearest;
    COLORREF m_below;
    std::vector<uint32_t> m_target, m_source, m_mapped;
    int m_tw, m_th, m_sw, m_sh;
};

} // namespace

void ZimTraceMirrorBitmaps(tagZIM_RAYTRACE_INFO& info) {
    if (!info.pTarget || !info.pSource)
        return;
    BitmapSink sink(info.pTarget, info.pSource, info.pPalette, info.crBelowHorizon);
    Trace(info, sink);
    sink.Write();
}
