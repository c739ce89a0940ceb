// The globe: its radius rules; geo to view and back over a grid of places
// and view angles, against the orthographic projection written out on its
// own (error under half a pixel); the integer renderer against the same
// model on a map whose every pixel names its own column and row, at many
// angles and sizes; the real world map turned, with pictures at three
// longitudes; the palette it hands the atlas.
#include "platform/dll/dll.h"
#include "platform/res/resource.h"
#include "resources/pe/PeResourceWriter.h"
#include "testing/temp_dir.h"
#include "testing/ui_desktop.h"
#include "ui/globe/Globe.h"
#include "ui/palette/PaletteMainWin.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265359;
constexpr UINT kWorldMap = 240;
constexpr UINT kCodedMap = 9240;
constexpr int kCodedWidth = 720, kCodedHeight = 360;

// The orthographic projection of a place for a view centred on (lat0, lon0),
// in the usual spherical form: the point relative to the centre, y down, and
// whether it faces the viewer.
struct Projected {
    double x, y;
    bool near;
};
Projected Orthographic(double R, double lat0, double lon0, double lat, double lon) {
    const double f0 = lat0 * kPi / 180, l0 = lon0 * kPi / 180;
    const double f = lat * kPi / 180, dl = lon * kPi / 180 - l0;
    const double cosc = std::sin(f0) * std::sin(f) + std::cos(f0) * std::cos(f) * std::cos(dl);
    return {R * std::cos(f) * std::sin(dl),
            -R * (std::cos(f0) * std::sin(f) - std::sin(f0) * std::cos(f) * std::cos(dl)),
            cosc >= 0};
}

// A 24-bit map of the coded map's size with colour(col, row) as 0xRRGGBB.
template <class Colour> std::vector<uint8_t> MapDib(Colour colour) {
    const int stride = (kCodedWidth * 3 + 3) & ~3;
    std::vector<uint8_t> dib(40 + static_cast<size_t>(stride) * kCodedHeight, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            dib[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, kCodedWidth);
    put32(8, kCodedHeight);
    dib[12] = 1;
    dib[14] = 24;
    put32(20, static_cast<uint32_t>(stride * kCodedHeight));
    for (int row = 0; row < kCodedHeight; ++row)
        for (int col = 0; col < kCodedWidth; ++col) {
            uint8_t* p = &dib[40 + static_cast<size_t>(kCodedHeight - 1 - row) * stride + col * 3];
            const uint32_t c = colour(col, row);
            p[0] = static_cast<uint8_t>(c);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c >> 16);
        }
    return dib;
}

// The map whose pixel at (col, row) holds col and row: red the low byte of
// col, green the low byte of row, blue their high bits.
std::vector<uint8_t> CodedDib() {
    return MapDib([](int col, int row) {
        return static_cast<uint32_t>((col & 0xFF) << 16 | (row & 0xFF) << 8 | (col >> 8) |
                                     (row >> 8) << 4);
    });
}

// Maps of 16 by 16 blocks of one colour each (256 colours), the second with
// one pixel of a 257th colour.
constexpr UINT kBlockMap = 9241, kBlockMapAndOne = 9242;
constexpr COLORREF kOddColour = RGB(1, 2, 3);
std::vector<uint8_t> BlockDib(bool oneMore) {
    return MapDib([oneMore](int col, int row) {
        if (oneMore && col == 100 && row == 200)
            return static_cast<uint32_t>(0x010203);
        return static_cast<uint32_t>((col * 16 / kCodedWidth) << 20 |
                                     (row * 16 / kCodedHeight) << 12 | 0x80);
    });
}

