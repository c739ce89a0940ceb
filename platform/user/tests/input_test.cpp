// Mouse routing, capture, double clicks and the mouse hook.
#include "platform/screen/headless_screen.h"
#include "platform/user/src/raw_input.h"
#include "platform/user/tests/msg_log.h"

#include <csignal>
#include <string>

using namespace usertest;
using pl::user::RawInput;

namespace {

class InputTest : public DesktopTest {
protected:
    void Move(int x, int y) { pl::user::HandleRawInput(RawInput{RawInput::MouseMove, x, y}); }
    void Button(int x, int y, bool down) {
        // Does not run the queue, so several events can pile up before the first is delivered.
        RawInput in{RawInput::MouseButton, x, y};
        in.down = down;
        pl::user::HandleRawInput(in);
    }
    void Click(int x, int y) {
        Button(x, y, true);
        Button(x, y, false);
        pl::user::RunUntilIdle();
    }
    void SetUp() override {
        DesktopTest::SetUp();
        top = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 400, 300);
        child = Make("child", WS_CHILD | WS_VISIBLE, 10, 20, 50, 40, top, 1);
        other = Make("other", WS_CHILD | WS_VISIBLE, 100, 20, 50, 40, top, 2);
        // Drops what creating the windows has logged, so each test starts from an empty log.
        log.lines.clear();
        log.handler = [this](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
            if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST)
                points.push_back(log.names[h] + "@" + std::to_string(GET_X_LPARAM(l)) + "," +
                                 std::to_string(GET_Y_LPARAM(l)));
            return false;
        };
    }
    HWND top{}, child{}, other{};
    std::vector<std::string> points;
    // Client origin of top on the desktop: frame 4, caption 19.
    const int cx0 = 104, cy0 = 73;
};

TEST_F(InputTest, ClickAtDesktopCoordinatesReachesTheChildAtClientCoordinates) {
    log.only = {WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP};
    Click(cx0 + 10 + 5, cy0 + 20 + 7);
    EXPECT_EQ(points, (std::vector<std::string>{"child@5,7", "child@5,7"}));
    // Press and release are both hit-tested and given a cursor before either button message is
    // delivered. WM_SETCURSOR appears twice per event because the child's default handling passes
    // it to the parent.
    EXPECT_EQ(log.Joined(),
              "child:NCHITTEST child:SETCURSOR top:SETCURSOR child:NCHITTEST child:SETCURSOR "
              "top:SETCURSOR child:LBUTTONDOWN child:LBUTTONUP");
    points.clear();
    Click(cx0 + 100, cy0 + 20);
    EXPECT_EQ(points, (std::vector<std::string>{"other@0,0", "other@0,0"}));
    points.clear();
    Click(cx0 + 70, cy0 + 100); // between the children: the parent's client area
    EXPECT_EQ(points, (std::vector<std::string>{"top@70,100", "top@70,100"}));
}

TEST_F(InputTest, CaptureSendsEveryMouseMessageToTheCapturingWindow) {
    SetCapture(child);
    Move(0, 0);
    Button(cx0 + 120, cy0 + 30, true);
    pl::user::RunUntilIdle();
    // The child's client area starts at 114,93 on the desktop, so 0,0 becomes -114,-93. The press
    // lies over other but still goes to the child, at 110,10.
    EXPECT_EQ(points, (std::vector<std::string>{"child@-114,-93", "child@110,10"}));
    log.lines.clear();
    log.only = {WM_CAPTURECHANGED};
    ReleaseCapture();
    // Logged without running the queue, so the message is sent during ReleaseCapture itself.
    EXPECT_EQ(log.Joined(), "child:CAPTURECHANGED");
    EXPECT_EQ(GetCapture(), nullptr);
    points.clear();
    Button(cx0 + 120, cy0 + 30, false);
    pl::user::RunUntilIdle();
    // The same point as before now reaches the window beneath it.
    EXPECT_EQ(points, (std::vector<std::string>{"other@20,10"}));
}

TEST_F(InputTest, DoubleClickNeedsTheSecondClickWithinTheDoubleClickTime) {
    EXPECT_EQ(GetDoubleClickTime(), 500u);
    struct Case {
        uint32_t gap;
        int dx;
        const char* second;
    } cases[] = {{500, 0, "child:LBUTTONDBLCLK"},
                 {501, 0, "child:LBUTTONDOWN"},
                 {100, 3, "child:LBUTTONDOWN"},
                 {100, 2, "child:LBUTTONDBLCLK"}};
    for (const Case& c : cases) {
        // Longer than the 500 ms limit, so the first click of a case cannot pair with the last one
        // of the case before.
        pl::user::AdvanceTime(2000); // forget the last click
        log.lines.clear();
        log.only = {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK};
        Click(cx0 + 20, cy0 + 30);
        pl::clock::Advance(c.gap);
        Click(cx0 + 20 + c.dx, cy0 + 30);
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[0], "child:LBUTTONDOWN");
        EXPECT_EQ(log.lines[1], c.second) << "gap " << c.gap << " dx " << c.dx;
    }
}

