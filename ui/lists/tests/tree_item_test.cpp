// The tree items behind the list window and the general tree item.
#include "ui/lists/OVTreeItem.h"
#include "ui/lists/TitleItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Inserts with nothing but the text bit in the mask, so the other fields stay zero and are not
// taken over. The cast is there because the Win32 structure wants a writable pointer. The returned
// handle can serve as the place to insert after in a later call.
HTREEITEM Insert(CTitleItem& parent, const char* text, HTREEITEM after = TVI_LAST) {
    TV_INSERTSTRUCT ins{};
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = const_cast<char*>(text);
    return parent.InsertChild(&ins);
}

// A parent without a child list gives an empty result. GetNext moves the position on by itself, so
// the loop has no step of its own.
std::vector<std::string> Texts(const CTitleItem& item) {
    std::vector<std::string> out;
    if (const CTitleList* list = item.GetChildList())
        for (POSITION pos = list->GetHeadPosition(); pos;)
            out.push_back(std::string(list->GetNext(pos).GetText()));
    return out;
}

// Stands in for the invisible root. Its level of -1 makes its direct children level 0, and the
// reserved handle lets FindItem and FindRelated name it.
struct Root : CTitleItem {
    Root() {
        SetLevel(-1);
        SetHandle(OV_ROOT_HANDLE);
        SetExpanded(TRUE);
    }
};

TEST(TitleItem, InsertsFirstLastSortedAndAfterASibling) {
    Root root;
    Insert(root, "apple");
    const HTREEITEM banana = Insert(root, "Banana");
    // "banana" equals "Banana" when case is ignored and goes behind it, while "Apricot" lands
    // between "apple" and "Banana". The later insert after the handle of "Banana" then comes
    // between the two equal ones.
    Insert(root, "banana", TVI_SORT);
    Insert(root, "Apricot", TVI_SORT);
    Insert(root, "zero", TVI_FIRST);
    Insert(root, "after Banana", banana);
    Insert(root, "nowhere", reinterpret_cast<HTREEITEM>(0x1234)); // not a child: the tail
    EXPECT_EQ(Texts(root), (std::vector<std::string>{"zero", "apple", "Apricot", "Banana",
                                                     "after Banana", "banana", "nowhere"}));
}

TEST(TitleItem, SetFromItemTakesWhatTheMaskSays) {
    TV_ITEM tv{};
    // Text and lParam are filled in below but not named in the mask, so both must be ignored. The
    // state is filtered once more by stateMask, which drops the selected bit and keeps bold.
    tv.mask = TVIF_IMAGE | TVIF_STATE;
    tv.pszText = const_cast<char*>("ignored");
    tv.iImage = 138;
    tv.state = TVIS_BOLD | TVIS_SELECTED;
    tv.stateMask = TVIS_BOLD;
    tv.lParam = 77;
    CTitleItem item(&tv, 2);
    EXPECT_EQ(item.GetText(), "");
    EXPECT_EQ(item.GetImage(), 138);
    EXPECT_EQ(item.GetState(), static_cast<UINT>(TVIS_BOLD));
    EXPECT_EQ(item.GetData(), 0u);
    EXPECT_EQ(item.GetLevel(), 2);
    // A copy takes no children, handle or flags.
    Root parent;
    Insert(parent, "child");
    parent.SetDownloaded(TRUE);
    CTitleItem copy;
    // This is assignment to an existing item. Its level does come across, as the -1 below shows.
    copy = parent;
    EXPECT_FALSE(copy.HasChildren());
    EXPECT_FALSE(copy.IsDownloaded());
    EXPECT_EQ(copy.GetHandle(), nullptr);
    EXPECT_EQ(copy.GetLevel(), -1);
}

