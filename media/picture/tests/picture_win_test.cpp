// The picture window: its size within limits, scroll clamping, the print
// scale, the credit text of a copy, and on the headless desktop a record's
// picture with the search hits framed, scrolled, and its hot spots' status
// text and links.
#include <gtest/gtest.h>

#include <memory>

#include "core/data/HitList.h"
#include "core/data/MediaDisplayRef.h"
#include "core/mainwin/FeatureWindowId.h"
#include "media/grf/GrfDocument.h"
#include "media/picture/GrfPictureWin.h"
#include "testing/media_disc.h"
#include "testing/ui_desktop.h"

using namespace ov::authoring;

namespace {

// Bars are 16 thick and borders 1 a side here. A tall picture 390 wide takes 392 of the 400
// allowed, but its vertical bar makes that 408, so a horizontal bar is needed too and both limits
// are reached. Likewise a wide one 290 high needs 292, then 308 with the bar, past the 300
// allowed. The 0 by 0 picture leaves just the borders, 2 by 2.
TEST(GrfPictureSize, ScrollBarsJoinWhenTheOtherOneTakesRoom) {
    const struct {
        const char* name;
        CSize picture;
        int cxMax, cyMax;
        CSize want;
    } cases[] = {
        {"fits", {300, 200}, 400, 300, {302, 202}},
        {"too tall", {300, 500}, 400, 300, {318, 300}},
        {"too wide", {600, 200}, 400, 300, {400, 218}},
        {"both", {600, 500}, 400, 300, {400, 300}},
        {"tall, then too wide with the bar", {390, 500}, 400, 300, {400, 300}},
        {"wide, then too tall with the bar", {600, 290}, 400, 300, {400, 300}},
        {"no picture", {0, 0}, 400, 300, {2, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGrfPictureWin::CalcSizeFor(c.picture, c.cxMax, c.cyMax, 16, 16, 1, 1), c.want)
            << c.name;
}

// The limit is picture size less window size, so it is negative when the picture is the smaller
// one. With limit -20 a request for 0 already reaches the limit and gives -20, while a request of
// -50 against 100 is first raised to 0.
TEST(GrfPictureScroll, PositionsStayInsideTheLimit) {
    const struct {
        int pos, limit, want;
    } cases[] = {
        {0x7fffffff, 100, 100},
        {-50, 100, 0},
        {40, 100, 40},
        {100, 100, 100},
        {0, -20, -20}, // a picture smaller than the window sits at the far edge
        {5, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGrfPictureWin::ClampScroll(c.pos, c.limit), c.want) << c.pos << " " << c.limit;
}

// The smaller of the two ratios wins. On a 2000 by 1200 page a 500 by 300 picture gives 4 both
// ways, so 400; with 600 of height left the height allows 2, so 200. In the third case the width
// decides: 300 over 600 gives 50, a reduction. Negative room left counts as no room and gives 0.
TEST(GrfPicturePrint, ScaleFitsTheRoomLeft) {
    EXPECT_EQ(CGrfPictureWin::PrintScale(2000, 1200, 500, 300), 400);
    EXPECT_EQ(CGrfPictureWin::PrintScale(2000, 600, 500, 300), 200);
    EXPECT_EQ(CGrfPictureWin::PrintScale(300, 1200, 600, 300), 50);
    // No picture: nothing to divide by, nothing printed.
    EXPECT_EQ(CGrfPictureWin::PrintScale(2000, 1200, 0, 0), 0);
    EXPECT_EQ(CGrfPictureWin::PrintScale(2000, -5, 500, 300), 0);
}

// Gives each test a disc with one picture record of 200 by 300 and an open document on it. The
// first hot spot spans 10 to 20 both ways and leads to item 100; the second spans 50 to 80 across
// and 50 to 90 down and leads to item 3000501. The coordinates in the tests below are chosen
// against these two rectangles.
class PictureWinTest : public ov::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GrfSource s;
        s.rin = 3000500;
        s.title = "Glacier";
        s.note = "Photo \xE9quipe";
        s.altCaption = "\x82Ice\x80 field";
        s.thumbnail = ov::testing::TestGif(4, 4);
        s.picture = ov::testing::TestGif(200, 300);
        s.hotSpots = {{10, 10, 20, 20, 100, 0}, {50, 50, 80, 90, 3000501, 0}};
        disc.services.AddRomLink(100, "1001", 0, 0);
        disc.services.AddRomLink(3000501, "1301", 0, 0);
        disc.Add(s);
        disc.Write();
        ref = disc.Ref(3000500);
        auto* hits = new CHitList;
        hits->Add(CTextLocation(grf::kHotSpotSection, 1, 1));
        ref->SetPositionList(hits);
        // A failed assertion here keeps the test body from running, so the tests may take the
        // document as open.
        ASSERT_TRUE(doc.Open(ref.get(), FALSE));
    }

    ov::testing::MediaDisc disc;
    // Declared before the document, which is opened on this bare pointer: members go in reverse
    // order, so the document is destroyed while the reference still exists.
    std::unique_ptr<CReference> ref;
    CGrfDocument doc;
};

TEST_F(PictureWinTest, DrawsThePictureFramesHitsAndScrolls) {
    CGrfPictureWin win(PALETTERGB(240, 232, 227), PALETTERGB(80, 40, 68));
    ASSERT_TRUE(win.Create(&desk.frame, CSize(100, 100), &doc, FALSE, TRUE));
    EXPECT_EQ(win.GetPictureSize(), CSize(200, 300));
    // Smaller than the 200 by 300 picture both ways, so there is room to scroll down and across.
    win.MoveWindow(0, 0, 150, 200);
    win.ShowWindow(SW_SHOW);
    win.UpdateWindow();
    CRect client;
    win.GetClientRect(&client);
    // The second hot spot is a search hit: a red frame at its edge.
    auto at = [&](int x, int y) {
        CPoint p(x, y);
        win.ClientToScreen(&p);
        return desk.Pixel(p.x, p.y);
    };
    EXPECT_EQ(at(50, 60), RGB(255, 0, 0));
    EXPECT_EQ(at(15, 15), RGB(0, 0, 0));
    EXPECT_EQ(at(30, 30), RGB(255, 255, 255));
    win.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    // The end of the scroll is where the picture's last row meets the client's last row. A client
    // 184 high, for instance, puts the origin at -116. The client size is used, not the window's,
    // because the scroll bars take room.
    EXPECT_EQ(win.GetOrigin().y, -(300 - client.Height()));
    win.SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(win.GetOrigin().y, 0);
    win.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(win.GetOrigin().y, -10);
    // What moved and what was painted anew meet where they should.
    EXPECT_EQ(at(15, 5), RGB(0, 0, 0));
    // With the origin at -10 a client row shows the picture row 10 further down: (15, 5) shows the
    // black (15, 15), (15, 12) shows the white (15, 22), and (50, 45) shows (50, 55) on the red
    // frame. The check near the bottom edge lies in the ten rows that the step uncovered.
    EXPECT_EQ(at(15, 12), RGB(255, 255, 255));
    EXPECT_EQ(at(50, 45), RGB(255, 0, 0));
    EXPECT_EQ(at(50, client.Height() - 2), RGB(255, 255, 255));
    win.SendMessage(WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(win.GetOrigin().x, -(200 - client.Width()));
}

TEST_F(PictureWinTest, HotSpotsTellAndOpenTheirItems) {
    CGrfPictureWin win(PALETTERGB(240, 232, 227), PALETTERGB(80, 40, 68));
    ASSERT_TRUE(win.Create(&desk.frame, CSize(200, 300), &doc, FALSE, TRUE));
    win.ShowWindow(SW_SHOW);
    // Whatever creating and showing the window posted is dropped, so that the list holds the
    // effects of the three moves alone.
    desk.frame.userMessages.clear();
    win.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(15, 15));
    // The first move enters a hot spot, this one leaves it, and the next stays outside, which must
    // add no second clearing.
    win.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(150, 150));
    win.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(160, 150));
    desk.Run();
    std::vector<std::string> status;
    for (auto& [m, w, l] : desk.frame.userMessages)
        if (m == WM_OV_STATUS_TEXT) {
            auto* text = reinterpret_cast<CString*>(l);
            status.push_back(text ? static_cast<LPCTSTR>(*text) : "(clear)");
            // The receiver owns the posted text. A clearing message carries a null pointer, which
            // delete accepts.
            delete text;
        }
    // Leaving every hot spot clears the line once.
    EXPECT_EQ(status, (std::vector<std::string>{"Link to article", "(clear)"}));

