#include "ui/globe/Globe.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/PaletteSelector.h"
#include "ui/palette/GlbeDIB.h"
#include "ui/palette/PaletteMainWin.h"

namespace {

constexpr double kPi = 3.14159265359;
constexpr double kHalfPi = 1.570796326795;
// Table indices run from -kOffset; the largest square a pixel can ask for is
// (R + 1)^2 + R^2 - R^2 = 65536 (a shift's floor can round a coordinate one
// away from zero), so the root table reaches a little past it.
constexpr int kOffset = 256;
constexpr int kSpan = 2 * kOffset + 1;
constexpr int kSqrtSize = 65536 + 512;
constexpr int kLatColumns = 256;

int BytesPerPixel(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 8:
        return 1;
    case 16:
        return 2;
    case 24:
        return 3;
    default:
        return 4;
    }
}

// The angle of (r, c) from the axis, for a column of 0 straight up or down.
double AngleOrPole(double r, double c, bool atan2Form) {
    if (c == 0)
        return r < 1 ? -kHalfPi : kHalfPi;
    return atan2Form ? std::atan2(r, c) : std::atan(r / c);
}

void Report(LPCTSTR pszText) {
    AfxMessageBox(pszText, MB_OK);
}

} // namespace

IMPLEMENT_DYNCREATE(CGlobe, CObject)

CGlobe::CGlobe() = default;

CGlobe::~CGlobe() {
    delete mMapDibPtr;
    delete[] mMapDataPtr;
}

int CGlobe::GetRadius() const {
    const int cx = (m_nViewWidth - 1) / 2;
    const int cy = (m_nViewHeight - 1) / 2;
    return std::min({cx, cy, static_cast<int>(kMaxRadius)});
}

void CGlobe::LoadMap(UINT nResourceId) {
    m_lastTilt = m_cachedTilt = TiltKey{};
    m_tiltDepth.clear();
    m_tiltRowOffset.clear();
    m_mapIndex.reset();
    m_mapColours.clear();
    CWaitCursor wait;
    delete mMapDibPtr;
    mMapDibPtr = nullptr;
    delete[] mMapDataPtr;
    mMapDataPtr = nullptr;
    m_nMapWidth = m_nMapHeight = m_nMapRowBytes = 0;
    m_nMapBitsPixel = 0;

    mMapDibPtr = new CGlbeDIB(nResourceId);
    BITMAP bm{};
    HBITMAP hBMTemp = mMapDibPtr->GetBitmapHandle();
    if (!hBMTemp || !::GetObject(hBMTemp, sizeof(BITMAP), &bm))
        Report("CGlobe::LoadMap, ::GetObject(hBMTemp, sizeof(BITMAP), &bm), #1, failed.");
    m_nMapWidth = static_cast<int>(mMapDibPtr->GetWidth());
    m_nMapHeight = static_cast<int>(mMapDibPtr->GetHeight());
    m_nMapBitsPixel = bm.bmBitsPixel;
    m_nMapRowBytes = (m_nMapWidth * m_nMapBitsPixel + 31) / 32 * 4;
    const LONG mapSize = static_cast<LONG>(m_nMapRowBytes) * m_nMapHeight;
    if (m_nMapWidth <= 0 || m_nMapHeight <= 0 || mapSize <= 0) {
        Report("CGlobe::LoadMap, mMapDataPtr = new BYTE[] failed.");
        m_nMapWidth = m_nMapHeight = 0;
        return;
    }
    mMapDataPtr = new BYTE[static_cast<size_t>(mapSize)]();
    if (!hBMTemp || ::GetBitmapBits(hBMTemp, mapSize, mMapDataPtr) != mapSize)
        Report("CGlobe::LoadMap, ::GetBitmapBits(mMapDibPtr->GetBitmapHandle(), mapSize, "
               "mMapDataPtr);, #2, failed.");
    if (m_nMapBitsPixel == 32)
        IndexMap();
    FillTables();
}

