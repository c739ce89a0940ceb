// The number fields typed into on the headless desktop: what they take, what
// beeps, the year's digits stepping with carry and borrow, and Enter.
#include "platform/mm/wave_out.h"
#include "testing/ui_desktop.h"
#include "ui/controls/DateEdit.h"
#include "ui/controls/DigitEdit.h"

using ov::testing::UiTest;

namespace {

class Owner : public CWnd {
public:
    std::vector<WPARAM> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (lParam == 0) // commands, not the field's notifications
            commands.push_back(wParam);
        return CWnd::OnCommand(wParam, lParam);
    }
};

class Edits : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE,
                                   CRect(100, 100, 400, 300), nullptr, 0));
        font.CreatePointFont(100, "Arial");
    }
    template <class Edit> void Make(Edit& e, int y) {
        ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, y, 200, y + 24), &owner,
                             100 + y));
        e.SetFont(&font);
    }
    // Types into the field with the focus, as the keyboard would.
    void Type(CWnd& w, const char* keys) {
        w.SetFocus();
        // The BYTE cast keeps a char above 127 from turning into a negative value.
        for (const char* k = keys; *k; ++k)
            desk.Screen().InjectChar(static_cast<BYTE>(*k));
        desk.Run();
    }
    // Counts over the whole play log, so a test with several cases clears the log before each.
    int Beeps() {
        int n = 0;
        for (const auto& p : pl::mm::PlayLog())
            n += p.source == "beep 0";
        return n;
    }
    CString Text(CWnd& w) {
        CString s;
        w.GetWindowText(s);
        return s;
    }
    Owner owner;
    CFont font;
};

TEST_F(Edits, TheDigitFieldTakesDigitsAndBackspaceAndBeepsAtTheRest) {
    CDigitEdit e;
    Make(e, 10);
    // Taken are 1, 2, 3 and 4, with the backspace removing the 3. Refused with a beep are the a,
    // the minus sign and the space.
    Type(e, "12a-3\b4 ");
    EXPECT_EQ(Text(e), "124");
    EXPECT_EQ(Beeps(), 3);
}

TEST_F(Edits, TheIntegerFieldTakesALeadingPlusOnly) {
    // A plus sign is taken just as the first character: in 1+2 it beeps and 12 stays. A typed 0 is
    // kept as text, yet HasValue takes it as no value.
    const struct {
        const char* keys;
        const char* text;
        int beeps;
        int value;
        BOOL has;
    } cases[] = {
        {"+12", "+12", 0, 12, TRUE}, {"1+2", "12", 1, 12, TRUE}, {"-5", "5", 1, 5, TRUE},
        {"0", "0", 0, 0, FALSE},     {"7\b", "", 0, 0, FALSE},   {"x", "", 1, 0, FALSE},
    };
    for (const auto& c : cases) {
        pl::mm::ClearPlayLog();
        CIntEdit e(&font);
        Make(e, 40);
        Type(e, c.keys);
        EXPECT_EQ(Text(e), c.text) << c.keys;
        EXPECT_EQ(Beeps(), c.beeps) << c.keys;
        EXPECT_EQ(e.GetValue(), c.value) << c.keys;
        EXPECT_EQ(e.HasValue(), c.has) << c.keys;
        e.DestroyWindow();
    }
}

TEST_F(Edits, SettingAValueFocusesTheFieldAndTypingGoesOnAfterIt) {
    CIntEdit e(&font);
    Make(e, 70);
    e.SetLimit(4);
    // Setting zero empties the field instead of showing a 0, in line with HasValue.
    e.SetValue(0);
    EXPECT_EQ(Text(e), "");
    EXPECT_FALSE(e.HasValue());
    e.SetValue(42);
    EXPECT_EQ(CWnd::GetFocus()->m_hWnd, e.m_hWnd);
    EXPECT_EQ(e.GetTypedCount(), 2u);
    int a = -1, b = -1;
    e.GetSel(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    // The field holds 42, so 7 and 8 fill it to four characters and 9 is turned away. GetLastChar
    // still reports the 9: it follows the keys, not the text.
    Type(e, "789");
    EXPECT_EQ(Text(e), "4278"); // the limit holds the field to four
    EXPECT_EQ(e.GetLastChar(), static_cast<UINT>('9'));
}

TEST_F(Edits, TheYearStepsDigitByDigitWithCarryAndBorrow) {
    CDateEdit e(&font);
    Make(e, 100);
    e.SetValue(776);
    EXPECT_EQ(Text(e), "0776");
    // Digits are counted from the left, so index 3 is the units. From 1999 the carry runs through
    // three nines to give 2000; 9999 and 0 wrap round within four digits.
    const struct {
        int start;
        bool up;
        const char* after;
    } cases[] = {{1999, true, "2000"}, {2000, false, "1999"}, {9999, true, "0000"},
                 {0, false, "9999"},   {1234, true, "1235"},  {1230, false, "1229"}};
    for (const auto& c : cases) {
        e.SetValue(c.start);
        if (c.up)
            e.IncrementDigit(3);
        else
            e.DecrementDigit(3);
        EXPECT_EQ(Text(e), c.after) << c.start << (c.up ? " up" : " down");
    }
    e.SetValue(1999);
    EXPECT_EQ(e.GetDigit(0), 1u);
    // Past the four digits GetDigit answers 0.
    EXPECT_EQ(e.GetDigit(4), 0u);
    // The digit comes first, then its place: the 9 at index 1 becomes 5, so 1999 turns into 1599.
    e.SetDigit(5, 1);
    EXPECT_EQ(e.GetValue(), 1599);
    EXPECT_TRUE(e.HasValue());
}

TEST_F(Edits, EnterInTheYearSendsItsCommandAndLeavesTheText) {
    CDateEdit e(&font);
    Make(e, 130);
    e.SetLimit(4);
    // The plus sign causes the one beep. Enter is silent, adds nothing to the text and reaches the
    // owner as a command.
    Type(e, "19+\r");
    EXPECT_EQ(Text(e), "19");
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(owner.commands, (std::vector<WPARAM>{CDateEdit::kEnterCommand}));
}

} // namespace
