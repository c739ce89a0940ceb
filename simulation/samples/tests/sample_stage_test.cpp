// The sample simulations run on a stage as the media window embeds them:
// the pendulum swings as its physics says, Next changes the swing, Reset
// starts it over, and the ball leaves its path behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/mm/wave_out.h"
#include "platform/profile/profile.h"
#include "platform/screen/headless_screen.h"
#include "simulation/samples/Physics.h"
#include "simulation/velzim/elements/ZimBitmapActor.h"
#include "simulation/velzim/elements/ZimPlayer.h"
#include "simulation/velzim/elements/ZimVRMLActor.h"
#include "simulation/velzim/embed/EmbeddedSimulation.h"
#include "simulation/velzim/stage/ZimStage.h"
#include "simulation/velzim/stage/ZimStdButton.h"
#include "testing/drive_fixture.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "testing/ui_desktop.h"

namespace {

// Runs the built sample modules on a real stage window. SetUp lays the four modules on the test
// disc and makes a host window; a test then creates the stage itself, usually through Open, and
// Shot, Click and RodAngle all use that stage, so none of them may be called earlier.
class SampleStageTest : public ov::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The folder has to exist before the copies, and copy_file reports an error if its target
        // is already there, so each test needs a disc root without these modules.
        std::filesystem::create_directories(drives.discRoot() + "/SIMS");
        std::filesystem::copy_file(PENDULUM, drives.discRoot() + "/SIMS/si000101.dll");
        std::filesystem::copy_file(PROJECTILE, drives.discRoot() + "/SIMS/si000102.dll");
        std::filesystem::copy_file(MIRROR, drives.discRoot() + "/SIMS/si000103.dll");
        std::filesystem::copy_file(WING, drives.discRoot() + "/SIMS/si000104.dll");
        parent.CreateEx(0, AfxRegisterWndClass(0), "host", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400,
                        desk.frame.m_hWnd, nullptr);
    }
    void TearDown() override {
        // The stage is a child of the host window, so it goes first, while its parent still
        // exists.
        DestroyEmbeddedSimulation(stage);
        parent.DestroyWindow();
        UiTest::TearDown();
    }
    void Open(const char* module) {
        CRect r(0, 0, 440, 300);
        stage = CreateEmbeddedSimulation("D:\\SIMS", module, "", &parent, &r, FALSE);
        ASSERT_TRUE(stage);
        desk.Run();
    }
    // With OV_SIM_SHOTS set to a folder, saves the stage as NAME.png there,
    // for a reader to look at.
    void Shot(const char* name) {
        const char* dir = std::getenv("OV_SIM_SHOTS");
        if (!dir)
            return;
        desk.Run();
        CRect r;
        // The rectangle is in screen coordinates, which cuts the stage out of the picture of the
        // whole desktop.
        stage->GetWindowRect(&r);
        desk.Screen().SavePng(std::string(dir) + "/" + name + ".png", r);
    }
    void Click(int id) {
        // Sends the stage the message a pressed button sends its parent: the identifier in the low
        // word, BN_CLICKED in the high word, and the button's window. SendMessage returns after
        // the stage has handled it.
        stage->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(stage->GetStdButton(id)->m_hWnd));
        desk.Run();
    }
    // The rod's angle as the stage holds it (the line actor, registered
    // right after the scene background).
    double RodAngle() {
        auto* rod = static_cast<ZimActor*>(stage->GetElements().at(1));
        // The module stores the rod's turn as -theta, so the sign is turned back to compare with
        // the physics.
        return -stage->GetNumericAtt(rod, -3);
    }

    ov::testing::DriveFixture drives;
    CWnd parent;
    ZimStage* stage = nullptr;
};

