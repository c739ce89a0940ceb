// The standard controls: edit limits and filters with their notifications, the
// owner-drawn variable list box, buttons and dialog-manager keys.
#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/richedit.h"
#include "platform/user/tests/msg_log.h"

#include <cstring>
#include <string>
#include <vector>

using namespace usertest;

namespace {

// Drives the standard controls through window messages on a headless desktop and checks what they
// report, draw and tell their parent. The fixture builds on DesktopTest and gives each test a
// visible parent window, on which the test creates its controls. Results are read back with the
// controls' own messages, from pixels, or through log.handler, a hook that sees messages as they
// arrive and, by returning true, supplies the answer through its last argument. The hooks capture
// locals by reference, so they must not run after those locals are gone.
class ControlTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        parent = Make("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    }
    // Sends characters straight to the control, without focus or key messages. The loop variable
    // is unsigned so that a character above 0x7F arrives as, say, 233 and not as a negative number
    // widened to WPARAM.
    void Type(HWND h, const std::string& s) {
        for (unsigned char c : s)
            SendMessage(h, WM_CHAR, c, 1);
    }
    // Holds 255 characters and the terminator; longer text would be cut.
    std::string Text(HWND h) {
        char buf[256];
        GetWindowText(h, buf, sizeof buf);
        return buf;
    }
    HWND parent{};
};

TEST_F(ControlTest, EditKeepsToItsLimitFiltersAndNotifiesChanges) {
    // A limit of 0 means that none is set, and want is the text left after typing. Its length is
    // also the expected number of EN_CHANGE notifications, because each accepted character changes
    // the text once.
    struct Case {
        DWORD style;
        int limit;
        const char* typed;
        const char* want;
    } cases[] = {{0, 5, "abcdefg", "abcde"},
                 {ES_NUMBER, 0, "1a2b3", "123"},
                 {ES_UPPERCASE, 0, "mixed Case", "MIXED CASE"},
                 {ES_READONLY, 0, "nothing", ""}};
    for (const Case& c : cases) {
        HWND e = CreateWindowEx(0, "EDIT", "",
                                WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | c.style, 10,
                                10, 200, 20, parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
        if (c.limit)
            SendMessage(e, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
        int changes = 0, maxtext = 0;
        // Hooked up after creation and EM_LIMITTEXT, so the counts cover typing alone. The low
        // word of wParam is the control's id and the high word the notification.
        log.handler = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
            if (m == WM_COMMAND && LOWORD(w) == 7) {
                changes += HIWORD(w) == EN_CHANGE;
                maxtext += HIWORD(w) == EN_MAXTEXT;
            }
            return false;
        };
        Type(e, c.typed);
        EXPECT_EQ(Text(e), c.want) << c.typed;
        // For "1a2b3" the two letters are filtered out and must not notify, which leaves 3
        // changes. The read-only case expects none.
        EXPECT_EQ(changes, static_cast<int>(std::string(c.want).size())) << c.typed;
        // EN_MAXTEXT is expected just in the case with a limit, where "f" and "g" no longer fit.
        // Characters refused by a filter must not raise it.
        EXPECT_EQ(maxtext > 0, c.limit > 0) << c.typed;
        // The hook refers to this turn's counters, so it goes before the window is destroyed and
        // the counters end.
        log.handler = nullptr;
        DestroyWindow(e);
    }
}

TEST_F(ControlTest, AControlWithoutAFontDrawsInTheSystemFontAndADialogsInTheDialogs) {
    HFONT sansSerif8 = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                  DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
    // The first label is left without a font, the second gets the system font explicitly and the
    // third a different one. The first must look like the second and unlike the third, which also
    // shows that the comparison can tell fonts apart.
    HFONT fonts[3] = {nullptr, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), sansSerif8};
    HWND labels[3];
    for (int i = 0; i < 3; ++i) {
        labels[i] = CreateWindowEx(0, "STATIC", "Wide Words", WS_CHILD | WS_VISIBLE | SS_LEFT, 10,
                                   10 + 30 * i, 120, 24, parent, nullptr, nullptr, nullptr);
        if (fonts[i])
            SendMessage(labels[i], WM_SETFONT, reinterpret_cast<WPARAM>(fonts[i]), TRUE);
    }
    EXPECT_EQ(SendMessage(labels[0], WM_GETFONT, 0, 0), 0); // none set: the system font
    // Lets the labels paint before their pixels are read from the desktop.
    pl::user::RunUntilIdle();
    auto& desk = static_cast<pl::HeadlessScreen&>(pl::GetScreen()).Desktop();
    // Copies a window's area into a surface of its own, so labels that stand 30 pixels apart can
    // be compared from the same origin.
    auto shot = [&](HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        pl::Surface s(r.right - r.left, r.bottom - r.top);
        s.Copy(0, 0, desk, r);
        return s;
    };
    EXPECT_TRUE(shot(labels[0]).SamePixels(shot(labels[1])));
    EXPECT_FALSE(shot(labels[0]).SamePixels(shot(labels[2])));

    // The dialog manager gives a dialog's controls the dialog's font.
    std::vector<WORD> t = {LOWORD(WS_POPUP | DS_SETFONT),
                           HIWORD(WS_POPUP | DS_SETFONT),
                           0,
                           0,
                           1,
                           0,
                           0,
                           100,
                           40,
                           0,
                           0,
                           0,
                           8};
    // Template strings take one WORD per character. The name is plain ASCII, so a cast is enough.
    for (char c : std::string("MS Sans Serif"))
        t.push_back(static_cast<WORD>(c));
    t.push_back(0);
    // An item must start on a DWORD boundary. The 13 words of the header, the 13 letters and the
    // terminator make 27, so one word of padding is added here.
    if (t.size() % 2)
        t.push_back(0);
    // One item: style, extended style, place and size, id 9, then 0xFFFF to say that the class is
    // given by number, with 0x82 for a static control. The text "x", its terminator and an empty
    // creation data field follow.
    for (WORD w : {LOWORD(WS_CHILD | WS_VISIBLE), HIWORD(WS_CHILD | WS_VISIBLE), WORD(0), WORD(0),
                   WORD(5), WORD(5), WORD(60), WORD(10), WORD(9), WORD(0xFFFF), WORD(0x82),
                   WORD('x'), WORD(0), WORD(0)})
        t.push_back(w);
    HWND dlg = CreateDialogIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(t.data()),
                                         parent, nullptr, 0);
    ASSERT_TRUE(dlg);
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessage(dlg, WM_GETFONT, 0, 0));
    EXPECT_NE(dialogFont, nullptr);
    // The very same font handle is expected, not just a font that looks alike.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(GetDlgItem(dlg, 9), WM_GETFONT, 0, 0)),
              dialogFont);
    DestroyWindow(dlg);
    DeleteObject(sansSerif8);
}