TEST_F(InputTest, ThirdClickAfterADoubleClickIsAPlainClick) {
    log.only = {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK};
    for (int i = 0; i < 3; ++i)
        Click(cx0 + 20, cy0 + 30);
    // A double click uses up both presses; otherwise the third would pair with the second.
    EXPECT_EQ(log.Joined(), "child:LBUTTONDOWN child:LBUTTONDBLCLK child:LBUTTONDOWN");
}

// A hook procedure receives no user data, so what it saw goes into a global.
HWND g_hookSaw = nullptr;
LRESULT CALLBACK SwallowingHook(int code, WPARAM msg, LPARAM lp) {
    auto* mh = reinterpret_cast<MOUSEHOOKSTRUCT*>(lp);
    if (code == HC_ACTION && msg == WM_LBUTTONDOWN) {
        g_hookSaw = mh->hwnd;
        // A nonzero result stops the message from reaching the window; everything else is passed
        // along the chain.
        return 1;
    }
    return CallNextHookEx(nullptr, code, msg, lp);
}

TEST_F(InputTest, MouseHookSeesMessagesFirstAndCanSwallowThem) {
    HHOOK h = SetWindowsHookEx(WH_MOUSE, SwallowingHook, nullptr, 0);
    ASSERT_TRUE(h);
    Click(cx0 + 20, cy0 + 30);
    EXPECT_EQ(g_hookSaw, child);
    EXPECT_EQ(points, (std::vector<std::string>{"child@10,10"})); // only the button-up
    // Left installed, the hook would swallow presses in the tests that follow. The second call
    // fails because the handle is gone.
    EXPECT_TRUE(UnhookWindowsHookEx(h));
    EXPECT_FALSE(UnhookWindowsHookEx(h));
}

TEST_F(InputTest, ClickOnAnInactiveWindowActivatesItFirst) {
    HWND second = Make("second", WS_POPUP | WS_VISIBLE, 600, 500, 100, 100);
    // Showing a new top-level window activates it, which is what makes top the inactive one.
    EXPECT_EQ(GetActiveWindow(), second);
    log.lines.clear();
    log.only = {WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN};
    Click(cx0 + 20, cy0 + 30);
    // The question travels from the child to its parent, then the old window is deactivated and
    // the new one activated, and the press arrives last.
    EXPECT_EQ(
        log.Joined(),
        "child:MOUSEACTIVATE top:MOUSEACTIVATE second:ACTIVATE top:ACTIVATE child:LBUTTONDOWN");
    EXPECT_EQ(GetActiveWindow(), top);
}

TEST_F(InputTest, AClickOnADisabledChildGoesToWhatIsBelowIt) {
    EnableWindow(child, FALSE);
    log.lines.clear();
    log.only = {WM_NCHITTEST, WM_LBUTTONDOWN};
    Click(cx0 + 20, cy0 + 30);
    // The point is inside the child, yet it is reported in the parent's coordinates, because a
    // disabled window is passed over in the search.
    EXPECT_EQ(points, (std::vector<std::string>{"top@20,30", "top@20,30"}));
    EXPECT_EQ(log.Joined(), "top:NCHITTEST top:NCHITTEST top:LBUTTONDOWN");
    EXPECT_EQ(WindowFromPoint(POINT{cx0 + 20, cy0 + 30}), top);
    // A disabled child over an enabled sibling lets the sibling have it.
    HWND over = Make("over", WS_CHILD | WS_VISIBLE | WS_DISABLED, 100, 20, 20, 20, top, 3);
    // Put at the front so that it really covers other; the zeros are ignored because of SWP_NOMOVE
    // and SWP_NOSIZE.
    SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    points.clear();
    Click(cx0 + 105, cy0 + 25);
    EXPECT_EQ(points, (std::vector<std::string>{"other@5,5", "other@5,5"}));
}

TEST_F(InputTest, ADisabledTopLevelWindowTakesNoClicks) {
    EnableWindow(top, FALSE);
    Click(cx0 + 20, cy0 + 30);
    // The point lies over an enabled child, but a disabled top-level window blocks its children as
    // well.
    EXPECT_TRUE(points.empty());
}