// A map of at most 256 colours is kept as a byte a pixel and its colours
// besides: a frame reads a quarter of the memory, and the longitude table and
// the map then mostly stay in the cache between frames.
void CGlobe::IndexMap() {
    const size_t count = static_cast<size_t>(m_nMapWidth) * m_nMapHeight;
    auto index = std::make_unique<uint8_t[]>(count);
    std::vector<uint32_t> colours;
    // Open addressing over the colours seen, with the pixel before as a
    // shortcut: a map is mostly runs of one colour.
    constexpr int kSlots = 1024;
    uint32_t keys[kSlots];
    int16_t slots[kSlots];
    std::fill(std::begin(slots), std::end(slots), int16_t{-1});
    uint32_t last = 0;
    int lastIndex = -1;
    for (int row = 0; row < m_nMapHeight; ++row) {
        const BYTE* in = mMapDataPtr + static_cast<size_t>(row) * m_nMapRowBytes;
        uint8_t* out = index.get() + static_cast<size_t>(row) * m_nMapWidth;
        for (int col = 0; col < m_nMapWidth; ++col) {
            uint32_t v;
            std::memcpy(&v, in + static_cast<size_t>(col) * 4, 4);
            if (v != last || lastIndex < 0) {
                unsigned at = (v * 2654435761u) >> 22;
                while (slots[at] >= 0 && keys[at] != v)
                    at = (at + 1) & (kSlots - 1);
                if (slots[at] < 0) {
                    if (colours.size() == 256)
                        return;
                    keys[at] = v;
                    slots[at] = static_cast<int16_t>(colours.size());
                    colours.push_back(v);
                }
                last = v;
                lastIndex = slots[at];
            }
            out[col] = static_cast<uint8_t>(lastIndex);
        }
    }
    m_mapIndex = std::move(index);
    m_mapColours = std::move(colours);
    // The indices and the colours hold the whole map.
    delete[] mMapDataPtr;
    mMapDataPtr = nullptr;
}

void CGlobe::FillTables() {
    m_pSqrt.reset(new unsigned short[kSqrtSize]);
    m_pSqrt[0] = 0;
    for (int i = 1; i < kSqrtSize; ++i)
        m_pSqrt[i] = static_cast<unsigned short>(std::sqrt(static_cast<double>(i)) - 0.5);

    const double kx = m_nMapWidth / 6.28318530718;
    const double ky = m_nMapHeight / 3.14159265359;
    m_pLongitude.reset(new unsigned short[static_cast<size_t>(kSpan) * kSpan]);
    for (int r = -kOffset; r <= kOffset; ++r)
        for (int c = -kOffset; c <= kOffset; ++c) {
            const int col = static_cast<int>(kx * AngleOrPole(r, c, true)) + m_nMapWidth / 2;
            m_pLongitude[static_cast<size_t>(r + kOffset) * kSpan + (c + kOffset)] =
                static_cast<unsigned short>(std::clamp(col, 0, m_nMapWidth - 1));
        }
    m_pLatitude.reset(new unsigned short[static_cast<size_t>(kSpan) * kLatColumns]);
    for (int r = -kOffset; r <= kOffset; ++r)
        for (int c = 0; c < kLatColumns; ++c) {
            const int row = static_cast<int>(ky * AngleOrPole(r, c, false)) + m_nMapHeight / 2;
            m_pLatitude[static_cast<size_t>(r + kOffset) * kLatColumns + c] =
                static_cast<unsigned short>(std::clamp(row, 0, m_nMapHeight - 1));
        }
}