TEST_F(ControlTest, EachControlAsksItsParentForItsColoursAndPaintsWithTheBrush) {
    struct Case {
        const char* cls;
        DWORD style;
        UINT asks;
        bool fillsWithTheBrush; // a push button keeps its face; a combo its field's look
    } cases[] = {{"BUTTON", BS_PUSHBUTTON, WM_CTLCOLORBTN, false},
                 {"STATIC", SS_LEFT, WM_CTLCOLORSTATIC, true},
                 {"EDIT", ES_LEFT, WM_CTLCOLOREDIT, true},
                 {"LISTBOX", LBS_NOTIFY, WM_CTLCOLORLISTBOX, true},
                 {"COMBOBOX", CBS_DROPDOWNLIST, WM_CTLCOLOREDIT, false}};
    const COLORREF green = RGB(0, 160, 0);
    HBRUSH brush = CreateSolidBrush(green);
    for (const Case& c : cases) {
        HWND ctl = CreateWindowEx(0, c.cls, "", WS_CHILD | WS_VISIBLE | c.style, 10, 10, 120, 60,
                                  parent, reinterpret_cast<HMENU>(5), nullptr, nullptr);
        ASSERT_TRUE(ctl) << c.cls;
        // The first paint is finished before the hook is set, so what gets recorded comes from the
        // repaint forced below.
        pl::user::RunUntilIdle();
        std::vector<std::pair<UINT, HWND>> asked;
        log.handler = [&](HWND h, UINT m, WPARAM, LPARAM l, LRESULT* r) {
            // The colour messages form one run of numbers from WM_CTLCOLORMSGBOX to
            // WM_CTLCOLORSTATIC. The whole run is caught, so a control that asks with the wrong
            // one fails on the value and not on an empty list.
            if (h != parent || m < WM_CTLCOLORMSGBOX || m > WM_CTLCOLORSTATIC)
                return false;
            // lParam is the handle of the control that asks.
            asked.push_back({m, reinterpret_cast<HWND>(l)});
            *r = reinterpret_cast<LRESULT>(brush);
            return true;
        };
        InvalidateRect(ctl, nullptr, TRUE);
        UpdateWindow(ctl);
        log.handler = nullptr;
        // Stops here if nothing was recorded, since the next checks read the first entry.
        ASSERT_FALSE(asked.empty()) << c.cls;
        EXPECT_EQ(asked[0].first, c.asks) << c.cls;
        EXPECT_EQ(asked[0].second, ctl) << c.cls;
        if (c.fillsWithTheBrush) {
            RECT client;
            GetClientRect(ctl, &client);
            HDC dc = GetDC(ctl);
            // A point near the lower right corner of the client area. The controls have no text or
            // items, so nothing but the background should be there.
            EXPECT_EQ(GetPixel(dc, client.right - 3, client.bottom - 3), green) << c.cls;
            ReleaseDC(ctl, dc);
        }
        DestroyWindow(ctl);
    }
    // Deleted after the loop, because each control in turn paints with it.
    DeleteObject(brush);
}

