// The bitmap buttons on the headless desktop: the image drawn for each
// state, where images are looked up, forwarding, the hover picture in
// virtual time, and radio buttons and check boxes clicked as a reader would.
#include "platform/dll/dll.h"
#include "resources/pe/ResourcePayloads.h"
#include "testing/temp_dir.h"
#include "testing/ui_desktop.h"
#include "ui/controls/CustomDibButton.h"
#include "ui/controls/RadioButton.h"
#include "ui/controls/RollOverButton.h"

using ov::testing::UiClassTest;
using ov::testing::UiTest;

namespace {

// Solid 20 by 10 pictures: number 7100 + n is colour n of the table.
COLORREF Colour(int n) {
    // Red grows by 20 with n, so the twelve colours differ and one pixel tells which picture is
    // shown. Colour 8 is RGB(180, 80, 40), its blue being 296 modulo 256.
    return RGB(20 + 20 * n, 200 - 15 * n, (n * 37) % 256);
}

// The owner notes the keys and presses that reach it and the clicks of its buttons.
class Owner : public CWnd {
public:
    using Seen = std::tuple<UINT, WPARAM, LPARAM>;
    std::vector<Seen> seen;
    int commands = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The message is noted before the base class handles it, in the order of arrival, so a
        // test can compare the whole list at once.
        if (message == WM_KEYDOWN || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
            seen.emplace_back(message, wParam, lParam);
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            ++commands;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class Buttons : public UiTest {
protected:
    // Builds a library of twelve bitmaps on disk and installs it as the resolution library, so
    // that numbers from 7100 to 7111 are found there instead of in the real pictures.
    void SetUp() override {
        UiTest::SetUp();
        ovres::PeResourceWriter w;
        ovres::ColourTable table(256);
        for (int n = 0; n < 12; ++n)
            table[n] = {GetRValue(Colour(n)), GetGValue(Colour(n)), GetBValue(Colour(n))};
        for (int n = 0; n < 12; ++n) {
            // The 200 bytes are 20 by 10 pixels, each holding the index n, so the colour table
            // alone decides the picture's colour.
            ovres::IndexedImage im{20, 10, std::vector<uint8_t>(200, static_cast<uint8_t>(n))};
            w.Add(2, static_cast<uint16_t>(7100 + n), ovres::MakeDib8(im, table, false));
        }
        ASSERT_TRUE(w.WriteFile(dir / "lib.dll"));
        desk.app->FreeResolutionLibrary();
        desk.app->UseResolutionLibrary(pl::dll::LoadLibraryFromHostPath(dir / "lib.dll"));
        // The popup has no border or caption, so its client area starts at screen (100, 100). The
        // tests add 100 to a child's position to aim the mouse.
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE,
                                   CRect(100, 100, 500, 400), nullptr, 0));
        CRollOverButton::StartHoverTimer();
    }
    void TearDown() override {
        // The hover state is static and outlives a test, so it is cleared before the desktop goes
        // and no timer is carried into the next one.
        CRollOverButton::StopHoverTimer();
        UiTest::TearDown();
    }
    // The button has the size of the test pictures, 20 by 10, so a picture drawn at its corner
    // fills it.
    template <class B> void Make(B& b, int x, int y, UINT id = 1) {
        ASSERT_TRUE(b.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(x, y, x + 20, y + 10),
                             &owner, id));
    }
    // The picture a button shows, by its colour; -1 when it is none of them.
    int Shown(CWnd& b) {
        CRect r;
        b.GetWindowRect(&r);
        // One pixel, five in from the corner, is enough because the pictures are solid. On a radio
        // button the same point falls on the indicator at the left.
        const COLORREF c = desk.Pixel(r.left + 5, r.top + 5);
        for (int n = 0; n < 12; ++n)
            if (c == Colour(n))
                return n;
        return -1;
    }
    CPoint Centre(CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        return r.CenterPoint();
    }
    ov::testing::TempDir dir;
    Owner owner;
};

