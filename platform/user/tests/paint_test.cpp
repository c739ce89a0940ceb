// Painting: the order of WM_NCPAINT, WM_ERASEBKGND and WM_PAINT, update regions,
// what reaches the desktop, scrolling, and a click through the screen's own queue.
#include "platform/gdi/wingdi.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/tests/msg_log.h"

using namespace usertest;

namespace {

class PaintTest : public DesktopTest {
protected:
    pl::HeadlessScreen& Screen() { return static_cast<pl::HeadlessScreen&>(pl::GetScreen()); }
    COLORREF At(int x, int y) { return pl::XrgbToColorref(Screen().Pixel(x, y)); }
    HWND MakeWhite(const char* name, DWORD style, int x, int y, int cx, int cy,
                   HWND parent = nullptr) {
        WNDCLASS wc{};
        if (!GetClassInfo(nullptr, "WhiteLogged", &wc)) {
            GetClassInfo(nullptr, "Logged", &wc);
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            wc.lpszClassName = "WhiteLogged";
            RegisterClass(&wc);
        }
        HWND h = CreateWindowEx(0, "WhiteLogged", name, style, x, y, cx, cy, parent, nullptr,
                                nullptr, nullptr);
        log.names[h] = name;
        return h;
    }
};

TEST_F(PaintTest, NewWindowPaintsFrameThenBackgroundThenClientAndReachesTheDesktop) {
    log.only = {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT};
    HWND h = MakeWhite("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 300, 200);
    pl::user::RunUntilIdle();
    EXPECT_EQ(log.Joined(), "top:NCPAINT top:ERASEBKGND top:PAINT");
    EXPECT_EQ(At(200, 150), RGB(255, 255, 255));              // client: the class brush
    EXPECT_EQ(At(200, 60), GetSysColor(COLOR_ACTIVECAPTION)); // caption of the active window
    EXPECT_EQ(At(10, 10), GetSysColor(COLOR_BACKGROUND));     // the desktop around it
    RECT shown = Screen().TakePresented();
    EXPECT_LE(shown.left, 100);
    EXPECT_GE(shown.right, 400);
    // Nothing more to paint: the queue is empty.
    log.lines.clear();
    pl::user::RunUntilIdle();
    EXPECT_TRUE(log.lines.empty());
    (void)h;
}

TEST_F(PaintTest, GdiFlushShowsWhatWasDrawnWithoutWaiting) {
    HWND h = MakeWhite("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    pl::user::RunUntilIdle();
    Screen().TakePresented();
    HDC dc = GetDC(h);
    RECT r{10, 20, 30, 40};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(h, dc);
    // Shown at once, without the program waiting for messages.
    EXPECT_TRUE(GdiFlush());
    RECT shown = Screen().TakePresented(), both;
    UnionRect(&both, &shown, &r);
    EXPECT_TRUE(EqualRect(&both, &shown));
    EXPECT_EQ(At(15, 25), RGB(0, 0, 0));
}

// A window whose timer is due again before its paint ends never lets the
// queue run dry; what it paints still reaches the screen, a frame at a time.
LRESULT CALLBACK SlowPainter(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_TIMER) {
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    }
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(h, &ps);
        pl::clock::Advance(15);
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

TEST_F(PaintTest, ABusyTimerStillShowsWhatItPaints) {
    WNDCLASS wc{};
    wc.lpfnWndProc = SlowPainter;
    wc.lpszClassName = "SlowPainter";
    RegisterClass(&wc);
    HWND h = CreateWindowEx(0, "SlowPainter", "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr,
                            nullptr, nullptr, nullptr);
    pl::user::RunUntilIdle();
    SetTimer(h, 1, 10, nullptr);
    pl::clock::Advance(10);
    Screen().TakePresented();
    int presents = 0;
    for (int i = 0; i < 40; ++i) {
        MSG m;
        ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) << "the queue ran dry at " << i;
        DispatchMessage(&m);
        const RECT shown = Screen().TakePresented();
        if (shown.right > shown.left)
            ++presents;
    }
    EXPECT_GE(presents, 5);
    KillTimer(h, 1);
    DestroyWindow(h);
}

TEST_F(PaintTest, InvalidateValidateAndUpdateWindow) {
    HWND h = MakeWhite("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    pl::user::RunUntilIdle();
    log.lines.clear();
    log.only = {WM_PAINT, WM_ERASEBKGND};
    RECT r{10, 10, 20, 20};
    InvalidateRect(h, &r, FALSE);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(h, &u, FALSE));
    EXPECT_TRUE(EqualRect(&u, &r));
    ValidateRect(h, nullptr);
    pl::user::RunUntilIdle();
    EXPECT_TRUE(log.lines.empty());
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h); // paints at once, without the queue
    EXPECT_EQ(log.Joined(), "w:PAINT w:ERASEBKGND");
    EXPECT_FALSE(GetUpdateRect(h, &u, FALSE));
}

TEST_F(PaintTest, ChildrenPaintAfterTheirParentAndOverlapsClip) {
    HWND p = MakeWhite("parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 200);
    HWND c = MakeWhite("child", WS_CHILD | WS_VISIBLE, 50, 50, 50, 50, p);
    log.lines.clear();
    log.only = {WM_PAINT};
    pl::user::RunUntilIdle();
    EXPECT_EQ(log.Joined(), "parent:PAINT child:PAINT");
    // A window on top hides what is under it from the window below.
    HWND over = MakeWhite("over", WS_POPUP | WS_VISIBLE, 150, 150, 100, 100);
    pl::user::RunUntilIdle();
    // Drawing on the parent touches neither the child (WS_CLIPCHILDREN) nor the window above.
    HDC dc = GetDC(p);
    RECT all{0, 0, 200, 200};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, red);
    DeleteObject(red);
    ReleaseDC(p, dc);
    EXPECT_EQ(At(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(At(60, 60), RGB(255, 255, 255));
    EXPECT_EQ(At(175, 175), RGB(255, 255, 255));
    (void)c;
    (void)over;
}

// A child that draws through its parent's clipping (the controls, the
// thumbnails) still stays under the siblings above it when it clips them:
// a card repainted under a panel must not show through the panel.
TEST_F(PaintTest, AParentDcChildStaysUnderTheSiblingsAboveIt) {
    HWND p = MakeWhite("parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 200);
    WNDCLASS wc{};
    GetClassInfo(nullptr, "Logged", &wc);
    wc.style |= CS_PARENTDC;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    wc.hbrBackground = red;
    wc.lpszClassName = "RedParentDc";
    RegisterClass(&wc);
    struct Case {
        DWORD style;
        COLORREF underPanel; // where the panel covers the card
    } cases[] = {
        {WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, RGB(255, 255, 255)},
        // Without the style a child draws over its siblings, as it always may.
        {WS_CHILD | WS_VISIBLE, RGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        HWND card = CreateWindowEx(0, "RedParentDc", "card", c.style, 20, 20, 100, 100, p, nullptr,
                                   nullptr, nullptr);
        // Brought above the card, as a panel adopted by the card's window is.
        HWND panel =
            MakeWhite("panel", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 60, 60, 100, 100, p);
        SetWindowPos(panel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        pl::user::RunUntilIdle();
        ASSERT_EQ(At(40, 40), RGB(255, 0, 0));
        ASSERT_EQ(At(80, 80), RGB(255, 255, 255));
        InvalidateRect(card, nullptr, TRUE);
        pl::user::RunUntilIdle();
        EXPECT_EQ(At(40, 40), RGB(255, 0, 0)) << c.style;
        EXPECT_EQ(At(80, 80), c.underPanel) << "painted; style " << c.style;
        // Drawing through GetDC keeps to the same area.
        HDC dc = GetDC(card);
        RECT all{0, 0, 100, 100};
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        FillRect(dc, &all, black);
        ReleaseDC(card, dc);
        EXPECT_EQ(At(40, 40), RGB(0, 0, 0)) << c.style;
        EXPECT_EQ(At(90, 90), c.underPanel == RGB(255, 0, 0) ? RGB(0, 0, 0) : RGB(255, 255, 255))
            << "drawn; style " << c.style;
        DestroyWindow(panel);
        DestroyWindow(card);
    }
    DeleteObject(red);
}

TEST_F(PaintTest, HidingAWindowRepaintsWhatWasUnderIt) {
    HWND under = MakeWhite("under", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND over = MakeWhite("over", WS_POPUP | WS_VISIBLE, 100, 100, 50, 50);
    pl::user::RunUntilIdle();
    log.lines.clear();
    log.only = {WM_PAINT};
    ShowWindow(over, SW_HIDE);
    pl::user::RunUntilIdle();
    EXPECT_EQ(log.Joined(), "under:PAINT");
    (void)under;
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredStrip) {
    HWND h = MakeWhite("s", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    pl::user::RunUntilIdle();
    HDC dc = GetDC(h);
    RECT band{0, 40, 100, 50};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &band, red);
    DeleteObject(red);
    ReleaseDC(h, dc);
    ScrollWindow(h, 0, -20, nullptr, nullptr);
    EXPECT_EQ(At(50, 25), RGB(255, 0, 0));
    EXPECT_EQ(At(50, 45), RGB(255, 255, 255));
    RECT u;
    ASSERT_TRUE(GetUpdateRect(h, &u, FALSE));
    EXPECT_EQ(u.top, 80);
    EXPECT_EQ(u.bottom, 100);
}

TEST_F(PaintTest, ClickInjectedThroughTheScreenReachesTheChildAtClientCoordinates) {
    HWND top = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 400, 300);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 10, 20, 50, 40, top, 1);
    std::vector<std::string> got;
    log.handler = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP)
            got.push_back(log.names[h] + "@" + std::to_string(GET_X_LPARAM(l)) + "," +
                          std::to_string(GET_Y_LPARAM(l)));
        return false;
    };
    Screen().InjectClick(104 + 10 + 5, 73 + 20 + 7);
    Screen().RunUntilIdle();
    EXPECT_EQ(got, (std::vector<std::string>{"child@5,7", "child@5,7"}));
    (void)child;
}

TEST_F(PaintTest, CloseBoxClosesTheWindow) {
    HWND top = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 400, 300);
    pl::user::RunUntilIdle();
    RECT wr;
    GetWindowRect(top, &wr);
    // The close box sits at the right end of the caption.
    Screen().InjectClick(wr.right - 4 - 9, wr.top + 4 + 9);
    Screen().RunUntilIdle();
    EXPECT_FALSE(IsWindow(top));
}

} // namespace

namespace {
using usertest::DesktopTest;

TEST_F(DesktopTest, TransparentCoverTakesClicksButLetsTheWindowBelowDraw) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND cover = Make("cover", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, main, 0, WS_EX_TRANSPARENT);
    pl::user::RunUntilIdle();
    HDC dc = GetDC(main);
    RECT r{10, 10, 20, 20};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    DeleteObject(red);
    ReleaseDC(main, dc);
    auto& screen = static_cast<pl::HeadlessScreen&>(pl::GetScreen());
    EXPECT_EQ(pl::XrgbToColorref(screen.Pixel(15, 15)), RGB(255, 0, 0));
    EXPECT_EQ(WindowFromPoint(POINT{15, 15}), cover);
}
} // namespace

namespace {
using usertest::DesktopTest;
TEST_F(DesktopTest, DraggingTheCaptionMovesTheWindowAndTheFrameSizesIt) {
    HWND top = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    pl::user::RunUntilIdle();
    auto& screen = static_cast<pl::HeadlessScreen&>(pl::GetScreen());
    screen.InjectMouseButton(200, 110, 0, true); // on the caption
    screen.InjectMouseMove(230, 150);
    screen.InjectMouseButton(230, 150, 0, false);
    screen.RunUntilIdle();
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 140);
    screen.InjectMouseButton(r.right - 1, 250, 0, true); // the right edge of the thick frame
    screen.InjectMouseMove(r.right + 49, 250);
    screen.InjectMouseButton(r.right + 49, 250, 0, false);
    screen.RunUntilIdle();
    GetWindowRect(top, &r);
    EXPECT_EQ(r.right - r.left, 350);
    EXPECT_EQ(r.bottom - r.top, 200);
}
} // namespace
