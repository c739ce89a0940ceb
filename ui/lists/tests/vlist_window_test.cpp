// The virtual list window on the headless desktop: the layout of the items
// that fit, scrolling by line, page and thumb (also past 65,535 items), the
// click notification, word-wrapped titles and the Browse Media icons.
#include "platform/user/desktop.h"
#include "testing/ui_desktop.h"
#include "ui/lists/OVVListWnd.h"
#include "ui/lists/tests/ListDataFixtures.h"

#include <string>
#include <vector>

using ov::testing::UiTest;

namespace {

// Titles and values held in memory, as simple list data.
class CArrayListData : public CBaseListData {
public:
    // GetItem hands out pointers into these strings, so changing titles makes a pszText fetched
    // earlier stale.
    std::vector<std::string> titles;
    // Optional lParam of each item, in the order of titles. When not empty it must be at least as
    // long as titles, because GetItem checks its index against the titles alone.
    std::vector<long> values;
    int GetCount() override { return static_cast<int>(titles.size()); }
    BOOL GetItem(TV_ITEM* pItem) override {
        // Handles carry item numbers from 1, so item n is at index n - 1. Zero and numbers past
        // the end are refused before either vector is indexed.
        const long n = OVItemNumber(pItem->hItem);
        if (n < 1 || n > GetCount())
            return FALSE;
        pItem->pszText = titles[static_cast<size_t>(n - 1)].data();
        pItem->cchTextMax = static_cast<int>(titles[static_cast<size_t>(n - 1)].size());
        // Without values the item number itself serves as the data.
        pItem->lParam = values.empty() ? n : values[static_cast<size_t>(n - 1)];
        pItem->cChildren = 0;
        return TRUE;
    }
    HTREEITEM GetRootItem() override { return nullptr; }
    DWORD GetItemData(HTREEITEM h) override { return static_cast<DWORD>(OVItemNumber(h)); }
    // LoadItem takes an index from 0 and a handle holds a number from 1, so the number of h is
    // already the index of its successor: handle 3 loads index 3, which is handle 4. After the
    // last item the result is null.
    HTREEITEM GetNextSiblingItem(HTREEITEM h) override { return LoadItem(OVItemNumber(h)); }
    // Two less than the number is the index of the item before: handle 3 loads index 1, which is
    // handle 2. Handle 1 gives -1 and so null.
    HTREEITEM GetPrevSiblingItem(HTREEITEM h) override { return LoadItem(OVItemNumber(h) - 2); }
    HTREEITEM GetNextVisibleItem(HTREEITEM h) override { return GetNextSiblingItem(h); }
    HTREEITEM GetChildItem(HTREEITEM) override { return nullptr; }
    HTREEITEM GetSelectedItem() override { return nullptr; }
    // Turns an index from 0 into a handle numbered from 1; an index outside the data gives null.
    HTREEITEM LoadItem(int n) override {
        return n >= 0 && n < GetCount() ? OVItemHandle(n + 1) : nullptr;
    }
    HTREEITEM FindItem(LPCTSTR) override { return OVItemHandle(1); }
};

// The parent: keeps the WM_COMMAND messages it gets.
class CCommandParent : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    int doubleClicks = 0;

protected:
    // Records the message first, then lets CWnd handle it as usual, so recording does not change
    // how the window behaves.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND)
            commands.emplace_back(wParam, lParam);
        if (message == WM_LBUTTONDBLCLK)
            ++doubleClicks;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Fixture with three nested windows: grand holds parent, and parent holds the list. A test fills
// data, calls Make, then sends input and runs the desktop before it looks at the result.
class VListWindow : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // CS_DBLCLKS is needed for a window to get WM_LBUTTONDBLCLK; without it a second quick
        // press arrives as a plain button-down.
        ASSERT_TRUE(grand.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "grand",
                                   WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &desk.frame, 0));
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "owner",
                                    WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &grand, 0));
    }
    void Fill(int n) {
        for (int i = 1; i <= n; ++i)
            data.titles.push_back("Item " + std::to_string(i));
    }
    // Creates the list over pData, or over the fixture's own data when that is null. Data must be
    // filled beforehand, since the first layout happens here. The desktop then runs so that
    // pending messages are handled before the test goes on.
    void Make(UINT id = 400, DWORD listStyle = 0, CBaseListData* pData = nullptr) {
        list = std::make_unique<COVVListWnd>(pData ? pData : &data);
        ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER, listStyle,
                                 CRect(20, 20, 320, 420), &parent, id));
        desk.Run();
    }
    // The numbers of the laid-out items from top to bottom, counted from 1 as in the handles.
    std::vector<int> Visible() {
        std::vector<int> out;
        for (int i = 0; i < list->GetVisibleItems().GetSize(); ++i)
            out.push_back(list->GetVisibleItems().GetRect(i)->m_nItem);
        return out;
    }
    // Sends the scroll message straight to the list, without the mouse. The position travels in
    // one 16-bit word, so pos can be at most 65,535 here; larger positions need a real drag of the
    // thumb.
    void Scroll(UINT code, int pos = 0) {
        list->SendMessage(WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
        desk.Run();
    }
    CCommandParent grand;
    CCommandParent parent;
    CArrayListData data;
    // Declared last so that it is destroyed first, while the data it points to and its parent
    // window still exist.
    std::unique_ptr<COVVListWnd> list;
};

