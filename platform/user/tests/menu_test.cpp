// Menus: handles and items, the bar in the frame, and an open menu driven by
// the mouse and the keyboard on the headless desktop.
#include "platform/dll/dll.h"
#include "platform/gdi/wingdi.h"
#include "platform/res/module_table.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/tests/msg_log.h"
#include "resources/pe/ResourcePayloads.h"
#include "testing/input_script.h"
#include "testing/temp_dir.h"

#include <cctype>
#include <functional>
#include <iterator>

using namespace usertest;

namespace {

// The program's menu: the shape of the frame's real bar, shortened.
std::vector<ovres::MenuItem> ProgramMenu() {
    // Tests address these entries by position as well as by id, so order matters: in File,
    // position 1 is 40038, position 3 is the grayed 9003 and position 5 is 9004.
    ovres::MenuItem file{"&File",
                         0,
                         0,
                         {{"Save &As...", 9001, 0, {}},
                          {"&Options...", 40038, 0, {}},
                          {"&History", 9015, 0, {}},
                          {"Print &Setup...", 9003, MF_GRAYED, {}},
                          {"&Print...", 9002, 0, {}},
                          {"E&xit", 9004, 0, {}}}};
    // Position 1, with empty text and id 0, is read back as a separator. Position 3 has id 0 but
    // children, so it is read back as a submenu whose id is 0xFFFFFFFF.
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
          {{"&Small", 9036, 0, {}}, {"&Medium", 9037, MF_CHECKED, {}}, {"&Large", 9038, 0, {}}}}}};
    ovres::MenuItem help{"&Help", 0, 0, {{"&Help topics", 57671, 0, {}}, {"&About", 9021, 0, {}}}};
    return {file, edit, help};
}

