// A multimedia timer whose callback only posts, driving a window in virtual time.
#include "platform/mm/mm_timer.h"
#include "platform/user/tests/msg_log.h"

using namespace usertest;

namespace {

class MultimediaTimerLoopTest : public DesktopTest {};

void CALLBACK PostTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    PostMessage(reinterpret_cast<HWND>(user), WM_USER + 251, 0, 0);
}

TEST_F(MultimediaTimerLoopTest, PostsArriveAtTheirOwnVirtualTimes) {
    HWND w = Make("panel", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    std::vector<DWORD> ticks;
    log.handler = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_USER + 251)
            ticks.push_back(timeGetTime());
        return false;
    };
    DWORD start = timeGetTime();
    UINT id = timeSetEvent(20, 1, PostTick, reinterpret_cast<DWORD_PTR>(w), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    pl::user::AdvanceTime(70);
    EXPECT_EQ(ticks, (std::vector<DWORD>{start + 20, start + 40, start + 60}));

    // A message loop with nothing else to do waits for the next tick.
    ticks.clear();
    MSG m;
    while (ticks.size() < 2 && GetMessage(&m, nullptr, 0, 0))
        DispatchMessage(&m);
    EXPECT_EQ(ticks, (std::vector<DWORD>{start + 80, start + 100}));
    EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(MMSYSERR_NOERROR));
}

} // namespace