class Globe : public ov::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        globe = std::make_unique<CGlobe>();
    }
    void TearDown() override {
        globe.reset();
        if (codedModule) {
            AfxSetResourceHandle(previousModule);
            ::FreeLibrary(codedModule);
        }
        UiTest::TearDown();
    }
    // The globe's view in a window over the desktop.
    void MakeView(const CRect& view, COLORREF background = RGB(0, 0, 0)) {
        if (!window.m_hWnd) {
            ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "globe", WS_POPUP | WS_VISIBLE,
                                        CRect(0, 0, desk.width, desk.height), &desk.frame, 0));
        }
        CClientDC dc(&window);
        globe->CreateViewBitmap(&dc, &view, background);
    }
    void Show() {
        CClientDC dc(&window);
        globe->Draw(&dc);
        desk.Run();
    }
    // The map of the test's own, loaded from a resource module made here.
    void LoadCodedMap() {
        ovres::PeResourceWriter pe;
        pe.Add(2, static_cast<uint16_t>(kCodedMap), CodedDib());
        pe.Add(2, static_cast<uint16_t>(kBlockMap), BlockDib(false));
        pe.Add(2, static_cast<uint16_t>(kBlockMapAndOne), BlockDib(true));
        const std::string path = dir / "coded.dll";
        ASSERT_TRUE(pe.WriteFile(path));
        codedModule = pl::dll::LoadLibraryFromHostPath(path);
        ASSERT_TRUE(codedModule);
        previousModule = AfxGetResourceHandle();
        AfxSetResourceHandle(codedModule);
        globe->LoadMap(kCodedMap);
        ASSERT_EQ(globe->GetMapSize(), CSize(kCodedWidth, kCodedHeight));
    }
    // The column and row of the coded map that a pixel of the view shows.
    CPoint CodedAt(CBitmap& view, int width, int x, int y) {
        BITMAP bm{};
        view.GetObject(sizeof bm, &bm);
        std::vector<uint8_t> bits(static_cast<size_t>(bm.bmWidthBytes) * bm.bmHeight);
        view.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
        (void)width;
        const uint8_t* p = &bits[static_cast<size_t>(y) * bm.bmWidthBytes + x * 4];
        return CPoint(p[2] | (p[0] & 0x0F) << 8, p[1] | (p[0] >> 4) << 8);
    }

    std::unique_ptr<CGlobe> globe;
    CWnd window;
    ov::testing::TempDir dir;
    HMODULE codedModule = nullptr;
    HINSTANCE previousModule = nullptr;
};

TEST_F(Globe, TheRadiusIsTheSmallerHalfOfTheViewAndAtMost255) {
    globe->LoadMap(kWorldMap);
    const struct {
        CSize size;
        int radius;
    } cases[] = {{{100, 60}, 29}, {{600, 600}, 255}, {{511, 511}, 255}, {{510, 700}, 254},
                 {{5, 5}, 2},     {{4, 4}, 1},       {{1, 1}, 0}};
    for (const auto& c : cases) {
        MakeView(CRect(CPoint(10, 10), c.size));
        EXPECT_EQ(globe->GetRadius(), c.radius) << c.size.cx << "x" << c.size.cy;
    }
    // Below a radius of 2 nothing is drawn or converted.
    MakeView(CRect(10, 10, 14, 14), RGB(1, 2, 3));
    globe->RenderView();
    Show();
    for (int y = 10; y < 14; ++y)
        for (int x = 10; x < 14; ++x)
            EXPECT_EQ(desk.Pixel(x, y), RGB(1, 2, 3));
    POINT p{};
    EXPECT_FALSE(globe->GeoToView(0, 0, &p));
    EXPECT_EQ(globe->GetLatitudeAt(CPoint(0, 0)), 0);
    EXPECT_EQ(globe->GetLongitudeAt(CPoint(0, 0)), 0);
}

TEST_F(Globe, ACentredPlaceIsTheCentreAndTheFarSideIsHidden) {
    globe->LoadMap(kWorldMap);
    MakeView(CRect(0, 0, 600, 600));
    POINT p{};
    EXPECT_FALSE(globe->GeoToView(0, 180, &p));
    EXPECT_TRUE(globe->GeoToView(0, 0, &p));
    EXPECT_EQ(CPoint(p), CPoint(0, 0));
    globe->SetViewAngles(30, 45);
    EXPECT_TRUE(globe->GeoToView(30, 45, &p));
    EXPECT_EQ(CPoint(p), CPoint(0, 0));
    EXPECT_NEAR(globe->GetLatitudeAt(CPoint(0, 0)), 30, 1e-6);
    EXPECT_NEAR(globe->GetLongitudeAt(CPoint(0, 0)), 45, 1e-6);
    // North is up, east is right.
    EXPECT_TRUE(globe->GeoToView(40, 45, &p));
    EXPECT_LT(p.y, 0);
    EXPECT_TRUE(globe->GeoToView(30, 55, &p));
    EXPECT_GT(p.x, 0);
    // A point off the disc answers for the nearest point of its edge.
    const int R = globe->GetRadius();
    EXPECT_EQ(globe->GetLatitudeAt(CPoint(0, 1000)), globe->GetLatitudeAt(CPoint(0, R - 1)));
    EXPECT_EQ(globe->GetLongitudeAt(CPoint(-900, 0)), globe->GetLongitudeAt(CPoint(-R, 0)));
}