void CGlobe::CreateViewBitmap(CDC* pDC, const RECT* pRect, COLORREF crBackground) {
    m_viewCopy.reset();
    mViewDataPtr = nullptr;
    mViewBitmap.DeleteObject();
    m_rectView = pRect ? CRect(pRect) : CRect();
    m_nViewWidth = m_rectView.Width();
    m_nViewHeight = m_rectView.Height();
    m_nViewRowBytes = m_nViewDataSize = 0;
    m_nViewBitsPixel = 0;
    m_crBackground = crBackground;
    if (!pDC || !mViewBitmap.CreateCompatibleBitmap(pDC, m_nViewWidth, m_nViewHeight))
        Report("CGlobe::CreateViewBitmap, mViewBitmap.CreateCompatibleBitmap() failed.");
    BITMAP bm{};
    if (!mViewBitmap.GetSafeHandle() || !mViewBitmap.GetObject(sizeof(BITMAP), &bm)) {
        Report("CGlobe::CreateViewBitmap, ::GetObject((HBITMAP)mViewBitmap, sizeof(BITMAP), &bm) "
               "failed.");
        return;
    }
    // A display of 32-bit pixels takes a top-down section in its own format,
    // so the renderer writes the bitmap's pixels themselves and a frame needs
    // no copy into the bitmap.
    if (bm.bmBitsPixel == 32) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = m_nViewWidth;
        info.bmiHeader.biHeight = -m_nViewHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP section =
            ::CreateDIBSection(pDC->GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        BITMAP sbm{};
        if (section && bits && ::GetObject(section, sizeof(BITMAP), &sbm) &&
            sbm.bmWidthBytes == bm.bmWidthBytes) {
            mViewBitmap.DeleteObject();
            mViewBitmap.Attach(section);
            mViewDataPtr = static_cast<BYTE*>(bits);
        } else if (section) {
            ::DeleteObject(section);
        }
    }
    m_nViewRowBytes = bm.bmWidthBytes;
    m_nViewBitsPixel = bm.bmBitsPixel;
    m_nViewDataSize = m_nViewRowBytes * m_nViewHeight;
    if (m_nViewDataSize <= 0) {
        Report("CGlobe::CreateViewBitmap, mViewDataPtr = NULL.");
        return;
    }
    if (!mViewDataPtr) {
        m_viewCopy.reset(new BYTE[static_cast<size_t>(m_nViewDataSize)]());
        mViewDataPtr = m_viewCopy.get();
    }
    CDC mem;
    if (mem.CreateCompatibleDC(pDC)) {
        CBitmap* old = mem.SelectObject(&mViewBitmap);
        CAppPaletteSelector sel(&mem, TRUE);
        mem.FillSolidRect(0, 0, m_nViewWidth, m_nViewHeight, crBackground);
        mem.SelectObject(old);
    }
    if (m_viewCopy)
        mViewBitmap.GetBitmapBits(static_cast<DWORD>(m_nViewDataSize), mViewDataPtr);
}

void CGlobe::SetViewAngles(int nLatitude, int nLongitude) {
    m_dLatitude = nLatitude * kPi / 180;
    m_dLongitude = nLongitude * kPi / 180;
}

