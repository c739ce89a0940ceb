// The media list thumbnail (its faces, where the picture sits on them, the
// face each state draws, clicks and the hover by capture, one owner for the
// picture) and the timeline thumbnail (its layout, the window ending below its
// text, and the notices of the thumbnail base); a picture of both.
#include "core/data/Reference.h"
#include "core/mainwin/Messages.h"
#include "platform/kernel/clock.h"
#include "testing/ui_desktop.h"
#include "ui/dib/Dib.h"
#include "ui/thumbs/MediaListThumbnail.h"
#include "ui/thumbs/TimelineThumb.h"

#include <cstring>
#include <memory>

namespace {

// A packed 24-bit DIB of one colour.
std::vector<uint8_t> SolidDib(int w, int h, COLORREF c) {
    const int stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> dib(40 + static_cast<size_t>(stride) * h, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            dib[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, static_cast<uint32_t>(w));
    put32(8, static_cast<uint32_t>(h));
    dib[12] = 1;
    dib[14] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &dib[40 + static_cast<size_t>(y) * stride + x * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    return dib;
}

CDib* Picture(int w, int h, COLORREF c) {
    const std::vector<uint8_t> dib = SolidDib(w, h, c);
    auto* block = new BYTE[dib.size()];
    std::memcpy(block, dib.data(), dib.size());
    auto* picture = new CDib;
    if (!picture->AttachPackedDib(block, dib.size()))
        delete[] block;
    return picture;
}

// The media strip: the grandparent of its thumbnails.
class Strip : public CWnd, public IMediaStripHost {
public:
    void OnThumbnailClick(int nIndex) override { clicked.push_back(nIndex); }
    void OpenMedia(int nIndex) override { opened.push_back(nIndex); }
    CDibButton* GetCheckButton() override { return &check; }
    std::vector<int> clicked, opened;
    CDibButton check;
};

// A parent that keeps what thumbnails post it and deletes it.
class Pane : public CWnd {
public:
    std::vector<std::pair<UINT, long>> heard; // message, RIN of the copy

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_OV_THUMB_PRESSED || message == WM_OV_THUMB_RELEASED) {
            std::unique_ptr<CReference> ref(reinterpret_cast<CReference*>(lParam));
            heard.emplace_back(message, ref ? ref->GetRin() : -1);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class Thumbs : public ov::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(strip.CreateEx(0, AfxRegisterWndClass(0), "strip", WS_CHILD | WS_VISIBLE,
                                   CRect(0, 0, 600, 400), &desk.frame, 0));
        ASSERT_TRUE(pane.CreateEx(0, AfxRegisterWndClass(0), "pane", WS_CHILD | WS_VISIBLE,
                                  CRect(0, 0, 600, 400), &strip, 0));
    }
    // The status texts the frame was sent, deleting them.
    std::vector<std::string> StatusTexts() {
        std::vector<std::string> out;
        for (auto& [m, w, l] : desk.frame.userMessages)
            if (m == WM_OV_STATUS_TEXT) {
                auto* text = reinterpret_cast<CString*>(l);
                out.push_back(text ? std::string(*text) : "<empty>");
                delete text;
                l = 0;
                m = 0;
            }
        return out;
    }
    COLORREF FacePixel(CMediaListThumbnail& t, CMediaListThumbnail::Face f, int x, int y) {
        CBitmap& bm = t.GetFace(f);
        BITMAP info{};
        bm.GetObject(sizeof info, &info);
        std::vector<uint8_t> bits(static_cast<size_t>(info.bmWidthBytes) * info.bmHeight);
        bm.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
        const uint8_t* p = &bits[static_cast<size_t>(y) * info.bmWidthBytes + x * 4];
        return RGB(p[2], p[1], p[0]);
    }
    Strip strip;
    Pane pane;
};

TEST_F(Thumbs, ThePictureSitsOnEachFaceWhereItBelongs) {
    CMediaListThumbnail t(Picture(30, 20, RGB(255, 0, 0)), 7, 3);
    t.SetPlacement(10, 10, 45, 33, SWP_NOZORDER);
    ASSERT_TRUE(
        t.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 45, 33), &pane, 500));
    CRect r;
    t.GetWindowRect(&r);
    pane.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(10, 10, 55, 43));
    EXPECT_EQ(t.PictureOrigin(), CPoint(5, 6));
    const COLORREF red = RGB(255, 0, 0);
    using F = CMediaListThumbnail;
    // Normal and hover faces: the picture in its own size at (5, 6).
    for (F::Face f : {F::kNormal, F::kHover}) {
        EXPECT_EQ(FacePixel(t, f, 5, 6), red) << f;
        EXPECT_EQ(FacePixel(t, f, 34, 25), red) << f;
        EXPECT_NE(FacePixel(t, f, 4, 6), red) << f;
        EXPECT_NE(FacePixel(t, f, 35, 6), red) << f;
        EXPECT_NE(FacePixel(t, f, 5, 26), red) << f;
    }
    // The focus face: pressed in, 26 by 16 at (7, 8).
    EXPECT_EQ(FacePixel(t, F::kFocus, 7, 8), red);
    EXPECT_EQ(FacePixel(t, F::kFocus, 32, 23), red);
    EXPECT_NE(FacePixel(t, F::kFocus, 6, 8), red);
    EXPECT_NE(FacePixel(t, F::kFocus, 33, 8), red);
    EXPECT_NE(FacePixel(t, F::kFocus, 7, 24), red);
    EXPECT_FALSE(t.GetFace(F::kSelected).GetSafeHandle());
    EXPECT_EQ(t.GetThumbWidth(), 44);
    EXPECT_EQ(t.GetThumbHeight(), 32);
}

