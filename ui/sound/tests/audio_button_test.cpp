// The pop-up audio button: a click plays through the media subsystem's audio
// window, a second click or the end of the play stops it, two buttons share
// one window, and the sounds switch and a missing audio window are reported.
#include "platform/user/desktop.h"
#include "testing/fakes/FakeAudioWindow.h"
#include "testing/ui_desktop.h"
#include "ui/sound/AudioPopUpButton.h"

using ov::testing::FakeAudioWindow;
using ov::testing::UiTest;

namespace {

class AudioButton : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        desk.app->makeAudioWindow = [this] { return new FakeAudioWindow(log); };
        for (auto* b : {&a, &b}) {
            const int x = b == &a ? 100 : 200;
            ASSERT_TRUE(b->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                                  CRect(x, 100, x + 60, 124), &desk.frame, 1));
            ASSERT_TRUE(b->LoadImages(551, 550, 0, 0));
        }
        a.SetAudioFile("D:\\AUDIO\\BIRDSONG.MOV");
        b.SetAudioFile("D:\\AUDIO\\THUNDER.MOV");
        desk.Run();
    }
    void Click(CWnd& w) {
        desk.Advance(1000); // apart, so no two clicks make a double-click
        CRect r;
        w.GetWindowRect(&r);
        desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
        desk.Run();
    }
    FakeAudioWindow::Log log;
    CAudioPopUpButton a, b;
};

TEST_F(AudioButton, AClickPlaysAndTheEndOfThePlayLetsGo) {
    Click(a);
    ASSERT_NE(log.live, nullptr);
    EXPECT_EQ(log.played, (std::vector<std::string>{"D:\\AUDIO\\BIRDSONG.MOV"}));
    EXPECT_EQ(log.live->GetParent()->m_hWnd, a.m_hWnd);
    EXPECT_EQ(log.live->GetDlgCtrlID(), 1);
    EXPECT_FALSE(log.live->IsWindowVisible());
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_EQ(CWnd::GetCapture()->m_hWnd, a.m_hWnd);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(261)));
    log.live->Finish();
    desk.Run();
    EXPECT_EQ(log.live, nullptr);
    EXPECT_EQ(log.deleted, 1);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_FALSE(a.IsPlaying());
}

TEST_F(AudioButton, ASecondClickHereOrOnAnotherButtonStops) {
    Click(a);
    Click(a);
    EXPECT_EQ(log.made, 1);
    EXPECT_EQ(log.deleted, 1);
    Click(a);
    Click(b); // the shared window goes; nothing new starts
    EXPECT_EQ(log.made, 2);
    EXPECT_EQ(log.deleted, 2);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_EQ(CAudioPopUpButton::GetAudioWindow(), nullptr);
    Click(b);
    EXPECT_EQ(log.played.back(), "D:\\AUDIO\\THUNDER.MOV");
    b.DestroyWindow(); // the audio window goes with its parent
    EXPECT_EQ(log.deleted, 3);
}

TEST_F(AudioButton, SoundsSwitchedOffOrNoAudioWindowAreSaid) {
    ASSERT_TRUE(desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "DSC", "Y"));
    Click(a);
    EXPECT_EQ(log.made, 0);
    ASSERT_EQ(desk.app->messages.size(), 1u);
    EXPECT_EQ(desk.app->messages[0], "Sounds have been disabled.");
    ASSERT_TRUE(desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "DSC", "n"));
    log.failCreate = TRUE;
    pl::user::AnswerNextMessageBox(IDOK);
    Click(a);
    desk.app->makeAudioWindow = nullptr; // no media subsystem at all
    pl::user::AnswerNextMessageBox(IDOK);
    Click(a);
    EXPECT_EQ(log.made, 1);
    EXPECT_EQ(log.deleted, 1);
    const auto& boxes = pl::user::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.caption, "OV99 - Quicktime Error");
        EXPECT_EQ(box.text.rfind("An error has occurred while attempting to play a Quicktime\n", 0),
                  0u);
    }
    EXPECT_FALSE(a.IsPlaying());
}

} // namespace
