// The palette main window's palette, its palette messages, the picture
// window and the globe's map picture.
#include "ui/palette/DibWin.h"
#include "ui/palette/GlbeDIB.h"
#include "ui/palette/PaletteMainWin.h"

#include "platform/screen/png.h"
#include "testing/drive_fixture.h"
#include "testing/ui_desktop.h"
#include "ui/dib/tests/GifFixtures.h"

#include <cstdlib>
#include <memory>

namespace {

// Print does nothing here, so a print request to the window has no effect on a test.
class CTestPaletteWin : public CPaletteMainWin {
public:
    void Print() override {}
};

// Builds a palette whose entries tell where they came from: red holds the tag, green the low byte
// of the index and blue its high byte. Entry 5 of a palette tagged 0xF1 is (0xF1, 5, 0), so a
// colour found in a merged palette names its source and its place there.
std::unique_ptr<CPalette> MakePalette(UINT n, BYTE tag) {
    // LOGPALETTE already has room for one entry, so the buffer is one entry longer than needed. It
    // may go out of scope on return because CreatePalette copies the entries.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY), 0);
    auto* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(n);
    for (UINT i = 0; i < n; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{tag, static_cast<BYTE>(i), static_cast<BYTE>(i >> 8), 0};
    auto p = std::make_unique<CPalette>();
    p->CreatePalette(lp);
    return p;
}

// Gives an empty vector for a null palette, so callers can pass the result of an optional palette
// without testing it first.
std::vector<PALETTEENTRY> Entries(CPalette* p) {
    if (!p)
        return {};
    std::vector<PALETTEENTRY> e(static_cast<size_t>(p->GetEntryCount()));
    p->GetPaletteEntries(0, static_cast<UINT>(e.size()), e.data());
    return e;
}

// Compares colours only. The flags differ between a source palette and the palette built from it,
// so the tests check peFlags separately.
bool Same(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// Holds a copy of the application's full palette as the reference for entries that a load must
// leave alone. The palette tests on this fixture use win without creating a window for it.
class PaletteMainWinTest : public ov::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        full = Entries(OVGetFullPalette());
        // The loops below index full up to 255 without a check, so a shorter palette has to end
        // the test here.
        ASSERT_EQ(full.size(), 256u);
    }
    // The layout every palette keeps: the static colours and the application's own.
    void ExpectFrame(const std::vector<PALETTEENTRY>& e, const char* what) {
        // Entries 0 to 63 and 246 to 255 are fixed, which leaves 246 - 64 = 182 entries for the
        // palettes given to LoadPalette.
        for (int i = 0; i < 64; ++i)
            EXPECT_TRUE(Same(e[i], full[i])) << what << " entry " << i;
        for (int i = 246; i < 256; ++i)
            EXPECT_TRUE(Same(e[i], full[i])) << what << " entry " << i;
        // Only the first ten and last ten entries go without a flag. Entries 10 to 63 keep fixed
        // colours too, yet carry PC_NOCOLLAPSE like the loaded ones.
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(e[i].peFlags, (i < 10 || i >= 246) ? 0 : PC_NOCOLLAPSE)
                << what << " entry " << i;
    }
    std::vector<PALETTEENTRY> full;
    CTestPaletteWin win;
};

// Where each of entries 64 to 245 comes from: the second palette's entry,
// the first palette's entry, or black.
struct Source {
    char from; // 's', 'f' or '0'
    // Counts within the source palette, not within the result; it is not used when the entry is
    // black.
    UINT index;
};

// Each case states its expectation as a function of i, the offset from entry 64, and the loop
// compares all 182 entries with it.
TEST_F(PaletteMainWinTest, BuildsEntries64To245FromTheTwoPalettes) {
    struct Case {
        const char* what;
        UINT first, second; // entry counts, 0 = none
        BOOL from54;
        std::function<Source(UINT)> want; // for entry 64 + i
    };
    const Case cases[] = {
        {"a second palette of 182 entries fills them all", 100, 182, FALSE,
         [](UINT i) {
             // 182 entries fit exactly, from entry 64 to entry 245, so the first palette gets no
             // room at all.
             return Source{'s', i};
         }},
        {"a first palette of 100 entries, then black", 100, 0, FALSE,
         [](UINT i) {
             // The 100 entries land in 64 to 163; 164 to 245 are black and do not fall back to the
             // application's colours.
             return i < 100 ? Source{'f', i} : Source{'0', 0};
         }},
        {"from entry 54 of a 256-entry picture palette", 256, 0, TRUE,
         [](UINT i) {
             // Entry 64 takes entry 54 and entry 245 takes entry 235, so the picture's last twenty
             // entries are not used.
             return Source{'f', 54 + i};
         }},
        {"from entry 54 of a palette of 100", 100, 0, TRUE,
         [](UINT i) {
             // Only 100 - 54 = 46 entries remain after the skip, which fill 64 to 109.
             return i < 46 ? Source{'f', 54 + i} : Source{'0', 0};
         }},
        {"from entry 54 of a palette of 40: nothing", 40, 0, TRUE,
         [](UINT) {
             // The palette ends before entry 54, so the skip leaves nothing to copy and the whole
             // range is black.
             return Source{'0', 0};
         }},
        {"the atlas: the application palette, then the map's", 200, 74, FALSE,
         [](UINT i) {
             // The second palette goes first, into 64 to 137. The first palette follows from its
             // own entry 0 and is cut after 182 - 74 = 108 of its 200 entries.
             return i < 74 ? Source{'s', i} : Source{'f', i - 74};
         }},
        {"the atlas with a short map palette", 50, 74, FALSE,
         [](UINT i) {
             // 74 + 50 = 124 entries are filled, up to entry 187, and the rest are black.
             return i < 74 ? Source{'s', i} : i < 124 ? Source{'f', i - 74} : Source{'0', 0};
         }},
        {"a second palette larger than the room is cut to it", 30, 256, FALSE,
         [](UINT i) {
             return Source{'s', i};
         }},
    };
    // The same window takes all the cases in turn, so colours left over from an earlier load would
    // show up as a failure.
    for (const Case& c : cases) {
        auto first = MakePalette(c.first, 0xF1);
        auto second = c.second ? MakePalette(c.second, 0x52) : nullptr;
        win.LoadPalette(first.get(), second.get(), "", c.from54);
        const auto e = Entries(win.GetPalette());
        ASSERT_EQ(e.size(), 256u) << c.what;
        ExpectFrame(e, c.what);
        // The second vector is empty when a case has no second palette; such a case must not name
        // 's' as a source, or the lookup below would read past its end.
        const auto fe = Entries(first.get()), se = Entries(second.get());
        for (UINT i = 0; i < 182; ++i) {
            const Source s = c.want(i);
            const PALETTEENTRY want = s.from == 's'   ? se[s.index]
                                      : s.from == 'f' ? fe[s.index]
                                                      : PALETTEENTRY{0, 0, 0, 0};
            EXPECT_TRUE(Same(e[64 + i], want)) << c.what << " entry " << 64 + i;
        }
    }
}

TEST_F(PaletteMainWinTest, TakesAMoviePaletteFileWhenThereIsNoPicturePalette) {
    ov::testing::DriveFixture drives;
    auto file = [&](size_t colours, size_t extra) {
        // The colours start after 212 bytes. The filler is not zero, so header bytes taken for
        // colours would show.
        std::string bytes(212, '\x11');
        // Each colour takes four bytes. The fourth is 9 here, and the flag check below shows that
        // it does not end up in peFlags.
        for (size_t i = 0; i < colours; ++i)
            bytes += std::string{static_cast<char>(i), static_cast<char>(i + 1),
                                 static_cast<char>(i + 2), '\x09'};
        // The four bytes of TAIL are not a colour either: with ten colours, entry 73 must still
        // hold the application's colour.
        bytes += std::string(extra, '\x33') + "TAIL";
        drives.File('C', "movie.rgb", bytes);
        return CString("C:\\movie.rgb");
    };
    struct Case {
        const char* what;
        size_t colours, extra;
        UINT last; // the last entry the file fills
    };
    // Colours go in from entry 63, so ten of them end at 72, and of 400 only the first 193 fit.
    // Unlike a picture palette, a long file also replaces entries 246 to 255.
    const Case cases[] = {
        {"ten colours", 10, 0, 72},
        {"a file that reaches past entry 255 is cut there", 400, 0, 255},
        {"a partial last colour", 3, 2, 66},
    };
    for (const Case& c : cases) {
        win.LoadPalette(nullptr, nullptr, file(c.colours, c.extra), FALSE);
        const auto e = Entries(win.GetPalette());
        ASSERT_EQ(e.size(), 256u) << c.what;
        // Stops at the last whole colour. In the third case that is entry 65, while the next loop
        // starts at 67, so entry 66, where the partial colour falls, is left unchecked.
        for (UINT i = 63; i <= std::min<UINT>(c.last, 63 + c.colours - 1); ++i)
            EXPECT_TRUE(
                Same(e[i], (PALETTEENTRY{static_cast<BYTE>(i - 63), static_cast<BYTE>(i - 62),
                                         static_cast<BYTE>(i - 61), 0})))
                << c.what << " entry " << i;
        for (UINT i = c.last + 1; i < 256; ++i)
            EXPECT_TRUE(Same(e[i], full[i])) << c.what << " entry " << i;
        for (int i = 0; i < 63; ++i)
            EXPECT_TRUE(Same(e[i], full[i])) << c.what << " entry " << i;
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(e[i].peFlags, (i < 10 || i >= 246) ? 0 : PC_NOCOLLAPSE) << c.what;
    }
    // Missing, or too short to hold a colour: the palette stays as it was.
    CPalette* before = win.GetPalette();
    // A copy of the colours is kept besides the pointer, because an unchanged pointer would not
    // reveal entries overwritten in place.
    const auto kept = Entries(before);
    win.LoadPalette(nullptr, nullptr, "C:\\none.rgb", FALSE);
    EXPECT_EQ(win.GetPalette(), before);
    // 100 bytes end before the first colour at offset 212.
    drives.File('C', "short.rgb", std::string(100, 'x'));
    win.LoadPalette(nullptr, nullptr, "C:\\short.rgb", FALSE);
    EXPECT_EQ(win.GetPalette(), before);
    EXPECT_TRUE(Same(Entries(win.GetPalette())[70], kept[70]));
}

// Adds real windows: win inside the desktop frame, a child inside win, and a popup that belongs to
// neither. They stand for the possible senders of a palette change.
class PaletteMessages : public PaletteMainWinTest {
protected:
    void SetUp() override {
        PaletteMainWinTest::SetUp();
        ASSERT_TRUE(win.Create(nullptr, "map", CRect(0, 0, 200, 100), &desk.frame, 8003));
        win.ShowWindow(SW_SHOW);
        child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &win, 1);
        other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_POPUP, CRect(0, 0, 5, 5), nullptr, 0);
        // Lets the first paints of the new windows finish, so that they do not count as a redraw
        // in the first check.
        desk.Run();
    }
    void TearDown() override {
        other.DestroyWindow();
        child.DestroyWindow();
        win.DestroyWindow();
        PaletteMainWinTest::TearDown();
    }
    // Tells whether the frame or win has an area waiting to be painted. It must look before the
    // queue runs, since painting clears that area; running the queue afterwards gives the next
    // check a clean start.
    bool Redrawn() {
        CRect r;
        const bool any = desk.frame.GetUpdateRect(&r) || win.GetUpdateRect(&r);
        desk.Run();
        return any;
    }
    CWnd child, other;
};

