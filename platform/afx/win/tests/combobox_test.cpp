// Combo boxes: the Options dialog's two sorted drop-down lists from its
// template, the list messages, data exchange, and choosing by keys and by
// mouse with the notifications in their order.
#include "platform/afx/win/tests/afx_desktop.h"
#include "platform/screen/headless_screen.h"
#include "testing/golden.h"

// Drives real combo boxes with injected keys and clicks on a headless screen. The fixture
// registers the program's resources, creates dialog 316 from them and fills its first combo, whose
// notifications the dialog logs together with the text showing at that moment. Tests read and
// empty that log after each action, so each expectation covers only what happened since the last
// one. The remaining tests cover the template's styles and sizes, data exchange, a combo with an
// edit field, and the dropped list's picture.
bool OvRegisterProgramResources();

using namespace afxtest;

namespace {

class COptionsLike : public CDialog {
public:
    COptionsLike() : CDialog(316) {}
    std::vector<std::string> heard;
    CComboBox m_disc1;
    CString disc1;
    int disc1Index = -1;

protected:
    // DDX_Control attaches m_disc1 to the control on the first exchange, and Heard reads the text
    // through it. The second combo is exchanged by index only.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, 1053, m_disc1);
        DDX_CBString(pDX, 1053, disc1);
        DDX_CBIndex(pDX, 1054, disc1Index);
    }
    // Adding the field's text shows whether the field had already changed when the notification
    // came, not just that it came.
    void Heard(const char* what) {
        CString t;
        m_disc1.GetWindowText(t);
        heard.push_back(std::string(what) + " " + static_cast<LPCSTR>(t));
    }
    void OnSelChange() { Heard("selchange"); }
    void OnSelEndOk() { Heard("selendok"); }
    void OnSelEndCancel() { Heard("selendcancel"); }
    void OnDropDown() { Heard("dropdown"); }
    void OnCloseUp() { Heard("closeup"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COptionsLike, CDialog)
ON_CBN_SELCHANGE(1053, OnSelChange)
ON_CBN_SELENDOK(1053, OnSelEndOk)
ON_CBN_SELENDCANCEL(1053, OnSelEndCancel)
ON_CBN_DROPDOWN(1053, OnDropDown)
ON_CBN_CLOSEUP(1053, OnCloseUp)
END_MESSAGE_MAP()

class ComboTest : public DesktopTest {
protected:
    void SetUp() override {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(640, 480));
        DesktopTest::SetUp();
        // Must come before the dialog is created, as its template is among these resources.
        ASSERT_TRUE(OvRegisterProgramResources());
        screen = static_cast<pl::HeadlessScreen*>(&pl::GetScreen());
        ASSERT_TRUE(dlg.Create(316));
        dlg.ShowWindow(SW_SHOW);
        combo = ::GetDlgItem(dlg.m_hWnd, 1053);
        ASSERT_TRUE(combo);
        // As the dialog fills it: reversed here, so that the list's order is its own.
        for (char d = 'Z'; d >= 'D'; --d) {
            // Z down to D makes 23 names, and the CD-ROM line makes 24. Sorted, that line is item
            // 0, "D:" 1 and "E:" 2, the indexes used in the tests.
            char name[3] = {d, ':', 0};
            ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        }
        ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Any CD-ROM drive"));
        pl::user::RunUntilIdle();
    }
    void TearDown() override {
        // A test may have closed the dialog already. It has to go before the base TearDown resets
        // the desktop under it.
        if (::IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
        DesktopTest::TearDown();
    }
    // The character goes between key down and key up, as in real typing; 0 means that the key has
    // none.
    void Key(UINT vk, BYTE ch = 0) {
        screen->InjectKey(vk, true);
        if (ch)
            screen->InjectChar(ch);
        screen->InjectKey(vk, false);
        pl::user::RunUntilIdle();
    }
    void Click(int x, int y) {
        screen->InjectClick(x, y);
        pl::user::RunUntilIdle();
        pl::clock::Advance(1000); // never a double click
    }
    RECT ComboRect() {
        RECT r;
        ::GetWindowRect(combo, &r);
        return r;
    }
    // Joins the notifications and empties the list, so calling it without using the result
    // discards what came before.
    std::string Heard() {
        std::string s;
        for (auto& h : dlg.heard)
            s += (s.empty() ? "" : ", ") + h;
        dlg.heard.clear();
        return s;
    }

    pl::HeadlessScreen* screen = nullptr;
    COptionsLike dlg;
    HWND combo = nullptr;
};

TEST_F(ComboTest, TheOptionsTemplateMakesTwoSortedDropDownListsOfFieldHeight) {
    for (int id : {1053, 1054}) {
        HWND c = ::GetDlgItem(dlg.m_hWnd, id);
        ASSERT_TRUE(c) << id;
        char cls[16];
        ::GetClassName(c, cls, sizeof cls);
        EXPECT_STREQ(cls, "COMBOBOX");
        DWORD style = static_cast<DWORD>(::GetWindowLong(c, GWL_STYLE));
        // The low two bits hold the combo's kind, and the drop-down list is the value 3, so they
        // are compared as a number and not tested as flags.
        EXPECT_EQ(style & 0x3, static_cast<DWORD>(CBS_DROPDOWNLIST)) << id;
        EXPECT_TRUE(style & CBS_SORT) << id;
        EXPECT_FALSE(style & WS_VSCROLL) << id; // that belongs to the list
        RECT r, dropped;
        ::GetWindowRect(c, &r);
        EXPECT_EQ(r.bottom - r.top, 21) << id;
        ::SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        // 76 and 74 dialog units high in the template, at 13 pixels to 8 units.
        EXPECT_EQ(dropped.bottom - dropped.top, id == 1053 ? 124 : 120) << id;
    }
    CComboBox* box = static_cast<CComboBox*>(CWnd::FromHandle(combo));
    ASSERT_EQ(box->GetCount(), 24);
    CString first, last;
    box->GetLBText(0, first);
    box->GetLBText(23, last);
    EXPECT_EQ(first, "Any CD-ROM drive");
    EXPECT_EQ(last, "Z:");
    EXPECT_EQ(box->GetCurSel(), CB_ERR);
    // Searching after item -1 starts at item 0. "e" matches the beginning of "E:" in either case,
    // while the exact search below needs the whole text.
    EXPECT_EQ(box->SelectString(-1, "e"), 2);
    EXPECT_EQ(box->FindStringExact(-1, "e:"), 2);
    EXPECT_EQ(box->FindStringExact(-1, "E"), CB_ERR);
    EXPECT_EQ(box->SetItemData(2, 0xE), 0);
    EXPECT_EQ(box->GetItemData(2), 0xEu);
    // Returns how many items are left. The 23 that remain are numbered 0 to 22, so index 23 is
    // then out of range.
    EXPECT_EQ(box->DeleteString(23), 23);
    EXPECT_EQ(box->GetLBTextLen(23), CB_ERR);
    // A drop-down list takes no text that is not an item.
    EXPECT_EQ(::SetWindowText(combo, "Q:"), TRUE);
    // "Q" is 13 letters after "D", and "D:" is item 1, so "Q:" is item 14.
    EXPECT_EQ(box->GetCurSel(), 14);
    EXPECT_EQ(::SendMessage(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("C:")), CB_ERR);
}

TEST_F(ComboTest, DataExchangeChoosesTheItemOfTheTextAndReadsItBack) {
    struct Case {
        const char* load;
        const char* shown; // what the field then shows and saving gives back
    } const cases[] = {{"E:", "E:"},
                       {"Any CD-ROM drive", "Any CD-ROM drive"},
                       {"z", "Z:"}, // the first item that starts with it
                       {"C:", ""}};
    // The order of the rows matters: "C:" comes last, when "Z:" is still chosen, and must clear
    // that choice rather than leave it.
    for (const Case& c : cases) {
        dlg.disc1 = c.load;
        dlg.UpdateData(FALSE);
        // A value that no item has, so the check passes only if saving really writes the member.
        dlg.disc1 = "unchanged?";
        dlg.UpdateData(TRUE);
        EXPECT_EQ(dlg.disc1, c.shown) << c.load;
    }
    // The second list is empty: no index to read.
    dlg.disc1Index = 0;
    dlg.UpdateData(TRUE);
    // Starting from 0 shows that the missing choice was written as -1.
    EXPECT_EQ(dlg.disc1Index, -1);
}

TEST_F(ComboTest, KeysAndTheMouseChooseWithTheNotificationsInOrder) {
    ::SetFocus(combo);
    dlg.heard.clear();
    // Nothing is chosen yet, so Down goes to item 0.
    Key(VK_DOWN); // closed: the choice counts at once
    EXPECT_EQ(Heard(), "selchange Any CD-ROM drive, selendok Any CD-ROM drive");
    Key('G', 'g'); // the next item that starts with the letter
    EXPECT_EQ(Heard(), "selchange G:, selendok G:");
    Key(VK_F4);
    EXPECT_TRUE(::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    // The two moves from G: to I: in the open list send nothing by themselves; the single
    // selchange comes when Enter accepts.
    EXPECT_EQ(Heard(), "dropdown G:, selchange I:, selendok I:, closeup I:");
    EXPECT_FALSE(::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // Escape puts back what was chosen before the list opened.
    Key(VK_DOWN, 0);
    // Discards the notifications of the move from I: to J:, which only sets the starting choice.
    Heard();
    // With Alt held, Down opens the list instead of moving the choice. Up then moves to I:, and
    // Escape must bring back J:.
    screen->InjectKey(VK_MENU, true);
    Key(VK_DOWN);
    screen->InjectKey(VK_MENU, false);
    Key(VK_UP);
    Key(VK_ESCAPE);
    EXPECT_EQ(Heard(), "dropdown J:, selendcancel J:, closeup J:");

    // The mouse: the button drops the list, an item chooses, a click elsewhere cancels.
    RECT r = ComboRect();
    // Six pixels in from the right edge and halfway down lies on the drop button.
    Click(r.right - 6, (r.top + r.bottom) / 2);
    ASSERT_TRUE(::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // The dropped list is a top-level window, not a child of the combo, so it is looked up from
    // the desktop.
    HWND list = ::FindWindowEx(nullptr, nullptr, "LISTBOX", nullptr);
    ASSERT_TRUE(list && ::IsWindowVisible(list));
    RECT lr;
    ::GetWindowRect(list, &lr);
    EXPECT_EQ(lr.top, r.bottom);
    int item = static_cast<int>(::SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    int top = static_cast<int>(::SendMessage(list, LB_GETTOPINDEX, 0, 0));
    // The item two below the top one.
    screen->InjectMouseMove(lr.left + 10, lr.top + 1 + item * 2 + item / 2);
    // Skips the 1-pixel border and two whole rows, then goes half a row further to hit the middle
    // of the third visible one, which is item top + 2.
    Click(lr.left + 10, lr.top + 1 + item * 2 + item / 2);
    CString chosen;
    static_cast<CComboBox*>(CWnd::FromHandle(combo))->GetLBText(top + 2, chosen);
    EXPECT_EQ(Heard(), "dropdown J:, selchange " + std::string(chosen) + ", selendok " +
                           std::string(chosen) + ", closeup " + std::string(chosen));
    EXPECT_FALSE(::IsWindowVisible(list));
    Click(r.left + 10, (r.top + r.bottom) / 2); // a drop-down list drops from its field too
    Click(600, 400);
    EXPECT_EQ(Heard(), "dropdown " + std::string(chosen) + ", selendcancel " + std::string(chosen) +
                           ", closeup " + std::string(chosen));
}

TEST_F(ComboTest, ADropDownTakesTypedTextAndTheListsChoice) {
    CComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN,
                           CRect(10, 10, 150, 90), &dlg, 77));
    box.AddString("notepad.exe");
    box.AddString("write.exe");
    box.SetFocus();
    for (char c : std::string("wp.exe"))
        Key(static_cast<UINT>(std::toupper(c)), static_cast<BYTE>(c));
    CString text;
    box.GetWindowText(text);
    EXPECT_EQ(text, "wp.exe");
    // Typing changes only the edit's text; no item becomes chosen.
    EXPECT_EQ(box.GetCurSel(), CB_ERR);
    Key(VK_DOWN); // from the edit, the keys reach the list
    box.GetWindowText(text);
    EXPECT_EQ(text, "notepad.exe");
    // With a limit of 3 the fourth key, D, is refused and "abc" stays.
    box.LimitText(3);
    box.SetWindowText("");
    Key('A', 'a');
    Key('B', 'b');
    Key('C', 'c');
    Key('D', 'd');
    box.GetWindowText(text);
    EXPECT_EQ(text, "abc");
    // The box is a local while its parent belongs to the fixture, so its window is destroyed
    // before the object goes away.
    box.DestroyWindow();
}

TEST_F(ComboTest, TheDroppedListInTheClassicLook) {
    ::SetFocus(combo);
    ::SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                  reinterpret_cast<LPARAM>("Any CD-ROM drive"));
    Key(VK_F4);
    Key(VK_DOWN);
    RECT d, c = ComboRect();
    ::GetWindowRect(dlg.m_hWnd, &d);
    // Only the combo, its open list and a margin around them are compared. The PNG saved next
    // shows the whole dialog, for looking at.
    RECT area{c.left - 120, c.top - 20, c.right + 4, c.top + 130};
    screen->SavePng(std::string(AFX_TEST_OUT_DIR) + "/combo_dropped.png", d);
    EXPECT_TRUE(ov::testing::ScreenMatchesGolden(
        *screen, std::string(AFX_TEST_DIR) + "/golden/combo_dropped.png",
        std::string(AFX_TEST_OUT_DIR) + "/combo_dropped_actual.png", area));
    // Closes the list so that the dialog is not torn down with it open.
    Key(VK_ESCAPE);
}

} // namespace