namespace {

// The map's pixels read straight, a row's offset in bytes.
template <int Bytes> struct DirectMap {
    static constexpr int kBytes = Bytes;
    const BYTE* bits;
    void Copy(BYTE* out, int32_t rowOffset, int col) const {
        std::memcpy(out, bits + rowOffset + static_cast<size_t>(col) * Bytes, Bytes);
    }
};

// The map's pixels through their colours, a row's offset in pixels.
struct IndexedMap {
    static constexpr int kBytes = 4;
    const uint8_t* index;
    const uint32_t* colours;
    void Copy(BYTE* out, int32_t rowOffset, int col) const {
        std::memcpy(out, colours + index[rowOffset + col], 4);
    }
};

// Half the width of the disc's row y pixels from the centre, the centre pixel aside.
int HalfRow(int RR, int y) {
    return static_cast<int>(std::sqrt(static_cast<double>(RR - y * y)) - 0.5);
}

// Where a row of the turn reads the longitude table: for the tilted depths u
// of its pixels from x = x0 on, q * kSpan + p with p = (u Cl - x Sl) >> 8 and
// q = (u Sl + x Cl) >> 8.
void TurnIndices(const int16_t* depth, int x0, int n, int Cl, int Sl, int32_t* out) {
    int i = 0;
#if defined(__SSE2__)
    // Each product pair is one multiply-add of 16-bit (u, x) against (Cl, -Sl)
    // and (Sl, Cl): every term fits 16 bits, the sums 32.
    const __m128i rotP = _mm_set1_epi32(
        static_cast<int>((static_cast<uint32_t>(-Sl) << 16) | static_cast<uint16_t>(Cl)));
    const __m128i rotQ = _mm_set1_epi32(
        static_cast<int>((static_cast<uint32_t>(Cl) << 16) | static_cast<uint16_t>(Sl)));
    __m128i xs = _mm_add_epi16(_mm_set1_epi16(static_cast<short>(x0)),
                               _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
    const __m128i eight = _mm_set1_epi16(8);
    for (; i + 8 <= n; i += 8, xs = _mm_add_epi16(xs, eight)) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth + i));
        const __m128i lo = _mm_unpacklo_epi16(u, xs), hi = _mm_unpackhi_epi16(u, xs);
        const __m128i pLo = _mm_srai_epi32(_mm_madd_epi16(lo, rotP), 8);
        const __m128i pHi = _mm_srai_epi32(_mm_madd_epi16(hi, rotP), 8);
        const __m128i qLo = _mm_srai_epi32(_mm_madd_epi16(lo, rotQ), 8);
        const __m128i qHi = _mm_srai_epi32(_mm_madd_epi16(hi, rotQ), 8);
        static_assert(kSpan == 513);
        const __m128i iLo = _mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(qLo, 9), qLo), pLo);
        const __m128i iHi = _mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(qHi, 9), qHi), pHi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), iLo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), iHi);
    }
#endif
    for (; i < n; ++i) {
        const int u = depth[i], x = x0 + i;
        const int p = (u * Cl - x * Sl) >> 8;
        const int q = (u * Sl + x * Cl) >> 8;
        out[i] = q * kSpan + p;
    }
}

} // namespace

// A turn at a steady tilt: each row's table indices worked out together,
// then the pixels read, so the longitude table's and the map's reads of a
// row do not wait on each other's arithmetic.
template <class Map> void CGlobe::Turn(const Map& source, int Cl, int Sl) const {
    constexpr int Bytes = Map::kBytes;
    // A copy, so that its pointers stay in registers across the stores.
    const Map map = source;
    const int R = GetRadius(), RR = R * R;
    const int cx = (m_nViewWidth - 1) / 2;
    const int cy = (m_nViewHeight - 1) / 2;
    const unsigned short* lonTable = m_pLongitude.get() + kOffset * kSpan + kOffset;
    const int16_t* depth = m_tiltDepth.data();
    const int32_t* rowOffset = m_tiltRowOffset.data();
    int32_t index[2 * kMaxRadius + 1];
    for (int y = R - 1; y >= -(R - 1); --y) {
        const int h = HalfRow(RR, y), n = 2 * h + 1;
        BYTE* out = mViewDataPtr + static_cast<size_t>(cy + y) * m_nViewRowBytes +
                    static_cast<size_t>(cx - h) * Bytes;
        TurnIndices(depth, -h, n, Cl, Sl, index);
        for (int i = 0; i < n; ++i)
            map.Copy(out + static_cast<size_t>(i) * Bytes, rowOffset[i], lonTable[index[i]]);
        depth += n;
        rowOffset += n;
    }
}