TEST_F(PaletteMessages, RealisesItsOwnPaletteAndRedrawsOnlyWhenAsked) {
    // Without a palette of its own: the application palette, in the background, and no redraw.
    CClientDC dc(&win);
    EXPECT_EQ(win.RealizePalette(&dc, FALSE, TRUE), 0u);
    EXPECT_EQ(CPalette::FromHandle(static_cast<HPALETTE>(::GetCurrentObject(dc, OBJ_PAL))),
              OVGetAppPalette());
    EXPECT_FALSE(Redrawn());

    auto picture = MakePalette(100, 7);
    win.LoadPalette(picture.get(), nullptr, "", FALSE);
    EXPECT_EQ(win.RealizePalette(&dc, FALSE, FALSE), 0u); // a true-colour screen changes nothing
    // The device context has moved from the application palette to the window's own, although the
    // call reported no changed entries.
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_PAL), win.GetPalette()->GetSafeHandle());
    EXPECT_FALSE(Redrawn());
    // The same last argument caused no redraw above, when the window had no palette of its own;
    // both are needed for one.
    win.RealizePalette(nullptr, FALSE, TRUE);
    EXPECT_TRUE(Redrawn());
}

TEST_F(PaletteMessages, APaletteChangedByItsOwnFamilyIsNotRealisedAgain) {
    // The window needs its own palette here: without one it would not redraw for any sender, and
    // the three negative cases would prove nothing.
    auto picture = MakePalette(100, 7);
    win.LoadPalette(picture.get(), nullptr, "", FALSE);
    struct Case {
        const char* what;
        HWND changer;
        bool redrawn;
    };
    const Case cases[] = {
        {"its own child", child.m_hWnd, false},
        {"its top-level window", desk.frame.m_hWnd, false},
        {"itself", win.m_hWnd, false},
        {"another program window", other.m_hWnd, true},
    };
    for (const Case& c : cases) {
        // WM_PALETTECHANGED carries in wParam the window that realised its palette.
        win.SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(c.changer));
        EXPECT_EQ(Redrawn(), c.redrawn) << c.what;
    }
    // The window answers that it realised its palette, yet on this screen nothing needs
    // repainting.
    EXPECT_EQ(win.SendMessage(WM_QUERYNEWPALETTE), TRUE);
    EXPECT_FALSE(Redrawn());
}

