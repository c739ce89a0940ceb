// The tree list window on the headless desktop: lines of the expanded
// branches, sorted and unsorted top-level items, word-wrapped and indented
// lines with 16 x 16 icons, and the tree-view notifications to the owner.
#include "testing/ui_desktop.h"
#include "ui/lists/ListItemDrawing.h"
#include "ui/lists/OVListWindow.h"

#include <string>
#include <vector>

using ov::testing::UiTest;

bool OvRegisterProgramResources();

namespace {

// The owner: keeps every tree-view notification it gets.
class CNotifyParent : public CWnd {
public:
    struct Note {
        UINT code;
        HTREEITEM item;
        LPARAM value;
        UINT state;
        POINT pt;
    };
    std::vector<Note> notes;

protected:
    // The fields are copied out because the structure behind lParam belongs to the sender and is
    // good only during the message. The message still goes on to CWnd, so recording changes
    // nothing in its handling.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFY) {
            const auto* nm = reinterpret_cast<const NM_TREEVIEW*>(lParam);
            notes.push_back({nm->hdr.code, nm->itemNew.hItem, nm->itemNew.lParam, nm->itemNew.state,
                             nm->ptDrag});
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ListWindow : public UiTest {
protected:
    // The base set-up comes first, since the owner window is created as a child of desk.frame.
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "owner",
                                    WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 500), &desk.frame, 0));
    }
    // Kept apart from SetUp so that a test can choose the style or, like the sorting test, create
    // lists of its own. The list is 300 by 400 pixels, which the wrapping test relies on.
    void Make(DWORD style = 0) {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | style,
                                CRect(10, 10, 310, 410), &parent, 300));
    }
    // Appends after the last sibling, so the order of the calls is the expected order of the
    // lines. State and mask get the same bits: only the bits passed in are set.
    HTREEITEM Add(HTREEITEM parentItem, const char* text, int image = 0, UINT state = 0,
                  LPARAM value = 0) {
        TV_INSERTSTRUCT ins{};
        ins.hParent = parentItem;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_STATE | TVIF_PARAM;
        ins.item.pszText = const_cast<char*>(text);
        ins.item.iImage = image;
        ins.item.state = ins.item.stateMask = state;
        ins.item.lParam = value;
        return list.InsertItem(&ins);
    }
    // Reads the lines from top to bottom as the list box holds them. GetCount counts lines,
    // whereas GetItemCount also counts items hidden in collapsed branches.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i)
            out.push_back(std::string(list.GetItemText(list.GetItemAt(i))));
        return out;
    }
    // Gives screen coordinates, as the injected clicks need them. The point holds only for the
    // present layout, so the tests fetch it again after lines have moved.
    CPoint LineCentre(int line) {
        CRect r;
        list.GetItemRect(line, &r);
        CPoint p = r.CenterPoint();
        list.ClientToScreen(&p);
        return p;
    }
    CNotifyParent parent;
    COVListWindow list;
};

TEST_F(ListWindow, TopLevelItemsAreSortedOnlyWhenAsked) {
    for (DWORD style : {static_cast<DWORD>(LBS_SORT), static_cast<DWORD>(0)}) {
        COVListWindow w;
        ASSERT_TRUE(w.Create(WS_CHILD | style, CRect(0, 0, 200, 200), &parent, 301));
        for (const char* t : {"pear", "Apple", "fig", "apple"})
            w.AddString(t);
        std::vector<std::string> lines;
        for (int i = 0; i < w.GetCount(); ++i)
            lines.push_back(std::string(w.GetItemText(w.GetItemAt(i))));
        // "Apple" and "apple" are equal but for case; the one added first comes first. The
        // unsorted pass expects plain insertion order.
        if (style)
            EXPECT_EQ(lines, (std::vector<std::string>{"Apple", "apple", "fig", "pear"}));
        else
            EXPECT_EQ(lines, (std::vector<std::string>{"pear", "Apple", "fig", "apple"}));
        // LBS_SORT was asked for in one pass but is not on the window in either, so the order
        // comes from the list's own code and not from the system list box. LBS_OWNERDRAWVARIABLE
        // is there without being asked for.
        EXPECT_EQ(w.GetStyle() & (LBS_SORT | LBS_HASSTRINGS | LBS_OWNERDRAWVARIABLE),
                  static_cast<DWORD>(LBS_OWNERDRAWVARIABLE));
    }
}