// Fixture that gives the test process its own menu and accelerator resources, then turns the menu
// messages the frame receives into short words in said. Tests compare the joined words with one
// string, which checks both the messages and their order.
class MenuTest : public DesktopTest {
public:
    void SetUp() override {
        DesktopTest::SetUp();
        ovres::PeResourceWriter w;
        w.Add(4, 264, ovres::MakeMenuTemplate(ProgramMenu()));
        // Holds only the Help menu, so its single bar item tells it apart from menu 264 and from
        // the library's menu of the same name, both of which have three.
        w.Add(4, "OVMENU", ovres::MakeMenuTemplate({ProgramMenu()[2]}));
        // Accelerator tables: Ctrl+S and F1, the last entry marked; one cut off before its end.
        w.Add(9, 128,
              {FVIRTKEY | FCONTROL, 0, 'S', 0, 0x29, 0x23, 0, 0, FVIRTKEY | 0x80, 0, VK_F1, 0, 0x47,
               0xE1, 0, 0});
        // No entry here carries the 0x80 mark, and the accelerator test expects LoadAccelerators
        // to refuse the table with null.
        w.Add(9, 129, {FVIRTKEY | FCONTROL, 0, 'S', 0, 0x29, 0x23, 0, 0});
        const std::vector<uint8_t> image = w.Build();
        // A failure here returns from SetUp at once, before screen and log.handler are set.
        ASSERT_TRUE(pl::res::RegisterProgramResources(image.data(), image.size()));
        screen = static_cast<pl::HeadlessScreen*>(&pl::GetScreen());
        // The frame writes down what the menu tells it.
        log.handler = [this](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT*) {
            // frame is still null while the window is being created, so messages sent during
            // creation are not recorded, nor are those of other windows.
            if (h != frame)
                return false;
            switch (m) {
            case WM_ENTERMENULOOP:
                said.push_back("enter");
                break;
            case WM_EXITMENULOOP:
                said.push_back("exit");
                break;
            case WM_INITMENU:
                // Reads "init ?" when the message carries a handle other than the frame's bar, so
                // a wrong handle shows up in the compared string.
                said.push_back(reinterpret_cast<HMENU>(wp) == GetMenu(h) ? "init bar" : "init ?");
                break;
            case WM_INITMENUPOPUP:
                // The low word of lParam is the pop-up's position in its parent: 0 for File on the
                // bar, 3 for the font size submenu inside Edit.
                said.push_back("popup " + std::to_string(LOWORD(lp)));
                if (enableOnPopup)
                    EnableMenuItem(reinterpret_cast<HMENU>(wp), 9003, MF_BYCOMMAND | MF_ENABLED);
                break;
            case WM_MENUSELECT:
                // Flags of 0xFFFF with a null menu handle are how WM_MENUSELECT says that the menu
                // has closed. This must be tested first, because 0xFFFF also contains MF_POPUP.
                if (HIWORD(wp) == 0xFFFF && lp == 0)
                    said.push_back("select none");
                else
                    said.push_back("select " + std::to_string(LOWORD(wp)) +
                                   ((HIWORD(wp) & MF_POPUP) ? " popup" : ""));
                break;
            case WM_COMMAND:
                // Only the id is kept, so a command from a menu and one from an accelerator read
                // the same.
                said.push_back("command " + std::to_string(LOWORD(wp)));
                break;
            default:
                break;
            }
            return false;
        };
    }
    void TearDown() override {
        pl::res::ResetProgramResources();
        DesktopTest::TearDown();
    }
    // Creates the frame and gives it a freshly loaded menu 264. The queue is drained before
    // returning, so messages from creation and layout do not mix with the input a test injects
    // next.
    HWND MakeFrame(int cx = 400, int cy = 300) {
        frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, cx, cy);
        SetMenu(frame, LoadMenu(nullptr, MAKEINTRESOURCE(264)));
        pl::user::RunUntilIdle();
        return frame;
    }
    // The centre of an item of the bar or of an open pop-up, on the desktop.
    POINT ItemCentre(HMENU m, UINT item) {
        // The result is in screen coordinates, which is what the injected mouse input takes. If
        // the call fails, the test is marked failed and the point falls back to 0, 0.
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(frame, m, item, &r)) << item;
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Click(POINT p) { screen->InjectClick(p.x, p.y); }
    // Injects the press and release only, without a character. Choosing an item by its letter also
    // needs InjectChar, as the key test does.
    void Key(UINT vk) {
        screen->InjectKey(vk, true);
        screen->InjectKey(vk, false);
    }
    // Queues steps that run one at a time while the program waits for input. Call it before
    // injecting the input that opens the menu: the menu loop runs inside RunUntilIdle, which does
    // not return to the test until the menu has closed.
    void Script(std::vector<std::function<void()>> steps) {
        ov::testing::RunStepsWhileWaiting(std::move(steps));
    }
    std::string Said() const {
        std::string s;
        for (auto& l : said)
            s += (s.empty() ? "" : ", ") + l;
        return s;
    }

    pl::HeadlessScreen* screen = nullptr;
    // Stays null until MakeFrame. A test that creates its own window without it records nothing in
    // said.
    HWND frame = nullptr;
    std::vector<std::string> said;
    bool enableOnPopup = false; // the frame enables 9003 as its pop-up is prepared
};