class DibWinTest : public ov::testing::UiTest {
protected:
    ov::testing::DriveFixture drives;
};

TEST_F(DibWinTest, ShowsAPhotographInItsOwnColours) {
    const auto photos = ovdib::Photographs();
    ASSERT_FALSE(photos.empty())
        << "the wallpaper package of scripts/deps.d/pictures.txt is missing";
    std::string error;
    const std::string host = drives.cRoot() + "/photo.gif";
    ASSERT_TRUE(ovdib::PhotoToGif(photos[0], 320, 200, 256, true, host, &error)) << error;
    const std::string gif = ovdib::ReadFile(host);
    // The GIF is stored behind 77 other bytes, and the same number is passed to CDibWin as the
    // offset where the picture starts.
    drives.File('C', "store.dat", std::string(77, '\0') + gif);
    // A second decoder supplies the expected size and pixels, so the test does not compare the
    // program's decoder with itself.
    const auto peer = ovdib::DecodeWithGiflib(gif);
    ASSERT_TRUE(peer.ok);

    CDibWin win("C:\\store.dat", 77);
    ASSERT_NE(win.GetDib().GetHeader(), nullptr);
    // The window starts 10 by 10 pixels, so the right size afterwards can only come from
    // SizeToDib. The border makes the client area differ from the window, and it is the client
    // area that must match the picture.
    ASSERT_TRUE(win.CreateEx(0, AfxRegisterWndClass(0), "picture",
                             WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(40, 30, 50, 40), &desk.frame,
                             5));
    win.SizeToDib();
    CRect client;
    win.GetClientRect(&client);
    EXPECT_EQ(client.Width(), peer.width);
    EXPECT_EQ(client.Height(), peer.height);
    desk.Run();
    CPoint origin(0, 0);
    win.ClientToScreen(&origin);
    // Samples a grid instead of every pixel; for 320 by 200 that is 29 rows of 64 points.
    for (int y = 0; y < peer.height; y += 7)
        for (int x = 0; x < peer.width; x += 5) {
            const ovdib::Rgb c = peer.map[peer.pixels[static_cast<size_t>(y) * peer.width + x]];
            ASSERT_EQ(desk.Pixel(origin.x + x, origin.y + y), RGB(c[0], c[1], c[2]))
                << x << "," << y;
        }
    // Saves a picture of the screen only when the environment variable names a file for it.
    if (const char* shot = std::getenv("OV_DIBWIN_SHOT"))
        desk.Screen().SavePng(shot, CRect(0, 0, 420, 300));
}