TEST_F(VListWindow, LaysOutTheItemsThatFitAndMapsTheScrollBar) {
    Fill(1000);
    Make();
    const std::vector<int> v = Visible();
    ASSERT_GT(v.size(), 5u);
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_EQ(v[i], static_cast<int>(i) + 1);
    CRect client;
    list->GetClientRect(&client);
    const auto& items = list->GetVisibleItems();
    // Together with the next check this pins the count: the last item reaches or crosses the
    // bottom edge, and the one before it ends above the edge.
    EXPECT_GE(items.GetRect(items.GetSize() - 1)->m_rect.bottom, client.bottom)
        << "the last one reaches the bottom";
    EXPECT_LT(items.GetRect(items.GetSize() - 2)->m_rect.bottom, client.bottom);
    int lo = -1, hi = -1;
    list->GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    // The range runs from 0 to the count less one, so 1000 items give 0 to 999.
    EXPECT_EQ(hi, 999);
    desk.Screen().SavePng("vlist_window_top.png");

    // Stopping at the bottom edge keeps the item that reaches it and no more.
    std::unique_ptr<COVVListWnd> stop = std::make_unique<COVVListWnd>(&data);
    ASSERT_TRUE(stop->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, COVVListWnd::ListStyleStopAtBottom,
                             CRect(400, 20, 700, 420), &parent, 401));
    EXPECT_LE(stop->GetVisibleItems().GetSize(), items.GetSize());
}

TEST_F(VListWindow, ScrollsByLinePageAndThumb) {
    Fill(1000);
    Make();
    // The number of laid-out items, including a last one that may be cut off. Paging moves by one
    // less than this.
    const int page = list->GetVisibleItems().GetSize();
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(list->GetFirstVisibleIndex(), 2);
    EXPECT_EQ(list->GetScrollPos(SB_VERT), 1);
    Scroll(SB_LINEUP);
    EXPECT_EQ(list->GetFirstVisibleIndex(), 1);
    Scroll(SB_PAGEDOWN);
    EXPECT_EQ(list->GetFirstVisibleIndex(), page) << "the last item of a page starts the next";
    Scroll(SB_PAGEDOWN);
    // Each page down advances page - 1 items. With 20 items showing, the first would go from 1 to
    // 20 and then to 39.
    EXPECT_EQ(list->GetFirstVisibleIndex(), 2 * page - 1);
    Scroll(SB_PAGEUP);
    EXPECT_EQ(list->GetFirstVisibleIndex(), page);
    EXPECT_EQ(list->GetScrollPos(SB_VERT), page);
    // The thumb position is taken as the number of the item to put on top.
    Scroll(SB_THUMBTRACK, 500);
    EXPECT_EQ(list->GetFirstVisibleIndex(), 500);
    Scroll(SB_BOTTOM);
    // The bottom position is 999, which puts item 999 on top with only item 1000 left to follow
    // it.
    EXPECT_EQ(Visible(), (std::vector<int>{999, 1000}));
    EXPECT_EQ(list->GetScrollPos(SB_VERT), 999);
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(Visible(), (std::vector<int>{999, 1000}));
    Scroll(SB_TOP);
    EXPECT_EQ(list->GetFirstVisibleIndex(), 1);
    EXPECT_EQ(list->GetScrollPos(SB_VERT), 0);
    Scroll(SB_LINEUP);
    EXPECT_EQ(list->GetScrollPos(SB_VERT), 0) << "kept in the range";
}