TEST_F(ControlTest, ATemplateInMemoryIsCheckedAgainstItsBlock) {
    // Five controls promised, the block ends after the dialog's own fields.
    const WORD words[] = {LOWORD(WS_POPUP), HIWORD(WS_POPUP), 0, 0, 5, 0, 0, 100, 40, 0, 0, 0};
    // The block is exactly as long as the 12 words, 24 bytes, so reading even the first of the
    // promised items would run past its end.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, sizeof words);
    ASSERT_TRUE(block);
    std::memcpy(GlobalLock(block), words, sizeof words);
    // Cleared so that the error checked below must come from this call.
    SetLastError(0);
    EXPECT_EQ(CreateDialogIndirectParam(nullptr, static_cast<LPCDLGTEMPLATE>(GlobalLock(block)),
                                        parent, nullptr, 0),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    GlobalFree(block);
}

TEST_F(ControlTest, EditSelectionReplaceAndClipboard) {
    HWND e = CreateWindowEx(0, "EDIT", "hello world", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10,
                            10, 200, 20, parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    // An end of -1 means the end of the text, so this selects "world", positions 6 to 11.
    SendMessage(e, EM_SETSEL, 6, -1);
    DWORD a = 0, b = 0;
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 6u);
    EXPECT_EQ(b, 11u);
    // Cutting also puts "world" on the clipboard, which the paste below depends on.
    SendMessage(e, WM_CUT, 0, 0);
    EXPECT_EQ(Text(e), "hello ");
    // An empty selection at the start, so the paste inserts and replaces nothing.
    SendMessage(e, EM_SETSEL, 0, 0);
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(e), "worldhello ");
    // Selects the pasted "world", which EM_REPLACESEL then exchanges for "big ".
    SendMessage(e, EM_SETSEL, 0, 5);
    SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("big "));
    EXPECT_EQ(Text(e), "big hello ");
}

// Indexed by item data. Added up, the heights put the items' tops at 0, 10, 40 and 60, and the
// positions expected in the test follow from that.
std::vector<int> g_heights = {10, 30, 20, 40};

TEST_F(ControlTest, OwnerDrawVariableListMeasuresEachItemAndPlacesThem) {
    std::vector<std::string> drawn;
    log.handler = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
        if (m == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
            // The list box has no LBS_HASSTRINGS, so the value passed to LB_ADDSTRING is kept as
            // item data and comes back here as the index.
            mis->itemHeight = static_cast<UINT>(g_heights[mis->itemData]);
            *r = TRUE;
            return true;
        }
        if (m == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
            // Records the item's number, with an "s" when it is drawn selected, so one comparison
            // covers order and state.
            drawn.push_back(std::to_string(dis->itemID) +
                            ((dis->itemState & ODS_SELECTED) ? "s" : ""));
            *r = TRUE;
            return true;
        }
        if (m == WM_COMMAND && HIWORD(0) == 0)
            return false;
        return false;
    };
    HWND lb = CreateWindowEx(0, "LISTBOX", "",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWVARIABLE |
                                 LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                             10, 10, 150, 60, parent, reinterpret_cast<HMENU>(9), nullptr, nullptr);
    // LB_ADDSTRING returns the new item's index, which equals i as long as items are appended in
    // order.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SendMessage(lb, LB_ADDSTRING, 0, i), i);
    RECT r;
    SendMessage(lb, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    // Item 2 lies below the heights 10 and 30 and is 20 high, hence 40 to 60.
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.bottom, 60);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 3, 0), 3);
    EXPECT_TRUE(IsWindowVisible(lb));
    // A click on the second item selects it and tells the parent.
    int selchange = 0;
    // The earlier hook is kept and called from the new one, so measuring and drawing are still
    // answered while selection changes are counted.
    auto old = log.handler;
    log.handler = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* res) {
        if (m == WM_COMMAND && LOWORD(w) == 9 && HIWORD(w) == LBN_SELCHANGE)
            ++selchange;
        return old(h, m, w, l, res);
    };
    // A y of 15 falls in item 1, which covers 10 to 40.
    SendMessage(lb, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 15));
    SendMessage(lb, WM_LBUTTONUP, 0, MAKELPARAM(5, 15));
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(selchange, 1);
    // Forgets earlier drawing, so the list holds what this one update paints.
    drawn.clear();
    UpdateWindow(lb);
    // The list box is 60 high. Items 0 to 2 fill it exactly and item 3 starts at 60, so it must
    // not be drawn.
    EXPECT_EQ(drawn, (std::vector<std::string>{"0", "1s", "2"}));
    // With item 3 selected, items 2 and 3 take 20 + 40 = 60 and just fit. Starting at item 1 would
    // need 90, so the top moves to 2.
    SendMessage(lb, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 2); // scrolled so the last item shows whole
}

