// A simulation by input alone on the headless desktop, over a sample disc the
// content tools make: Topics, "earth" typed, the Earth article, the pendulum's
// picture beside the text clicked and the pendulum shown in the media window, run,
// stopped, stepped to its next scene and reset, its narration and its
// buttons' tones heard through the media devices.
#include "articles/window/ArticleMainWin.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "core/data/Reference.h"
#include "media/display/MediaResourceMainWin.h"
#include "program/features/ArticleWindows.h"
#include "program/features/MediaWindows.h"
#include "program/features/SearchWindows.h"
#include "program/features/tests/RoadProgram.h"
#include "program/frame/BaseWindow.h"
#include "simulation/velzim/elements/ZimPlayer.h"
#include "simulation/velzim/stage/ZimStage.h"
#include "simulation/velzim/stage/ZimStdButton.h"
#include "testing/drive_fixture.h"
#include "testing/temp_dir.h"
#include "ui/thumbs/Thumbnail.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ov::testing;

using RoadApp = ov::testing::RoadAppOf<kRoadSearch | kRoadMedia>;

TempDir* g_disc = nullptr;

// The disc is built once for the suite, while drives and app are members and so are new for each
// test.
class SimulationRoad : public ::testing::Test {
protected:
    // The sample disc with its simulations, as make-sample-disc.sh lays it out.
    static void SetUpTestSuite() {
        g_disc = new TempDir();
        const std::string scratch = g_disc->path() + "/scratch";
        const std::string disc = g_disc->path() + "/disc", records = g_disc->path() + "/records";
        // The callback adds the simulations during the build. It captures the local paths by
        // reference, so it may be called only before this function returns.
        BuildSampleDisc(disc, scratch, records,
                        [&] { AddSampleSimulations(disc, records, scratch); });
    }
    static void TearDownTestSuite() {
        delete g_disc;
        g_disc = nullptr;
    }
    void SetUp() override {
        OpenRoadDesktop(1024, 768);
        InstallRoadDisc(drives, g_disc->path() + "/disc", "ov_res2.dll");
        ov::authoring::WriteMainDatabase(drives.programFolder() + "/ov01k7.mdb",
                                         ov::authoring::GenerateCorpus(20));
    }
    void TearDown() override {
        // The desktop is closed while the app is still alive, then the app is destroyed, and only
        // then is the desktop finished.
        CloseRoadDesktop(app.get());
        app.reset();
        FinishRoadDesktop();
    }
    static void Advance(UINT ms) { RoadAdvance(ms); }
    static void ClickOn(CWnd* w) { RoadClickOn(w); }
    static void Shot(const char* name) { RoadShot("OV_SIM_ROAD_SHOTS", name); }
    CBaseWindow* Frame() { return app->GetMainWindow(); }
    CArticleMainWin* Article() {
        return dynamic_cast<CArticleMainWin*>(Frame()->GetArticleMainWin());
    }
    // The stage the media window embeds, found among its descendants.
    static ZimStage* FindStage(CWnd* w) {
        // Depth first: each child is tested, then its whole subtree, before the next sibling, and
        // the first match ends the search. Null means no descendant matched.
        for (CWnd* c = w->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
            // FromHandlePermanent gives null for a window with no lasting CWnd object, and the
            // cast passes null on, so such windows are skipped but still searched below.
            if (auto* s = dynamic_cast<ZimStage*>(CWnd::FromHandlePermanent(c->m_hWnd)))
                return s;
            if (ZimStage* s = FindStage(c))
                return s;
        }
        return nullptr;
    }
    // The thumbnail of an item among a window's descendants.
    static CThumbnail* FindThumbnail(CWnd* w, long rin) {
        for (CWnd* c = w->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
            auto* t = dynamic_cast<CThumbnail*>(CWnd::FromHandlePermanent(c->m_hWnd));
            // A thumbnail may have no reference yet, so that is checked before its number is read.
            if (t && t->GetReference() && t->GetReference()->GetRin() == rin)
                return t;
            if (CThumbnail* found = FindThumbnail(c, rin))
                return found;
        }
        return nullptr;
    }
    // The pendulum rod's angle (the line actor after the scene background).
    static double RodAngle(ZimStage* stage) {
        // The cast is unchecked and relies on the order of the scene's elements: index 1 must stay
        // the rod.
        auto* rod = static_cast<ZimActor*>(stage->GetElements().at(1));
        return -stage->GetNumericAtt(rod, -3);
    }
    // Counts log entries whose source ends with the given name. The leading backslash in the
    // argument makes it match a whole file name, so "\si000101.wav" does not count
    // "\si000101f.wav". The size test comes first because the subtraction would wrap on a shorter
    // source. Nothing here clears the log, so counts add up through a test.
    static size_t Heard(const std::string& file) {
        size_t n = 0;
        for (const auto& p : pl::mm::PlayLog())
            n += p.source.size() >= file.size() &&
                 p.source.compare(p.source.size() - file.size(), file.size(), file) == 0;
        return n;
    }

