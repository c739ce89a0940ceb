// Window tree, creation and destruction order, placement and coordinates.
#include "platform/user/tests/msg_log.h"

using namespace usertest;

namespace {

// Pins down how windows are created, destroyed, placed, ordered, found and given data. Windows
// made with Make write the messages they get to the log, and the tests compare the joined lines
// with an exact sequence. Where creation itself is not the subject, a test clears the lines after
// its setup, and log.only narrows them to the messages that matter. A handler can step in:
// returning true answers the message with *r, returning false lets it go on.
class WindowTest : public DesktopTest {};

TEST_F(WindowTest, HiddenTopLevelCreationSendsTheStandardSequence) {
    HWND h = Make("top", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200);
    ASSERT_TRUE(h);
    EXPECT_EQ(log.Joined(),
              "top:GETMINMAXINFO top:NCCREATE top:NCCALCSIZE top:CREATE top:SIZE top:MOVE");
}

// Showing happens inside creation: the window is activated, focused and painted between CREATE and
// the first SIZE and MOVE. Code handling WM_SETFOCUS or WM_ERASEBKGND therefore cannot count on
// having had a WM_SIZE.
TEST_F(WindowTest, VisibleTopLevelIsShownActivatedAndFocusedBeforeItsFirstSize) {
    HWND h = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200);
    ASSERT_TRUE(h);
    EXPECT_EQ(log.Joined(),
              "top:GETMINMAXINFO top:NCCREATE top:NCCALCSIZE top:CREATE top:SHOWWINDOW "
              "top:WINDOWPOSCHANGING top:ACTIVATEAPP top:NCACTIVATE top:ACTIVATE top:SETFOCUS "
              "top:NCPAINT top:ERASEBKGND top:WINDOWPOSCHANGED top:SIZE top:MOVE");
    EXPECT_EQ(GetActiveWindow(), h);
    EXPECT_EQ(GetFocus(), h);
}

TEST_F(WindowTest, ChildCreationNotifiesTheParentAndSkipsMinMaxInfo) {
    HWND p = Make("parent", WS_POPUP, 0, 0, 200, 200);
    log.lines.clear();
    // For a child the last argument is its control id, which GetDlgCtrlID and GetDlgItem give back
    // below.
    HWND c = Make("child", WS_CHILD, 5, 5, 50, 50, p, 7);
    ASSERT_TRUE(c);
    EXPECT_EQ(
        log.Joined(),
        "child:NCCREATE child:NCCALCSIZE child:CREATE child:SIZE child:MOVE parent:PARENTNOTIFY");
    EXPECT_EQ(GetDlgCtrlID(c), 7);
    EXPECT_EQ(GetDlgItem(p, 7), c);
    EXPECT_EQ(GetParent(c), p);
}

TEST_F(WindowTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
    HWND p = Make("p", WS_POPUP, 0, 0, 200, 200);
    HWND a = Make("a", WS_CHILD, 0, 0, 50, 50, p, 1, WS_EX_NOPARENTNOTIFY);
    HWND a1 = Make("a1", WS_CHILD, 0, 0, 10, 10, a, 2, WS_EX_NOPARENTNOTIFY);
    HWND b = Make("b", WS_CHILD, 60, 0, 50, 50, p, 3, WS_EX_NOPARENTNOTIFY);
    log.lines.clear();
    log.only = {WM_DESTROY, WM_NCDESTROY};
    EXPECT_TRUE(DestroyWindow(p));
    // Two walks over the tree p(a(a1), b): DESTROY goes from the parent down, while its children
    // still exist, and NCDESTROY comes back from the leaves up, so p is last.
    EXPECT_EQ(log.Joined(), "p:DESTROY a:DESTROY a1:DESTROY b:DESTROY a1:NCDESTROY a:NCDESTROY "
                            "b:NCDESTROY p:NCDESTROY");
    for (HWND h : {p, a, a1, b})
        EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, OwnedPopupsAreDestroyedWithTheirOwner) {
    HWND owner = Make("owner", WS_POPUP, 0, 0, 100, 100);
    // For a popup the window passed here becomes the owner and not the parent, hence the check
    // through GW_OWNER.
    HWND owned = Make("owned", WS_POPUP, 0, 0, 50, 50, owner);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    log.only = {WM_DESTROY};
    log.lines.clear();
    DestroyWindow(owner);
    // The reverse of the order for children: an owned popup is gone before its owner gets
    // WM_DESTROY.
    EXPECT_EQ(log.Joined(), "owned:DESTROY owner:DESTROY");
    EXPECT_FALSE(IsWindow(owned));
}