TEST_F(MenuTest, ItemsAreReadAndChangedByPositionAndByCommand) {
    HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(264));
    ASSERT_TRUE(bar);
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    HMENU file = GetSubMenu(bar, 0), edit = GetSubMenu(bar, 1);
    char text[64];
    // The count leaves out the terminating zero but includes the ampersand: "&Edit" gives 5.
    EXPECT_EQ(GetMenuString(bar, 1, text, sizeof text, MF_BYPOSITION), 5);
    EXPECT_STREQ(text, "&Edit");
    EXPECT_EQ(GetMenuItemID(file, 5), 9004u);
    EXPECT_EQ(GetMenuItemID(edit, 1), 0u);          // the separator
    EXPECT_EQ(GetMenuItemID(edit, 3), 0xFFFFFFFFu); // the submenu
    // A position past the end gives the same answer as a submenu, so the value alone does not tell
    // the two apart.
    EXPECT_EQ(GetMenuItemID(edit, 9), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuState(edit, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    // For a submenu the high byte of the low word holds its item count and the low byte its flags:
    // three sizes give 0x300 | MF_POPUP.
    EXPECT_EQ(GetMenuState(edit, 3, MF_BYPOSITION), (3u << 8) | MF_POPUP);
    // By command, the submenus are searched too; each call answers the state before it.
    EXPECT_EQ(GetMenuState(bar, 9037, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(bar, 9038, MF_BYCOMMAND | MF_CHECKED), 0u);
    EXPECT_EQ(CheckMenuItem(bar, 9037, MF_BYCOMMAND | MF_UNCHECKED),
              static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(bar, 9003, MF_BYCOMMAND | MF_ENABLED), static_cast<UINT>(MF_GRAYED));
    // The same item is grayed by position and then read by command 9001, showing that both ways
    // reach one state.
    EXPECT_EQ(EnableMenuItem(file, 0, MF_BYPOSITION | MF_GRAYED), 0u);
    EXPECT_EQ(GetMenuState(file, 9001, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(bar, 12345, MF_BYCOMMAND | MF_GRAYED), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuString(bar, 12345, text, sizeof text, MF_BYCOMMAND), 0);

    // The recent titles: everything after the sixth item goes, a separator and numbered
    // titles follow.
    ASSERT_TRUE(AppendMenu(file, MF_STRING, 1, "old title"));
    // Deletes at index 6 each time, because later items move down to fill the gap. Here there are
    // seven items, so one pass leaves six.
    while (GetMenuItemCount(file) > 6)
        ASSERT_TRUE(DeleteMenu(file, 6, MF_BYPOSITION));
    ASSERT_TRUE(AppendMenu(file, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenu(file, MF_STRING, 9041, "&1 Volcano"));
    // Inserting by command places the new item before the one named. The separator is at 6, 9042
    // at 7 and 9041 at 8, which makes nine items.
    ASSERT_TRUE(InsertMenu(file, 9041, MF_BYCOMMAND | MF_STRING, 9042, "&0 Glacier"));
    EXPECT_EQ(GetMenuItemCount(file), 9);
    EXPECT_EQ(GetMenuItemID(file, 7), 9042u);
    // Replaces text, id and flags in place: the item keeps position 7 but now answers to 9043
    // instead of 9042.
    ASSERT_TRUE(ModifyMenu(file, 9042, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 9043, "&2 Geyser"));
    // A buffer of 6 leaves room for five characters and the terminating zero.
    EXPECT_EQ(GetMenuString(file, 7, text, 6, MF_BYPOSITION), 5); // cut to the buffer
    EXPECT_STREQ(text, "&2 Ge");
    EXPECT_EQ(GetMenuState(file, 9043, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));

    // RemoveMenu lets the submenu live on; DeleteMenu destroys it.
    HMENU font = GetSubMenu(edit, 3);
    ASSERT_TRUE(RemoveMenu(edit, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(font));
    // With the submenu removed, Edit has three items, so the append puts it back at position 3 and
    // the DeleteMenu below finds it there.
    ASSERT_TRUE(AppendMenu(edit, MF_POPUP, reinterpret_cast<UINT_PTR>(font), "F&ont size"));
    ASSERT_TRUE(DeleteMenu(edit, 3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(font));
    EXPECT_FALSE(AppendMenu(edit, MF_POPUP, reinterpret_cast<UINT_PTR>(font), "gone"));
    EXPECT_TRUE(DestroyMenu(bar));
    // Destroying the bar destroys its submenus too, so the File handle is dead although it was
    // never destroyed by name.
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(DestroyMenu(bar));
}

TEST_F(MenuTest, MenusLoadByNameFromTheProgramAndFromALibrary) {
    HMENU named = LoadMenu(nullptr, "OVMENU");
    ASSERT_TRUE(named);
    EXPECT_EQ(GetMenuItemCount(named), 1);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(named, 0), 1), 9021u);
    EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(265)), nullptr);

    ov::testing::TempDir dir;
    ovres::PeResourceWriter w;
    w.Add(4, "OVMENU", ovres::MakeMenuTemplate(ProgramMenu()));
    ASSERT_TRUE(w.WriteFile(dir / "ov_res1.dll"));
    HINSTANCE lib = pl::dll::LoadLibraryFromHostPath(dir / "ov_res1.dll");
    ASSERT_TRUE(lib);
    // The lower-case name must find "OVMENU". The count of 3 also proves that the menu came from
    // the library, since the program's own menu of that name has one item.
    HMENU fromLib = LoadMenu(lib, "ovmenu");
    ASSERT_TRUE(fromLib);
    EXPECT_EQ(GetMenuItemCount(fromLib), 3);
    // Walks bar position 1 (Edit), its position 3 (font size), then item 2 (Large), so nested
    // levels of the template are checked as well.
    EXPECT_EQ(GetMenuItemID(GetSubMenu(GetSubMenu(fromLib, 1), 3), 2), 9038u);
    FreeLibrary(lib);
    // These menus were never attached to a window, so no window destroys them and the test has to.
    DestroyMenu(named);
    DestroyMenu(fromLib);
}

TEST_F(MenuTest, TheBarTakesItsRowsFromTheClientAreaAndAnswersHitTests) {
    HWND h = Make("plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
    RECT before;
    GetClientRect(h, &before);
    HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(264));
    ASSERT_TRUE(SetMenu(h, bar));
    EXPECT_EQ(GetMenu(h), bar);
    RECT with;
    GetClientRect(h, &with);
    // The outer window keeps its size, so the bar's single row comes entirely out of the client
    // height.
    EXPECT_EQ(before.bottom - with.bottom, GetSystemMetrics(SM_CYMENU));
    // AdjustWindowRect with a menu gives back the same window.
    RECT adjusted = with;
    // Goes the other way, from the client size with a menu back to the outer height of 300 given
    // at creation.
    AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, TRUE, 0);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 300);

    RECT file;
    ASSERT_TRUE(GetMenuItemRect(h, bar, 0, &file));
    POINT in{file.left + 3, file.top + 3};
    EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(in.x, in.y)), HTMENU);
    EXPECT_EQ(MenuItemFromPoint(h, bar, in), 0);
    // Two pixels past File's right edge already belongs to Edit, the next item.
    EXPECT_EQ(MenuItemFromPoint(h, bar, POINT{file.right + 2, file.top + 3}), 1);
    EXPECT_EQ(MenuItemFromPoint(h, bar, POINT{380, file.top + 3}), -1); // bar, but no item
    EXPECT_EQ(MenuItemFromPoint(h, bar, POINT{200, 250}), -1);

    // Too narrow for one row: the bar wraps, and the client area gives way again.
    ASSERT_TRUE(AppendMenu(bar, MF_STRING, 9046, "&Contributors"));
    DrawMenuBar(h);
    // Only the size changes: the width drops from 400 to 120 while the height stays 300, so any
    // loss of client height comes from the bar.
    SetWindowPos(h, nullptr, 0, 0, 120, 300, SWP_NOMOVE | SWP_NOZORDER);
    RECT narrow;
    GetClientRect(h, &narrow);
    EXPECT_EQ(with.bottom - narrow.bottom, GetSystemMetrics(SM_CYMENU));
    RECT helpRect;
    // Index 3 is the appended Contributors item. Its top lies below File's, so it has moved to a
    // later row.
    ASSERT_TRUE(GetMenuItemRect(h, bar, 3, &helpRect));
    EXPECT_GT(helpRect.top, file.top);

    ASSERT_TRUE(SetMenu(h, nullptr));
    EXPECT_TRUE(IsMenu(bar)); // taken away, not destroyed
    GetClientRect(h, &with);
    // The wrapped bar had two rows, and removing it gives both back to the client area.
    EXPECT_EQ(with.bottom, narrow.bottom + 2 * GetSystemMetrics(SM_CYMENU));
    // The bar is attached again so that DestroyWindow has a menu to destroy; a detached one would
    // outlive the window.
    ASSERT_TRUE(SetMenu(h, bar));
    DestroyWindow(h);
    EXPECT_FALSE(IsMenu(bar)); // the window took its menu with it
}