// Every pixel worked out from the view angles.
template <class Map> void CGlobe::Project(const Map& map, int Cl, int Sl, int Cp, int Sp) const {
    constexpr int Bytes = Map::kBytes;
    const int R = GetRadius(), RR = R * R;
    const int cx = (m_nViewWidth - 1) / 2;
    const int cy = (m_nViewHeight - 1) / 2;
    const int stride = MapStride();
    const unsigned short* sqrtTable = m_pSqrt.get();
    const unsigned short* lonTable = m_pLongitude.get() + kOffset * kSpan + kOffset;
    const unsigned short* latTable = m_pLatitude.get() + kOffset * kLatColumns;
    for (int y = R - 1; y >= -(R - 1); --y) {
        const int h = HalfRow(RR, y);
        BYTE* out = mViewDataPtr + static_cast<size_t>(cy + y) * m_nViewRowBytes +
                    static_cast<size_t>(cx - h) * Bytes;
        const int yS = y * Sp, yC = y * Cp;
        for (int x = -h; x <= h; ++x, out += Bytes) {
            const int z = sqrtTable[RR - y * y - x * x];
            const int u = (yS + z * Cp) >> 8;
            const int w = (yC - z * Sp) >> 8;
            const int p = (u * Cl - x * Sl) >> 8;
            const int q = (u * Sl + x * Cl) >> 8;
            const int col = lonTable[q * kSpan + p];
            const int row = latTable[w * kLatColumns + sqrtTable[u * u + x * x]];
            map.Copy(out, row * stride, col);
        }
    }
}

void CGlobe::RenderView() {
    const int R = GetRadius();
    if ((!mMapDataPtr && !m_mapIndex) || !mViewDataPtr || !mViewBitmap.GetSafeHandle() ||
        !m_pSqrt || R < 2)
        return;
    // The map and the view share the display's format; a map of another
    // format would be read at the wrong stride.
    if (m_nMapBitsPixel != m_nViewBitsPixel)
        return;
    const int Cl = static_cast<short>(std::cos(m_dLongitude) * 256);
    const int Sl = static_cast<short>(std::sin(m_dLongitude) * 256);
    const int Cp = static_cast<short>(std::cos(m_dLatitude) * 256);
    const int Sp = static_cast<short>(std::sin(m_dLatitude) * 256);
    const unsigned short* sqrtTable = m_pSqrt.get();
    const unsigned short* latTable = m_pLatitude.get() + kOffset * kLatColumns;
    const int RR = R * R;
    // A turn at the tilt of the frame before reads what only the tilt decides
    // from the cache (made at the second frame of a tilt); a tilting view
    // works every pixel out.
    const TiltKey key{Cp, Sp, R, m_nViewWidth, m_nViewHeight, MapStride(), m_nMapHeight};
    const bool steady = key == m_lastTilt;
    m_lastTilt = key;
    if (steady && !(key == m_cachedTilt && !m_tiltDepth.empty())) {
        m_tiltDepth.clear();
        m_tiltRowOffset.clear();
        for (int y = R - 1; y >= -(R - 1); --y) {
            const int h = HalfRow(RR, y);
            const int yS = y * Sp, yC = y * Cp;
            for (int x = -h; x <= h; ++x) {
                const int z = sqrtTable[RR - y * y - x * x];
                const int u = (yS + z * Cp) >> 8;
                const int w = (yC - z * Sp) >> 8;
                const int row = latTable[w * kLatColumns + sqrtTable[u * u + x * x]];
                m_tiltDepth.push_back(static_cast<int16_t>(u));
                m_tiltRowOffset.push_back(static_cast<int32_t>(row * MapStride()));
            }
        }
        m_cachedTilt = key;
    }
    auto draw = [&](const auto& map) { steady ? Turn(map, Cl, Sl) : Project(map, Cl, Sl, Cp, Sp); };
    switch (BytesPerPixel(m_nViewBitsPixel)) {
    case 1:
        draw(DirectMap<1>{mMapDataPtr});
        break;
    case 2:
        draw(DirectMap<2>{mMapDataPtr});
        break;
    case 3:
        draw(DirectMap<3>{mMapDataPtr});
        break;
    default:
        if (m_mapIndex)
            draw(IndexedMap{m_mapIndex.get(), m_mapColours.data()});
        else
            draw(DirectMap<4>{mMapDataPtr});
        break;
    }
    if (m_viewCopy)
        mViewBitmap.SetBitmapBits(static_cast<DWORD>(m_nViewDataSize), mViewDataPtr);
}