TEST_F(Thumbs, EachStateDrawsItsFace) {
    CMediaListThumbnail t(Picture(30, 20, RGB(0, 0, 255)), 0, 0);
    ASSERT_TRUE(
        t.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 45, 33), &pane, 500));
    using F = CMediaListThumbnail;
    EXPECT_EQ(t.ChooseFace(0), F::kNormal);
    EXPECT_EQ(t.ChooseFace(ODS_SELECTED), F::kFocus);
    EXPECT_EQ(t.ChooseFace(ODS_FOCUS), F::kFocus);
    EXPECT_EQ(t.ChooseFace(ODS_DISABLED), F::kNormal);
    // Hovered: the button holds the capture.
    CRect r;
    t.GetWindowRect(&r);
    desk.Screen().InjectMouseMove(r.CenterPoint().x, r.CenterPoint().y);
    desk.Run();
    EXPECT_TRUE(t.IsHover());
    EXPECT_EQ(CWnd::GetCapture(), &t);
    EXPECT_EQ(t.ChooseFace(0), F::kHover);
    t.SetCheck(TRUE);
    EXPECT_EQ(t.ChooseFace(0), F::kNormal); // a checked one does not light up
    t.SetCheck(FALSE);
    desk.Screen().InjectMouseMove(r.right + 40, r.bottom + 40);
    desk.Run();
    EXPECT_FALSE(t.IsHover());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(t.ChooseFace(0), F::kNormal);
}

TEST_F(Thumbs, AClickSelectsTheItemAndADoubleClickOpensIt) {
    ASSERT_TRUE(strip.check.Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 10, 10), &strip, 9));
    CMediaListThumbnail t(Picture(30, 20, RGB(0, 128, 0)), 0, 4);
    ASSERT_TRUE(
        t.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(100, 100, 145, 133), &pane, 500));
    CRect r;
    t.GetWindowRect(&r);
    const CPoint c = r.CenterPoint();
    desk.Screen().InjectClick(c.x, c.y);
    desk.Run();
    EXPECT_EQ(strip.clicked, std::vector<int>{4});
    EXPECT_TRUE(strip.check.IsChecked());
    EXPECT_TRUE(strip.opened.empty());
    // Released inside: the pointer is still over it, so it stays lit.
    EXPECT_TRUE(t.IsHover());
    desk.Screen().InjectClick(c.x, c.y); // the second click of a double click
    desk.Run();
    EXPECT_EQ(strip.opened, std::vector<int>{4});
    pl::clock::Advance(1000);
}

TEST_F(Thumbs, APictureIsDeletedOnceAlsoWhenTheImagesFailToLoad) {
    auto* t = new CMediaListThumbnail(Picture(30, 20, RGB(1, 2, 3)), 0, 0);
    ASSERT_TRUE(
        t->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 45, 33), &pane, 500));
    EXPECT_FALSE(t->LoadImages(9999, 0, 0, 0)); // no such picture: the button lets go of it
    EXPECT_EQ(t->GetPicture(), nullptr);
    delete t; // deletes the picture itself, exactly once (the sanitizer watches)
    CMediaListThumbnail none(nullptr, 0, 0);
    EXPECT_TRUE(
        none.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 45, 33), &pane, 501));
}