// Opening with the mouse selects nothing inside the pop-up, so the first item selected is the one
// the pointer moves to. The command arrives after "exit" because it is posted and handled once the
// menu loop has ended.
TEST_F(MenuTest, AClickOpensTheMenuAndAClickOnAnItemPostsItsCommand) {
    MakeFrame();
    HMENU bar = GetMenu(frame), file = GetSubMenu(bar, 0);
    HWND popup = nullptr;
    Script({[&] {
                // 32768 is the class atom of menu windows, so this finds the open pop-up without
                // knowing its handle.
                popup = FindWindow(MAKEINTRESOURCE(32768), nullptr);
                EXPECT_TRUE(popup && IsWindowVisible(popup));
                EXPECT_NE(GetActiveWindow(), popup); // menus never take the activation
                screen->InjectMouseMove(ItemCentre(file, 1).x, ItemCentre(file, 1).y);
            },
            // A grayed item takes no click; the menu stays open.
            [&] { Click(ItemCentre(file, 3)); }, [&] { Click(ItemCentre(file, 5)); }});
    Click(ItemCentre(bar, 0));
    pl::user::RunUntilIdle();
    EXPECT_EQ(Said(), "enter, init bar, select 0 popup, popup 0, select 40038, select 9003, "
                      "select 9004, select none, exit, command 9004");
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(GetCapture(), nullptr);
}