TEST_F(SampleStageTest, ThePendulumSwingsAsItsPhysicsSays) {
    Open("si000101.dll");
    ASSERT_TRUE(stage->HasEngine());
    EXPECT_EQ(stage->GetSceneCount(), 3);
    // The module's setup restarts and places the pendulum, so the angle is there before the
    // simulation is set running.
    EXPECT_NEAR(RodAngle(), 0.35, 1e-12);
    Shot("pendulum");
    EXPECT_TRUE(stage->GetStdButton(ZIM_BUTTON_RUNSTOP)->HasLooks()) << "buttons show their faces";
    Click(ZIM_BUTTON_RUNSTOP);
    for (int i = 0; i < 40; ++i)
        desk.Advance(ZIM_TICK_MS);
    // The model repeats the stage's run: 40 steps of 0.05 s, 2 s in all. Its default damping is
    // none, as in scene 1. The two agree this closely because both take the same steps through the
    // same Advance.
    ovsim::Pendulum model;
    model.theta = 0.35;
    for (int i = 0; i < 40; ++i)
        model.Advance(0.05);
    EXPECT_NEAR(RodAngle(), model.theta, 1e-9);
    Click(ZIM_BUTTON_RUNSTOP);
    const double stopped = RodAngle();
    desk.Advance(500);
    EXPECT_EQ(RodAngle(), stopped);
    Click(ZIM_BUTTON_NEXT);
    // The click on Next leaves a request that the module picks up in its engine call, so a tick
    // must pass before the new scene's angle shows. The stage is stopped, so that call restarts
    // the swing without advancing it.
    desk.Advance(ZIM_TICK_MS);
    EXPECT_EQ(stage->GetSceneNum(), 2);
    EXPECT_NEAR(RodAngle(), 1.2, 1e-12) << "the wide swing starts from its own angle";
    Click(ZIM_BUTTON_RUNSTOP);
    desk.Advance(1000);
    EXPECT_NE(RodAngle(), 1.2);
    // Stopped before Reset: while running, the engine call that restarts the swing also advances
    // it, and the angle would already have left 1.2. Reset keeps scene 2, hence 1.2 and not 0.35.
    Click(ZIM_BUTTON_RUNSTOP);
    Click(ZIM_BUTTON_RESET);
    desk.Advance(ZIM_TICK_MS);
    EXPECT_NEAR(RodAngle(), 1.2, 1e-12);
}

// The pendulum as the sample disc carries it, heard through the layer's
// media devices: each scene's narration and the Run button's tone, cut from
// their files by the segment file.
TEST_F(SampleStageTest, ItsNarrationAndButtonToneAreHeardThroughTheMediaDevices) {
    ov::testing::TempDir temp;
    const std::string scratch = temp.path();
    std::vector<std::string> args = {"--records", scratch, "--disc", drives.discRoot()};
    for (const char* module : {PENDULUM, PROJECTILE, MIRROR, WING})
        args.insert(args.end(),
                    {"--modules", std::filesystem::path(module).parent_path().string()});
    const auto made = ov::testing::RunProgram(OV_OVSIMS, args, scratch);
    ASSERT_EQ(made.code, 0) << made.err;
    const std::string sims = drives.discRoot() + "/INFO_DAT/SIMS/";
    const bool spoken = std::filesystem::exists(sims + "si000101.wav");
    // Reads a number from the segment file through the D: drive. A missing key gives -1, which the
    // cast restores from the unsigned result.
    auto segment = [&](const char* section, const std::string& key) {
        return static_cast<int>(
            GetPrivateProfileInt(section, key.c_str(), -1, "D:\\INFO_DAT\\SIMS\\si000101.ini"));
    };
    // Setup queues the first narration as the stage is created, so the log is emptied before that;
    // the counts below rely on it.
    pl::mm::ClearPlayLog();
    CRect r(0, 0, 440, 300);
    stage = CreateEmbeddedSimulation("D:\\INFO_DAT\\SIMS", "si000101.dll", "", &parent, &r, FALSE);
    ASSERT_TRUE(stage && stage->HasEngine());
    // A sound's length in milliseconds from what the recorder heard.
    auto heardMs = [](const pl::mm::PlayRecord& p) {
        return static_cast<int>(p.samples.size() * 1000 /
                                (static_cast<size_t>(p.format.rate) * p.format.FrameBytes()));
    };
    // Picks the records whose source ends in the given file name. The size test keeps the
    // subtraction from wrapping on shorter sources. The result is a copy, so it must be fetched
    // again after time has passed or a button was clicked.
    auto heard = [](const std::string& file) {
        std::vector<pl::mm::PlayRecord> out;
        for (const auto& p : pl::mm::PlayLog())
            if (p.source.size() >= file.size() &&
                p.source.compare(p.source.size() - file.size(), file.size(), file) == 0)
                out.push_back(p);
        return out;
    };
    for (int i = 0; i < 3; ++i)
        desk.Advance(ZIM_TICK_MS);
    ASSERT_TRUE(spoken) << "no narration: espeak-ng (scripts/deps.d) is missing";
    // A segment's length is its end less its start, in milliseconds. If both keys were missing
    // this would be -1 - -1 = 0, which the check for more than 1000 below catches.
    auto voiceLength = [&](int n) {
        return segment("Default Voice Over", "SegmentEnd_" + std::to_string(n)) -
               segment("Default Voice Over", "SegmentStart_" + std::to_string(n));
    };
    auto voice = heard("\\si000101.wav");
    ASSERT_EQ(voice.size(), 1u) << "the first scene's narration";
    // rfind from position 0 finds the text only at the very start, so this asks whether the source
    // begins with it.
    EXPECT_EQ(voice[0].source.rfind("mci zimaudio", 0), 0u) << voice[0].source;
    EXPECT_GT(voiceLength(1), 1000);
    EXPECT_NEAR(heardMs(voice[0]), voiceLength(1), 2);
    // Waits out the whole segment and 200 ms more, so that the record fetched next has its end
    // time.
    desk.Advance(static_cast<UINT>(voiceLength(1)) + 200);
    voice = heard("\\si000101.wav");
    ASSERT_TRUE(voice[0].endMs.has_value());
    EXPECT_FALSE(voice[0].stopped) << "heard to its end";

    // The next scene speaks its own segment; Run cuts it short with its tone.
    Click(ZIM_BUTTON_NEXT);
    desk.Advance(ZIM_TICK_MS * 2);
    voice = heard("\\si000101.wav");
    ASSERT_EQ(voice.size(), 2u);
    EXPECT_NEAR(heardMs(voice[1]), voiceLength(2), 2);
    const double angle = RodAngle();
    Click(ZIM_BUTTON_RUNSTOP);
    voice = heard("\\si000101.wav");
    EXPECT_TRUE(voice[1].stopped) << "Run clears the narration";
    const auto tone = heard("\\si000101f.wav");
    ASSERT_FALSE(tone.empty()) << "the Run button's sound";
    // The log keeps earlier sounds too, so the last record is taken as the one Run has just
    // caused.
    EXPECT_NEAR(heardMs(tone.back()),
                segment("Default Sound Effects", "RunStopEnd") -
                    segment("Default Sound Effects", "RunStopStart"),
                1);
    desk.Advance(ZIM_TICK_MS * 10);
    EXPECT_NE(RodAngle(), angle) << "the pendulum swings";
    // A 660 Hz tone crosses zero about 2 * 660 times a second.
    const auto* pcm = reinterpret_cast<const int16_t*>(tone.back().samples.data());
    const size_t n = tone.back().samples.size() / 2;
    int crossings = 0;
    for (size_t i = 1; i < n; ++i)
        crossings += (pcm[i - 1] < 0) != (pcm[i] < 0);
    // Each full wave crosses zero twice, hence the halving: 132 crossings in 100 ms give 132 *
    // 1000 / 100 / 2 = 660 Hz.
    EXPECT_NEAR(crossings * 1000.0 / heardMs(tone.back()) / 2, 660, 30);
}

