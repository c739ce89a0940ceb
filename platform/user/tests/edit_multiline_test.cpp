// The multi-line edit: lines wrapped at blanks inside the window's width,
// CR LF kept as it is and stepped over as one character, and the caret
// keeping its column from line to line.
#include "platform/gdi/wingdi.h"
#include "platform/user/tests/msg_log.h"

#include <string>

using namespace usertest;

namespace {

// Drives a multi-line edit control through its window messages and compares text, rows and caret
// with worked-out positions. MakeEdit gives each test a control inside the parent that SetUp
// creates, so the parent has to exist first. Keys and characters are sent straight to the control,
// which handles them before SendMessage returns, so no message loop runs in between. Positions are
// character offsets into the whole text, with CR and LF counted as one each.
class MultiLineEdit : public DesktopTest {
protected:
    HWND MakeEdit(const std::string& text, DWORD style = 0, int width = 200) {
        HWND e = CreateWindowEx(0, "EDIT", text.c_str(),
                                WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL | style, 0, 0,
                                width, 120, parent, reinterpret_cast<HMENU>(5), nullptr, nullptr);
        // With a fixed-pitch font a column means the same x on every line, which the wrapping and
        // the caret tests rely on.
        SendMessage(e, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), 0);
        return e;
    }
    void SetUp() override {
        DesktopTest::SetUp();
        parent = Make("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    }
    static std::string Text(HWND e) {
        // One extra byte holds the terminator; the resize then cuts back to the count returned,
        // which leaves it out. For "abcd" that is 5 bytes, then 4.
        std::string s(static_cast<size_t>(GetWindowTextLength(e)) + 1, '\0');
        s.resize(static_cast<size_t>(GetWindowText(e, s.data(), static_cast<int>(s.size()))));
        return s;
    }
    static std::string LineText(HWND e, int line) {
        char buf[512] = {};
        *reinterpret_cast<WORD*>(buf) = sizeof buf - 1;
        // EM_GETLINE reads the buffer's size from its first WORD and adds no terminator, so the
        // string is built from the returned length.
        const LRESULT n =
            SendMessage(e, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buf));
        return std::string(buf, static_cast<size_t>(n));
    }
    static int Caret(HWND e) {
        DWORD lo = 0, hi = 0;
        // After a plain move the selection is empty and both ends are equal, so the high end is
        // the caret.
        SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
        return static_cast<int>(hi);
    }
    // No WM_CHAR follows from this; tests that type send that message themselves.
    static void Key(HWND e, UINT vk) { SendMessage(e, WM_KEYDOWN, vk, 0); }
    HWND parent{};
};

TEST_F(MultiLineEdit, LongLinesWrapAtBlanksUnlessItScrollsSideways) {
    std::string para;
    for (int i = 0; i < 30; ++i)
        para += "word" + std::to_string(i) + " ";
    // One break is CR LF and the other a bare LF, so both kinds must start a new line and survive
    // unchanged.
    const std::string text = para + "\r\nshort\nlast";
    HWND wrapped = MakeEdit(text);
    const int lines = static_cast<int>(SendMessage(wrapped, EM_GETLINECOUNT, 0, 0));
    ASSERT_GT(lines, 4);
    std::string joined;
    // The last two rows are "short" and "last"; all before them belong to the paragraph.
    for (int i = 0; i < lines - 2; ++i) {
        const std::string l = LineText(wrapped, i);
        joined += l;
        // The blank at a wrap stays on the row it ends, which is why the rows join up to the exact
        // paragraph.
        EXPECT_EQ(l.back(), ' ') << "line " << i << " ends at a blank: " << l;
    }
    EXPECT_EQ(joined, para) << "no word split, nothing lost";
    EXPECT_EQ(LineText(wrapped, lines - 2), "short");
    EXPECT_EQ(LineText(wrapped, lines - 1), "last");
    EXPECT_EQ(Text(wrapped), text) << "the text keeps its own line ends";
    // Wider, fewer lines.
    MoveWindow(wrapped, 0, 0, 380, 120, TRUE);
    EXPECT_LT(SendMessage(wrapped, EM_GETLINECOUNT, 0, 0), lines);
    HWND sideways = MakeEdit(text, ES_AUTOHSCROLL);
    // Without wrapping, just the two breaks in the text divide it, giving 3 lines.
    EXPECT_EQ(SendMessage(sideways, EM_GETLINECOUNT, 0, 0), 3);
}

TEST_F(MultiLineEdit, ALineBreakIsOneStepAndEnterMakesOne) {
    HWND e = MakeEdit("ab\r\ncd");
    SetFocus(e);
    // In "ab\r\ncd" the offsets are CR 2, LF 3 and c 4, so the caret starts right before the c.
    SendMessage(e, EM_SETSEL, 4, 4);
    Key(e, VK_LEFT);
    EXPECT_EQ(Caret(e), 2) << "over CR LF at once";
    Key(e, VK_RIGHT);
    EXPECT_EQ(Caret(e), 4);
    SendMessage(e, WM_CHAR, '\b', 0);
    EXPECT_EQ(Text(e), "abcd");
    SendMessage(e, WM_CHAR, '\r', 0);
    SendMessage(e, WM_CHAR, static_cast<WPARAM>(0xE9), 0);
    // The literal is split because c and d are hex digits and would otherwise be read as part of
    // the \xE9 escape.
    EXPECT_EQ(Text(e), "ab\r\n\xE9"
                       "cd");
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
    // Home goes to offset 4, the start of the second line, so Delete takes the accented letter and
    // not the a.
    Key(e, VK_HOME);
    Key(e, VK_DELETE);
    EXPECT_EQ(Text(e), "ab\r\ncd");
    SendMessage(e, EM_SETSEL, 2, 2);
    Key(e, VK_DELETE);
    EXPECT_EQ(Text(e), "abcd") << "delete takes CR LF whole";
    EXPECT_TRUE(SendMessage(e, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(e), "ab\r\ncd");
}

TEST_F(MultiLineEdit, UpAndDownKeepTheColumn) {
    HWND e = MakeEdit("abcdef\r\nxy\r\nabcdef");
    SetFocus(e);
    // The lines start at offsets 0, 8 and 12. Column 4 is past the end of "xy", so Down stops at
    // 10; the next Down gives 12 + 4 = 16, where a forgotten column would give 14.
    SendMessage(e, EM_SETSEL, 4, 4);
    Key(e, VK_DOWN);
    EXPECT_EQ(Caret(e), 10) << "the end of the short line";
    Key(e, VK_DOWN);
    EXPECT_EQ(Caret(e), 16) << "back in the fourth column";
    // An index of -1 asks for the line that holds the caret.
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 2);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 8);
    Key(e, VK_UP);
    Key(e, VK_UP);
    EXPECT_EQ(Caret(e), 4);
    SendMessage(e, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(Caret(e), 6);
}

} // namespace