TEST_F(InputTest, APostedKeyPressGivesItsCharacterThroughTranslateMessage) {
    SetFocus(child);
    std::string chars;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT*) {
        if (m == WM_CHAR || m == WM_SYSCHAR)
            chars += log.names[h] + (m == WM_SYSCHAR ? ":sys" : ":") +
                     std::string(1, static_cast<char>(w)) + " ";
        return false;
    };
    // Posted key presses, as a window that passes keys on to its parent posts them.
    PostMessage(top, WM_KEYDOWN, 'A', 1);
    PostMessage(top, WM_KEYDOWN, VK_RETURN, 1);
    PostMessage(top, WM_KEYDOWN, VK_LEFT, 1); // no character
    PostMessage(top, WM_KEYDOWN, '7', 1);
    // Bit 29 says that Alt is held, so the character comes as WM_SYSCHAR.
    PostMessage(top, WM_SYSKEYDOWN, 'X', 1 | (1 << 29));
    pl::user::RunUntilIdle();
    // The characters go to top, the window the keys were posted to, although the child has the
    // focus. Without Shift the key A gives a small a.
    EXPECT_EQ(chars, "top:a top:\r top:7 top:sysx ");
    // With Shift held the upper case and the shifted digit row.
    RawInput k{RawInput::Key};
    k.vk = VK_SHIFT;
    k.down = true;
    pl::user::HandleRawInput(k);
    pl::user::RunUntilIdle();
    chars.clear();
    PostMessage(top, WM_KEYDOWN, 'A', 1);
    PostMessage(top, WM_KEYDOWN, '7', 1);
    PostMessage(top, WM_KEYDOWN, 0xBF, 1);
    pl::user::RunUntilIdle();
    EXPECT_EQ(chars, "top:A top:& top:? ");
    // A typed key brings its character once: the devices deliver it, translation adds none.
    chars.clear();
    // k.down is still true from the Shift press, so this is a press of B with Shift held.
    k.vk = 'B';
    pl::user::HandleRawInput(k);
    RawInput c{RawInput::Char};
    c.ch = 'B';
    pl::user::HandleRawInput(c);
    pl::user::RunUntilIdle();
    EXPECT_EQ(chars, "child:B ");
}

// A point of the caption where the hit test answers `hit`.
POINT CaptionPoint(HWND h, LRESULT hit) {
    RECT r;
    GetWindowRect(h, &r);
    // Searches leftwards along a row in the middle of the caption, so the first hit is the
    // button's right edge; going 3 pixels further puts the click well inside.
    for (int x = r.right - 1; x > r.left; --x)
        if (SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(x, r.top + 12)) == hit)
            return POINT{x - 3, r.top + 12};
    // Does not stop the test, so the caller goes on with the point 0,0.
    ADD_FAILURE() << "no caption part " << hit;
    return POINT{0, 0};
}

TEST_F(InputTest, TheCaptionButtonsMinimiseMaximiseAndRestore) {
    auto& screen = static_cast<pl::HeadlessScreen&>(pl::GetScreen());
    RECT normal;
    GetWindowRect(top, &normal);
    POINT max = CaptionPoint(top, HTMAXBUTTON);
    Click(max.x, max.y);
    EXPECT_TRUE(IsZoomed(top));
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.right - r.left, 1024 + 8); // the frame lies off the screen's edges
    // Looked up again because the button moved along with the window's right edge.
    max = CaptionPoint(top, HTMAXBUTTON);
    Click(max.x, max.y); // now the restore button
    EXPECT_FALSE(IsZoomed(top));
    GetWindowRect(top, &r);
    EXPECT_TRUE(EqualRect(&r, &normal));

    POINT min = CaptionPoint(top, HTMINBUTTON);
    Click(min.x, min.y);
    EXPECT_TRUE(IsIconic(top));
    // Minimised is not hidden: the window keeps its visible state although no point on the desktop
    // finds it.
    EXPECT_TRUE(IsWindowVisible(top));
    EXPECT_TRUE(screen.Minimized()); // the screen's window goes to the host's task bar
    EXPECT_EQ(WindowFromPoint(POINT{cx0 + 20, cy0 + 30}), nullptr); // nothing left on the desktop
    // The user restores the screen's window: the program's window comes back.
    screen.InjectRestore();
    pl::user::RunUntilIdle();
    EXPECT_FALSE(IsIconic(top));
    GetWindowRect(top, &r);
    EXPECT_TRUE(EqualRect(&r, &normal));
    // Or the program restores it.
    ShowWindow(top, SW_MINIMIZE);
    // Checked without running the queue, so the screen follows the program's call at once.
    EXPECT_TRUE(screen.Minimized());
    ShowWindow(top, SW_RESTORE);
    EXPECT_FALSE(screen.Minimized());
    EXPECT_FALSE(IsIconic(top));
}