TEST_F(SampleStageTest, TheBallLeavesItsPathAndComesToRest) {
    Open("si000102.dll");
    ASSERT_TRUE(stage->HasEngine());
    auto visible = [&] {
        int n = 0;
        for (ZimPlayer* p : stage->GetElements())
            n += p->HasState(ZIM_STATE_VISIBLE) ? 1 : 0;
        return n;
    };
    // The dots are registered hidden, so what is visible now is the base from which the path is
    // counted.
    const int before = visible();
    Click(ZIM_BUTTON_RUNSTOP);
    // The flight takes 2 * 25 * sin(45 deg) / 9.81 = 3.6 s, so 5 s outlast it. A dot every 0.1 s
    // makes about 37, within the module's 40.
    desk.Advance(5000);
    EXPECT_GT(visible(), before + 30) << "dots along the path";
    // The module registers the ball after its dots, and the test counts on it being the last
    // element.
    ZimActor* ball = static_cast<ZimActor*>(stage->GetElements().back());
    // This is the picture's left edge, the ball's centre less 6 / 4.4 = 1.36 m; the range check at
    // the end adds that back. Once landed the ball is no longer advanced, so a later reading must
    // be exactly equal.
    const double x = stage->GetNumericAtt(ball, -1);
    desk.Advance(1000);
    EXPECT_EQ(stage->GetNumericAtt(ball, -1), x) << "down and at rest";
    // Without air it lands near v^2 sin(2a) / g = 63.7 m.
    EXPECT_NEAR(x + 6 / 4.4, 63.7, 1.0);
}