TEST_F(ControlTest, ExtendedSelectionTakesOneItemByClickAndAddsWithControl) {
    HWND lb = CreateWindowEx(0, "LISTBOX", "",
                             WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS | LBS_MULTIPLESEL |
                                 LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT,
                             10, 10, 150, 90, parent, nullptr, nullptr, nullptr);
    for (const char* s : {"one", "two", "three"})
        SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // The row positions are asked for instead of assumed, because the row height depends on the
    // font.
    RECT r[3];
    for (int i = 0; i < 3; ++i)
        SendMessage(lb, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r[i]));
    auto click = [&](int i, WPARAM keys) {
        SendMessage(lb, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(5, r[i].top + 1));
        SendMessage(lb, WM_LBUTTONUP, keys, MAKELPARAM(5, r[i].top + 1));
    };
    auto selected = [&] {
        int items[3] = {};
        // LB_GETSELITEMS fills the array with the selected indices and returns how many there are;
        // the 3 is the room in the array.
        const int n =
            static_cast<int>(SendMessage(lb, LB_GETSELITEMS, 3, reinterpret_cast<LPARAM>(items)));
        return std::vector<int>(items, items + n);
    };
    // The second plain click replaces the selection made by the first, so just item 2 stays.
    click(0, 0);
    click(2, 0);
    EXPECT_EQ(selected(), std::vector<int>{2});
    // With Control held a click toggles its own item and leaves the others: first 0 joins 2, then
    // 2 is taken out.
    click(0, MK_CONTROL);
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    click(2, MK_CONTROL);
    EXPECT_EQ(selected(), std::vector<int>{0});
}

// A list filled or emptied with drawing off shows the bar it ends with once
// drawing is back on.
TEST_F(ControlTest, ListChangedWithDrawingOffSetsItsBarWhenDrawingReturns) {
    HWND lb = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 150, 60,
                             parent, reinterpret_cast<HMENU>(9), nullptr, nullptr);
    // Reads the vertical bar's highest value and its position.
    auto bar = [&] {
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_POS, 0, 0, 0, 0, 0};
        GetScrollInfo(lb, SB_VERT, &si);
        return std::pair{si.nMax, si.nPos};
    };
    SendMessage(lb, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < 50; ++i)
        SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
    SendMessage(lb, WM_SETREDRAW, TRUE, 0);
    // The range runs over item indices, so 50 items end at 49.
    EXPECT_EQ(bar().first, 49);
    EXPECT_TRUE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL);
    // Scrolled far down first, so the deletions below also have to bring the top index back.
    SendMessage(lb, LB_SETTOPINDEX, 40, 0);
    SendMessage(lb, WM_SETREDRAW, FALSE, 0);
    // Removes the first item 48 times and leaves two, which fit without scrolling. The top index
    // must fall from 40 to 0 and the bar must go.
    for (int i = 0; i < 48; ++i)
        SendMessage(lb, LB_DELETESTRING, 0, 0);
    SendMessage(lb, WM_SETREDRAW, TRUE, 0);
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_FALSE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL);
    // Filled with drawing on this time: the bar has to return by itself before the reset is tried.
    for (int i = 0; i < 30; ++i)
        SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
    EXPECT_TRUE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL);
    SendMessage(lb, WM_SETREDRAW, FALSE, 0);
    SendMessage(lb, LB_RESETCONTENT, 0, 0);
    SendMessage(lb, WM_SETREDRAW, TRUE, 0);
    EXPECT_FALSE(GetWindowLong(lb, GWL_STYLE) & WS_VSCROLL);
    DestroyWindow(lb);
}

