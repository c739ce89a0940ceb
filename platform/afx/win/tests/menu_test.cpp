// A frame's menu bar: its commands' update handlers enable, check and name the
// items of a menu as it opens, commands nobody handles are unavailable, and
// the bar and its open menus look as the classic desktop drew them.
#include "platform/afx/win/tests/afx_desktop.h"
#include "platform/gdi/surface.h"
#include "platform/res/module_table.h"
#include "platform/screen/headless_screen.h"
#include "resources/pe/ResourcePayloads.h"
#include "testing/golden.h"
#include "testing/input_script.h"

#include <functional>

using namespace afxtest;

namespace {

// Shows how a frame's menu follows its command handlers, using a frame whose handlers note the ids
// they ran and whose update handlers read public fields. A test sets those fields, opens the menu
// with injected keys, and reads item states, texts or pixels while the menu is waiting. The
// fixture builds the menu as a resource in memory and registers it before the frame is created,
// because the frame loads it by id. The steps must be in place before the keys that open the menu,
// since the menu runs a loop of its own.
class CMenuFrame : public CFrameWnd {
public:
    BOOL saveAsOn = FALSE;
    int checkedSize = 1;
    CString historyText = "&History";
    std::vector<UINT> ran;

protected:
    void OnSaveAs() { ran.push_back(9001); }
    void OnPrint() { ran.push_back(9002); }
    void OnHistory() { ran.push_back(9015); }
    void OnCopy() { ran.push_back(9005); }
    void OnFontSize(UINT id) { ran.push_back(id); }
    void OnUpdateSaveAs(CCmdUI* ui) { ui->Enable(saveAsOn); }
    void OnUpdateHistory(CCmdUI* ui) { ui->SetText(historyText); }
    void OnUpdateFontSize(CCmdUI* ui) {
        // Turns the command into an index from 0 to 2: with checkedSize 1 only 9037 gets the
        // check, as 9037 - 9036 is 1.
        ui->SetCheck(static_cast<int>(ui->m_nID - 9036) == checkedSize);
    }
    DECLARE_MESSAGE_MAP()
};

// 9004 and 9008 are in the menu but have no entry here, so they are the commands nobody handles.
// 9002 and 9005 have a handler but no update handler, which leaves them available.
BEGIN_MESSAGE_MAP(CMenuFrame, CFrameWnd)
ON_COMMAND(9001, OnSaveAs)
ON_COMMAND(9002, OnPrint)
ON_COMMAND(9015, OnHistory)
ON_COMMAND(9005, OnCopy)
ON_COMMAND_RANGE(9036, 9038, OnFontSize)
ON_UPDATE_COMMAND_UI(9001, OnUpdateSaveAs)
ON_UPDATE_COMMAND_UI(9015, OnUpdateHistory)
ON_UPDATE_COMMAND_UI_RANGE(9036, 9038, OnUpdateFontSize)
END_MESSAGE_MAP()

class FrameMenuTest : public DesktopTest {
protected:
    // The order counts: first the screen, then the desktop on it, then the menu resource, and last
    // the frame that loads the menu.
    void SetUp() override {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(640, 480));
        DesktopTest::SetUp();
        screen = static_cast<pl::HeadlessScreen*>(&pl::GetScreen());
        ovres::MenuItem file{"&File",
                             0,
                             0,
                             {{"Save &As...", 9001, 0, {}},
                              {"&History", 9015, 0, {}},
                              {"&Print...", 9002, 0, {}},
                              {"", 0, 0, {}},
                              {"E&xit", 9004, 0, {}}}};
        // The entry without text takes up a position too, so "Font size" is at position 3. It has
        // no command of its own, which is why its state is later asked for by position.
        ovres::MenuItem edit{
            "&Edit",
            0,
            0,
            {{"&Copy - Ctrl+C", 9005, 0, {}},
             {"", 0, 0, {}},
             {"&Find", 9008, 0, {}},
             {"F&ont size",
              0,
              0,
              {{"&Small", 9036, 0, {}}, {"&Medium", 9037, 0, {}}, {"&Large", 9038, 0, {}}}}}};
        ovres::MenuItem help{"&Help", 0, 0, {{"&About Orvalen", 9021, 0, {}}}};
        ovres::PeResourceWriter w;
        // 264 has to match the id given to Create below.
        w.Add(4, 264, ovres::MakeMenuTemplate({file, edit, help}));
        const std::vector<uint8_t> image = w.Build();
        ASSERT_TRUE(pl::res::RegisterProgramResources(image.data(), image.size()));
        // Allocated with new because the frame deletes itself when its window is destroyed. It
        // must not be deleted here as well.
        frame = new CMenuFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Orvalen 2001", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  CRect(20, 20, 380, 260), nullptr, MAKEINTRESOURCE(264)));
        pl::user::RunUntilIdle();
    }
    void TearDown() override {
        if (::IsWindow(hwnd()))
            frame->DestroyWindow();
        // The resources go only after the window that uses their menu, and before the base fixture
        // takes the desktop down.
        pl::res::ResetProgramResources();
        DesktopTest::TearDown();
    }
    HWND hwnd() const { return frame->m_hWnd; }
    // Sends the character between key down and key up, as a keyboard would. Menu letters are
    // matched by the character, so keys such as Escape or the arrows leave ch at 0 and send none.
    void Key(UINT vk, BYTE ch = 0) {
        screen->InjectKey(vk, true);
        if (ch)
            screen->InjectChar(ch);
        screen->InjectKey(vk, false);
    }
    // Alt stays down around the whole key press, so that the letter is taken as a menu key of the
    // bar.
    void AltKey(UINT vk, BYTE ch) {
        screen->InjectKey(VK_MENU, true);
        Key(vk, ch);
        screen->InjectKey(VK_MENU, false);
    }
    // Opens a menu with keys and runs the steps whenever it waits, then closes it.
    void WithMenuOpen(std::function<void()> open, std::vector<std::function<void()>> steps) {
        // One Escape goes back one level, so three are enough for a submenu, its menu and the bar.
        steps.push_back([this] { Key(VK_ESCAPE); });
        steps.push_back([this] { Key(VK_ESCAPE); });
        steps.push_back([this] { Key(VK_ESCAPE); });
        // Has to come before open(): once the menu is up it waits for input, and only these steps
        // give it some.
        ov::testing::RunStepsWhileWaiting(std::move(steps));
        open();
        pl::user::RunUntilIdle();
        // The steps hold references to the caller's locals, so the handler must not outlive this
        // call.
        pl::user::SetBlockHandler(nullptr);
    }
    // Searches the submenus too, since it goes by command. An id that is not found gives a value
    // with all bits set, which would look grayed and checked at once.
    UINT State(UINT id) { return ::GetMenuState(::GetMenu(hwnd()), id, MF_BYCOMMAND); }

