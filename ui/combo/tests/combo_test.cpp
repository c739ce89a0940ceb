// The drop-downs on the headless desktop: the drop button, the list below the
// box, the choice, the box's moves, and the keys the editable one passes on.
#include "platform/user/desktop.h"
#include "testing/ui_desktop.h"
#include "ui/combo/DropDownCombo.h"
#include "ui/combo/EditCombo.h"

#include <string>
#include <vector>

using ov::testing::UiTest;

namespace {

// Stands in for the owner of the combos: it notes the notification codes and key messages that
// reach it, in order of arrival, and then handles them as usual.
class CRecordingParent : public CWnd {
public:
    std::vector<UINT> notifyCodes;
    std::vector<std::pair<UINT, WPARAM>> keys;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFY)
            notifyCodes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR)
            keys.emplace_back(message, wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class Combo : public UiTest {
protected:
    // The base SetUp comes first, because the window made below is a child of desk.frame.
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(
            0,
            AfxRegisterWndClass(CS_DBLCLKS, nullptr,
                                static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH))),
            "owner", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 600, 400), &desk.frame,
            0));
    }
    CPoint Screen(CWnd& w, CPoint p) {
        w.ClientToScreen(&p);
        return p;
    }
    // Clicks the middle of the drop button at the right end of the box. With a client width of 200
    // and a button 16 wide, x is 200 - 8 = 192; the point is turned into screen coordinates for
    // the injected click, and Run handles the messages that result.
    void ClickButton(CWnd& box, int buttonWidth) {
        CRect r;
        box.GetClientRect(&r);
        const CPoint p = Screen(box, CPoint(r.right - buttonWidth / 2, r.Height() / 2));
        desk.Screen().InjectClick(p.x, p.y);
        desk.Run();
    }
    // Being a fixture member, it outlives the combos, which are locals of the test bodies.
    CRecordingParent parent;
};

TEST_F(Combo, TheDropDownListOpensShutsAndTakesAChoice) {
    CDropDownCombo combo;
    // The rectangle is 200 high, yet the box itself is expected to be 20 high.
    ASSERT_TRUE(combo.Create(0, CRect(20, 30, 220, 230), &parent, 77));
    for (const char* t : {"and", "or", "not"})
        combo.AddString(t);
    CRect box, list;
    combo.GetWindowRect(&box);
    EXPECT_EQ(box.Height(), 20);
    ASSERT_GT(combo.GetButtonWidth(), 0);
    CDropDownList& dropped = combo.GetList();
    EXPECT_EQ(dropped.GetParent(), &parent) << "a sibling of the box";
    EXPECT_FALSE(dropped.IsWindowVisible());
    // The list and the box are compared through GetWindowRect, in screen coordinates, so the
    // parent's position does not matter.
    dropped.GetWindowRect(&list);
    EXPECT_EQ(list.left, box.left);
    EXPECT_EQ(list.top, box.bottom);
    EXPECT_EQ(list.Width(), 200 - combo.GetButtonWidth());
    // Kept for the end of the test, where the height must be the same after several moves.
    const int height = list.Height();
    EXPECT_GT(height, 0);

    ClickButton(combo, combo.GetButtonWidth());
    EXPECT_TRUE(dropped.IsWindowVisible());
    ClickButton(combo, combo.GetButtonWidth());
    EXPECT_FALSE(dropped.IsWindowVisible());
    // Opening and shutting each send one NM_CLICK to the parent.
    EXPECT_EQ(parent.notifyCodes, (std::vector<UINT>{NM_CLICK, NM_CLICK}));

    ClickButton(combo, combo.GetButtonWidth());
    CRect item;
    // Index 1 is the second word, "or". The item rectangle is in the list's client coordinates,
    // hence the conversion before the click.
    dropped.GetItemRect(1, &item);
    const CPoint p = Screen(dropped, item.CenterPoint());
    desk.Screen().InjectClick(p.x, p.y);
    desk.Run();
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetText(), "or");
    EXPECT_FALSE(dropped.IsWindowVisible());
    desk.Screen().SavePng("combo_dropdown.png", CRect(0, 0, 300, 140));

    // -1 empties the text and keeps the index; an item beyond the list gives -1.
    EXPECT_EQ(combo.SetCurSel(-1), -1);
    EXPECT_EQ(combo.GetText(), "");
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.SetCurSel(7), -1);
    // SetCurSel returns the index that was current before: still 1, since neither -1 nor the
    // refused 7 changed it.
    EXPECT_EQ(combo.SetCurSel(2), 1);
    EXPECT_EQ(combo.GetText(), "not");

    // The list follows the box and keeps its height however often it moves.
    for (int i = 0; i < 3; ++i)
        combo.MoveWindow(40 + i, 60 + i, 200, 20);
    // The last pass of the loop leaves the box at (42, 62) in the parent, so both rectangles are
    // read afresh.
    dropped.GetWindowRect(&list);
    combo.GetWindowRect(&box);
    EXPECT_EQ(list.Height(), height);
    EXPECT_EQ(list.top, box.bottom);
    EXPECT_EQ(list.left, box.left);
}