    desk.frame.userMessages.clear();
    win.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 15));
    win.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 60));
    win.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20)); // on the border: nothing
    desk.Run();
    std::vector<std::pair<UINT, WPARAM>> posted;
    for (auto& [m, w, l] : desk.frame.userMessages) {
        // The message decides what lParam points to: a plain reference for the article, a display
        // state holding a reference for the picture. The cast and the delete must follow the
        // message, and the receiver frees either one.
        if (m == WM_OV_OPEN_REFERENCE) {
            EXPECT_EQ(reinterpret_cast<CReference*>(l)->GetRin(), 100);
            delete reinterpret_cast<CReference*>(l);
        } else if (m == WM_OV_OPEN_MEDIA) {
            auto* state = reinterpret_cast<CMediaDisplayRef*>(l);
            EXPECT_EQ(state->GetReference()->GetRin(), 3000501);
            delete state;
        } else {
            continue;
        }
        posted.emplace_back(m, w);
    }
    // Two entries for three clicks, in click order: the point (20, 20) lies on the first hot
    // spot's far edge and does not count as inside.
    EXPECT_EQ(posted, (std::vector<std::pair<UINT, WPARAM>>{{WM_OV_OPEN_REFERENCE, idArticleWin},
                                                            {WM_OV_OPEN_MEDIA, idMediaWin}}));
}