TEST(TitleItem, FindsItemsAndTheirRelatives) {
    Root root;
    const HTREEITEM a = Insert(root, "a");
    const HTREEITEM b = Insert(root, "b");
    CTitleItem* pa = root.FindItem(a);
    ASSERT_NE(pa, nullptr);
    const HTREEITEM a1 = Insert(*pa, "a1");
    const HTREEITEM a2 = Insert(*pa, "a2");
    const HTREEITEM a21 = Insert(*root.FindItem(a2), "a21");
    EXPECT_EQ(root.FindItem(a21)->GetLevel(), 2);
    EXPECT_EQ(root.FindItem(OV_ROOT_HANDLE), &root);
    EXPECT_EQ(root.FindItem(nullptr), nullptr);
    // The edges are covered too: the parent of a top item is the root handle, the first and last
    // siblings have no neighbour beyond them, and an unknown handle gives null.
    const struct {
        HTREEITEM h;
        UINT code;
        HTREEITEM want;
    } cases[] = {
        {a21, TVGN_PARENT, a2},           {a1, TVGN_PARENT, a},
        {a, TVGN_PARENT, OV_ROOT_HANDLE}, {a1, TVGN_NEXT, a2},
        {a2, TVGN_NEXT, nullptr},         {b, TVGN_PREVIOUS, a},
        {a, TVGN_PREVIOUS, nullptr},      {reinterpret_cast<HTREEITEM>(0x99), TVGN_PARENT, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(root.FindRelated(nullptr, c.h, c.code), c.want);
    // The child list stays once made, also when emptied one by one.
    pa->RemoveChild(a1);
    pa->RemoveChild(a2);
    EXPECT_TRUE(pa->HasChildren());
    EXPECT_EQ(pa->GetFirstChild(), nullptr);
    EXPECT_EQ(root.FindItem(a21), nullptr) << "a removed item takes its subtree";
    // Unlike removing the children one by one, this drops the child list itself, so HasChildren
    // turns false.
    root.DeleteAllChildren();
    EXPECT_FALSE(root.HasChildren());
}

// Both the item and its text are made with new and handed on; the tests do not delete them after
// insertion.
COVTreeItem* Node(const char* text) {
    auto* item = new COVTreeItem;
    item->SetText(new CString(text));
    return item;
}

TEST(TreeItem, InsertsSortsWalksAndDeletesChildren) {
    COVTreeItem parent;
    EXPECT_FALSE(parent.HasChildren());
    EXPECT_EQ(parent.InsertChild(Node("m"), TVI_LAST), 0);
    EXPECT_EQ(parent.InsertChild(Node("b"), nullptr), 1);
    // The result is not the place of the new child: "Z" goes to index 0 but the call returns 2,
    // the number of children before it.
    EXPECT_EQ(parent.InsertChild(Node("Z"), TVI_FIRST), 2);
    EXPECT_EQ(*parent.GetChildAt(0)->GetText(), "Z");
    EXPECT_EQ(parent.GetChildAt(3), nullptr);

    auto* array = new COVTIArray;
    for (const char* t : {"delta", "Alpha", "del", "charlie", "ALP"})
        array->Add(Node(t));
    // SetChildren sorts the array without regard to case, a shorter title coming before a longer
    // one that starts with it: "ALP" before "Alpha", "del" before "delta".
    parent.SetChildren(array);
    std::vector<std::string> order;
    for (int i = 0; i < 5; ++i)
        order.push_back(std::string(*parent.GetChildAt(i)->GetText()));
    EXPECT_EQ(order, (std::vector<std::string>{"ALP", "Alpha", "charlie", "del", "delta"}));

    // The cursor walks a parent's children from its child.
    COVTreeItem* first = parent.GetChildAt(0);
    first->SetParent(&parent);
    EXPECT_EQ(parent.GetNextChild(first), parent.GetChildren()->GetAtSafe(1));
    // The same child is passed both times, and the step back lands on index 0, where the step
    // forward began.
    EXPECT_EQ(parent.GetPrevChild(first), parent.GetChildren()->GetAtSafe(0));
    EXPECT_EQ(parent.GetChildren()->GetAtSafe(9), nullptr);

    first->SetMark(3);
    parent.SetMark(4);
    // Clears the parent's own mark as well as those of its children.
    parent.ClearMarks();
    EXPECT_EQ(first->GetMark(), 0);
    EXPECT_EQ(parent.GetMark(), 0);
    COVTreeItem stranger;
    // An item that is not among the children must be refused and left alone; this one lives on the
    // stack.
    EXPECT_FALSE(parent.DeleteChild(&stranger));
    EXPECT_TRUE(parent.DeleteChild(parent.GetChildAt(4)));
    EXPECT_EQ(parent.GetChildren()->GetSize(), 4);
    parent.DeleteChildren();
    EXPECT_FALSE(parent.HasChildren());
    EXPECT_EQ(parent.GetCursor(), -1);
}

} // namespace