TEST_F(Combo, TheEditableDropDownPassesNavigationKeysToItsOwner) {
    // The field's character filter rests on this mapping: the low byte is the virtual key and the
    // high byte the shift state, so 'A' gives 0x100 for Shift plus 0x41.
    EXPECT_EQ(::VkKeyScan('\t'), VK_TAB);
    EXPECT_EQ(::VkKeyScan('a'), 'A');
    EXPECT_EQ(::VkKeyScan('A'), 0x141);
    CEditCombo combo;
    ASSERT_TRUE(combo.Create(0, CRect(20, 30, 220, 230), &parent, 78));
    for (const char* t : {"harbour", "harvest", "hazard"})
        combo.AddString(t);
    // Injected keys go to the window with the focus, so the field must have it before typing
    // starts.
    combo.GetEdit().SetFocus();
    desk.Run();
    // Keys come with their characters, as the message loop translates them.
    for (const char* c = "ha"; *c; ++c)
        desk.Screen().InjectChar(static_cast<BYTE>(*c));
    desk.Screen().InjectKey(VK_DOWN, true);
    desk.Screen().InjectKey(VK_DOWN, false);
    desk.Run();
    CString typed;
    combo.GetEdit().GetWindowText(typed);
    EXPECT_EQ(typed, "ha");
    ASSERT_EQ(parent.keys.size(), 2u) << "Down, down and up; letters stay in the field";
    EXPECT_EQ(parent.keys[0], (std::pair<UINT, WPARAM>{WM_KEYDOWN, VK_DOWN}));
    EXPECT_EQ(parent.keys[1], (std::pair<UINT, WPARAM>{WM_KEYUP, VK_DOWN}));
    // A typed Tab character goes out as well.
    combo.GetEdit().SendMessage(WM_CHAR, '\t', 1);
    // The field posts the character on instead of sending it, so the parent has it only after the
    // queue has run.
    desk.Run();
    ASSERT_EQ(parent.keys.size(), 3u);
    EXPECT_EQ(parent.keys[2], (std::pair<UINT, WPARAM>{WM_CHAR, '\t'}));

    // At most forty characters.
    combo.GetEdit().SetWindowText(std::string(40, 'x').c_str());
    // The caret goes to the end with nothing selected, so an accepted 'Y' would make the text 41
    // long instead of replacing part of it.
    combo.GetEdit().SetSel(40, 40);
    desk.Screen().InjectChar('Y');
    desk.Run();
    combo.GetEdit().GetWindowText(typed);
    EXPECT_EQ(typed.GetLength(), 40);

    // The first word of the list chosen with the mouse becomes the text.
    ClickButton(combo, combo.GetButtonWidth());
    ASSERT_TRUE(combo.GetList().IsWindowVisible());
    CRect line;
    combo.GetList().GetItemRect(0, &line);
    const CPoint p = Screen(combo.GetList(), line.CenterPoint());
    desk.Screen().InjectClick(p.x, p.y);
    desk.Run();
    EXPECT_EQ(combo.GetText(), "harbour");
    combo.GetEdit().GetWindowText(typed);
    EXPECT_EQ(typed, "harbour");
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_FALSE(combo.GetList().IsWindowVisible());
    // Choosing with the mouse must leave the focus in the field, so that typing can go on.
    EXPECT_EQ(::GetFocus(), combo.GetEdit().m_hWnd);
    desk.Screen().SavePng("combo_edit.png", CRect(0, 0, 300, 140));

    combo.Clear();
    // Clear empties the text but leaves the index of the earlier choice, 0, in place.
    EXPECT_EQ(combo.GetCurSel(), 0) << "not -1";
    EXPECT_EQ(combo.GetText(), "");
    combo.SetText("");
    combo.SetText("hazard");
    combo.GetEdit().GetWindowText(typed);
    EXPECT_EQ(typed, "hazard");
}

} // namespace