TEST_F(ControlTest, SortedListsAndAutoButtons) {
    HWND lb = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_HASSTRINGS,
                             10, 10, 150, 60, parent, nullptr, nullptr, nullptr);
    for (const char* s : {"pear", "Apple", "fig"})
        SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    char buf[32];
    // Sorting ignores case, so the order is Apple, fig, pear. By character code fig would come
    // before pear as well, but the search below shows the case rule directly.
    SendMessage(lb, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, "Apple");
    // Starting at -1 searches from the first item. "PEAR" matches "pear" at index 2, as an exact
    // match covers the whole string but ignores case.
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>("PEAR")),
              2);
    // WS_GROUP starts a group that runs to the next control with that style. Both radio buttons
    // are therefore in one group, and the check box starts another.
    HWND r1 =
        CreateWindowEx(0, "BUTTON", "one", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON,
                       10, 100, 80, 16, parent, reinterpret_cast<HMENU>(11), nullptr, nullptr);
    HWND r2 = CreateWindowEx(0, "BUTTON", "two", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 10,
                             120, 80, 16, parent, reinterpret_cast<HMENU>(12), nullptr, nullptr);
    HWND cb =
        CreateWindowEx(0, "BUTTON", "check", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTOCHECKBOX, 10,
                       140, 80, 16, parent, reinterpret_cast<HMENU>(13), nullptr, nullptr);
    // The second click has to clear the first button without help from the parent, which is what
    // the automatic style promises.
    SendMessage(r1, BM_CLICK, 0, 0);
    SendMessage(r2, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessage(cb, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(parent, 13), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), BST_CHECKED); // another group
}

} // namespace

namespace {

// The controls that scroll by whole lines answer the scroll bar's codes
// alike: a line or a page at a time, the thumb's place, the two ends, and
// never past them.
TEST_F(ControlTest, LineScrollingControlsFollowTheScrollBarsCodes) {
    // The controls differ just in how they are made and in which message reports the first visible
    // line. The steps below are the same for the three.
    struct Kind {
        const char* cls;
        DWORD style;
        UINT topMessage;
    };
    const Kind kinds[] = {{"EDIT", ES_MULTILINE, EM_GETFIRSTVISIBLELINE},
                          {RICHEDIT_CLASS, ES_MULTILINE | ES_READONLY, EM_GETFIRSTVISIBLELINE},
                          {"LISTBOX", 0, LB_GETTOPINDEX}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.cls);
        HWND w = CreateWindowEx(0, k.cls, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | k.style, 0, 0,
                                200, 100, parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
        ASSERT_NE(w, nullptr);
        std::string text;
        for (int i = 0; i < 50; ++i) {
            // The message also tells the list box from the edit controls. The list box gets 50
            // items, the others one text of 50 lines with breaks between them, so the line numbers
            // agree.
            if (k.topMessage == LB_GETTOPINDEX)
                SendMessage(w, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
            else
                text += (i ? "\r\n" : "") + std::to_string(i);
        }
        // For the list box the text stays empty, since its items are already in place.
        if (!text.empty())
            SetWindowText(w, text.c_str());
        const auto top = [&] { return static_cast<int>(SendMessage(w, k.topMessage, 0, 0)); };
        // Packs the code into the low word and the thumb's position into the high word, as a
        // scroll bar does, and returns the new first line. The position matters for the two thumb
        // codes.
        const auto scroll = [&](WORD code, short pos = 0) {
            SendMessage(w, WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
            return top();
        };
        EXPECT_EQ(scroll(SB_LINEDOWN), 1);
        const int paged = scroll(SB_PAGEDOWN);
        EXPECT_GT(paged, 2) << "a page is more than a line";
        EXPECT_EQ(scroll(SB_PAGEUP), 1);
        EXPECT_EQ(scroll(SB_LINEUP), 0);
        EXPECT_EQ(scroll(SB_LINEUP), 0) << "not above the first line";
        // The control has to follow while the thumb is still being dragged, not just when it is
        // let go.
        EXPECT_EQ(scroll(SB_THUMBTRACK, 20), 20);
        EXPECT_EQ(scroll(SB_ENDSCROLL), 20) << "a code that moves nothing";
        EXPECT_EQ(scroll(SB_THUMBPOSITION, 7), 7);
        const int bottom = scroll(SB_BOTTOM);
        // The exact value depends on how many lines fit in 100 pixels. These bounds ask for at
        // least one visible line and for fewer than 20, so the last page stays in view.
        EXPECT_GT(bottom, 30);
        EXPECT_LT(bottom, 50);
        EXPECT_EQ(scroll(SB_LINEDOWN), bottom) << "not below the last";
        EXPECT_EQ(scroll(SB_PAGEDOWN), bottom);
        EXPECT_EQ(scroll(SB_TOP), 0);
        // The next control takes the same place and id, so this one goes first.
        DestroyWindow(w);
    }
}

} // namespace