TEST_F(DibWinTest, APictureThatIsNoGifRaisesFromTheConstructor) {
    drives.File('C', "junk.dat", "not a picture at all");
    bool raised = false;
    try {
        CDibWin win("C:\\junk.dat", 0);
    } catch (CUserException* e) {
        // An MFC exception caught by pointer belongs to the catcher, who has to delete it.
        e->Delete();
        raised = true;
    }
    EXPECT_TRUE(raised);
    // Exactly one message was shown, so the failure is reported to the user as well as raised.
    EXPECT_EQ(desk.app->messages, std::vector<std::string>{"GIF Signature not found"});
}

class GlbeDIBTest : public ov::testing::UiTest {};

TEST_F(GlbeDIBTest, HoldsThePicturesPaletteAndADeviceCopyOfItsPixels) {
    CGlbeDIB map(551);
    // The same resource loaded as a plain CDib is the reference for size, colours and pixels.
    CDib same(551);
    ASSERT_EQ(map.GetWidth(), same.GetWidth());
    ASSERT_EQ(map.GetHeight(), same.GetHeight());
    EXPECT_EQ(map.GetNumColors(), same.GetNumColors());
    const auto e = Entries(map.GetPalette());
    ASSERT_EQ(e.size(), 256u);
    for (UINT i = 0; i < 256; ++i) {
        // The palette has 256 entries even when the picture has fewer colours; the rest must be
        // black.
        const RGBQUAD q = i < same.GetNumColors() ? same.GetColorTable()[i] : RGBQUAD{0, 0, 0, 0};
        EXPECT_TRUE(Same(e[i], (PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0}))) << i;
    }
    ASSERT_NE(map.GetBitmapHandle(), nullptr);
    const int w = map.GetWidth(), h = map.GetHeight();
    CDC bitmapDC, dibDC;
    bitmapDC.CreateCompatibleDC(nullptr);
    dibDC.CreateCompatibleDC(nullptr);
    CBitmap drawn;
    // 32 bits per pixel keep the reference drawing from losing colours.
    drawn.CreateBitmap(w, h, 1, 32, nullptr);
    HGDIOBJ old1 = ::SelectObject(bitmapDC, map.GetBitmapHandle());
    CBitmap* old2 = dibDC.SelectObject(&drawn);
    same.Draw(&dibDC, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(bitmapDC.GetPixel(x, y), dibDC.GetPixel(x, y)) << x << "," << y;
    ::SelectObject(bitmapDC, old1);
    // The old bitmap goes back first because drawn is destroyed before dibDC, and a bitmap still
    // selected into a device context cannot be deleted.
    dibDC.SelectObject(old2);
}

// A picture found only in the library must fail just like a missing one, which shows that CGlbeDIB
// does not fall back to that library.
TEST_F(GlbeDIBTest, LooksOnlyInTheProgramsOwnResources) {
    for (UINT id : {6999u, 7556u}) { // 7556 lives in the screen-size library
        bool raised = false;
        try {
            CGlbeDIB map(id);
        } catch (CResourceException* e) {
            e->Delete();
            raised = true;
        }
        EXPECT_TRUE(raised) << id;
    }
}

} // namespace