TEST_F(ListWindow, BranchesExpandAndCollapse) {
    Make();
    const HTREEITEM fruit = Add(TVI_ROOT, "Fruit", 138, TVIS_BOLD);
    const HTREEITEM apple = Add(fruit, "Apple", 323);
    Add(fruit, "Pear", 323);
    Add(apple, "Cox", 323);
    const HTREEITEM veg = Add(TVI_ROOT, "Vegetables", 138, TVIS_BOLD);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Fruit", "Vegetables"}))
        << "children of a collapsed item have no lines";
    // Five items, though only the two top-level ones have lines.
    EXPECT_EQ(list.GetItemCount(), 5);

    EXPECT_TRUE(list.Expand(fruit, TVE_EXPAND));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Fruit", "Apple", "Pear", "Vegetables"}));
    EXPECT_TRUE(list.Expand(apple, TVE_TOGGLE));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Fruit", "Apple", "Cox", "Pear", "Vegetables"}));
    EXPECT_TRUE(list.Expand(fruit, TVE_EXPAND)) << "already expanded: nothing changes";
    // A code that is no TVE_ action and a handle that belongs to no item both give FALSE, unlike
    // the expanding of an already expanded branch, which succeeds.
    EXPECT_FALSE(list.Expand(fruit, 7));
    EXPECT_FALSE(list.Expand(reinterpret_cast<HTREEITEM>(0x55), TVE_EXPAND));

    // New items under an expanded parent get their line at once, in tree order.
    Add(fruit, "Quince", 323);
    Add(veg, "Leek", 323); // Vegetables is collapsed: no line
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"Fruit", "Apple", "Cox", "Pear", "Quince", "Vegetables"}));
    EXPECT_TRUE(list.Expand(fruit, TVE_COLLAPSE));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Fruit", "Vegetables"}));
    // Apple stays expanded inside the collapsed branch; new children of it wait.
    Add(apple, "Bramley", 323);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Fruit", "Vegetables"}));
    list.Expand(fruit, TVE_EXPAND);
    // Apple kept its expanded state while Fruit was collapsed, so Bramley, added unseen, now shows
    // after Cox as Apple's last child.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Fruit", "Apple", "Cox", "Bramley", "Pear",
                                                 "Quince", "Vegetables"}));
    EXPECT_TRUE(list.DeleteItem(apple));
    // Deleting an item takes the lines of its whole branch with it, here Cox and Bramley too.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Fruit", "Pear", "Quince", "Vegetables"}));
    EXPECT_EQ(list.GetItemCount(), 7);
    // Siblings are found in the tree, not by line: Pear and Quince stand between Fruit and
    // Vegetables on the screen and are passed over.
    EXPECT_EQ(list.GetNextItem(veg, TVGN_PREVIOUS), fruit);
    EXPECT_EQ(list.GetRootItem(), fruit);
    EXPECT_EQ(list.GetNextSiblingItem(fruit), veg);
    // Vegetables is still collapsed; Leek counts although it never had a line.
    EXPECT_TRUE(list.ItemHasChildren(veg));
}

