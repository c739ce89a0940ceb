// The atlas by input alone on the headless desktop, over the sample disc the
// content tools make from the packaged geography: Maps on the start screen,
// the world map, a region opened by its hot spot, an overlay chosen, "Lisb"
// typed in the map search opening Lisbon's map, and the distance from Lisbon
// to Tokyo with the globe turning; at the three screen sizes.
#include "atlas/geo/AtlasGeo.h"
#include "atlas/window/AtlasControlPad.h"
#include "atlas/window/AtlasDistanceCalculator.h"
#include "atlas/window/AtlasMainWin.h"
#include "atlas/window/AtlasMapSearch.h"
#include "atlas/window/AtlasMessages.h"
#include "atlas/window/AtlasOverlayListWnd.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "core/data/AtlasGlobals.h"
#include "media/grf/GrfDocument.h"
#include "media/picture/GrfPictureWin.h"
#include "platform/kernel/clock.h"
#include "platform/mm/wave_out.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/screen.h"
#include "platform/user/desktop.h"
#include "program/app/OVApp.h"
#include "program/features/ArticleWindows.h"
#include "program/features/AtlasWindows.h"
#include "program/features/tests/RoadProgram.h"
#include "program/frame/BaseWindow.h"
#include "program/mainmenu/MainMenu.h"
#include "program/mainmenu/MainMenuWnd.h"
#include "testing/drive_fixture.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "ui/lists/OVListWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

constexpr const char* kLocations = "/usr/share/libgweather-4/Locations.xml";
constexpr const char* kEarth = "/usr/share/xplanet/images/earth.jpg";
constexpr const char* kLines = "/usr/share/gmt-gshhg";

using ov::testing::RoadScreen;

using RoadApp = ov::testing::RoadAppOf<ov::testing::kRoadAtlas, 4>;

// The disc is made once for the three sizes.
ov::testing::TempDir* g_disc = nullptr;

// Each size gets its own drives and program, while g_disc is shared by all of them. A null g_disc
// means the geography is missing, so SetUp and TearDown both test it before touching anything.
class AtlasRoad : public ::testing::TestWithParam<SIZE> {
protected:
    static void SetUpTestSuite() {
        // Leaving early keeps g_disc null, which makes SetUp skip each size instead of failing it.
        if (!fs::exists(kLocations) || !fs::exists(kEarth) ||
            !fs::exists(std::string(kLines) + "/binned_river_l.nc"))
            return;
        g_disc = new ov::testing::TempDir();
        const std::string disc = g_disc->path() + "/disc", scratch = g_disc->path() + "/scratch";
        const std::string maps = g_disc->path() + "/maps";
        // BuildSampleDisc runs this callback after the disc is laid out and before the articles
        // tool reads the maps folder through --media. Earlier there would be no disc to take the
        // lists; later the articles would be built without the maps.
        ov::testing::BuildSampleDisc(disc, scratch, maps, [&] {
            ov::testing::RunContentTool(OV_OVATLAS,
                                        {"--locations", kLocations, "--earth", kEarth, "--maps",
                                         maps, "--lines", kLines, "--lists", disc + "/INFO_DAT"},
                                        scratch);
        });
    }
    static void TearDownTestSuite() {
        delete g_disc;
        g_disc = nullptr;
    }
    void SetUp() override {
        // A skip here keeps the test body from running, but TearDown is still called, hence its
        // own check of g_disc.
        if (!g_disc)
            GTEST_SKIP() << "the packaged geography is not installed";
        const SIZE size = GetParam();
        ov::testing::OpenRoadDesktop(size.cx, size.cy);
        CAtlasMainWin::ResetRunState();
        // The test ends with the theme on Terrain, yet expects Political once Europe opens, so the
        // globals are put back before each size.
        g_strAtlasTheme = "Political";
        g_bAtlasThemeGiven = 0;
        ov::testing::InstallRoadDisc(drives, g_disc->path() + "/disc",
                                     ov::testing::RoadLibrary(size.cx));
        ov::authoring::WriteMainDatabase(drives.programFolder() + "/ov01k7.mdb",
                                         ov::authoring::GenerateCorpus(20));
        // Closed before the program starts and again after it ends, so that a store shared between
        // documents does not carry over from one size to the next.
        CGrfDocument::CloseSharedStore();
    }
    void TearDown() override {
        if (!g_disc)
            return;
        // The order matters: the main window is destroyed and ExitInstance called while the
        // program object still exists, then the object goes, and only then is the desktop under it
        // reset.
        ov::testing::CloseRoadDesktop(app.get());
        app.reset();
        ov::testing::FinishRoadDesktop();
        CGrfDocument::CloseSharedStore();
    }
    static void Run() { ov::testing::RoadRun(); }
    static void Advance(UINT ms) { ov::testing::RoadAdvance(ms); }
    static void Type(const char* text) { ov::testing::RoadTypeKeys(text); }
    static void Enter() { ov::testing::RoadEnter(); }
    // Takes a point in the window's client area and adds no pause, so a press that follows at once
    // on the same spot can count as a double click.
    static void ClickAt(CWnd* w, CPoint client) { ov::testing::RoadClickIn(w, client); }
    static void ClickOn(CWnd* w) {
        CRect r;
        w->GetClientRect(&r);
        ClickAt(w, r.CenterPoint());
    }
    // Saves the desktop when OV_ATLAS_SHOTS names a folder (for looking at).
    void Shot(const char* name) {
        ov::testing::RoadShot("OV_ATLAS_SHOTS",
                              std::string(name) + "-" + std::to_string(GetParam().cx));
    }
    CAtlasMainWin* Atlas() {
        // Gives null when the frame has no atlas window, which the test checks once before using
        // it.
        return dynamic_cast<CAtlasMainWin*>(app->GetMainWindow()->GetAtlasMainWin());
    }
    // The hot spot on the map shown that opens nRin, clicked.
    bool ClickHotSpotTo(long nRin) {
        CGrfPictureWin* pic = Atlas()->GetPictureWin();
        CGrfDocument* doc = Atlas()->GetDocument();
        for (int i = 0; i < doc->GetHotSpotCount(); ++i) {
            const GrfHotSpot* h = doc->GetHotSpot(i);
            // Hot spots of another kind are passed over even when their target number matches; the
            // first match is clicked.
            if (h->kind != 0 || static_cast<long>(h->target) != nRin)
                continue;
            // Hot spots are kept in the map's own coordinates, so the picture's origin is added to
            // reach the window's. With left 100, right 140 and an origin of -20, the click lands
            // at x = 120 - 20 = 100.
            const CPoint origin = pic->GetOrigin();
            ClickAt(pic, CPoint((h->left + h->right) / 2 + origin.x,
                                (h->top + h->bottom) / 2 + origin.y));
            return true;
        }
        return false;
    }