TEST_F(Globe, GeoToViewAndBackStayWithinHalfAPixel) {
    globe->LoadMap(kWorldMap);
    double worst = 0, worstBack = 0;
    int checked = 0;
    for (const CSize size : {CSize(600, 600), CSize(100, 60), CSize(301, 250)}) {
        MakeView(CRect(CPoint(0, 0), size));
        const int R = globe->GetRadius();
        for (const CPoint angles :
             {CPoint(0, 0), CPoint(30, 45), CPoint(-60, 170), CPoint(89, -120), CPoint(-45, -90)}) {
            globe->SetViewAngles(angles.x, angles.y);
            for (int lat = -90; lat <= 90; lat += 5)
                for (int lon = -180; lon < 180; lon += 5) {
                    const Projected want = Orthographic(R, angles.x, angles.y, lat, lon);
                    POINT p{};
                    const BOOL seen = globe->GeoToView(lat, lon, &p);
                    // The edge itself may go either way.
                    const double depth =
                        std::sqrt(std::max(0.0, R * R - want.x * want.x - want.y * want.y));
                    if (depth > 1e-6) {
                        ASSERT_EQ(seen, want.near) << lat << "," << lon;
                    }
                    if (!seen)
                        continue;
                    const double err = std::max(std::fabs(p.x - want.x), std::fabs(p.y - want.y));
                    worst = std::max(worst, err);
                    // Back: the place at that pixel projects onto the pixel itself.
                    const int h = static_cast<int>(std::sqrt(R * R - p.y * p.y) - 0.5);
                    if (std::abs(p.y) > R - 1 || std::abs(p.x) > h)
                        continue;
                    const double lat2 = globe->GetLatitudeAt(p), lon2 = globe->GetLongitudeAt(p);
                    const Projected back = Orthographic(R, angles.x, angles.y, lat2, lon2);
                    worstBack = std::max(
                        worstBack, std::max(std::fabs(back.x - p.x), std::fabs(back.y - p.y)));
                    ++checked;
                }
        }
    }
    // A place exactly between two pixel centres is half a pixel from either.
    EXPECT_LE(worst, 0.5 + 1e-9) << "geo to view";
    EXPECT_LT(worstBack, 1e-6) << "view to geo";
    EXPECT_GT(checked, 5000);
    RecordProperty("worst_geo_to_view_px", std::to_string(worst));
}

TEST_F(Globe, EveryPixelShowsTheMapWhereTheModelPutsIt) {
    LoadCodedMap();
    for (const CSize size : {CSize(600, 600), CSize(100, 60), CSize(301, 250), CSize(7, 7)}) {
        MakeView(CRect(CPoint(0, 0), size), RGB(0xFF, 0xFF, 0xFF));
        const int R = globe->GetRadius(), cx = (size.cx - 1) / 2, cy = (size.cy - 1) / 2;
        // Where a pixel of the view may put its place: the renderer works in
        // 1/256ths and whole pixels, and a map pixel covers this much of the view.
        const double mapPixel = R * 2 * kPi / kCodedWidth;
        double sum = 0, local = 0;
        long count = 0;
        for (const CPoint angles : {CPoint(0, 0), CPoint(30, 45), CPoint(-60, 170), CPoint(90, 0),
                                    CPoint(-90, -179), CPoint(12, -77)}) {
            globe->SetViewAngles(angles.x, angles.y);
            globe->RenderView();
            BITMAP bm{};
            globe->GetViewBitmap().GetObject(sizeof bm, &bm);
            std::vector<uint8_t> bits(static_cast<size_t>(bm.bmWidthBytes) * bm.bmHeight);
            globe->GetViewBitmap().GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
            for (int y = 0; y < size.cy; ++y)
                for (int x = 0; x < size.cx; ++x) {
                    const uint8_t* p = &bits[static_cast<size_t>(y) * bm.bmWidthBytes + x * 4];
                    const bool background = p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF;
                    const int dx = x - cx, dy = y - cy;
                    const bool inside =
                        std::abs(dy) <= R - 1 &&
                        std::abs(dx) <= static_cast<int>(std::sqrt(R * R - dy * dy) - 0.5);
                    ASSERT_EQ(!background, inside) << x << "," << y;
                    if (!inside)
                        continue;
                    // The place at the middle of the map pixel shown, projected.
                    const int col = p[2] | (p[0] & 0x0F) << 8, row = p[1] | (p[0] >> 4) << 8;
                    const double lon = (col + 0.5) * 360.0 / kCodedWidth - 180;
                    const double lat = 90 - (row + 0.5) * 180.0 / kCodedHeight;
                    const Projected at = Orthographic(R, angles.x, angles.y, lat, lon);
                    const double err = std::hypot(at.x - dx, at.y - dy);
                    ASSERT_TRUE(at.near || err < 2) << x << "," << y;
                    sum += err;
                    ++count;
                    local = std::max(local, err);
                }
        }
        // The renderer's own error (the root table's half pixel, shifts that
        // round down, sines in 1/256ths) grows with the disc; on top of it a
        // map pixel covers mapPixel view pixels. Measured: a mean of 1.5 and
        // at most 6.2 pixels at R 255, 0.8 and 2.7 at R 29.
        EXPECT_LE(sum / count, 1.25 + 0.3 * mapPixel) << "R " << R;
        EXPECT_LE(local, 3.5 + R / 64.0 + mapPixel * std::sqrt(0.5)) << "R " << R;
    }
}

