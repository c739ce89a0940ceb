// The media window's simulations over a stand-in of the library's embedding
// functions: the module asked for, the size answer and its fallbacks, and
// the simulation ended when the window is left and started afresh, in the
// same place, when it is come back to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "media/display/MediaResourceMainWin.h"
#include "media/grf/GrfDocument.h"
#include "media/sim/SimItemMaker.h"
#include "testing/media_disc.h"
#include "testing/ui_desktop.h"

namespace {

// What the stand-in library was asked, and what it answers.
struct FakeLibrary {
    // Create and destroy calls in the order they came. Size and palette queries leave no entry, so
    // back() is the last create or destroy.
    std::vector<std::string> calls;
    CRect answer{0, 0, 0, 0};
    int answerResult = 1;
    // Ended stages stay in this list, so a test can still look at one and find its m_hWnd null.
    std::vector<std::unique_ptr<CWnd>> stages;
    CPalette palette;
};
// The bound functions carry no context argument, so the fakes reach their state through this
// pointer; it has to be set before the first simulation is made.
FakeLibrary* g_lib = nullptr;

CWnd* WINAPI FakeCreate(LPCSTR folder, LPCSTR module, LPCSTR name, CWnd* parent, const RECT* r,
                        int hidden) {
    g_lib->calls.push_back(std::string("create ") + folder + module + " '" + name + "' " +
                           (hidden ? "hidden" : "shown"));
    auto w = std::make_unique<CWnd>();
    // A stage made hidden lacks WS_VISIBLE, so a test that finds it visible knows that the media
    // window showed it.
    w->CreateEx(0, AfxRegisterWndClass(0), "stage", WS_CHILD | (hidden ? 0 : WS_VISIBLE), *r,
                parent, 0);
    g_lib->stages.push_back(std::move(w));
    return g_lib->stages.back().get();
}
void WINAPI FakeDestroy(CWnd* stage) {
    g_lib->calls.push_back("destroy");
    // Just the window goes here; the CWnd object still belongs to stages.
    stage->DestroyWindow();
}
int WINAPI FakeCalcSize(CWnd*, const RECT*, RECT* out) {
    *out = g_lib->answer;
    return g_lib->answerResult;
}
CPalette* WINAPI FakePalette(CWnd*) {
    return &g_lib->palette;
}

class SimWindowTest : public ov::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_lib = &lib;
        // The order has to match the members of EmbeddedSimLibrary: create, destroy, size,
        // palette.
        library = {FakeCreate, FakeDestroy, FakeCalcSize, FakePalette};
        CMediaResourceMainWin::ResetRunState();
        ov::authoring::GrfSource s;
        s.rin = 5000101;
        s.referenceRin = 100;
        s.title = "Swinging pendulum";
        s.thumbnail = ov::testing::TestGif(4, 4);
        disc.Add(s, '5');
        disc.Write();
        // The maker keeps a reference to library, so the fixture holds both. With no next maker,
        // other media types would get a null window.
        maker = std::make_unique<CSimItemMaker>(library, nullptr);
        win = std::make_unique<CMediaResourceMainWin>(maker.get());
        ASSERT_TRUE(win->Create(CRect(0, 0, desk.width, desk.height - 40), &desk.frame));
        win->ShowWindow(SW_SHOW);
        desk.frame.current = win.get();
    }
    void TearDown() override {
        // The window has to go while g_lib is still set: ending a running simulation calls
        // FakeDestroy, which writes through it.
        win.reset();
        g_lib = nullptr;
        UiTest::TearDown();
    }
    BOOL Open(long rin) {
        BOOL shown = win->ShowMediaItem(disc.Ref(rin).release());
        desk.Run();
        return shown;
    }

    FakeLibrary lib;
    EmbeddedSimLibrary library;
    ov::testing::MediaDisc disc;
    std::unique_ptr<CSimItemMaker> maker;
    std::unique_ptr<CMediaResourceMainWin> win;
};

TEST_F(SimWindowTest, ASimulationItemOpensItsModuleHidden) {
    lib.answer = CRect(0, 0, 440, 300);
    ASSERT_TRUE(Open(5000101));
    ASSERT_FALSE(lib.calls.empty());
    EXPECT_EQ(lib.calls[0], "create D:\\info_dat\\Sims\\si000101.dll '' hidden");
    ASSERT_EQ(lib.stages.size(), 1u);
    CWnd* stage = lib.stages[0].get();
    EXPECT_TRUE(stage->IsWindowVisible()) << "the media window shows it once placed";
    CRect r;
    stage->GetClientRect(&r);
    EXPECT_EQ(r.Size(), CSize(440, 300));
}

TEST_F(SimWindowTest, TheSizeFallsBackToTheRoomGiven) {
    struct Case {
        CRect answer;
        int result;
        CSize expected;
    };
    // The first answer lies away from the origin and its extent counts: 540 - 100 = 440 by 390 -
    // 90 = 300. A width of zero, or a result of 0 beside a good rectangle, gives the 640 by 480
    // that was offered.
    const Case cases[] = {
        {CRect(100, 90, 540, 390), 1, CSize(440, 300)},
        {CRect(0, 0, 0, 300), 1, CSize(640, 480)},
        {CRect(0, 0, 440, 300), 0, CSize(640, 480)},
    };
    CGrfDocument doc;
    auto ref = disc.Ref(5000101);
    ASSERT_TRUE(doc.Open(ref.get(), FALSE));
    for (const Case& c : cases) {
        CGrfSimWin sim(library);
        CRect at(0, 0, 10, 10);
        ASSERT_TRUE(sim.Create(&doc, win.get(), &at));
        lib.answer = c.answer;
        lib.answerResult = c.result;
        EXPECT_EQ(sim.CalcSize(640, 480), c.expected);
    }
    // This one was not created, so there is no stage to ask and the room offered comes back
    // unchanged.
    CGrfSimWin none(library);
    EXPECT_EQ(none.CalcSize(300, 200), CSize(300, 200));
}

TEST_F(SimWindowTest, LeavingEndsItAndComingBackRestartsItInPlace) {
    lib.answer = CRect(0, 0, 440, 300);
    ASSERT_TRUE(Open(5000101));
    CRect before;
    lib.stages[0]->GetWindowRect(&before);
    win->OnActivateMainWin(FALSE);
    EXPECT_EQ(lib.calls.back(), "destroy");
    EXPECT_FALSE(lib.stages[0]->m_hWnd);
    win->OnActivateMainWin(TRUE);
    desk.Run();
    // Coming back makes a second stage from the same module instead of showing the first again;
    // its place must equal the one measured before leaving.
    ASSERT_EQ(lib.stages.size(), 2u);
    EXPECT_EQ(lib.calls.back(), "create D:\\info_dat\\Sims\\si000101.dll '' hidden");
    CRect after;
    lib.stages[1]->GetWindowRect(&after);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(lib.stages[1]->IsWindowVisible());
}

TEST_F(SimWindowTest, ANewItemDestroysTheSimulation) {
    lib.answer = CRect(0, 0, 440, 300);
    ASSERT_TRUE(Open(5000101));
    // Deleting the media window is enough to end the simulation it holds, and the destroy call
    // must be the last one recorded.
    win.reset();
    EXPECT_EQ(lib.calls.back(), "destroy");
}

} // namespace
