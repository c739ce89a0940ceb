// The window rectangle around a client rectangle and the z-order sentinels.
#include "platform/afx/win/tests/afx_desktop.h"

using namespace afxtest;

namespace {

// Checks window geometry and stacking on real windows of the test desktop. The first test creates
// a window, takes its client rectangle to screen coordinates, lets CalcWindowRect grow it again
// and compares the result with the rectangle the window really has. The second moves sibling
// windows with the sentinels and reads the order back through GetWindow.
class Layout : public DesktopTest {};

TEST_F(Layout, TheWindowRectangleIsTheClientRectangleWithTheFrameAround) {
    const struct {
        DWORD style, exStyle;
        UINT adjust;
    } cases[] = {
        {WS_POPUP, 0, CWnd::adjustBorder},
        {WS_OVERLAPPEDWINDOW, 0, CWnd::adjustBorder},
        {WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE, CWnd::adjustBorder},
        {WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, CWnd::adjustOutside},
        {WS_POPUP | WS_CAPTION | WS_VSCROLL, 0, CWnd::adjustOutside},
    };
    // Serves the cases with WS_CHILD, which cannot be created without a parent. The others get
    // none.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_POPUP | WS_VISIBLE,
                                CRect(0, 0, 600, 400), nullptr, 0));
    for (const auto& c : cases) {
        CWnd w;
        ASSERT_TRUE(w.CreateEx(c.exStyle, AfxRegisterWndClass(0), "w", c.style | WS_VISIBLE,
                               CRect(10, 10, 210, 160), (c.style & WS_CHILD) ? &parent : nullptr,
                               0));
        CRect client;
        w.GetClientRect(&client);
        // GetClientRect starts at (0, 0), whereas GetWindowRect answers in screen coordinates, so
        // the two can be compared only after this.
        w.ClientToScreen(&client);
        CRect calc = client;
        w.CalcWindowRect(&calc, c.adjust);
        CRect actual;
        w.GetWindowRect(&actual);
        // Of the five cases only the third, a client edge with adjustBorder, takes the other
        // branch.
        if (c.adjust == CWnd::adjustOutside || !(c.exStyle & WS_EX_CLIENTEDGE)) {
            EXPECT_EQ(calc, actual) << std::hex << c.style;
        } else {
            // The border answer leaves the client edge out.
            const int edge = ::GetSystemMetrics(SM_CXEDGE);
            // Takes the client edge off all four sides of the real rectangle before comparing.
            actual.DeflateRect(edge, edge);
            EXPECT_EQ(calc, actual) << std::hex << c.style;
        }
        w.DestroyWindow();
    }
}

TEST_F(Layout, TheSentinelsPlaceAWindowInTheZOrder) {
    EXPECT_EQ(CWnd::wndTop.m_hWnd, HWND_TOP);
    EXPECT_EQ(CWnd::wndBottom.m_hWnd, HWND_BOTTOM);
    EXPECT_EQ(CWnd::wndTopMost.m_hWnd, HWND_TOPMOST);
    EXPECT_EQ(CWnd::wndNoTopMost.m_hWnd, HWND_NOTOPMOST);
    CWnd parent, a, b, c;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_POPUP | WS_VISIBLE,
                                CRect(0, 0, 300, 300), nullptr, 0));
    for (CWnd* w : {&a, &b, &c})
        ASSERT_TRUE(w->CreateEx(0, AfxRegisterWndClass(0), "c", WS_CHILD | WS_VISIBLE,
                                CRect(0, 0, 50, 50), &parent, 0));
    a.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // GW_CHILD gives the topmost child, and GW_HWNDLAST goes from there to the bottom of its
    // siblings.
    EXPECT_EQ(parent.GetWindow(GW_CHILD)->GetWindow(GW_HWNDLAST)->m_hWnd, a.m_hWnd);
    a.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(parent.GetWindow(GW_CHILD)->m_hWnd, a.m_hWnd);
    // A window passed in place of a sentinel is the one to be placed behind, so c comes directly
    // after a.
    c.SetWindowPos(&a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); // behind a
    EXPECT_EQ(a.GetWindow(GW_HWNDNEXT)->m_hWnd, c.m_hWnd);
}

} // namespace