TEST_F(InputTest, ATerminationSignalAsksEveryTopLevelWindowToClose) {
    HWND second = Make("second", WS_POPUP, 600, 500, 100, 100); // hidden, unowned
    HWND owned = CreateWindowEx(0, "Logged", "owned", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, top,
                                nullptr, nullptr, nullptr);
    log.names[owned] = "owned";
    log.lines.clear();
    log.only = {WM_CLOSE};
    // The main window keeps itself open (as one that asks the user first may).
    log.handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        *r = 0;
        return m == WM_CLOSE && h == top;
    };
    // Has to come before the raise, since the default action of SIGTERM would end the test
    // program.
    pl::user::CloseOnTerminationSignals();
    std::raise(SIGTERM);
    pl::user::RunUntilIdle();
    // Puts the usual behaviour back before the checks, so a later signal ends the process again.
    pl::user::DefaultTerminationSignals();
    // The hidden window is asked too. The owned one is not, so its absence from the log is part of
    // the check.
    EXPECT_EQ(log.Joined(), "second:CLOSE top:CLOSE");
    EXPECT_FALSE(IsWindow(second)); // closed the default way
    // Closing the screen's window asks the same.
    static_cast<pl::HeadlessScreen&>(pl::GetScreen()).InjectQuit();
    pl::user::RunUntilIdle(); // the device event becomes the request
    pl::user::RunUntilIdle();
    // Just one more entry, because second was destroyed in the first round while top refused to
    // close.
    EXPECT_EQ(log.Joined(), "second:CLOSE top:CLOSE top:CLOSE");
}

TEST_F(InputTest, WheelNotchesScrollTheWindowWithAVerticalScrollBarThreeLinesEach) {
    // A list with its own scroll bar, and a plain child over a parent that has one.
    HWND list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 200, 20, 150, 100,
                             top, nullptr, nullptr, nullptr);
    // 40 rows are more than a list 100 pixels high can show, so there is room to scroll.
    for (int i = 0; i < 40; ++i)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
    auto wheel = [](int x, int y, int notches) {
        RawInput in{RawInput::Wheel, x, y};
        in.notches = notches;
        pl::user::HandleRawInput(in);
        pl::user::RunUntilIdle();
    };
    // A negative notch scrolls down. The top row goes 0, 3, then 3 + 6 = 9, and one notch back
    // gives 6.
    wheel(cx0 + 250, cy0 + 50, -1);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 3);
    wheel(cx0 + 250, cy0 + 50, -2);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 9);
    wheel(cx0 + 250, cy0 + 50, 1);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 6);
    // Over the child: the parent with the scroll bar gets the lines.
    SetWindowLong(top, GWL_STYLE, GetWindowLong(top, GWL_STYLE) | WS_VSCROLL);
    log.lines.clear();
    log.only = {WM_VSCROLL};
    wheel(cx0 + 15, cy0 + 25, -1);
    // One notch gives four messages, one more than the three lines. The log shows the number
    // because it has no name for WM_VSCROLL.
    EXPECT_EQ(log.Joined(), "top:277 top:277 top:277 top:277"); // WM_VSCROLL
    // Under a modal box (the top window disabled) nothing scrolls.
    log.lines.clear();
    EnableWindow(top, FALSE);
    // The child under the pointer is enabled itself; the disabled window above it is what stops
    // the wheel.
    wheel(cx0 + 15, cy0 + 25, -1);
    EXPECT_EQ(log.Joined(), "");
    EnableWindow(top, TRUE);
}

TEST_F(InputTest, KeysGoToTheFocusAndKeyStateFollowsTheMessages) {
    SetFocus(child);
    log.lines.clear();
    log.only = {WM_KEYDOWN, WM_CHAR, WM_KEYUP};
    RawInput k{RawInput::Key};
    k.vk = VK_SHIFT;
    k.down = true;
    pl::user::HandleRawInput(k);
    // The asynchronous state changes as soon as the device reports the key, while GetKeyState
    // waits until the message has been taken from the queue.
    EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000); // not until the program has read it
    pl::user::RunUntilIdle();
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    RawInput c{RawInput::Char};
    c.ch = 0xE9; // e acute in Windows-1252
    pl::user::HandleRawInput(c);
    pl::user::RunUntilIdle();
    // No KEYUP appears, because the test never lets go of Shift.
    EXPECT_EQ(log.Joined(), "child:KEYDOWN child:CHAR");
}

} // namespace