// Moving to Edit swaps the pop-up, and the click then lands on a title that is already open.
// "popup 1" therefore appears once, followed by the close.
TEST_F(MenuTest, ClickingTheOpenItemAgainClosesTheMenuWithoutACommand) {
    MakeFrame();
    HMENU bar = GetMenu(frame);
    Script({[&] {
        // Along the bar the open pop-up follows the pointer.
        screen->InjectMouseMove(ItemCentre(bar, 1).x, ItemCentre(bar, 1).y);
        Click(ItemCentre(bar, 1));
    }});
    Click(ItemCentre(bar, 0));
    pl::user::RunUntilIdle();
    EXPECT_EQ(Said(), "enter, init bar, select 0 popup, popup 0, select 1 popup, popup 1, "
                      "select none, exit");
}

TEST_F(MenuTest, EndMenuShutsTheOpenMenuWithoutACommand) {
    MakeFrame();
    HMENU bar = GetMenu(frame);
    HWND popup = nullptr;
    BOOL ended = FALSE;
    Script({[&] {
        popup = FindWindow(MAKEINTRESOURCE(32768), nullptr);
        // Has to run as a step, inside the menu loop, because EndMenu returns FALSE when no menu
        // is open, as the last check shows.
        ended = EndMenu();
    }});
    Click(ItemCentre(bar, 0));
    pl::user::RunUntilIdle();
    EXPECT_TRUE(ended);
    EXPECT_EQ(Said(), "enter, init bar, select 0 popup, popup 0, select none, exit");
    // Without this, a pop-up that was never found would pass the next check, since a null handle
    // is not a window either.
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(EndMenu()) << "no menu is open any more";
}