TEST_F(PictureWinTest, PointsOffThePictureShownHitNoHotSpot) {
    // A window too small for the second hot spot: a point where it would lie
    // is off the client area (on a scroll bar, or past it while the window
    // holds the mouse), and it neither tells nor opens anything.
    CGrfPictureWin win(PALETTERGB(240, 232, 227), PALETTERGB(80, 40, 68));
    ASSERT_TRUE(win.Create(&desk.frame, CSize(200, 300), &doc, FALSE, TRUE));
    // The first hot spot, ending at 20, still shows, while the second starts at 50, beyond a
    // client area at most 45 wide.
    win.MoveWindow(0, 0, 45, 45);
    win.ShowWindow(SW_SHOW);
    CRect client;
    win.GetClientRect(&client);
    // Makes sure of the premise: were the client wide enough to hold (60, 60), the checks below
    // would prove nothing.
    ASSERT_LT(client.right, 55);
    desk.frame.userMessages.clear();
    win.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(15, 15));
    win.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(60, 60));
    win.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 60));
    desk.Run();
    std::vector<UINT> told;
    for (auto& [m, w, l] : desk.frame.userMessages)
        if (m == WM_OV_STATUS_TEXT) {
            told.push_back(m);
            delete reinterpret_cast<CString*>(l);
        } else if (m == WM_OV_OPEN_MEDIA) {
            told.push_back(m);
            delete reinterpret_cast<CMediaDisplayRef*>(l);
        }
    // The link, then the line cleared; no item opened.
    EXPECT_EQ(told, (std::vector<UINT>{WM_OV_STATUS_TEXT, WM_OV_STATUS_TEXT}));
    // Leaving the hot spot must also give the mouse back, or the window would go on getting moves
    // and clicks meant for others.
    EXPECT_NE(CWnd::GetCapture(), &win);
}

// The marks 0x82 and 0x80 go, but 0xE9 stays although it lies above them, so dropping every byte
// over 0x7F would be wrong. In the printed form a paragraph end becomes a carriage return and line
// feed, and the one at the very end is dropped.
TEST_F(PictureWinTest, CopiedCreditsLoseOnlyTheStyleMarks) {
    EXPECT_EQ(CGrfPictureWin::CreditText(doc), "Photo \xE9quipe   Ice field");
    EXPECT_EQ(CGrfPictureWin::PrintableText("\x82Ice\x80 field\r\xE9t\xE9\r"),
              "Ice field\r\n\xE9t\xE9");
}

// A window without a document is a valid state: it is created, reports no picture, and printing it
// counts as success.
TEST_F(PictureWinTest, NoPrintWithoutAPicture) {
    CGrfPictureWin win(PALETTERGB(240, 232, 227), PALETTERGB(80, 40, 68));
    ASSERT_TRUE(win.Create(&desk.frame, CSize(100, 100), nullptr, FALSE, FALSE));
    EXPECT_FALSE(win.HasPicture());
    EXPECT_TRUE(win.Print());
    EXPECT_TRUE(desk.app->messages.empty()) << "no print dialog for nothing";
}

} // namespace