TEST_F(WindowTest, CreateRefusedByNcCreateOrCreateLeavesNoWindow) {
    for (UINT refuse : {static_cast<UINT>(WM_NCCREATE), static_cast<UINT>(WM_CREATE)}) {
        log.lines.clear();
        log.handler = [refuse](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
            // The two messages refuse with different values: WM_NCCREATE with FALSE, WM_CREATE
            // with -1. A 0 from WM_CREATE would mean success.
            if (m != refuse)
                return false;
            *r = m == WM_CREATE ? -1 : FALSE;
            return true;
        };
        EXPECT_EQ(Make("x", WS_POPUP, 0, 0, 10, 10), nullptr);
        // Even a refused window gets WM_NCDESTROY as its last message, so whatever a window
        // procedure set up in WM_NCCREATE can be released there.
        EXPECT_EQ(log.lines.back(), "x:NCDESTROY");
    }
}

TEST_F(WindowTest, ErrorsOnBadClassAndChildWithoutParent) {
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                             nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_EQ(
        CreateWindowEx(0, "Logged", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "logged"; // names are compared without regard to case
    // The class Logged exists already, so the second registration fails and returns the atom 0.
    EXPECT_EQ(RegisterClass(&wc), 0);
}

TEST_F(WindowTest, CoordinatesBetweenWindows) {
    HWND top = Make("top", WS_OVERLAPPEDWINDOW, 100, 50, 400, 300);
    RECT wr, cr;
    GetWindowRect(top, &wr);
    GetClientRect(top, &cr);
    EXPECT_EQ(wr.left, 100);
    EXPECT_EQ(wr.right, 500);
    // Thick frame 4, caption 19.
    EXPECT_EQ(cr.right, 400 - 8);
    EXPECT_EQ(cr.bottom, 300 - 8 - 19);
    // The way back: a client area of 392 by 273 must grow to the 400 by 300 the window was made
    // with.
    RECT adj{0, 0, cr.right, cr.bottom};
    AdjustWindowRectEx(&adj, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(adj.right - adj.left, 400);
    EXPECT_EQ(adj.bottom - adj.top, 300);
    HWND child = Make("child", WS_CHILD | WS_BORDER, 10, 20, 50, 40, top, 1);
    POINT p{0, 0};
    // The child's client origin lies inside its own one-pixel border, which adds the final 1: x =
    // 115 and y = 94 on the screen. Less the top window's client origin at 104, 73 that leaves 11,
    // 21.
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 100 + 4 + 10 + 1);
    EXPECT_EQ(p.y, 50 + 4 + 19 + 20 + 1);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 21);
    POINT q{0, 0};
    MapWindowPoints(child, top, &q, 1);
    EXPECT_EQ(q.x, 11);
    EXPECT_EQ(q.y, 21);
}

TEST_F(WindowTest, SetWindowPosLetsWindowPosChangingEditThePlacement) {
    HWND h = Make("w", WS_POPUP, 0, 0, 100, 100);
    log.handler = [](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_WINDOWPOSCHANGING) {
            auto* wp = reinterpret_cast<WINDOWPOS*>(l);
            if (wp->cx > 150)
                wp->cx = 150; // a width limit, as a window of fixed width keeps
        }
        // Returning false lets default handling go on with the edited structure, so a requested
        // width of 300 becomes 150 while the height of 120 stays.
        return false;
    };
    log.lines.clear();
    SetWindowPos(h, nullptr, 5, 6, 300, 120, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.right - r.left, 150);
    EXPECT_EQ(r.bottom - r.top, 120);
    EXPECT_EQ(log.Joined(),
              "w:WINDOWPOSCHANGING w:NCCALCSIZE w:WINDOWPOSCHANGED w:MOVE w:SIZE"); // hidden:
                                                                                    // nothing drawn
}