TEST_F(MenuTest, KeysOpenTheBarWalkItAndChoose) {
    MakeFrame();
    struct Case {
        const char* name;
        std::function<void(MenuTest&)> open; // keys that start the menu
        std::vector<UINT> keys;              // keys inside it, one a wait
        const char* said;
    };
    auto alt = [](MenuTest& t) { t.Key(VK_MENU); };
    // Builds the input of Alt held with a letter: the key code is the upper-case letter, the
    // character the lower-case one, and Alt is released last.
    auto altLetter = [](char c) {
        return [c](MenuTest& t) {
            t.screen->InjectKey(VK_MENU, true);
            t.screen->InjectKey(static_cast<UINT>(std::toupper(c)), true);
            t.screen->InjectChar(static_cast<BYTE>(c));
            t.screen->InjectKey(static_cast<UINT>(std::toupper(c)), false);
            t.screen->InjectKey(VK_MENU, false);
        };
    };
    // Alt or F10 alone selects File without opening it, and Right then moves along the closed bar;
    // Down opens the pop-up and selects its first item. Alt with a letter opens and selects at
    // once. Movement wraps: Left from File (0) goes to Help (2), and Up from 9001 goes to 9004. Up
    // three times gives 9004, 9002, 9003, and Enter on that grayed item closes the menu with no
    // command.
    const Case cases[] = {
        {"Alt, Down, Down, Enter",
         alt,
         {VK_DOWN, VK_DOWN, VK_RETURN},
         "enter, init bar, select 0 popup, popup 0, select 9001, select 40038, select none, "
         "exit, command 40038"},
        {"F10, Right, Down, Escape twice",
         [](MenuTest& t) { t.Key(VK_F10); },
         {VK_RIGHT, VK_DOWN, VK_ESCAPE, VK_ESCAPE},
         "enter, init bar, select 0 popup, select 1 popup, popup 1, select 9005, select none, "
         "exit"},
        {"Alt+F, x",
         altLetter('f'),
         {'X'},
         "enter, init bar, select 0 popup, popup 0, select 9001, select 9004, select none, exit, "
         "command 9004"},
        {"Alt+E, o, l: into the submenu",
         altLetter('e'),
         {'O', 'L'},
         "enter, init bar, select 1 popup, popup 1, select 9005, select 3 popup, popup 3, "
         "select 9036, select 9038, select none, exit, command 9038"},
        {"Alt+F, Left goes round to Help, Up from the top",
         altLetter('f'),
         {VK_LEFT, VK_UP},
         "enter, init bar, select 0 popup, popup 0, select 9001, select 2 popup, popup 2, "
         "select 57671, select 9021, select none, exit"},
        {"Alt+F, Enter on the grayed item ends the menu",
         altLetter('f'),
         {VK_UP, VK_UP, VK_UP, VK_RETURN},
         "enter, init bar, select 0 popup, popup 0, select 9001, select 9004, select 9002, "
         "select 9003, select none, exit"},
    };
    for (const Case& c : cases) {
        said.clear();
        std::vector<std::function<void()>> steps;
        for (UINT k : c.keys)
            steps.push_back([this, k] {
                // Letter key codes equal the upper-case ASCII codes, so this range picks out 'X',
                // 'O' and 'L' and leaves keys such as VK_DOWN to the plain path.
                if (k >= 'A' && k <= 'Z') {
                    screen->InjectKey(k, true);
                    screen->InjectChar(static_cast<BYTE>(std::tolower(static_cast<int>(k))));
                    screen->InjectKey(k, false);
                } else {
                    Key(k);
                }
            });
        // Whatever the case leaves open is closed, so the next starts afresh.
        steps.push_back([this] { Key(VK_ESCAPE); });
        steps.push_back([this] { Key(VK_ESCAPE); });
        Script(std::move(steps));
        c.open(*this);
        pl::user::RunUntilIdle();
        EXPECT_EQ(Said(), c.said) << c.name;
        EXPECT_EQ(FindWindow(MAKEINTRESOURCE(32768), nullptr), nullptr) << c.name;
    }
}

TEST_F(MenuTest, TheMouseHookSeesTheMenusMessagesAsTheFrames) {
    MakeFrame();
    HMENU bar = GetMenu(frame);
    // The hook procedure is a plain function pointer and cannot capture, so it reaches the local
    // vector through this static pointer.
    static std::vector<std::string>* seen;
    std::vector<std::string> hooked;
    seen = &hooked;
    HHOOK hook = SetWindowsHookEx(
        WH_MOUSE,
        [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
            auto* mh = reinterpret_cast<MOUSEHOOKSTRUCT*>(lp);
            // A negative code must be passed on without processing. Moves are left out so that the
            // expected list holds button messages only.
            if (code >= 0 && wp != WM_MOUSEMOVE && wp != WM_NCMOUSEMOVE)
                seen->push_back(
                    MessageName(static_cast<UINT>(wp)) + " " +
                    std::to_string(MenuItemFromPoint(mh->hwnd, GetMenu(mh->hwnd), mh->pt)));
            return CallNextHookEx(nullptr, code, wp, lp);
        },
        nullptr, 0);
    ASSERT_TRUE(hook);
    // The first click on Help switches to its pop-up; the second, on the title now open, closes
    // the menu without a command.
    Script({[&] { Click(ItemCentre(bar, 2)); },
            [&] {
                pl::clock::Advance(1000); // not a double click
                Click(ItemCentre(bar, 2));
            }});
    Click(ItemCentre(bar, 0));
    pl::user::RunUntilIdle();
    // The first press reaches the frame; the rest come while the menu has the mouse, as
    // the frame's own client messages.
    EXPECT_EQ(hooked, (std::vector<std::string>{"NCLBUTTONDOWN 0", "LBUTTONUP 0", "LBUTTONDOWN 2",
                                                "LBUTTONUP 2", "LBUTTONDOWN 2", "LBUTTONUP 2"}));
    EXPECT_EQ(Said(), "enter, init bar, select 0 popup, popup 0, select 2 popup, popup 2, "
                      "select none, exit");
    UnhookWindowsHookEx(hook);
}