TEST_F(Thumbs, ATimelineThumbnailEndsJustBelowItsText) {
    CReference item;
    item.SetRin(123456);
    item.SetTitle("Moon landing");
    CTimelineThumb t(&item, "Apollo");
    EXPECT_EQ(t.GetCaption(), "from the Apollo article.");
    EXPECT_EQ(t.GetStatusText(), "Moon landing");
    ASSERT_TRUE(t.Create(&pane, CRect(20, 20, 240, 125)));
    CRect r;
    t.GetWindowRect(&r);
    pane.ScreenToClient(&r);
    CClientDC dc(&t);
    CFont font;
    LOGFONT lf{};
    lf.lfHeight = 14;
    lf.lfWeight = FW_BOLD;
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    const int line = tm.tmHeight + tm.tmExternalLeading;
    // Two lines under the item icon and 5 pixels, 10 below.
    const int top = static_cast<int>(CDib(CTimelineThumb::kIcon).GetHeight()) + 5;
    EXPECT_EQ(r, CRect(20, 20, 240, 20 + top + 2 * line + 10));
    EXPECT_EQ(t.GetWidth(), 220);
    EXPECT_EQ(t.GetHeight(), r.Height());

    // Longer texts break at spaces and stop at the bottom of the full card.
    item.SetTitle("The first people to walk on the surface of the Moon and come home again");
    CTimelineThumb tall(&item, "Exploration of the Solar System");
    ASSERT_TRUE(tall.Create(&pane, CRect(250, 20, 390, 125)));
    CRect text = tall.TextRect();
    const int used = tall.LayOut(&dc, CRect(0, 0, 120, 1000), FALSE);
    EXPECT_GT(used, 3 * line);
    EXPECT_LE(tall.LayOut(&dc, CRect(0, 0, 120, 66), FALSE), 66);
    // As many whole lines as the card holds, and the card ends below the last.
    EXPECT_EQ(tall.GetHeight(), top + (105 - top - 10) / line * line + 10);
    (void)text;

    desk.Run();
    CRect shot(10, 10, 400, 140);
    pane.ClientToScreen(&shot);
    desk.Screen().SavePng("timeline_thumbs.png", shot);
}

TEST_F(Thumbs, TheThumbnailTellsItsParentAndTheStatusLine) {
    CReference item;
    item.SetRin(5551234);
    item.SetTitle("Lunar module");
    CTimelineThumb t(&item, "Apollo");
    ASSERT_TRUE(t.Create(&pane, CPoint(20, 20)));
    std::unique_ptr<CReference> copy(t.GetReferenceCopy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetRin(), 5551234);
    CRect r;
    t.GetWindowRect(&r);
    desk.Screen().InjectMouseMove(r.CenterPoint().x, r.CenterPoint().y);
    desk.Run();
    EXPECT_EQ(CThumbnail::GetHoverThumbnail(), &t);
    desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
    desk.Run();
    EXPECT_EQ(pane.heard, (std::vector<std::pair<UINT, long>>{{WM_OV_THUMB_PRESSED, 5551234},
                                                              {WM_OV_THUMB_RELEASED, 5551234}}));
    // A second click within the second after the release is let go by; one
    // after it counts again.
    desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
    desk.Run();
    EXPECT_EQ(pane.heard.size(), 2u);
    desk.Advance(CThumbnail::kPressPause);
    desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
    desk.Run();
    EXPECT_EQ(pane.heard.size(), 4u);
    // The pointer leaves: the next hover check empties the status line.
    desk.Screen().InjectMouseMove(r.right + 100, r.bottom + 100);
    desk.Advance(60);
    EXPECT_EQ(CThumbnail::GetHoverThumbnail(), nullptr);
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"Lunar module", "<empty>"}));
    // Destroying the hover thumbnail empties the status line as well.
    desk.Screen().InjectMouseMove(r.CenterPoint().x, r.CenterPoint().y);
    desk.Run();
    t.DestroyWindow();
    desk.Run();
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"Lunar module", "<empty>"}));
}

TEST_F(Thumbs, AStripOfThemLooksRight) {
    std::vector<std::unique_ptr<CMediaListThumbnail>> row;
    const COLORREF colours[] = {RGB(200, 60, 40), RGB(40, 120, 200), RGB(60, 160, 80)};
    for (int i = 0; i < 3; ++i) {
        row.push_back(std::make_unique<CMediaListThumbnail>(Picture(30, 20, colours[i]), 0, i));
        // As the strip places them.
        row.back()->SetPlacement(10 + i * 50, 10, 45, 33, SWP_NOZORDER);
        ASSERT_TRUE(row.back()->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                                       CRect(10 + i * 50, 10, 55 + i * 50, 43), &pane, 500 + i));
    }
    desk.Run();
    CRect second;
    row[1]->GetWindowRect(&second);
    desk.Screen().InjectMouseMove(second.CenterPoint().x, second.CenterPoint().y);
    desk.Run();
    row[2]->SetFocus();
    desk.Run();
    CRect shot(0, 0, 180, 60);
    pane.ClientToScreen(&shot);
    desk.Screen().SavePng("media_thumbs.png", shot);
}

} // namespace
