// Icons at a chosen size: the best image of the group, scaled, shared or
// not, and drawn over a DC through their mask.
#include "platform/gdi/wingdi.h"
#include "platform/res/module_table.h"
#include "platform/user/tests/msg_log.h"
#include "resources/pe/ResourcePayloads.h"

using namespace usertest;

namespace {

// Builds an icon group in memory, loads it at several sizes and reads back the drawn pixels. SetUp
// registers the group as the program's resources, and the test then goes through loading, drawing
// and destroying in that order, because later steps reuse the earlier handles. The two images
// differ in colour, so a pixel tells which one a handle was made from. The see-through left column
// shows whether the mask was applied.
class IconTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        ovres::PeResourceWriter pe;
        ovres::ColourTable colours(256);
        colours[1] = {255, 0, 0};
        colours[2] = {0, 0, 255};
        // A 16-pixel red image and a 32-pixel blue one, each with a see-through left column.
        std::vector<ovres::IconImage> images;
        // Size and colour index go together: 16 pixels with entry 1, red, and 32 pixels with entry
        // 2, blue.
        for (auto [size, colour] : {std::pair{16, 1}, std::pair{32, 2}}) {
            ovres::IndexedImage im{size, size,
                                   std::vector<uint8_t>(size * size, static_cast<uint8_t>(colour))};
            ovres::IconImage icon{im, std::vector<uint8_t>(size * size, 0)};
            for (int y = 0; y < size; ++y)
                icon.transparent[y * size] = 1, icon.image.At(0, y) = 0;
            images.push_back(icon);
        }
        ovres::AddIconGroup(pe, 143, 20, images, colours);
        const std::vector<uint8_t> image = pe.Build();
        ASSERT_TRUE(pl::res::RegisterProgramResources(image.data(), image.size()));
    }
    void TearDown() override {
        // Group 143 must be gone before another test registers resources of its own.
        pl::res::ResetProgramResources();
        DesktopTest::TearDown();
    }
    // Set when the fixture is constructed, before SetUp registers the resources, so the handle
    // must not depend on them.
    HINSTANCE prog = pl::res::ProgramInstance();
};

TEST_F(IconTest, TheImageNearestTheSizeIsScaledAndSharedOnRequest) {
    HICON small = static_cast<HICON>(LoadImage(prog, MAKEINTRESOURCE(143), IMAGE_ICON, 16, 16, 0));
    // With 0 x 0, LR_DEFAULTSIZE picks the system's icon size, which is 32 x 32 going by the
    // pixels checked below.
    HICON big =
        static_cast<HICON>(LoadImage(prog, MAKEINTRESOURCE(143), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    // No image is 28 pixels wide; 32 is nearer than 16, so the blue one is scaled down.
    HICON odd = static_cast<HICON>(LoadImage(prog, MAKEINTRESOURCE(143), IMAGE_ICON, 28, 28, 0));
    ASSERT_TRUE(small && big && odd);
    EXPECT_EQ(LoadImage(prog, MAKEINTRESOURCE(144), IMAGE_ICON, 16, 16, 0), nullptr);
    // LR_SHARED returns the same handle for the same request, while a plain load makes a new icon
    // each time, as the check against small shows.
    HANDLE s1 = LoadImage(prog, MAKEINTRESOURCE(143), IMAGE_ICON, 16, 16, LR_SHARED);
    EXPECT_EQ(LoadImage(prog, MAKEINTRESOURCE(143), IMAGE_ICON, 16, 16, LR_SHARED), s1);
    EXPECT_NE(LoadImage(prog, MAKEINTRESOURCE(143), IMAGE_ICON, 16, 16, 0), small);
    EXPECT_EQ(LoadIcon(prog, MAKEINTRESOURCE(143)), LoadIcon(prog, MAKEINTRESOURCE(143)));

    HWND w = Make("Logged", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    // Lets the window finish its own painting before the test draws on it.
    pl::user::RunUntilIdle();
    HDC dc = GetDC(w);
    RECT all{0, 0, 200, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Zero width and height without DI_DEFAULTSIZE mean the icon's own size, so small covers 10 to
    // 25, big 40 to 71 and odd 80 to 107 across.
    ASSERT_TRUE(DrawIconEx(dc, 10, 10, small, 0, 0, 0, nullptr, DI_NORMAL));
    ASSERT_TRUE(DrawIconEx(dc, 40, 10, big, 0, 0, 0, nullptr, DI_NORMAL));
    ASSERT_TRUE(DrawIconEx(dc, 80, 10, odd, 0, 0, 0, nullptr, DI_NORMAL));
    ASSERT_TRUE(DrawIconEx(dc, 120, 10, small, 32, 32, 0, nullptr, DI_NORMAL)); // stretched
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255)); // the see-through column
    EXPECT_EQ(GetPixel(dc, 11, 10), RGB(255, 0, 0));
    // The last pixel, 10 + 15; at 26 the white background must begin again.
    EXPECT_EQ(GetPixel(dc, 25, 25), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 26, 10), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 71, 41), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 72, 10), RGB(255, 255, 255));
    // 80 + 27 across and 10 + 27 down, the last pixel of the scaled icon.
    EXPECT_EQ(GetPixel(dc, 107, 37), RGB(0, 0, 255)); // 28 from the 32-pixel image
    EXPECT_EQ(GetPixel(dc, 108, 10), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 80, 10), RGB(255, 255, 255));
    // Drawn at twice its size, the see-through column covers x 120 and 121.
    EXPECT_EQ(GetPixel(dc, 121, 10), RGB(255, 255, 255)); // the column doubled
    EXPECT_EQ(GetPixel(dc, 151, 41), RGB(255, 0, 0));
    // The mask alone darkens where the icon is; a brush clears first.
    ASSERT_TRUE(DrawIconEx(dc, 10, 50, small, 0, 0, 0, nullptr, DI_MASK));
    // A mask bit of 0 turns the pixel black and a 1 leaves it, so the left column keeps its white.
    EXPECT_EQ(GetPixel(dc, 11, 50), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 10, 50), RGB(255, 255, 255));
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    ASSERT_TRUE(DrawIconEx(dc, 10, 50, small, 0, 0, 0, green, DI_NORMAL));
    // The brush fills the area before the icon is drawn over it, so green shows through the column
    // in place of white.
    EXPECT_EQ(GetPixel(dc, 10, 50), RGB(0, 255, 0));
    DeleteObject(green);
    ReleaseDC(w, dc);

    // An icon loaded without LR_SHARED is really freed: drawing it or destroying it again fails.
    // Destroying a shared one reports success but leaves it usable.
    EXPECT_TRUE(DestroyIcon(small));
    EXPECT_FALSE(DrawIconEx(GetDC(w), 0, 0, small, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_FALSE(DestroyIcon(small));
    EXPECT_TRUE(DestroyIcon(static_cast<HICON>(s1))); // shared ones stay
    EXPECT_TRUE(DrawIcon(GetDC(w), 0, 0, static_cast<HICON>(s1)));
}

} // namespace
