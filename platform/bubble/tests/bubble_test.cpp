// The bubble-view kit: the ".bub" reader on good, damaged and cut files, and
// the kit in a window of the headless desktop: loading, its notice, turning
// by dragging, zooming, hot spots and letting go of the window.
#include "platform/bubble/bub_format.h"
#include "platform/bubble/ipx.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/png.h"
#include "platform/user/winuser.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pl::bubble::BubFile;

// An all-round picture 64 by 32: the left half red, the right half blue.
std::vector<uint8_t> HalfAndHalfPng(const std::string& scratch) {
    pl::Surface s(64, 32);
    s.Fill(RECT{0, 0, 32, 32}, 0xFF0000);
    s.Fill(RECT{32, 0, 64, 32}, 0x0000FF);
    EXPECT_TRUE(pl::SavePng(s, RECT{0, 0, 64, 32}, scratch));
    const std::string bytes = ov::testing::ReadHostFile(scratch);
    return {bytes.begin(), bytes.end()};
}

// The hot spots are rectangles in picture pixels. The tests patch the written bytes by offset, so
// changing the number or order of the spots here moves what those offsets hit.
BubFile Sample(const std::vector<uint8_t>& png) {
    BubFile f;
    f.pan = 90; // looking at the blue half's middle
    f.fov = 60;
    f.hotSpots = {{"RESET", 40, 12, 56, 20}, {"Door", 4, 4, 8, 8}};
    f.picture = png;
    return f;
}