TEST_F(Buttons, EachStateDrawsItsImageFirstMatchWins) {
    enum { kNone = -2 };
    // Images by slot: up, selected, focus, disabled, alt up, alt selected, alt focus, alt disabled.
    const UINT all[8] = {7100, 7101, 7102, 7103, 7104, 7105, 7106, 7107};
    // The slots not listed are zero, which means no image for that state. These two sets show
    // which image stands in for a missing one.
    const UINT upOnly[8] = {7100};
    const UINT altUpOnly[8] = {7100, 7101, 0, 0, 7104};
    const struct {
        const char* what;
        const UINT* images;
        bool checked, pressed, focus, disabled;
        int shown;
    } cases[] = {
        {"up", all, false, false, false, false, 0},
        {"pressed", all, false, true, true, false, 1},
        {"focus", all, false, false, true, false, 2},
        {"disabled", all, false, false, false, true, 3},
        {"checked", all, true, false, false, false, 4},
        {"checked and pressed", all, true, true, true, false, 5},
        {"checked with focus", all, true, false, true, false, 6},
        {"checked and disabled", all, true, false, false, true, 7},
        {"only an up image, pressed", upOnly, false, true, true, false, 0},
        {"only an up image, disabled and checked", upOnly, true, false, false, true, 0},
        {"alt up only, checked", altUpOnly, true, false, false, false, 4},
        {"alt up only, checked and pressed", altUpOnly, true, true, true, false, 1},
        {"alt up only, checked with focus", altUpOnly, true, false, true, false, 4},
    };
    for (const auto& c : cases) {
        // A new button for each case keeps images, check and focus from leaking into the next one.
        CDibButton b;
        Make(b, 10, 10);
        const UINT* i = c.images;
        ASSERT_TRUE(b.LoadImages(i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7])) << c.what;
        b.SetCheck(c.checked);
        b.EnableWindow(!c.disabled);
        // The focus is given to the owner when the case does not want it, so that a button never
        // draws its focus image by accident of what ran before.
        if (c.focus)
            b.SetFocus();
        else
            owner.SetFocus();
        desk.Run();
        if (c.pressed) {
            const CPoint p = Centre(b);
            desk.Screen().InjectMouseButton(p.x, p.y, 0, true);
            desk.Run();
        }
        EXPECT_EQ(Shown(b), c.shown) << c.what;
        if (c.pressed) { // let go away from the button: no click
            // The point (450, 350) lies in the owner but outside the button. Letting go there also
            // leaves the mouse button up for the next case.
            desk.Screen().InjectMouseMove(450, 350);
            desk.Screen().InjectMouseButton(450, 350, 0, false);
            desk.Run();
        }
        b.DestroyWindow();
    }
}

TEST_F(Buttons, ImagesComeFromTheProgramBelow7000AndTheLibraryFrom7000) {
    CDibButton b;
    Make(b, 10, 10);
    // Neither 551 nor 550 is in the test library; being below 7000, they are looked up in the
    // program's own resources.
    EXPECT_TRUE(b.LoadImages(551, 550, 0, 0));
    EXPECT_EQ(b.GetImageModule(), AfxGetResourceHandle());
    EXPECT_TRUE(b.LoadImages(7100, 7101, 0, 7103));
    EXPECT_EQ(b.GetImageModule(), desk.app->GetResolutionLibrary());
    // A missing number fails; the images before it stay.
    EXPECT_FALSE(b.LoadImages(7100, 7101, 7999, 7103));
    EXPECT_NE(b.GetImage(CDibButton::kSelected), nullptr);
    EXPECT_EQ(b.GetImage(CDibButton::kFocus), nullptr);
    // The up image is required: a zero in the first slot fails the call, while a zero in a later
    // slot just leaves that slot empty.
    EXPECT_FALSE(b.LoadImages(0, 7101, 0, 0));
    b.SizeToContent();
    CRect r;
    b.GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(20, 10));
}

TEST_F(Buttons, KeysAndForwardedPressesGoToTheParent) {
    CDibButton b;
    Make(b, 30, 40);
    ASSERT_TRUE(b.LoadImages(7100, 7101, 0, 0));
    b.SetForwardMouse();
    // The key reaches the parent with its wParam intact but with an lParam of 0, not the 0x1234
    // sent here.
    b.SendMessage(WM_KEYDOWN, VK_LEFT, 0x1234);
    // The button stands at (30, 40) in the owner, so this is (5, 5) inside the button. The owner
    // must see its own client coordinates, (35, 45), not the button's.
    desk.Screen().InjectClick(100 + 35, 100 + 45);
    desk.Run();
    EXPECT_EQ(owner.seen, (std::vector<Owner::Seen>{{WM_KEYDOWN, VK_LEFT, 0},
                                                    {WM_LBUTTONDOWN, 0, MAKELPARAM(35, 45)},
                                                    {WM_LBUTTONUP, 0, MAKELPARAM(35, 45)}}));
    EXPECT_EQ(owner.commands, 0); // the button itself did not click
}