// The picture bits of a bitmap actor.
std::vector<uint32_t> Bits(ZimActor* a) {
    // The cast is unchecked, so the actor must be a bitmap actor. The buffer holds one 32-bit
    // value for each pixel, which fits a picture of 32 bits a pixel.
    CBitmap* b = static_cast<ZimBitmapActor*>(a)->GetBitmapObject();
    BITMAP bm{};
    b->GetBitmap(&bm);
    std::vector<uint32_t> bits(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    b->GetBitmapBits(static_cast<DWORD>(bits.size() * 4), bits.data());
    return bits;
}

TEST_F(SampleStageTest, TheMirrorSolvesItsEquationAndShowsTheImage) {
    Open("si000103.dll");
    ASSERT_TRUE(stage->HasEngine());
    auto* model = static_cast<ZimActor*>(stage->GetElements().at(1));
    // The view is the fifth actor: after the model, the tree and the tracer's two pictures.
    auto* view = static_cast<ZimActor*>(stage->GetElements().at(5));
    ASSERT_EQ(view->GetActorType(), ZIM_ACTOR_BITMAP);
    EXPECT_DOUBLE_EQ(stage->GetNumericAtt(model, 1), 4) << "f = R/2 for R = 8";
    // With f = 4, an image at 12 belongs to an object at 6: 1/4 - 1/6 = 1/12.
    EXPECT_DOUBLE_EQ(stage->GetNumericAtt(model, 2), 12);
    EXPECT_EQ(stage->GetNumericAtt(model, 4), 1) << "a real image";
    Shot("mirror-concave");
    const std::vector<uint32_t> inverted = Bits(view);
    int kinds = 0;
    // Counts the places where a pixel differs from the one before it; a picture of one colour
    // would give 0.
    for (size_t i = 1; i < inverted.size(); ++i)
        kinds += inverted[i] != inverted[i - 1];
    EXPECT_GT(kinds, 200) << "the tree, not a blank";
    // A radius of 20 puts the focus at 10, beyond the object at 6: 1/10 - 1/6 = -1/15, so the
    // image lies behind the mirror. The engine call then solves for the new radius.
    stage->SetNumericAtt(model, 0, 20);
    stage->CallEngineOnce(0);
    desk.Advance(ZIM_TICK_MS);
    EXPECT_EQ(stage->GetNumericAtt(model, 4), 0) << "inside the focus: virtual";
    EXPECT_NE(Bits(view), inverted);
    Shot("mirror-inside-focus");
    // The convex scene.
    Click(ZIM_BUTTON_NEXT);
    desk.Advance(2 * ZIM_TICK_MS);
    EXPECT_EQ(stage->GetSceneNum(), 2);
    EXPECT_EQ(stage->GetNumericAtt(model, 5), 0) << "the check box follows the scene";
    // A convex mirror has a negative focal length.
    EXPECT_LT(stage->GetNumericAtt(model, 1), 0);
    Shot("mirror-convex");
}

TEST_F(SampleStageTest, TheWingsLiftFollowsTheAngleAndItsPictureTurns) {
    Open("si000104.dll");
    ASSERT_TRUE(stage->HasEngine());
    // The wing module registers the 3-D plane before the model line, so they follow the background
    // as elements 1 and 2.
    auto* plane = static_cast<ZimVRMLActor*>(stage->GetElements().at(1));
    auto* model = static_cast<ZimActor*>(stage->GetElements().at(2));
    ASSERT_EQ(plane->GetActorType(), ZIM_ACTOR_3D);
    EXPECT_NEAR(stage->GetNumericAtt(model, 2), 13.434, 1e-3) << "kN at 5 degrees and 50 m/s";
    Shot("wing-level");
    plane->Render();
    std::vector<BYTE> level;
    // Copies the whole picture, 300 by 150 as the module's setup asks for, to compare with the
    // pitched one.
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x)
            level.push_back(plane->ImageAt(x, y));
    // 20 degrees lies past the stall. The engine call solves again and hands the plane its pitch
    // in radians, 20 * pi / 180 = 0.349.
    stage->SetNumericAtt(model, 0, 20);
    stage->CallEngineOnce(0);
    EXPECT_EQ(stage->GetNumericAtt(model, 4), 1) << "stalled";
    EXPECT_NEAR(stage->GetNumericAtt(plane, 0), 20 * M_PI / 180, 1e-12);
    // The engine call changed the pitch attribute, so the plane is rendered again before its
    // picture is read.
    plane->Render();
    std::vector<BYTE> pitched;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x)
            pitched.push_back(plane->ImageAt(x, y));
    EXPECT_NE(level, pitched);
    desk.Advance(ZIM_TICK_MS);
    Shot("wing-stalled");
}

} // namespace