TEST_F(ListWindow, LinesWrapIndentAndShowSixteenPixelIcons) {
    Make();
    const HTREEITEM heading = Add(TVI_ROOT, "Search results for a very long query", 138, TVIS_BOLD);
    Add(heading, "A picture", 4032, 0, 1000001);
    Add(heading,
        "An article whose title is far too long for one line of this narrow list, "
        "so that it wraps at the spaces",
        323);
    Add(heading, "    Indented two steps by its leading spaces", 323);
    Add(heading, "Supercalifragilisticexpialidociousandthensomemorewithoutanyspace", 323);
    Add(TVI_ROOT, "Second heading", 138, TVIS_BOLD);
    list.Expand(heading, TVE_EXPAND);
    // The pixel checks below read the screen, so the list has to be painted first.
    desk.Run();

    CRect one, wrapped, bold;
    list.GetItemRect(1, &one);
    list.GetItemRect(2, &wrapped);
    list.GetItemRect(0, &bold);
    // Takes a line as its text rows plus 2 pixels. If a one-row line were 18 high, a row would be
    // 16 and two rows would need at least 2 x 16 + 2 = 34.
    EXPECT_GE(wrapped.Height(), 2 * (one.Height() - 2) + 2) << "the long title wraps";
    EXPECT_GT(wrapped.Height(), one.Height());

    // The open folder (the heading is expanded) and the picture icon: 16 x 16
    // at the line's left (2 + level x 16), the text 17 pixels further on.
    CRect client;
    list.GetClientRect(&client);
    CPoint origin(0, 0);
    list.ClientToScreen(&origin);
    // Counts the pixels that are not white in a 16 x 16 square. x and y are client coordinates of
    // the list; origin moves them to the screen. More than 20 of 256 is enough to show that
    // something was drawn, without fixing the picture itself.
    auto iconPixels = [&](int x, int y) {
        int ink = 0;
        for (int dy = 0; dy < 16; ++dy)
            for (int dx = 0; dx < 16; ++dx)
                if (desk.Pixel(origin.x + x + dx, origin.y + y + dy) != RGB(255, 255, 255))
                    ++ink;
        return ink;
    };
    EXPECT_GT(iconPixels(2, bold.top + 1), 20) << "folder icon of the heading";
    EXPECT_GT(iconPixels(2 + 16, one.top + 1), 20) << "picture icon one level in";
    // The child's icon covers columns 18 to 33. Column 34 has to stay white, because the text
    // starts at 18 + 17 = 35.
    for (int dy = 0; dy < 16; ++dy)
        EXPECT_EQ(desk.Pixel(origin.x + 2 + 16 + 16, origin.y + one.top + 1 + dy),
                  RGB(255, 255, 255))
            << "nothing between the icon and its text, row " << dy;

    desk.Screen().SavePng("list_window_tree.png");
    // A narrower window lays the lines out again; a new height alone does not.
    const int before = wrapped.Height();
    // The list was made 300 wide, so this call changes only the height and the wrapping must stay
    // as it was.
    list.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    list.GetItemRect(2, &wrapped);
    EXPECT_EQ(wrapped.Height(), before);
    list.SetWindowPos(nullptr, 0, 0, 180, 200, SWP_NOMOVE | SWP_NOZORDER);
    list.GetItemRect(2, &wrapped);
    EXPECT_GT(wrapped.Height(), before);
    // The heights kept for a width and a font hold for them only.
    list.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    list.GetItemRect(2, &wrapped);
    EXPECT_EQ(wrapped.Height(), before);
    list.SetFontPointSize(180);
    list.Refresh();
    // The width is unchanged since the last measurement, so only the font can account for the
    // taller line.
    CRect big;
    list.GetItemRect(1, &big);
    EXPECT_GT(big.Height(), one.Height());
}