TEST_F(MenuTest, AcceleratorsBecomeCommandsUnlessTheMenuGraysThem) {
    MakeFrame();
    EXPECT_EQ(LoadAccelerators(nullptr, MAKEINTRESOURCE(129)), nullptr);
    HACCEL loaded = LoadAccelerators(nullptr, MAKEINTRESOURCE(128));
    ASSERT_TRUE(loaded);
    // Ctrl+P is matched by key code, while 'q' has no FVIRTKEY and so is matched against WM_CHAR.
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'P', 9003}, {0, 'q', 9004}};
    HACCEL made = CreateAcceleratorTable(keys, 2);
    ASSERT_TRUE(made);
    // msg and key form the message handed to TranslateAccelerator, ctrl is the injected keyboard
    // state, and taken is the expected result. The "popup" number in said is the bar position of
    // the menu holding the command: 0 for 9001 in File, 2 for 57671 in Help.
    struct Case {
        UINT msg;
        WPARAM key;
        bool ctrl;
        bool taken;
        const char* said;
    } const cases[] = {
        {WM_KEYDOWN, 'S', true, true, "init bar, popup 0, command 9001"},
        {WM_KEYDOWN, 'S', false, false, ""},
        {WM_KEYDOWN, VK_F1, false, true, "init bar, popup 2, command 57671"},
        {WM_KEYDOWN, 'P', true, true, "init bar, popup 0"}, // grayed: taken, no command
        {WM_CHAR, 'q', false, true, "init bar, popup 0, command 9004"},
        {WM_KEYUP, 'S', true, false, ""},
        // The pop-up's owner enables the command as the pop-up is prepared.
        {WM_KEYDOWN, 'P', true, true, "init bar, popup 0, command 9003"},
    };
    for (const Case& c : cases) {
        said.clear();
        // True for the last case only, which repeats the earlier Ctrl+P input. It has to stay
        // last, because the handler's EnableMenuItem changes the frame's menu and 9003 would no
        // longer be grayed for later cases.
        enableOnPopup = &c == &cases[std::size(cases) - 1];
        if (c.ctrl)
            screen->InjectKey(VK_CONTROL, true);
        screen->InjectKey('A', true); // a key the program sees, so the Ctrl state is known
        pl::user::RunUntilIdle();
        MSG m{frame, c.msg, c.key, 1, 0, {}};
        // The second table is tried only when the first does not take the message, so one key does
        // not produce two commands.
        EXPECT_EQ(TranslateAccelerator(frame, loaded, &m) || TranslateAccelerator(frame, made, &m),
                  c.taken)
            << c.key;
        // Checked before the queue runs again: an accelerator's command is sent during the call,
        // whereas one chosen from a menu is posted.
        EXPECT_EQ(Said(), c.said) << c.key;
        // Both keys are released and the queue drained, so the next case does not start with Ctrl
        // still down.
        screen->InjectKey('A', false);
        if (c.ctrl)
            screen->InjectKey(VK_CONTROL, false);
        pl::user::RunUntilIdle();
    }
    EXPECT_TRUE(DestroyAcceleratorTable(loaded));
    EXPECT_TRUE(DestroyAcceleratorTable(made));
    EXPECT_FALSE(DestroyAcceleratorTable(made));
}

} // namespace