void CGlobe::Draw(CDC* pDC) {
    if (!pDC || !mViewBitmap.GetSafeHandle() || !mMapDibPtr)
        return;
    CAppPaletteRealizer realizer(pDC, mMapDibPtr->GetPalette(), TRUE);
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC))
        return;
    CBitmap* old = mem.SelectObject(&mViewBitmap);
    pDC->BitBlt(m_rectView.left, m_rectView.top, m_nViewWidth, m_nViewHeight, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}

CGlobe::DiscPoint CGlobe::OnDisc(POINT pt, int R) const {
    const double y = std::clamp<int>(pt.y, -(R - 1), R - 1);
    const int h = static_cast<int>(std::sqrt(static_cast<double>(R * R) - y * y) - 0.5);
    const double x = std::clamp<int>(pt.x, -h, h);
    const double z = std::sqrt(std::max(0.0, R * R - x * x - y * y));
    return {x, y, z, z * std::cos(m_dLatitude) + y * std::sin(m_dLatitude)};
}

double CGlobe::GetLongitudeAt(POINT pt) const {
    const int R = GetRadius();
    if (R < 2)
        return 0;
    const DiscPoint at = OnDisc(pt, R);
    const double p = at.u * std::cos(m_dLongitude) - at.x * std::sin(m_dLongitude);
    const double q = at.u * std::sin(m_dLongitude) + at.x * std::cos(m_dLongitude);
    const double angle = p == 0 ? (q <= 0 ? -kHalfPi : kHalfPi) : std::atan2(q, p);
    return angle * 180 / kPi;
}

double CGlobe::GetLatitudeAt(POINT pt) const {
    const int R = GetRadius();
    if (R < 2)
        return 0;
    const auto [x, y, z, u] = OnDisc(pt, R);
    const double d = std::sqrt(u * u + x * x);
    const double w = y * std::cos(m_dLatitude) - z * std::sin(m_dLatitude);
    const double angle = d == 0 ? (w <= 0 ? -kHalfPi : kHalfPi) : std::atan(w / d);
    return -(angle * 180) / kPi;
}

BOOL CGlobe::GeoToView(int nLatitude, int nLongitude, POINT* pPoint) const {
    const int R = GetRadius();
    if (R < 2 || !pPoint)
        return FALSE;
    const double a = nLatitude * kPi / 180.0;
    const double b = nLongitude * kPi / 180.0;
    const double X = R * std::cos(a) * std::cos(b);
    const double Y = R * std::cos(a) * std::sin(b);
    const double Z = R * std::sin(a);
    const double X1 = X * std::cos(m_dLongitude) + Y * std::sin(m_dLongitude);
    const double Y1 = -X * std::sin(m_dLongitude) + Y * std::cos(m_dLongitude);
    const double depth = X1 * std::cos(m_dLatitude) + Z * std::sin(m_dLatitude);
    const double vertical = Z * std::cos(m_dLatitude) - X1 * std::sin(m_dLatitude);
    if (depth < 0)
        return FALSE;
    // Rounded, not cut towards the centre: a place is drawn on the pixel it falls in.
    pPoint->x = static_cast<LONG>(std::lround(Y1));
    pPoint->y = static_cast<LONG>(std::lround(-vertical));
    return TRUE;
}

CPalette* CGlobe::GetPalette() {
    CWnd* main = AfxGetMainWnd();
    CWnd* atlas = main ? main->GetDlgItem(idAtlasWin) : nullptr;
    auto* owner =
        atlas ? dynamic_cast<CPaletteMainWin*>(CWnd::FromHandlePermanent(atlas->m_hWnd)) : nullptr;
    CPalette* pMediaPal = owner ? owner->GetPalette() : nullptr;
    if (!pMediaPal)
        Report("CGlobe::GetPalette, pMediaPal is NULL.");
    return pMediaPal;
}