TEST_F(Buttons, TheHoverPictureFollowsThePointerAndGoesWithinOneTick) {
    // On the screen a covers x from 110 to 130 and b from 130 to 150, both with y from 110 to 120,
    // so they touch and the pointer can pass from one to the other without a gap.
    CRollOverButton a, b;
    Make(a, 10, 10, 1);
    Make(b, 30, 10, 2);
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), "plain", WS_CHILD | WS_VISIBLE,
                               CRect(10, 40, 100, 80), &owner, 3));
    for (CRollOverButton* r : {&a, &b}) {
        ASSERT_TRUE(r->LoadImages(7100, 7101, 0, 0));
        ASSERT_TRUE(r->SetRollOverBitmap(7108));
    }
    // The old roll-over picture is dropped before the new one is looked up, so a missing number
    // leaves the button without one and it has to be set again.
    EXPECT_FALSE(a.SetRollOverBitmap(7999));
    EXPECT_FALSE(a.HasRollOver());
    ASSERT_TRUE(a.SetRollOverBitmap(7108));
    desk.Run();
    EXPECT_EQ(Shown(a), 0);
    // Nothing hovered, nothing ticks: an idle program is not woken.
    EXPECT_FALSE(CRollOverButton::IsHoverTimerRunning());
    desk.Screen().InjectMouseMove(115, 115);
    desk.Run();
    EXPECT_EQ(Shown(a), 8);
    EXPECT_EQ(CRollOverButton::GetHoverButton(), &a);
    EXPECT_TRUE(CRollOverButton::IsHoverTimerRunning());
    desk.Screen().InjectMouseMove(135, 115); // straight onto the other one
    desk.Run();
    EXPECT_EQ(Shown(a), 0);
    EXPECT_EQ(Shown(b), 8);
    // The plain window has no hover code, and this move goes to it and not to b. So b keeps its
    // picture until the timer looks where the pointer is.
    desk.Screen().InjectMouseMove(150, 150); // onto a window that does not care
    desk.Run();
    EXPECT_EQ(Shown(b), 8);
    // Virtual time moves on by one timer period, enough for a single tick to find the pointer
    // outside b and end the hover.
    desk.Advance(500);
    EXPECT_EQ(Shown(b), 0);
    EXPECT_EQ(CRollOverButton::GetHoverButton(), nullptr);
    EXPECT_FALSE(CRollOverButton::IsHoverTimerRunning());
    // The pre-translation check sees a move outside at once.
    desk.Screen().InjectMouseMove(135, 115);
    desk.Run();
    // The point (5, 5) in the plain window is (115, 145) on the screen, below b. The check works
    // from the message alone and needs no tick. Its result of 0 means that the message goes on to
    // its window.
    MSG m{plain.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {}};
    EXPECT_EQ(CRollOverButton::CheckMouseLeave(&m), 0);
    EXPECT_EQ(CRollOverButton::GetHoverButton(), nullptr);
    // Pressed, the button shows its selected picture even while hovered.
    desk.Screen().InjectMouseMove(135, 115);
    desk.Screen().InjectMouseButton(135, 115, 0, true);
    desk.Run();
    EXPECT_EQ(Shown(b), 1);
    desk.Screen().InjectMouseButton(135, 115, 0, false);
    desk.Run();
    // The pointer is still over b, yet the release ends the hover; the roll-over picture would
    // come back with the next mouse move.
    EXPECT_EQ(CRollOverButton::GetHoverButton(), nullptr); // released, then shown plain
    EXPECT_EQ(Shown(b), 0);
    b.DestroyWindow();
    EXPECT_EQ(CRollOverButton::GetHoverButton(), nullptr);
    EXPECT_FALSE(CRollOverButton::IsHoverTimerRunning());
}