TEST_F(WindowTest, ZOrderChildrenInCreationOrderAndTopLevelNewestFirst) {
    HWND p = Make("p", WS_POPUP, 0, 0, 100, 100);
    HWND a = Make("a", WS_CHILD, 0, 0, 10, 10, p, 1);
    HWND b = Make("b", WS_CHILD, 0, 0, 10, 10, p, 2);
    // New children join at the bottom of their siblings, so the first one made is the first in the
    // list until SetWindowPos raises another.
    EXPECT_EQ(GetWindow(p, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    // The zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE; only the order changes.
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(p, GW_CHILD), b);
    HWND q = Make("q", WS_POPUP, 0, 0, 100, 100);
    EXPECT_EQ(GetTopWindow(nullptr), q);
    HWND t = Make("t", WS_POPUP, 0, 0, 10, 10, nullptr, 0, WS_EX_TOPMOST);
    // r is newer than t but does not go above it: a new ordinary window goes to the top of the
    // ordinary ones only.
    HWND r = Make("r", WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(GetTopWindow(nullptr), t); // topmost windows stay above the rest
    EXPECT_EQ(GetWindow(t, GW_HWNDNEXT), r);
}

TEST_F(WindowTest, FindWindowAndLastActivePopup) {
    HWND main = Make("Orvalen 2001", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    EXPECT_EQ(FindWindow(nullptr, "Orvalen 2001"), main);
    // Class names match without regard to case; titles, as the next check shows, must match
    // exactly.
    EXPECT_EQ(FindWindow("LOGGED", nullptr), main);
    EXPECT_EQ(FindWindow(nullptr, "orvalen 2001"), nullptr);
    EXPECT_EQ(GetLastActivePopup(main), main);
    HWND popup = Make("popup", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, main);
    EXPECT_EQ(GetActiveWindow(), popup);
    EXPECT_EQ(GetLastActivePopup(main), popup);
    // Hiding the active popup hands activation back to its owner, and the owner then counts as its
    // own last active popup again.
    ShowWindow(popup, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetLastActivePopup(main), main);
}

TEST_F(WindowTest, WindowWordsTextAndProps) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.cbWndExtra = 16;
    wc.lpszClassName = "Extra";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND h = CreateWindowEx(0, "Extra", "title", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                            nullptr);
    // The call returns the previous value, which is 0 because extra bytes start out zeroed. Offset
    // 8 is the last that fits: eight bytes from 8 end at 16.
    EXPECT_EQ(SetWindowLongPtr(h, 8, 0x1234567890), 0);
    EXPECT_EQ(GetWindowLongPtr(h, 8), 0x1234567890);
    // Eight bytes from offset 12 would reach 20, beyond the 16 reserved, so the read gives 0.
    EXPECT_EQ(GetWindowLongPtr(h, 12), 0); // past the end of the extra bytes
    SetWindowLongPtr(h, GWLP_USERDATA, 42);
    EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 42);
    char buf[4];
    // The count leaves out the terminator: four bytes hold three characters and the closing zero.
    EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "tit");
    SetWindowText(h, "other");
    EXPECT_EQ(GetWindowTextLength(h), 5);
    SetProp(h, "Key", reinterpret_cast<HANDLE>(7));
    // Property names ignore case, so Key, KEY and key are one entry, and removing it under one
    // spelling removes it for the others.
    EXPECT_EQ(GetProp(h, "KEY"), reinterpret_cast<HANDLE>(7));
    EXPECT_EQ(RemoveProp(h, "key"), reinterpret_cast<HANDLE>(7));
    EXPECT_EQ(GetProp(h, "Key"), nullptr);
}

TEST_F(WindowTest, HandlesAreSmallAndNeverReused) {
    HWND a = Make("a", WS_POPUP, 0, 0, 1, 1);
    auto va = HandleValue(a);
    EXPECT_LT(va, 0x01000000u);
    DestroyWindow(a);
    // Made straight after the destruction, when a freed handle value would be most likely to come
    // back. A stale handle must stay invalid and not turn into a different window.
    HWND b = Make("b", WS_POPUP, 0, 0, 1, 1);
    EXPECT_NE(HandleValue(b), va);
    EXPECT_FALSE(IsWindow(a));
}

TEST_F(WindowTest, HidingAChildWithTheFocusMovesTheFocusToItsParent) {
    HWND top = Make("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    HWND c = Make("c", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, 1);
    SetFocus(c);
    EXPECT_EQ(GetFocus(), c);
    log.lines.clear();
    log.only = {WM_KILLFOCUS, WM_SETFOCUS};
    ShowWindow(c, SW_HIDE);
    // A hidden window cannot keep the focus, so it passes to the parent, and the child hears of
    // the loss before the parent hears of the gain.
    EXPECT_EQ(GetFocus(), top);
    EXPECT_EQ(log.Joined(), "c:KILLFOCUS top:SETFOCUS");
}

} // namespace
