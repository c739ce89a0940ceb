// Back, Forward and the History window's restore over a walk of 31 states.
#include "program/frame/tests/FrameFixture.h"

using namespace frametest;

namespace {

class History : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        MakeFrame();
        frame->ShowMainWin(idArticleWin, FALSE);
        frame->CreateMainWin(idAtlasWin);
    }
    // The window numbers of a list, head first.
    static std::vector<int> Numbers(CWayBackList* list) {
        std::vector<int> out;
        for (POSITION p = list->GetHeadPosition(); p;) {
            auto* s = static_cast<TestState*>(list->GetNext(p));
            out.push_back(s ? s->n : 0);
        }
        return out;
    }
    std::vector<int> Back() { return Numbers(frame->GetBackList()); }
    std::vector<int> Forward() { return Numbers(frame->GetForwardList()); }
    void Record(UINT nId, int n, WPARAM flag = 0) {
        Post(WM_OV_PUSH_STATE, flag, reinterpret_cast<LPARAM>(new TestState(nId, n)));
        Run();
    }
    void Command(UINT id) {
        frame->SendMessage(WM_COMMAND, id, 0);
        Run();
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> v;
        for (int i = from; from <= to ? i <= to : i >= to; from <= to ? ++i : --i)
            v.push_back(i);
        return v;
    }
};

TEST_F(History, BackForwardAndRestoreOverAThirtyOneStateWalk) {
    // States 1 to 31, alternating between two windows; the oldest goes.
    for (int n = 1; n <= 31; ++n)
        Record(n % 2 ? idArticleWin : idAtlasWin, n);
    EXPECT_EQ(Back(), Range(31, 2));
    EXPECT_EQ(TestState::alive, 30);

    // Back all the way: each step shows the state below in its own window.
    for (int i = 0; i < 29; ++i)
        Command(ID_OV_GO_BACK);
    EXPECT_EQ(Back(), std::vector<int>{2});
    EXPECT_EQ(Forward(), Range(3, 31));
    std::vector<int> shown;
    for (auto& [id, w] : made)
        shown.insert(shown.end(), w->shown.begin(), w->shown.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, Range(2, 30));
    EXPECT_EQ(Win(idAtlasWin)->shown.front(), 30);
    // With one state left Back changes nothing.
    Command(ID_OV_GO_BACK);
    EXPECT_EQ(Back(), std::vector<int>{2});

    // Forward three times, then Back once: the middle state again.
    Command(ID_OV_GO_FORWARD);
    Command(ID_OV_GO_FORWARD);
    Command(ID_OV_GO_FORWARD);
    EXPECT_EQ(Back(), (std::vector<int>{5, 4, 3, 2}));
    Command(ID_OV_GO_BACK);
    EXPECT_EQ(Back(), (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(Forward().front(), 5);

    // A disc that is refused leaves both lists exactly as they were.
    locator->refused.insert(1);
    const auto back = Back(), forward = Forward();
    Command(ID_OV_GO_BACK);
    Command(ID_OV_GO_FORWARD);
    EXPECT_EQ(Back(), back);
    EXPECT_EQ(Forward(), forward);
    // A restore from the History window on a refused disc deletes the clone.
    const int alive = TestState::alive;
    Post(WM_OV_HISTORY_RESTORE, idAtlasWin, reinterpret_cast<LPARAM>(new TestState(idAtlasWin, 3)));
    Run();
    EXPECT_EQ(TestState::alive, alive);
    EXPECT_EQ(Back(), back);
    locator->refused.clear();

    // The History window restores a clone: it is recorded again on top and
    // the forward list stays.
    Post(WM_OV_HISTORY_RESTORE, idArticleWin,
         reinterpret_cast<LPARAM>(new TestState(idArticleWin, 3)));
    Run();
    EXPECT_EQ(Win(idArticleWin)->shown.back(), 3);
    EXPECT_EQ(Back(), (std::vector<int>{3, 4, 3, 2}));
    EXPECT_EQ(Forward(), forward);

    // A new navigation empties Forward; the forward list never holds more
    // than 30 either.
    Record(idArticleWin, 100);
    EXPECT_TRUE(Forward().empty());
}

TEST_F(History, EmptyEntriesAndMissingWindows) {
    Record(idArticleWin, 1);
    Record(idArticleWin, 2);
    Post(WM_OV_PUSH_STATE, 0, 0); // the media display opened without an item
    Run();
    EXPECT_EQ(Back(), (std::vector<int>{0, 2, 1}));
    // Back only drops the empty entry and shows nothing.
    Command(ID_OV_GO_BACK);
    EXPECT_EQ(Back(), (std::vector<int>{2, 1}));
    EXPECT_TRUE(Win(idArticleWin)->shown.empty());
    // A state whose window cannot be made: the lists stay as they were.
    Record(8012, 3);
    desk.app->messages.clear();
    Record(idArticleWin, 4);
    Command(ID_OV_GO_BACK);
    EXPECT_EQ(Back(), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(desk.app->messages, std::vector<std::string>{"Cannot Create Unknown Main Window ID"});
    // Destroying the frame deletes every state.
    frame->DestroyWindow();
    frame = nullptr;
    EXPECT_EQ(TestState::alive, 0);
}

} // namespace
