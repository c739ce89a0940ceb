// The sample simulations run on a stage as the media window embeds them:
// the pendulum swings as its physics says, Next changes the swing, Reset
// starts it over, and the ball leaves its path behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "simulation/samples/Physics.h"
#include "simulation/velzim/elements/ZimPlayer.h"
#include "simulation/velzim/embed/EmbeddedSimulation.h"
#include "simulation/velzim/stage/ZimStage.h"
#include "simulation/velzim/stage/ZimStdButton.h"
#include "testing/drive_fixture.h"
#include "testing/ui_desktop.h"

namespace {

class SampleStageTest : public ov::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::filesystem::create_directories(drives.discRoot() + "/SIMS");
        std::filesystem::copy_file(PENDULUM, drives.discRoot() + "/SIMS/si000101.dll");
        std::filesystem::copy_file(PROJECTILE, drives.discRoot() + "/SIMS/si000102.dll");
        parent.CreateEx(0, AfxRegisterWndClass(0), "host", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400,
                        desk.frame.m_hWnd, nullptr);
    }
    void TearDown() override {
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
    void Click(int id) {
        stage->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(stage->GetStdButton(id)->m_hWnd));
        desk.Run();
    }
    // The rod's angle as the stage holds it (the line actor, registered
    // right after the scene background).
    double RodAngle() {
        auto* rod = static_cast<ZimActor*>(stage->GetElements().at(1));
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
    EXPECT_NEAR(RodAngle(), 0.35, 1e-12);
    Click(ZIM_BUTTON_RUNSTOP);
    for (int i = 0; i < 40; ++i)
        desk.Advance(ZIM_TICK_MS);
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
    desk.Advance(ZIM_TICK_MS);
    EXPECT_EQ(stage->GetSceneNum(), 2);
    EXPECT_NEAR(RodAngle(), 1.2, 1e-12) << "the wide swing starts from its own angle";
    Click(ZIM_BUTTON_RUNSTOP);
    desk.Advance(1000);
    EXPECT_NE(RodAngle(), 1.2);
    Click(ZIM_BUTTON_RUNSTOP);
    Click(ZIM_BUTTON_RESET);
    desk.Advance(ZIM_TICK_MS);
    EXPECT_NEAR(RodAngle(), 1.2, 1e-12);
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
    const int before = visible();
    Click(ZIM_BUTTON_RUNSTOP);
    desk.Advance(5000);
    EXPECT_GT(visible(), before + 30) << "dots along the path";
    ZimActor* ball = static_cast<ZimActor*>(stage->GetElements().back());
    const double x = stage->GetNumericAtt(ball, -1);
    desk.Advance(1000);
    EXPECT_EQ(stage->GetNumericAtt(ball, -1), x) << "down and at rest";
    // Without air it lands near v^2 sin(2a) / g = 63.7 m.
    EXPECT_NEAR(x + 6 / 4.4, 63.7, 1.0);
}

} // namespace
