// The pointer the screen shows: class cursors, sizing borders, WM_SETCURSOR,
// the show count and cursor resources.
#include "platform/res/module_table.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/tests/msg_log.h"
#include "resources/pe/ResourcePayloads.h"

using namespace usertest;

namespace {

// Checks which pointer the screen ends up with after the mouse moves, a window sets a cursor or
// the show count changes. A test moves the mouse through ShapeAt, which queues the move and then
// runs until idle, because the shape is settled by message handling and not by the injection.
// Results are read back from the headless screen, as a standard cursor number or as an ARGB
// picture with a hot spot. SetUp has to find that screen first, since the tests use the pointer to
// it unchecked.
class CursorTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        screen = dynamic_cast<pl::HeadlessScreen*>(&pl::GetScreen());
        ASSERT_NE(screen, nullptr);
        // DefWindowProc answers WM_SETCURSOR here, so the I-beam can come from nowhere but the
        // class.
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
        wc.lpszClassName = "IBeamed";
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    void TearDown() override {
        // The program's resources outlive a single test, so cursor 261 is dropped here before the
        // next test looks up its own.
        pl::res::ResetProgramResources();
        DesktopTest::TearDown();
    }
    int ShapeAt(int x, int y) {
        screen->InjectMouseMove(x, y);
        screen->RunUntilIdle();
        return screen->Pointer().standard;
    }
    pl::HeadlessScreen* screen = nullptr;
};

TEST_F(CursorTest, ClassCursorInsideAndSizeShapesOnTheFrame) {
    CreateWindow("IBeamed", "edit", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 400, 300, nullptr,
                 nullptr, nullptr, nullptr);
    pl::user::RunUntilIdle();
    // Sampled after the window has painted and before the mouse comes near, as the reference for
    // the last check.
    const uint32_t painted = screen->Pixel(300, 200);
    struct Case {
        int x, y, shape;
    } cases[] = {
        {300, 200, 32513}, // client: the class's I-beam
        {498, 200, 32644}, // right border
        {300, 348, 32645}, // bottom border
        {499, 349, 32642}, // bottom-right corner
        {101, 51, 32642},  // top-left corner
        {300, 60, 32512},  // caption
        {700, 600, 32512}, // the desktop
    };
    // The window covers x 100 to 499 and y 50 to 349 with a frame of 4, so x 498 lies on the right
    // border and y 60, ten rows down, in the caption.
    for (const Case& c : cases)
        EXPECT_EQ(ShapeAt(c.x, c.y), c.shape) << c.x << "," << c.y;
    EXPECT_TRUE(screen->PointerVisible());
    // The pointer belongs to the host: nothing of it lands in the desktop picture.
    ShapeAt(300, 200);
    EXPECT_EQ(screen->Pixel(300, 200), painted);
}

TEST_F(CursorTest, SetCursorFromSetCursorMessageWinsAndShowCursorCounts) {
    HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 400, 300);
    log.handler = [w](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (h != w || m != WM_SETCURSOR)
            return false;
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        *r = TRUE;
        // True ends the handling with the result in r, so the default procedure does not put its
        // own shape back.
        return true;
    };
    EXPECT_EQ(ShapeAt(300, 200), 32649);
    EXPECT_EQ(ShapeAt(498, 200), 32649); // the window took the border too

    // The count starts at 0 and the pointer shows while it is 0 or more. It goes -1, -2, -1, 0
    // here, so the first ShowCursor(TRUE) is not enough to bring the pointer back.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_FALSE(screen->PointerVisible());
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_FALSE(screen->PointerVisible());
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_TRUE(screen->PointerVisible());

    // No cursor at all is a separate state from a hidden one: the count is back at 0, yet there is
    // no shape to show.
    SetCursor(nullptr);
    EXPECT_TRUE(screen->Pointer().None());
}

TEST_F(CursorTest, CursorResourceKeepsItsPictureAndHotSpot) {
    ovres::PeResourceWriter pe;
    ovres::ColourTable colours(256);
    for (int i = 0; i < 256; ++i)
        colours[i] = {static_cast<uint8_t>(i), 40, static_cast<uint8_t>(255 - i)};
    colours[0] = {0, 0, 0}; // masked pixels are black: see-through, not inverted
    ovres::IndexedImage im{32, 32, std::vector<uint8_t>(32 * 32, 7)};
    ovres::IconImage icon{im, std::vector<uint8_t>(32 * 32, 0)};
    icon.transparent[0] = 1;
    // The 5 and 7 are the hot spot, read back below as hotSpot.x and hotSpot.y.
    ovres::AddCursor(pe, 261, 10, icon, colours, 5, 7);
    const std::vector<uint8_t> image = pe.Build();
    ASSERT_TRUE(pl::res::RegisterProgramResources(image.data(), image.size()));

    HCURSOR c = LoadCursor(pl::res::ProgramInstance(), MAKEINTRESOURCE(261));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(LoadCursor(pl::res::ProgramInstance(), MAKEINTRESOURCE(261)),
              c); // shared, as loaded once
    EXPECT_EQ(LoadCursor(pl::res::ProgramInstance(), MAKEINTRESOURCE(262)), nullptr);

    Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 400, 300);
    SetCursor(c);
    // Fatal on failure, because the next line dereferences the image.
    ASSERT_TRUE(screen->Pointer().image);
    const pl::PointerImage& p = *screen->Pointer().image;
    EXPECT_EQ(p.width, 32);
    EXPECT_EQ(p.height, 32);
    EXPECT_EQ(p.hotSpot.x, 5);
    EXPECT_EQ(p.hotSpot.y, 7);
    EXPECT_EQ(p.argb[0] >> 24, 0u);    // see-through top-left pixel
    // Entry 7 of the table is red 7, green 40, blue 255 - 7 = 248, which is 07 28 F8 in hex
    // beneath an alpha of FF.
    EXPECT_EQ(p.argb[1], 0xFF0728F8u); // colour 7, opaque
    // Index 1023 is the last pixel, so the picture arrived whole.
    EXPECT_EQ(p.argb[32 * 31 + 31], 0xFF0728F8u);
}

} // namespace