TEST_F(ListWindow, ARefillLeavesNothingBelowItsLastLine) {
    Make();
    for (int i = 0; i < 30; ++i)
        Add(TVI_ROOT, "A line of the first fill, long enough to wrap once in this list", 323);
    // The first fill has to reach the screen before the list is emptied; otherwise there would be
    // no old pixels for the second fill to leave behind.
    desk.Run();
    list.DeleteAllItems();
    Add(TVI_ROOT, "The only line", 323);
    desk.Run();
    CRect line, client;
    list.GetItemRect(0, &line);
    list.GetClientRect(&client);
    CPoint origin(0, 0);
    list.ClientToScreen(&origin);
    int ink = 0;
    // Searches the full client width from the end of the only line down to the bottom. One
    // leftover pixel of the thirty earlier lines is enough to fail.
    for (int y = line.bottom; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (desk.Pixel(origin.x + x, origin.y + y) != RGB(255, 255, 255))
                ++ink;
    EXPECT_EQ(ink, 0);
}

TEST_F(ListWindow, SelectionAndDoubleClicksAreToldToTheOwner) {
    Make();
    const HTREEITEM first = Add(TVI_ROOT, "First", 138, TVIS_BOLD, 11);
    Add(first, "Child", 323, 0, 12);
    const HTREEITEM second = Add(TVI_ROOT, "Second", 323, 0, 13);
    desk.Run();

    // The first line's first selection is a change too.
    CPoint p = LineCentre(0);
    desk.Screen().InjectClick(p.x, p.y);
    desk.Run();
    ASSERT_EQ(parent.notes.size(), 1u);
    EXPECT_EQ(parent.notes[0].code, TVN_SELCHANGED);
    EXPECT_EQ(parent.notes[0].item, first);
    EXPECT_EQ(parent.notes[0].value, 11);
    // The state told to the owner joins the selected bit with the item's own bits, so the two are
    // tested apart.
    EXPECT_EQ(parent.notes[0].state & TVIS_SELECTED, static_cast<UINT>(TVIS_SELECTED));
    EXPECT_EQ(parent.notes[0].state & TVIS_BOLD, static_cast<UINT>(TVIS_BOLD));
    EXPECT_EQ(list.GetSelectedItem(), first);

    p = LineCentre(1);
    desk.Screen().InjectClick(p.x, p.y);
    desk.Run();
    ASSERT_EQ(parent.notes.size(), 2u);
    EXPECT_EQ(parent.notes[1].item, second);

    // A double-click on the first line toggles its branch, then tells the owner.
    p = LineCentre(0);
    desk.Screen().InjectClick(p.x, p.y);
    desk.Run();
    desk.Screen().InjectClick(p.x, p.y);
    desk.Run();
    ASSERT_FALSE(parent.notes.empty());
    const auto& dbl = parent.notes.back();
    EXPECT_EQ(dbl.code, NM_DBLCLK);
    EXPECT_EQ(dbl.item, first);
    // The note carries the point in the list's client coordinates, while the click was given in
    // screen coordinates.
    CPoint client = p;
    list.ScreenToClient(&client);
    EXPECT_EQ(dbl.pt.x, client.x);
    EXPECT_EQ(dbl.pt.y, client.y);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"First", "Child", "Second"}));
    // A quick double-click on another line, before the list repaints, is that line's.
    p = LineCentre(2);
    desk.Screen().InjectClick(p.x, p.y);
    // No Run between the two clicks: the list has to name the item under the pointer although it
    // has not yet repainted for the first click. The owner hears of the selection first and of the
    // double-click after it.
    desk.Screen().InjectClick(p.x, p.y);
    desk.Run();
    ASSERT_GE(parent.notes.size(), 2u);
    EXPECT_EQ(parent.notes[parent.notes.size() - 2].code, TVN_SELCHANGED);
    EXPECT_EQ(parent.notes.back().code, NM_DBLCLK);
    EXPECT_EQ(parent.notes.back().item, second);

    // An emptied list names no selection and a double-click tells nothing.
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
    // No selection is reported as handle -1 and not as null, so a test for null would miss it. The
    // tree uses the same value for its root.
    EXPECT_EQ(list.GetSelectedItem(), reinterpret_cast<HTREEITEM>(static_cast<LONG_PTR>(LB_ERR)));
    const size_t told = parent.notes.size();
    // Sent directly to the window, since an empty list has no line to aim a click at.
    list.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(parent.notes.size(), told);
    // A new first line selected after the emptying is reported again.
    Add(TVI_ROOT, "Fresh", 323, 0, 21);
    list.SelectItem(list.GetItemAt(0));
    desk.Run();
    ASSERT_EQ(parent.notes.size(), told + 1);
    EXPECT_EQ(parent.notes.back().value, 21);
    // An unknown handle is refused and also clears the selection; Fresh does not stay selected.
    EXPECT_FALSE(list.SelectItem(reinterpret_cast<HTREEITEM>(0x77)));
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
}

// Each start of the program registers its resources anew, which frees the
// ones before: the mark is read from them as they stand, never kept.
TEST_F(ListWindow, TheNotDownloadedMarkFollowsResourcesRegisteredAgain) {
    // Copies the picture's bytes, so the comparison after the second registration does not touch
    // memory of the first.
    const auto bytes = [](const CDib* dib) {
        const BYTE* bits = dib->GetBits();
        return std::vector<BYTE>(bits, bits + dib->GetImageSize());
    };
    ASSERT_TRUE(OvRegisterProgramResources());
    std::vector<BYTE> first[2];
    // FALSE and TRUE serve as the indices 0 and 1 into first.
    for (BOOL selected : {FALSE, TRUE}) {
        const std::unique_ptr<CDib> mark = OVNotDownloadedMark(selected);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(CSize(mark->GetWidth(), mark->GetHeight()), CSize(18, 14));
        first[selected] = bytes(mark.get());
    }
    EXPECT_NE(first[0], first[1]) << "the selected line's own picture";
    ASSERT_TRUE(OvRegisterProgramResources());
    for (BOOL selected : {FALSE, TRUE})
        EXPECT_EQ(bytes(OVNotDownloadedMark(selected).get()), first[selected]);
}

} // namespace
