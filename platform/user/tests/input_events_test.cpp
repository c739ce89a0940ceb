// Input the program makes itself, and the key of a character.
#include "platform/kernel/process.h"
#include "platform/user/tests/msg_log.h"

using namespace usertest;

namespace {

// Checks input that a program generates for itself, the mapping from characters to keys, and the
// thread and process a window belongs to. Synthetic mouse events are queued like real ones, so the
// test runs the queue before it compares what the window received. The key table needs no window
// and therefore runs without the desktop fixture.
class InputEventsTest : public DesktopTest {};

TEST_F(InputEventsTest, MouseEventMovesThePointerAndClicksWhereItIs) {
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
    std::vector<std::string> at;
    log.handler = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (h == w && (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_RBUTTONDOWN))
            at.push_back(MessageName(m) + " " + std::to_string(GET_X_LPARAM(l)) + "," +
                         std::to_string(GET_Y_LPARAM(l)));
        // False lets the message go on to its usual handling; the handler just listens.
        return false;
    };
    SetCursorPos(110, 120);
    mouse_event(MOUSEEVENTF_MOVE, 30, 5, 0, 0);
    // One call with both flags gives two messages, the press before the release.
    mouse_event(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    pl::user::RunUntilIdle();
    // Absolute: 0..65535 across the 1024 x 768 desktop.
    mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_RIGHTDOWN, 16384, 10923, 0,
                0);
    pl::user::RunUntilIdle();
    // 110 + 30 and 120 + 5 make 140,125, which is 40,25 in a frameless window at 100,100. The
    // absolute move scales by 65536: 16384 * 1024 / 65536 = 256 and 10923 * 768 / 65536 = 128, so
    // 156,28 inside the window.
    EXPECT_EQ(at, (std::vector<std::string>{"LBUTTONDOWN 40,25", "LBUTTONUP 40,25",
                                            std::to_string(WM_RBUTTONDOWN) + " 156,28"}));
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 256);
    EXPECT_EQ(p.y, 128);
    // Releases the button so that it does not stay down after the test.
    mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
    pl::user::RunUntilIdle();
}

TEST(VkKeyScanTest, CharactersGiveTheirKeyAndShiftState) {
    // The low byte is the virtual key and the high byte the modifiers, 1 for Shift and 2 for Ctrl.
    // Line feed is 0x20D, Ctrl with Enter, and -1 means that no key gives the character.
    struct Case {
        char ch;
        SHORT key;
    } cases[] = {{'a', 'A'},         {'Z', 0x100 | 'Z'},    {'7', '7'},
                 {'&', 0x100 | '7'}, {' ', VK_SPACE},       {'\t', VK_TAB},
                 {'\r', VK_RETURN},  {'\n', 0x20D},         {'\x1b', VK_ESCAPE},
                 {'\b', VK_BACK},    {'\x03', 0x200 | 'C'}, {';', 0xBA},
                 {':', 0x1BA},       {'"', 0x1DE},          {'/', 0xBF},
                 {'?', 0x1BF},       {'\xe9', -1},          {'\0', -1}};
    for (Case c : cases)
        EXPECT_EQ(VkKeyScan(c.ch), c.key) << static_cast<int>(static_cast<unsigned char>(c.ch));
}

TEST_F(InputEventsTest, TheWindowsThreadIsTheCallingThreadAndTheProcessesFirst) {
    HWND w = Make("w", WS_POPUP, 0, 0, 10, 10);
    DWORD pid = 0;
    EXPECT_EQ(GetWindowThreadProcessId(w, &pid), GetCurrentThreadId());
    EXPECT_EQ(pid, GetCurrentProcessId());
    DWORD other = 0;
    // Joined before other is read, so the value is complete and the access is no race.
    std::thread([&] { other = GetCurrentThreadId(); }).join();
    EXPECT_NE(other, GetCurrentThreadId());
}

} // namespace