    pl::HeadlessScreen* screen = nullptr;
    CMenuFrame* frame = nullptr; // deletes itself with its window
};

TEST_F(FrameMenuTest, UpdateHandlersEnableCheckAndNameItemsAsTheMenuOpens) {
    struct Case {
        BOOL saveAsOn;
        int checkedSize;
        const char* history;
    } const cases[] = {{FALSE, 0, "&History"}, {TRUE, 2, "&History (3 titles)"}};
    for (const Case& c : cases) {
        frame->saveAsOn = c.saveAsOn;
        frame->checkedSize = c.checkedSize;
        frame->historyText = c.history;
        // Filled in by the steps while the menu is open, because the update handlers bring the
        // items up to date as it opens. The comparisons wait until it has closed.
        UINT saveAs = 0, print = 0, exitState = 0, find = 0, fontItem = 0;
        UINT sizes[3] = {};
        CString history;
        WithMenuOpen([&] { AltKey('F', 'f'); },
                     {[&] {
                          saveAs = State(9001);
                          print = State(9002);
                          exitState = State(9004);
                          frame->GetMenu()->GetMenuString(9015, history, MF_BYCOMMAND);
                          Key(VK_RIGHT); // on to Edit
                      },
                      [&] {
                          find = State(9008);
                          fontItem =
                              ::GetMenuState(::GetSubMenu(::GetMenu(hwnd()), 1), 3, MF_BYPOSITION) &
                              (MF_GRAYED | MF_DISABLED);
                          // Opens the Font size submenu by its letter, so that the next step sees
                          // its check marks.
                          Key('O', 'o');
                      },
                      [&] {
                          for (int i = 0; i < 3; ++i)
                              sizes[i] = State(9036 + static_cast<UINT>(i)) & MF_CHECKED;
                      }});
        EXPECT_EQ(saveAs & MF_GRAYED, c.saveAsOn ? 0u : static_cast<UINT>(MF_GRAYED));
        EXPECT_EQ(print & MF_GRAYED, 0u); // handled, no update handler
        EXPECT_EQ(exitState & MF_GRAYED, static_cast<UINT>(MF_GRAYED)); // nobody handles it
        EXPECT_EQ(find & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
        EXPECT_EQ(fontItem, 0u); // the submenu's item follows its first command, which is handled
        EXPECT_EQ(history, c.history);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sizes[i], i == c.checkedSize ? static_cast<UINT>(MF_CHECKED) : 0u) << i;
    }
    // Opening menus and updating their items must not run a command.
    EXPECT_TRUE(frame->ran.empty());
}

