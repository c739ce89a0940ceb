// The toolbar in the frame: the feature shown is the button shown pressed,
// the Stop button waits for media, and Home brings the start screen over the
// frame, whose choice the frame then carries out.
#include "program/frame/tests/FrameFixture.h"
#include "program/mainmenu/MainMenu.h"
#include "testing/input_script.h"

namespace frametest {
namespace {

class ToolbarInFrame : public FrameTest {};

TEST_F(ToolbarInFrame, TheShownFeatureIsLatchedAndStopWaitsForMedia) {
    MakeFrame();
    COVToolbar* bar = frame->GetToolbar();
    frame->ShowMainWin(idArticleWin, FALSE);
    Run();
    EXPECT_EQ(bar->GetLatchedButton(), COVToolbar::idArticle);
    EXPECT_TRUE(bar->GetButton(COVToolbar::idArticle)->IsChecked());
    EXPECT_FALSE(bar->GetButton(COVToolbar::idStop)->IsWindowEnabled());
    // Media windows tell the frame, which tells the toolbar.
    Post(WM_OV_MEDIA_PLAY_STATE, 0, 1);
    Run();
    EXPECT_TRUE(bar->GetButton(COVToolbar::idStop)->IsWindowEnabled());
    frame->ShowMainWin(idAtlasWin, FALSE);
    Run();
    EXPECT_EQ(bar->GetLatchedButton(), COVToolbar::idAtlas);
    EXPECT_FALSE(bar->GetButton(COVToolbar::idArticle)->IsChecked());
    EXPECT_FALSE(bar->GetButton(COVToolbar::idStop)->IsWindowEnabled());
    // The Stop button goes to the current feature window.
    Post(WM_OV_MEDIA_PLAY_STATE, 0, 1);
    Run();
    bar->SendMessage(WM_COMMAND, COVToolbar::idStop, 0);
    Run();
    bool stopped = false;
    for (auto& [m, w, l] : Win(idAtlasWin)->got)
        stopped |= m == WM_OV_STOP;
    EXPECT_TRUE(stopped);
}

TEST_F(ToolbarInFrame, TheFeatureButtonsAndTheToolKitGoThroughTheFrame) {
    MakeFrame();
    COVToolbar* bar = frame->GetToolbar();
    bar->SendMessage(WM_COMMAND, COVToolbar::idAtlas, 0);
    Run();
    ASSERT_NE(Win(idAtlasWin), nullptr);
    EXPECT_EQ(Win(idAtlasWin)->activations, (std::vector<int>{0}));
    EXPECT_EQ(frame->GetCurrentFeatureWin(), Win(idAtlasWin));
    EXPECT_EQ(bar->GetLatchedButton(), COVToolbar::idAtlas);
    // The panel's end of rolling reaches the toolbar through the frame.
    bar->SendMessage(WM_COMMAND, COVToolbar::idToolKit, 0);
    for (int i = 0; i < 30 && frame->GetToolkit()->IsAnimating(); ++i)
        desk.Advance(15);
    EXPECT_TRUE(bar->GetButton(COVToolbar::idToolKit)->IsChecked());
    bar->SendMessage(WM_COMMAND, COVToolbar::idToolKit, 0);
    for (int i = 0; i < 30 && frame->GetToolkit()->IsAnimating(); ++i)
        desk.Advance(15);
    EXPECT_FALSE(bar->GetButton(COVToolbar::idToolKit)->IsChecked());
    EXPECT_EQ(frame->GetToolkit()->GetState(), CFilmStripScrollWnd::kClosed);
}

TEST_F(ToolbarInFrame, HomeBringsTheStartScreenOverTheFrameAndItsChoiceComesBack) {
    MakeFrame();
    frame->ShowMainWin(idArticleWin, FALSE);
    Run();
    COVToolbar* bar = frame->GetToolbar();
    CMainMenuWnd* seen = nullptr;
    ov::testing::RunStepsWhileWaiting({[&] {
        seen = GetMainMenu();
        if (seen)
            reinterpret_cast<CWnd*>(seen)->SendMessage(MainMenuMessages()[4], 0, 0); // Search Maps
    }});
    bar->SendMessage(WM_COMMAND, COVToolbar::idHome, 0);
    Run();
    EXPECT_NE(seen, nullptr) << "the start screen came up";
    EXPECT_EQ(GetMainMenu(), nullptr) << "and went again";
    ASSERT_NE(Win(idAtlasWin), nullptr);
    EXPECT_EQ(Win(idAtlasWin)->activations, (std::vector<int>{1}));
}

} // namespace
} // namespace frametest