    ov::testing::DriveFixture drives;
    std::unique_ptr<RoadApp> app;
};

TEST_P(AtlasRoad, FromTheWorldToLisbonAndOnToTokyo) {
    app = std::make_unique<RoadApp>();
    // MFC's own startup normally does this before InitInstance; here the test starts the program
    // itself.
    app->SetCurrentHandles();
    // Message boxes are noted instead of shown, so the first one is the best account of a failed
    // start. The list may be empty, hence the check before front().
    ASSERT_TRUE(app->InitInstance()) << (app->messages.empty() ? "" : app->messages.front());
    Run();
    ASSERT_NE(Atlas(), nullptr);
    CAtlasMainWin* atlas = Atlas();
    EXPECT_EQ(app->GetMainWindow()->GetCurrentFeatureWin(), atlas);
    EXPECT_EQ(atlas->GetMapRin(), kAtlasWorldMapRin);
    ASSERT_NE(atlas->GetMapSearch(), nullptr) << "Maps opens the map search with the world map";
    EXPECT_TRUE(atlas->GetMapSearch()->IsWindowVisible());
    Shot("atlas-1-world");

    // Europe by its hot spot on the world map.
    ASSERT_TRUE(ClickHotSpotTo(3000302));
    EXPECT_EQ(atlas->GetMapTitle(), "Europe");
    // Opening a region must leave the theme as it was.
    EXPECT_STREQ(g_strAtlasTheme, "Political");
    // The Overlays button shows the pad; its label drops the overlays down.
    ClickOn(atlas->GetButton(ID_ATLAS_OVERLAYS));
    CAtlasControlPad* pad = atlas->GetControlPad();
    ASSERT_TRUE(pad && pad->IsWindowVisible());
    Shot("atlas-2-europe");
    // The label drops the overlays down; a double click opens one.
    auto chooseOverlay = [&](int index, const char* title) {
        ClickAt(pad, CPoint(40, 36));
        ASSERT_TRUE(pad->GetOverlayList() && pad->IsListShown());
        COVListWindow* list = pad->GetOverlayList()->GetListControl();
        CRect item;
        list->GetItemRect(index, &item);
        // This is the first click of the double click. The press and release below, at the same
        // point with no time passed, make the second.
        ClickAt(list, item.CenterPoint());
        CPoint at = item.CenterPoint();
        // InjectMouseButton takes screen coordinates, while the item's rectangle is in the list's
        // client area.
        list->ClientToScreen(&at);
        RoadScreen().InjectMouseButton(at.x, at.y, 0, true);
        RoadScreen().InjectMouseButton(at.x, at.y, 0, false);
        Run();
        EXPECT_EQ(atlas->GetMapTitle(), title);
    };
    // The index is a row of the list counted from 0, so a change in the order of the overlays
    // shows up as a wrong title.
    chooseOverlay(4, "Rivers of Europe");
    EXPECT_STREQ(g_strAtlasTheme, "Rivers");
    Shot("atlas-3-rivers");
    // Chosen while Rivers is shown, so this also covers going from one overlay straight to
    // another.
    chooseOverlay(1, "Terrain of Europe");
    EXPECT_STREQ(g_strAtlasTheme, "Terrain");
    Shot("atlas-3-terrain");

    // "Lisb" in the map search, then Enter: Lisbon's map with the place framed.
    ClickOn(atlas->GetButton(ID_ATLAS_MAP_SEARCH));
    ASSERT_TRUE(atlas->GetMapSearch()->IsWindowVisible());
    // The click puts the keyboard focus in the box; the letters go wherever the focus is.
    ClickOn(&atlas->GetMapSearch()->GetEdit());
    Type("Lisb");
    // The clock is virtual, so nothing timed happens until the test moves it on. Here 310 ms pass
    // between the last letter and Enter.
    Advance(310);
    Enter();
    // The title goes from Terrain of Europe back to plain Europe, the map that holds Lisbon. The
    // title does not tell whether a place was found, so the position list is checked as well.
    EXPECT_EQ(atlas->GetMapTitle(), "Europe");
    ASSERT_NE(atlas->GetDocument()->GetPositionList(), nullptr);
    Shot("atlas-4-lisbon");

    // Lisbon to Tokyo in the distance calculator.
    ClickOn(atlas->GetButton(ID_ATLAS_DISTANCE));
    CAtlasDistanceCalculator* calc = atlas->GetCalculator();
    ASSERT_TRUE(calc && calc->IsWindowVisible());
    ClickOn(&calc->GetEdit(1));
    Type("Lisb");
    Advance(310);
    Enter();
    // Typed without a click on the second box: Enter on the first place has to move the focus
    // there.
    Type("Tokyo");
    Advance(310);
    Enter();
    EXPECT_TRUE(calc->IsBothSet());
    // Only the start of the name is compared, so more text may follow the city.
    EXPECT_EQ(calc->GetPlace(1).name.Left(6), "Lisbon");
    EXPECT_EQ(calc->GetPlace(2).name.Left(5), "Tokyo");
    long miles = 0, km = 0;
    // Worked out from the coordinates the calculator holds, so the miles must agree exactly. The
    // kilometres are checked against a fixed figure instead, and pass from 11,100 to 11,180.
    atlasgeo::GreatCircle(calc->GetPlace(1).lat, calc->GetPlace(1).lon, calc->GetPlace(2).lat,
                          calc->GetPlace(2).lon, &miles, &km);
    EXPECT_EQ(calc->GetMiles(), miles);
    // About 11,140 km on the ground.
    EXPECT_NEAR(calc->GetKilometres(), 11140, 40);
    EXPECT_TRUE(calc->IsTurning());
    Advance(300);
    Shot("atlas-5-turning");
    // At most 200 steps of 15 ms, or 3 seconds, so a globe that never stops fails the check below
    // instead of hanging the test.
    for (int i = 0; i < 200 && calc->IsTurning(); ++i)
        Advance(15);
    EXPECT_FALSE(calc->IsTurning());
    Shot("atlas-6-distance");
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

// The width names each case, as in w640, so two sizes of the same width would clash.
INSTANTIATE_TEST_SUITE_P(Sizes, AtlasRoad,
                         ::testing::Values(SIZE{640, 480}, SIZE{800, 600}, SIZE{1024, 768}),
                         [](const ::testing::TestParamInfo<SIZE>& i) {
                             return "w" + std::to_string(i.param.cx);
                         });

} // namespace