// Counts its own destruction in a variable of the test, which can be read after the object is
// gone.
class Owned : public CObject {
public:
    explicit Owned(int* deleted) : m_deleted(deleted) {}
    ~Owned() override { ++*m_deleted; }
    int* m_deleted;
};

TEST_F(Buttons, TheCustomButtonKeepsItsPlacementAndNeverDeletesThePicture) {
    int deleted = 0;
    {
        CCustomDibButton b;
        Make(b, 10, 10);
        EXPECT_FALSE(b.LoadImages(7100, 7101, 0, 0)); // no picture yet
        // Declared after the button, the picture is destroyed before it at the end of the block.
        // The button therefore has to let go of it by then, which SetPicture(nullptr) does below.
        Owned picture(&deleted);
        b.SetPicture(&picture);
        // With 7999 missing the load fails and the button forgets its picture, so it has to be set
        // again before the next load.
        EXPECT_FALSE(b.LoadImages(7100, 7101, 7999, 0));
        EXPECT_EQ(b.GetPicture(), nullptr); // let go, not deleted: its owner does that once
        b.SetPicture(&picture);
        EXPECT_TRUE(b.LoadImages(7100, 7101, 0, 0));
        EXPECT_EQ(b.GetImageModule(), desk.app->GetResolutionLibrary());
        EXPECT_TRUE(b.LoadImages(551, 550, 0, 0)); // not in the library: the program's
        EXPECT_EQ(b.GetImageModule(), AfxGetResourceHandle());
        b.MoveWindow(40, 50, 60, 20);
        // MoveWindow takes a width and a height, the placement keeps edges: 40 + 60 is 100 and 50
        // + 20 is 70.
        EXPECT_EQ(b.GetPlacement(), CRect(40, 50, 100, 70));
        EXPECT_EQ(b.GetPlacementFlags(), static_cast<UINT>(SWP_NOZORDER | SWP_NOREDRAW));
        b.ShowWindow(SW_HIDE);
        EXPECT_FALSE(b.IsWindowVisible());
        b.SetPicture(nullptr);
    }
    // The one deletion is the end of the block. A button that deleted the picture as well would
    // raise the count to 2.
    EXPECT_EQ(deleted, 1);
}

class Radios : public Buttons {
protected:
    void SetUp() override {
        Buttons::SetUp();
        font.CreatePointFont(90, "Arial");
    }
    // The y position doubles as the control's id, so buttons of one parent need different rows.
    // The height of 16 is what the check box test measures later.
    void MakeRadio(CRadioButton& r, const char* text, int y, DWORD style = BS_AUTORADIOBUTTON) {
        ASSERT_TRUE(r.Create(text, WS_CHILD | WS_VISIBLE | style, CRect(10, y, 200, y + 16), &owner,
                             static_cast<UINT>(y)));
        r.SetFont(&font);
        ASSERT_TRUE(r.LoadImages(7109, 7110, 0, 0)); // up: empty, selected: filled
    }
    void Click(CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        desk.Screen().InjectClick(r.left + 5, r.top + 5);
        desk.Run();
    }
    CFont font;
};

TEST_F(Radios, PressingOneOfAGroupClearsTheOtherAndTellsTheParent) {
    CRadioButton a, b, c;
    MakeRadio(a, "Articles", 10);
    MakeRadio(b, "Pictures", 30);
    MakeRadio(c, "Maps", 50);
    EXPECT_TRUE(a.IsRadio());
    Click(a);
    EXPECT_TRUE(a.GetCheck());
    Click(b);
    EXPECT_FALSE(a.GetCheck());
    EXPECT_TRUE(b.GetCheck());
    EXPECT_EQ(Shown(a), 9);
    EXPECT_EQ(Shown(b), 10);
    Click(b); // pressing the checked one leaves it checked
    EXPECT_TRUE(b.GetCheck());
    EXPECT_FALSE(c.GetCheck());
    CRadioButton* which = nullptr;
    // The lParam carries the address of the pointer to fill in. The message reaches the unchecked
    // buttons too, and they must leave the pointer as it is.
    owner.SendMessageToDescendants(CRadioButton::WM_WHICHRADIO, 0,
                                   reinterpret_cast<LPARAM>(&which));
    EXPECT_EQ(which, &b);
}