TEST(BubFormat, ReadsWhatItWritesAndRefusesDamage) {
    ov::testing::TempDir dir;
    const auto bytes = pl::bubble::WriteBub(Sample(HalfAndHalfPng(dir / "p.png")));
    ASSERT_FALSE(bytes.empty());
    auto f = pl::bubble::ParseBub(bytes);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pan, 90);
    ASSERT_EQ(f->hotSpots.size(), 2u);
    EXPECT_EQ(f->hotSpots[0].name, "RESET");
    EXPECT_EQ(f->hotSpots[1].right, 8);

    // Returns a copy of the good bytes with a single byte changed, so a case built with it differs
    // from a valid file in one place.
    auto with = [&](size_t at, uint8_t v) {
        auto b = bytes;
        b[at] = v;
        return b;
    };
    // Hot spot records start at byte 24, so the cut at 40 falls inside the first name. The case at
    // 24 + 36 clears the low byte of the first right edge: 56 becomes 0, which lies left of the
    // left edge at 40.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } bad[] = {
        {"cut in the picture", {bytes.begin(), bytes.end() - 10}},
        {"cut in the hot spots", {bytes.begin(), bytes.begin() + 40}},
        {"no header", {bytes.begin(), bytes.begin() + 10}},
        {"another magic", with(0, 'X')},
        {"another version", with(8, 2)},
        {"too many hot spots", with(18, 65)},
        {"a name without its end",
         [&] {
             // The name field is 32 bytes long. Filling all of it leaves no closing zero, while
             // the numbers behind it stay intact.
             auto b = bytes;
             std::fill(b.begin() + 24, b.begin() + 56, 'A');
             return b;
         }()},
        {"a hot spot without area", with(24 + 36, 0)},
        {"tilt past the pole", with(15, 0x40)},
    };
    for (const auto& c : bad) {
        // Declared inside the loop, so a reason left by one case cannot pass for the reason of the
        // next.
        std::string why;
        EXPECT_FALSE(pl::bubble::ParseBub(c.bytes, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // 32 letters leave no room for the closing zero in the 32-byte field. The writer must answer
    // with no bytes, not with a shortened name.
    BubFile tooLong = Sample({1});
    tooLong.hotSpots[0].name = std::string(32, 'n');
    EXPECT_TRUE(pl::bubble::WriteBub(tooLong).empty());
}

// Gives the tests a 160 by 120 window on a headless screen and three files in the disc's root: 1
// is good, 2 is its first half, 3 has a damaged picture inside a whole container.
class Kit : public ::testing::Test {
protected:
    void SetUp() override {
        // The raw pointer is taken before the move, because afterwards the unique_ptr is empty and
        // the tests still need to read pixels.
        auto s = std::make_unique<pl::HeadlessScreen>(320, 240);
        screen = s.get();
        pl::SetScreen(std::move(s));
        pl::clock::UseVirtual(true);
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "KitHost";
        // The result is not checked: SetUp runs for each test, so the class may already be
        // registered by an earlier one.
        RegisterClass(&wc);
        // A borderless popup at the screen's origin makes window coordinates equal screen
        // coordinates, which Centre relies on.
        wnd = CreateWindowEx(0, "KitHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 160, 120, nullptr,
                             nullptr, nullptr, nullptr);
        ASSERT_TRUE(wnd);
        const auto png = HalfAndHalfPng(drive.dir() / "p.png");
        const auto bub = pl::bubble::WriteBub(Sample(png));
        ov::testing::WriteHostFile(drive.discRoot() + "/BU000001.BUB",
                                   std::string(bub.begin(), bub.end()));
        ov::testing::WriteHostFile(drive.discRoot() + "/BU000002.BUB",
                                   std::string(bub.begin(), bub.begin() + bub.size() / 2));
        auto junk = bub;
        // Bytes 20 to 23 of a PNG hold the height, highest byte first. Flipping the upper two
        // turns 32 into 0xFFFF0020, and the chunk's checksum no longer fits.
        junk[kPictureAt + 20] ^= 0xFF; // inside the PNG's header chunk
        junk[kPictureAt + 21] ^= 0xFF;
        ov::testing::WriteHostFile(drive.discRoot() + "/BU000003.BUB",
                                   std::string(junk.begin(), junk.end()));
    }
    void TearDown() override {
        DestroyWindow(wnd);
        pl::clock::UseVirtual(false);
    }
    // Forces a repaint before reading the window's middle pixel. The screen stores red in the high
    // byte and COLORREF in the low one, so the channels are taken apart and put together again.
    COLORREF Centre() {
        InvalidateRect(wnd, nullptr, FALSE);
        UpdateWindow(wnd);
        const uint32_t p = screen->Pixel(80, 60);
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    double Pan(HIPX h) {
        double pan = 0;
        ipxGetPTRZ(h, &pan, nullptr, nullptr);
        return pan;
    }
    // Holds only for files with two hot spots, as Sample makes them.
    static constexpr size_t kPictureAt = pl::bubble::kHeaderSize + 2 * pl::bubble::kHotSpotSize;

    ov::testing::DriveFixture drive;
    // Not owned: SetScreen took over the object.
    pl::HeadlessScreen* screen = nullptr;
    HWND wnd = nullptr;
};

TEST_F(Kit, LoadsTurnsZoomsAndLetsGo) {
    HIPX h = nullptr;
    ASSERT_EQ(ipxAttachIPIX(wnd, 1, 1, 1, &h), IPX_OK);
    // Attaching puts the kit's own window procedure in place of the class's; the end of this test
    // checks that detaching restores it.
    EXPECT_NE(GetWindowLongPtr(wnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&DefWindowProc));
    // The name is in lower case on purpose of the check: the file on the disc is in upper case and
    // must still be found.
    ASSERT_EQ(ipxLoad(h, "D:\\bu000001.bub", 0), IPX_OK);
    MSG m;
    EXPECT_TRUE(PeekMessage(&m, wnd, IPXN_MEDIALOADED, IPXN_MEDIALOADED, PM_REMOVE));
    // Pan 0 is the picture's middle column, 32. At 64 columns for 360 degrees, 90 degrees are 16
    // columns, so the view looks at column 48, in the blue half.
    EXPECT_EQ(Centre(), RGB(0, 0, 255));

    // Dragging to the left by the window's width turns the view by its field
    // of view to the right: from blue into red across the seam.
    SendMessage(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 60));
    SendMessage(wnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 60));
    SendMessage(wnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 60));
    // The drag covers 140 of 160 pixels, thus 52.5 of the 60 degrees, and ends at 142.5, which is
    // still blue.
    EXPECT_NEAR(Pan(h), 90 + 60 * 140.0 / 160, 0.01);
    SendMessage(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 60));
    // Another 150 pixels add 56.25 degrees. That makes 198.75, past the seam at 180 and so in the
    // red half.
    SendMessage(wnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(0, 60));
    SendMessage(wnd, WM_LBUTTONUP, 0, MAKELPARAM(0, 60));
    EXPECT_EQ(Centre(), RGB(255, 0, 0));
    EXPECT_EQ(GetCapture(), nullptr);

    // A double click zooms in; the reset brings back the start.
    double fov = 0;
    SendMessage(wnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(80, 60));
    ipxGetPTRZ(h, nullptr, nullptr, &fov);
    // One zoom step narrows the field to four fifths: 60 becomes 48.
    EXPECT_NEAR(fov, 48, 0.01);
    ASSERT_EQ(ipxResetPTRZ(h), IPX_OK);
    EXPECT_EQ(Pan(h), 90);
    EXPECT_EQ(Centre(), RGB(0, 0, 255));

    // The destination picture: the window's size, with 256 colours.
    BITMAPINFO* dib = nullptr;
    ASSERT_EQ(ipxGetDestDibAddr(h, &dib), IPX_OK);
    EXPECT_EQ(dib->bmiHeader.biWidth, 160);
    EXPECT_EQ(dib->bmiHeader.biClrUsed, 256u);
    EXPECT_EQ(ipxRealizePal(h), IPX_OK);
    // Only the call's success is checked, not the state it reports.
    long state = -1;
    EXPECT_EQ(ipxGetScriptState(h, &state), IPX_OK);

    ASSERT_EQ(ipxDetachIPIX(h), IPX_OK);
    EXPECT_EQ(GetWindowLongPtr(wnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&DefWindowProc));
    // A detached handle must be refused with an error of its own.
    EXPECT_EQ(ipxResetPTRZ(h), IPX_ERR_BADHANDLE);
}