    DriveFixture drives;
    std::unique_ptr<RoadApp> app;
};

// One pass through the whole road, where each stage starts from the state the last one left, so
// the steps cannot be reordered.
TEST_F(SimulationRoad, ThePendulumOpensFromItsArticleAndRuns) {
    app = std::make_unique<RoadApp>();
    app->SetCurrentHandles();
    ASSERT_TRUE(app->InitInstance());
    RoadRun();
    ASSERT_NE(Frame(), nullptr);
    RoadType("earth");
    RoadKey(VK_RETURN);
    ASSERT_NE(Article(), nullptr);
    ASSERT_EQ(Article()->GetArticleRin(), 100017) << "the Earth article";
    Shot("sim-road-1-article");

    // The pendulum's picture beside the text opens it.
    CThumbnail* pendulum = FindThumbnail(Article(), 5000101);
    ASSERT_NE(pendulum, nullptr);
    ASSERT_TRUE(pendulum->IsWindowVisible());
    ClickOn(pendulum);
    Advance(100);

    auto* media = dynamic_cast<CMediaResourceMainWin*>(Frame()->GetCurrentFeatureWin());
    ASSERT_NE(media, nullptr) << "the media window shows the item";
    ZimStage* stage = FindStage(media);
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->HasEngine());
    EXPECT_TRUE(stage->IsWindowVisible());
    // Four steps of 50 ms, after the 100 ms above, give the narration time to start; the count of
    // exactly one also shows that it did not start twice.
    for (int i = 0; i < 4; ++i)
        Advance(50);
    EXPECT_EQ(Heard("\\si000101.wav"), 1u) << "the first scene's narration";
    Shot("sim-road-3-open");

    // Read before the Run click, as the baseline that the angle after 20 steps of 50 ms (one
    // second) must differ from.
    const double start = RodAngle(stage);
    ClickOn(stage->GetStdButton(ZIM_BUTTON_RUNSTOP));
    for (int i = 0; i < 20; ++i)
        Advance(50);
    EXPECT_NE(RodAngle(stage), start) << "running";
    EXPECT_GE(Heard("\\si000101f.wav"), 1u) << "the Run button's tone";
    Shot("sim-road-4-running");
    ClickOn(stage->GetStdButton(ZIM_BUTTON_RUNSTOP));
    // Read straight after the click with no time advanced, so the stop must already have taken
    // effect when ClickOn returns. Equality is exact because a stopped rod must not move at all.
    const double stopped = RodAngle(stage);
    Advance(500);
    EXPECT_EQ(RodAngle(stage), stopped) << "stopped";

    ClickOn(stage->GetStdButton(ZIM_BUTTON_NEXT));
    Advance(50);
    EXPECT_EQ(stage->GetSceneNum(), 2);
    // Kept as the baseline for the reset check further down, which must bring the rod back to this
    // scene's angle rather than the first scene's.
    const double wide = RodAngle(stage);
    EXPECT_NEAR(wide, 1.2, 1e-12) << "the wide swing's own start";
    Shot("sim-road-5-next");
    ClickOn(stage->GetStdButton(ZIM_BUTTON_RUNSTOP));
    Advance(1000);
    EXPECT_NE(RodAngle(stage), wide);
    // Stopped before the reset, so the 50 ms that follow do not depend on the reset ending the run
    // by itself.
    ClickOn(stage->GetStdButton(ZIM_BUTTON_RUNSTOP));
    ClickOn(stage->GetStdButton(ZIM_BUTTON_RESET));
    Advance(50);
    EXPECT_NEAR(RodAngle(stage), wide, 1e-12) << "reset to the scene's start";
    Shot("sim-road-6-reset");
    // The count covers the whole test: run, stop, next, run, stop and reset make six clicks by
    // now, and at least four tones must be in the log.
    EXPECT_GE(Heard("\\si000101f.wav"), 4u) << "each button's tone";
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

} // namespace