TEST_F(FrameMenuTest, ACommandChosenFromTheMenuRunsAndAnUnavailableOneDoesNot) {
    frame->checkedSize = 0;
    // Save As is unavailable: Enter on it closes the menu and runs nothing.
    AltKey('F', 'f');
    // Opening the menu by key selects its first item, which is Save As, and saveAsOn is still
    // FALSE.
    Key(VK_RETURN);
    pl::user::RunUntilIdle();
    // Print is chosen by its letter, Large through the submenu.
    AltKey('F', 'f');
    Key('P', 'p');
    pl::user::RunUntilIdle();
    AltKey('E', 'e');
    Key('O', 'o');
    // O has opened the submenu, so L is looked up there and picks Large, which is 9038.
    Key('L', 'l');
    pl::user::RunUntilIdle();
    EXPECT_EQ(frame->ran, (std::vector<UINT>{9002, 9038}));
    // A command that reaches the frame unasked is checked against its update handler too.
    frame->SendMessage(WM_COMMAND, 9001);
    // The message before this one was refused and the next is accepted, so 9001 is expected in the
    // list just once.
    frame->saveAsOn = TRUE;
    frame->SendMessage(WM_COMMAND, 9001);
    EXPECT_EQ(frame->ran, (std::vector<UINT>{9002, 9038, 9001}));
}

TEST_F(FrameMenuTest, TheBarAndAnOpenSubmenuInTheClassicLook) {
    frame->checkedSize = 1;
    // Stays false if the step with the comparison does not run, so a menu that failed to open
    // fails the test.
    bool matched = false;
    // Starts at the top left corner of the frame. Only this part of the screen is compared with
    // the stored picture.
    RECT area{20, 20, 300, 160};
    WithMenuOpen([&] { AltKey('E', 'e'); },
                 {[&] { Key('O', 'o'); },
                  [&] {
                      // The submenu opens with Small selected, so one step down reaches Medium,
                      // which checkedSize 1 has checked.
                      Key(VK_DOWN); // Medium, with its check mark, in the highlight
                  },
                  [&] {
                      screen->SavePng(std::string(AFX_TEST_OUT_DIR) + "/menu_open.png");
                      matched = ov::testing::ScreenMatchesGolden(
                          *screen, std::string(AFX_TEST_DIR) + "/golden/menu_open.png",
                          std::string(AFX_TEST_OUT_DIR) + "/menu_open_actual.png", area);
                  }});
    EXPECT_TRUE(matched);
    // Closed again: the bar shows no highlight and the desktop under the menus is repainted.
    pl::user::RunUntilIdle();
    // 32768 is the system window class of pop-up menus, so finding none means that no menu window
    // was left behind.
    EXPECT_EQ(::FindWindow(MAKEINTRESOURCE(32768), nullptr), nullptr);
    RECT bar;
    ASSERT_TRUE(::GetMenuItemRect(hwnd(), ::GetMenu(hwnd()), 1, &bar));
    // Looks just inside the corner of Edit, the item at index 1, where a highlight left behind
    // would show.
    EXPECT_EQ(screen->Pixel(bar.left + 1, bar.top + 1),
              pl::ColorrefToXrgb(GetSysColor(COLOR_MENU)));
}

} // namespace