TEST_F(Kit, HotSpotsAreNamedFirstInTheirRecord) {
    HIPX h = nullptr;
    ASSERT_EQ(ipxAttachIPIX(wnd, 1, 1, 1, &h), IPX_OK);
    ASSERT_EQ(ipxLoad(h, "D:\\BU000001.BUB", 0), IPX_OK);
    // The view's middle looks at the picture's (48, 16): inside "RESET".
    unsigned char info[832];
    int hit = 0;
    ASSERT_EQ(ipxHitTest(h, 80, 60, &hit, info), IPX_OK);
    EXPECT_NE(hit, 0);
    EXPECT_STREQ(reinterpret_cast<char*>(info), "RESET");
    // hit still holds the first answer here, so the call has to write the 0 itself.
    ASSERT_EQ(ipxHitTest(h, 80, 118, &hit, info), IPX_OK); // below it
    EXPECT_EQ(hit, 0);
    ipxDetachIPIX(h);
}

TEST_F(Kit, RefusesDamagedCutMissingAndOverlongFiles) {
    HIPX h = nullptr;
    ASSERT_EQ(ipxAttachIPIX(wnd, 1, 1, 1, &h), IPX_OK);
    EXPECT_EQ(ipxLoad(h, "D:\\BU000002.BUB", 0), IPX_ERR_BADFILE);
    EXPECT_EQ(ipxLoad(h, "D:\\BU000003.BUB", 0), IPX_ERR_BADFILE);
    EXPECT_EQ(ipxLoad(h, "D:\\BU000009.BUB", 0), IPX_ERR_NOFILE);
    // The path comes to 136 characters and must get its own error, not the one for a missing file.
    const std::string longPath = "D:\\" + std::string(120, 'a') + "\\BU000001.BUB";
    EXPECT_EQ(ipxLoad(h, longPath.c_str(), 0), IPX_ERR_PATHTOOLONG);
    MSG m;
    // Checked before the good load, which would post the notice: a failed load must leave none in
    // the queue.
    EXPECT_FALSE(PeekMessage(&m, wnd, IPXN_MEDIALOADED, IPXN_MEDIALOADED, PM_REMOVE));
    // Still usable: the good file loads after the bad ones.
    EXPECT_EQ(ipxLoad(h, "D:\\BU000001.BUB", 0), IPX_OK);
    ipxDetachIPIX(h);
}

} // namespace