TEST_F(Globe, TurningMovesTheCentreAlongTheMap) {
    LoadCodedMap();
    MakeView(CRect(0, 0, 600, 600));
    const double kx = kCodedWidth / (2 * kPi);
    for (int lon = -180; lon < 180; lon += 15) {
        globe->SetViewAngles(0, lon);
        globe->RenderView();
        const CPoint at = CodedAt(globe->GetViewBitmap(), 600, 299, 299);
        const int want = static_cast<int>(kx * lon * kPi / 180) + kCodedWidth / 2;
        int d = std::abs(at.x - want);
        d = std::min(d, kCodedWidth - d);
        EXPECT_LE(d, 1) << lon;
        EXPECT_NEAR(at.y, kCodedHeight / 2, 1) << lon;
    }
    // Tilting moves it up and down the map: north is up.
    for (int lat = -80; lat <= 80; lat += 20) {
        globe->SetViewAngles(lat, 0);
        globe->RenderView();
        const CPoint at = CodedAt(globe->GetViewBitmap(), 600, 299, 299);
        EXPECT_NEAR(at.y, kCodedHeight / 2 - kCodedHeight / 180.0 * lat, 2) << lat;
    }
}

TEST_F(Globe, ATurnAtASteadyTiltDrawsWhatAFreshTiltDraws) {
    LoadCodedMap();
    for (const CSize size : {CSize(600, 600), CSize(301, 250)}) {
        MakeView(CRect(CPoint(0, 0), size));
        auto bits = [&] {
            globe->RenderView();
            BITMAP bm{};
            globe->GetViewBitmap().GetObject(sizeof bm, &bm);
            std::vector<uint8_t> out(static_cast<size_t>(bm.bmWidthBytes) * bm.bmHeight);
            globe->GetViewBitmap().GetBitmapBits(static_cast<DWORD>(out.size()), out.data());
            return out;
        };
        for (const int tilt : {30, -75, 0}) {
            // Each frame after another tilt, then the same turns one after another.
            std::vector<std::vector<uint8_t>> fresh;
            for (const int lon : {0, 17, -140, 179}) {
                globe->SetViewAngles(tilt + 1, lon);
                globe->RenderView();
                globe->SetViewAngles(tilt, lon);
                fresh.push_back(bits());
            }
            globe->SetViewAngles(tilt, 90);
            globe->RenderView();
            size_t k = 0;
            for (const int lon : {0, 17, -140, 179}) {
                globe->SetViewAngles(tilt, lon);
                EXPECT_TRUE(bits() == fresh[k++]) << size.cx << " " << tilt << " " << lon;
            }
        }
    }
}