TEST_F(VListWindow, AHundredThousandItemsFromADataFileScrollToTheEndByThumb) {
    ovlists::ListFiles files;
    ov::authoring::WriteListData(files.Host("big.dat"), ov::authoring::ListLayout::Places,
                                 ovlists::GeneratedPlaces(100000, 4));
    ovlists::CLayoutListData big(ov::authoring::ListLayout::Places);
    ASSERT_TRUE(big.OpenDataFile("C:\\OV01K7MS\\big.dat"));
    ASSERT_TRUE(big.OpenIndexFile("C:\\OV01K7MS\\big.ndx"));
    Make(402, 0, &big);
    int lo = 0, hi = 0;
    list->GetScrollRange(SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 99999);

    // Dragging the thumb to the bottom of the bar: the position is more than
    // the 16 bits WM_VSCROLL carries.
    CRect window;
    list->GetWindowRect(&window);
    // The middle of the scroll bar, one pixel of border in from the window's right edge.
    const int x = window.right - 1 - ::GetSystemMetrics(SM_CXVSCROLL) / 2;
    const int arrow = ::GetSystemMetrics(SM_CYVSCROLL);
    // The bar tracks the thumb in a loop of its own: the drag goes on as it waits.
    int step = 0;
    // The handler feeds the drag one step for each wait: first a move far below the window, then
    // the button release. It returns true for these two calls and false afterwards, when it has no
    // more input to give.
    pl::user::SetBlockHandler([&] {
        if (step == 0)
            desk.Screen().InjectMouseMove(x, window.bottom + 200);
        else if (step == 1)
            desk.Screen().InjectMouseButton(x, window.bottom + 200, 0, false);
        return step++ < 2;
    });
    // Presses two pixels below the top arrow, past the one-pixel border, where the thumb lies
    // while the list is at its start. The handler must be installed by then, because the drag loop
    // starts when this press is handled.
    desk.Screen().InjectMouseButton(x, window.top + 1 + arrow + 2, 0, true);
    desk.Run();
    pl::user::SetBlockHandler(nullptr);
    // Cut to 16 bits, 99999 would be 34463, so this passes only if the full position is used.
    EXPECT_EQ(list->GetScrollPos(SB_VERT), 99999);
    EXPECT_EQ(list->GetFirstVisibleIndex(), 99999);
    EXPECT_EQ(list->GetLastVisibleIndex(), 100000);

    // Page down from the middle, then page up back.
    Scroll(SB_THUMBTRACK, 50000);
    EXPECT_EQ(list->GetFirstVisibleIndex(), 50000);
    const int page = list->GetVisibleItems().GetSize();
    Scroll(SB_PAGEDOWN);
    // 50000 still fits the 16 bits of Scroll, and the page step is the same page - 1 as in a short
    // list.
    EXPECT_EQ(list->GetFirstVisibleIndex(), 50000 + page - 1);
    TV_ITEM item{};
    item.hItem = list->GetFirstVisibleItem();
    // The handle of the first visible item must still be one that the data file can resolve.
    ASSERT_TRUE(big.GetItem(&item));
    desk.Screen().SavePng("vlist_window_100000.png");
}

TEST_F(VListWindow, AClickOnAnItemSelectsItAndTellsTheParent) {
    Fill(50);
    Make();
    // Visible items are indexed from 0, so this is the third item, whose handle is 3.
    const CRect r = list->GetVisibleItems().GetRect(2)->m_rect;
    CPoint p = r.CenterPoint();
    list->ClientToScreen(&p);
    desk.Screen().InjectClick(p.x, p.y);
    desk.Run();
    ASSERT_EQ(parent.commands.size(), 1u);
    // The low word is the control id given by Make, and the high word is 2. The lParam is the
    // list's own window handle.
    EXPECT_EQ(parent.commands[0].first, MAKEWPARAM(400, 2));
    EXPECT_EQ(parent.commands[0].second, reinterpret_cast<LPARAM>(list->m_hWnd));
    EXPECT_EQ(list->GetSelectedItem(), OVItemHandle(3));
    EXPECT_EQ(list->GetSelectedItemData(), OVItemHandle(4)) << "LoadItem of the selection";

    // Below the last item of a short list: nothing.
    data.titles.resize(3);
    // The list is not told when the data shrinks, so the layout is redone by hand.
    list->LayoutItems(nullptr, TRUE);
    desk.Run();
    // Client coordinates, well under three one-line items. The click must add no command and leave
    // the selection on item 3.
    CPoint below(150, 300);
    list->ClientToScreen(&below);
    desk.Screen().InjectClick(below.x, below.y);
    desk.Run();
    EXPECT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(list->GetSelectedItem(), OVItemHandle(3));
}

TEST_F(VListWindow, EmptyDataLaysOutNothing) {
    Make();
    EXPECT_EQ(list->LayoutItems(nullptr, TRUE), nullptr);
    EXPECT_EQ(list->GetVisibleItems().GetSize(), 0);
    // With no items there is no first one, which is reported as -1 and not 0.
    EXPECT_EQ(list->GetFirstVisibleIndex(), -1);
    desk.Run();
    CRect window;
    list->GetWindowRect(&window);
    // The client area is still painted white when there is nothing to draw.
    EXPECT_EQ(desk.Pixel(window.left + 50, window.top + 20), RGB(255, 255, 255));
}