TEST_F(Radios, ACheckBoxFlipsOncePerPressEvenWhenRepaintedWhileHeld) {
    CRadioButton box;
    MakeRadio(box, "Print pictures", 10, BS_AUTOCHECKBOX | CRadioButton::kWideIndent);
    EXPECT_FALSE(box.IsRadio());
    // The flag has the same bit as WS_POPUP, which a child window must not carry, so Create keeps
    // it out of the window's style.
    EXPECT_FALSE(box.GetStyle() & CRadioButton::kWideIndent);
    CRect r;
    box.GetWindowRect(&r);
    desk.Screen().InjectMouseButton(r.left + 5, r.top + 5, 0, true);
    desk.Run();
    // The check flips on the press, not on the release: the release further down leaves it as it
    // is.
    EXPECT_TRUE(box.GetCheck());
    box.Invalidate();
    box.UpdateWindow(); // a repaint while it is held changes nothing
    desk.Run();
    EXPECT_TRUE(box.GetCheck());
    desk.Screen().InjectMouseButton(r.left + 5, r.top + 5, 0, false);
    desk.Run();
    EXPECT_TRUE(box.GetCheck());
    // A second full click flips it back, which shows that the first release ended the press.
    Click(box);
    EXPECT_FALSE(box.GetCheck());
    // The square is as high as the item; the text starts 44 pixels past it.
    EXPECT_EQ(box.GetTextLeft(), 16 + 44);
    CSize size;
    box.CalcSize(&size);
    EXPECT_EQ(size.cy, 16);
}

// The toolbar's Search button in its looks, from the size class's own
// library, and a radio pair and a check box, at each screen size.
class ButtonPictures : public UiClassTest {};

TEST_P(ButtonPictures, LookRightAtEachScreenSize) {
    CRollOverButton::StartHoverTimer();
    CWnd panel;
    ASSERT_TRUE(panel.CreateEx(
        0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))),
        "panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 150), &desk.frame, 9));
    // Four copies of the button show four looks side by side: plain, hovered, held down and
    // latched.
    CRollOverButton search[4];
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(search[i].Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                                     CRect(10 + 100 * i, 10, 20 + 100 * i, 20), &panel, 1 + i));
        ASSERT_TRUE(search[i].LoadImages(7947, 7944, 0, 0, 7945));
        // This comes after LoadImages, which drops the roll-over picture. SizeToContent follows
        // both and replaces the 10 by 10 placeholder size.
        ASSERT_TRUE(search[i].SetRollOverBitmap(7946));
        search[i].SizeToContent();
    }
    search[3].SetCheck(TRUE); // the latched look
    CFont font;
    font.CreatePointFont(90, "Arial");
    CRadioButton radio[2], box;
    const char* labels[] = {"Articles", "Pictures"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(radio[i].Create(labels[i], WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON,
                                    CRect(10, 100 + 20 * i, 150, 116 + 20 * i), &panel, 10 + i));
        radio[i].SetFont(&font);
        ASSERT_TRUE(radio[i].LoadImages(580, 581, 0, 0));
    }
    ASSERT_TRUE(box.Create("Print pictures", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                           CRect(200, 100, 400, 116), &panel, 12));
    box.SetFont(&font);
    desk.Run();
    auto click = [&](CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        desk.Advance(1000);
        desk.Screen().InjectClick(r.left + 5, r.top + 5);
        desk.Run();
    };
    click(radio[1]);
    click(box);
    // The second button hovered, the third held down.
    search[2].SetState(TRUE);
    CRect r;
    search[1].GetWindowRect(&r);
    desk.Screen().InjectMouseMove(r.left + 5, r.top + 5);
    desk.Run();
    EXPECT_EQ(CRollOverButton::GetHoverButton(), &search[1]);
    EXPECT_TRUE(desk.MatchesGolden(UI_TEST_DIR, "buttons_" + SizeName(), CRect(0, 0, 420, 150)));
    CRollOverButton::StopHoverTimer();
}

INSTANTIATE_TEST_SUITE_P(ScreenClasses, ButtonPictures, OV_SCREEN_CLASSES,
                         ov::testing::ScreenClassName);

} // namespace