TEST_F(Globe, AMapOfFewColoursDrawsWhatAMapOfManyDraws) {
    // A map of 256 colours is read through its colours, one of 257 as it
    // stands: the two draw the same pixels but where the odd one shows.
    LoadCodedMap();
    CGlobe many;
    globe->LoadMap(kBlockMap);
    many.LoadMap(kBlockMapAndOne);
    auto bits = [](CGlobe& g) {
        g.RenderView();
        BITMAP bm{};
        g.GetViewBitmap().GetObject(sizeof bm, &bm);
        std::vector<uint32_t> out(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
        g.GetViewBitmap().GetBitmapBits(static_cast<DWORD>(out.size() * 4), out.data());
        return out;
    };
    const uint32_t odd =
        GetRValue(kOddColour) << 16 | GetGValue(kOddColour) << 8 | GetBValue(kOddColour);
    for (const CSize size : {CSize(600, 600), CSize(301, 250)}) {
        MakeView(CRect(CPoint(0, 0), size));
        CClientDC dc(&window);
        const CRect view(CPoint(0, 0), size);
        many.CreateViewBitmap(&dc, &view, RGB(0, 0, 0));
        long oddSeen = 0;
        // Tilting frames, then turns at a steady tilt.
        for (const CPoint angles : {CPoint(0, 0), CPoint(30, 45), CPoint(-60, 170), CPoint(12, -77),
                                    CPoint(12, -76), CPoint(12, 3), CPoint(12, 140)}) {
            globe->SetViewAngles(angles.x, angles.y);
            many.SetViewAngles(angles.x, angles.y);
            const std::vector<uint32_t> few = bits(*globe), all = bits(many);
            ASSERT_EQ(few.size(), all.size());
            for (size_t i = 0; i < few.size(); ++i) {
                if (all[i] == odd) {
                    ++oddSeen;
                    continue;
                }
                ASSERT_EQ(few[i], all[i]) << size.cx << " " << angles.x << "," << angles.y << " "
                                          << i % size.cx << "," << i / size.cx;
            }
        }
        EXPECT_LT(oddSeen, 20);
    }
}

TEST_F(Globe, TheRealMapShowsTheEarthAtThreeLongitudes) {
    globe->LoadMap(kWorldMap);
    EXPECT_EQ(globe->GetMapSize(), CSize(1024, 512));
    const CRect view(212, 84, 812, 684);
    MakeView(view, RGB(0, 0, 40));
    auto centre = [&] { return desk.Pixel(view.left + 299, view.top + 299); };
    // Land and sea where they belong: the Sahara sandy, the Pacific blue,
    // Antarctica white.
    globe->SetViewAngles(23, 10);
    globe->RenderView();
    Show();
    COLORREF c = centre();
    EXPECT_GT(GetRValue(c), GetBValue(c) + 30) << std::hex << c;
    globe->SetViewAngles(0, -150);
    globe->RenderView();
    Show();
    c = centre();
    EXPECT_GT(GetBValue(c), GetRValue(c) + 20) << std::hex << c;
    globe->SetViewAngles(-85, 0);
    globe->RenderView();
    Show();
    c = centre();
    EXPECT_GT(GetRValue(c) + GetGValue(c) + GetBValue(c), 600) << std::hex << c;

    for (int lon : {-100, 20, 120}) {
        globe->SetViewAngles(20, lon);
        globe->RenderView();
        Show();
        desk.Screen().SavePng("globe_" + std::to_string(lon) + ".png", view);
        // Outside the disc the background stays.
        EXPECT_EQ(desk.Pixel(view.left + 2, view.top + 2), RGB(0, 0, 40));
        EXPECT_NE(centre(), RGB(0, 0, 40));
    }
}

TEST_F(Globe, ThePaletteIsTheAtlasWindows) {
    EXPECT_EQ(CGlobe::GetPalette(), nullptr);
    EXPECT_EQ(desk.app->messages,
              std::vector<std::string>{"CGlobe::GetPalette, pMediaPal is NULL."});
    struct Atlas : CPaletteMainWin {
        void Print() override {}
    } atlas;
    ASSERT_TRUE(atlas.Create(AfxRegisterWndClass(0), "atlas", WS_CHILD, CRect(0, 0, 10, 10),
                             &desk.frame, 8003));
    CPalette app;
    app.Attach(desk.app->GetPaletteHandle());
    atlas.LoadPalette(&app, nullptr, "", FALSE);
    app.Detach();
    EXPECT_EQ(CGlobe::GetPalette(), atlas.GetPalette());
    EXPECT_NE(CGlobe::GetPalette(), nullptr);
    EXPECT_EQ(desk.app->messages.size(), 1u);
    atlas.DestroyWindow();
}

TEST_F(Globe, ItCanBeMadeThroughItsClassAndWithoutAMapDrawsNothing) {
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CGlobe)->CreateObject());
    auto* g = dynamic_cast<CGlobe*>(made.get());
    ASSERT_TRUE(g);
    EXPECT_STREQ(g->GetRuntimeClass()->m_lpszClassName, "CGlobe");
    CClientDC dc(&desk.frame);
    const CRect view(0, 0, 100, 100);
    g->CreateViewBitmap(&dc, &view, RGB(9, 9, 9));
    g->RenderView();
    g->Draw(&dc); // nothing without a map
    bool thrown = false;
    try {
        g->LoadMap(4321);
    } catch (CResourceException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

} // namespace