TEST_F(VListWindow, TitlesWrapAtSpacesWithContinuationLinesFivePixelsIn) {
    data.titles = {"Short",
                   "Mmm Mmm Mmm Mmm Mmm Mmm Mmm Mmm Mmm Mmm Mmm Mmm Mmm Mmm Mmm Mmm Mmm Mmm",
                   "Averyveryveryveryveryveryveryverylongwordwithoutanyspacesatallinit", "Last"};
    Make();
    desk.Run();
    const auto& items = list->GetVisibleItems();
    ASSERT_EQ(items.GetSize(), 4);
    // The first title is short, so its height serves as the height of one line for the checks
    // below.
    const int line = items.GetRect(0)->m_rect.Height();
    EXPECT_GE(items.GetRect(1)->m_rect.Height(), 2 * line);
    EXPECT_EQ(items.GetRect(2)->m_rect.Height(), line) << "one word overflows on one line";
    // Continuation lines start 5 pixels right of the first.
    CRect window;
    list->GetWindowRect(&window);
    CPoint origin(0, 0);
    list->ClientToScreen(&origin);
    // Scans the first 60 columns from the left and returns the first that has a pixel other than
    // white between y0 and y1, or -1 if there is none. Item rectangles are in client coordinates,
    // so origin shifts them to the screen.
    auto firstInk = [&](int y0, int y1) {
        for (int x = 0; x < 60; ++x)
            for (int y = y0; y < y1; ++y)
                if (desk.Pixel(origin.x + x, origin.y + y) != RGB(255, 255, 255))
                    return x;
        return -1;
    };
    const CRect two = items.GetRect(1)->m_rect;
    const int firstLine = firstInk(two.top, two.top + line);
    const int secondLine = firstInk(two.top + line, two.top + 2 * line);
    // Both lines start with the same letter, so the difference in their first ink is purely the
    // indent.
    EXPECT_EQ(secondLine - firstLine, 5);
    desk.Screen().SavePng("vlist_window_wrapped.png", CRect(0, 0, 340, 440));
}

TEST_F(VListWindow, TheBrowseMediaListDrawsSixteenPixelIconsAndTellsTheGrandparent) {
    data.titles = {"A picture of the harbour", "A map of the coast", "An article", "A video",
                   "A picture with a much longer title that needs two lines to be shown"};
    // One value for each title, passed to the list as lParam by GetItem.
    data.values = {1000001, 3000001, 123456, 4020001, 1000002};
    Make(COVVListWnd::BrowseMediaId);
    desk.Run();
    EXPECT_EQ(list->GetFontPointSize(), 110) << "the icon style sets its font";
    const auto& items = list->GetVisibleItems();
    ASSERT_EQ(items.GetSize(), 5);
    CPoint origin(0, 0);
    list->ClientToScreen(&origin);
    // Counts the pixels that are not white in a 16 by 16 square, the place of an icon.
    auto ink = [&](int x, int y) {
        int n = 0;
        for (int dy = 0; dy < 16; ++dy)
            for (int dx = 0; dx < 16; ++dx)
                if (desk.Pixel(origin.x + x + dx, origin.y + y + dy) != RGB(255, 255, 255))
                    ++n;
        return n;
    };
    EXPECT_GT(ink(1, items.GetRect(0)->m_rect.top), 20) << "picture icon";
    EXPECT_GT(ink(1, items.GetRect(1)->m_rect.top), 20) << "map icon";
    // The column stays blank rather than being filled by the title, so text does not start under
    // the icons.
    EXPECT_EQ(ink(1, items.GetRect(2)->m_rect.top), 0) << "an article has none";
    EXPECT_GT(items.GetRect(4)->m_rect.Height(), items.GetRect(0)->m_rect.Height());
    // Its font takes effect with the next layout.
    list->Refresh();
    desk.Run();
    desk.Screen().SavePng("vlist_window_media.png", CRect(0, 0, 340, 440));

    // The position is read after the refresh, since the new font can move the items.
    CPoint p = items.GetRect(1)->m_rect.CenterPoint();
    list->ClientToScreen(&p);
    desk.Screen().InjectClick(p.x, p.y);
    desk.Run();
    // A second click at the same spot follows at once, so its press counts as a double-click. The
    // list passes that on to grand, while parent gets a command for each of the three events.
    desk.Screen().InjectClick(p.x, p.y);
    desk.Run();
    EXPECT_EQ(grand.doubleClicks, 1);
    EXPECT_EQ(parent.commands.size(), 3u) << "up, double-click, up";
    // WPARAM has only 16 bits for the control id, so the constant is cut the same way before
    // comparing.
    EXPECT_EQ(LOWORD(parent.commands[0].first), LOWORD(COVVListWnd::BrowseMediaId));
}

} // namespace
