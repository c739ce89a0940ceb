// The word-wrapped list box: its height in whole lines, bulleted items
// indented without their tab, selection colours and item heights that follow
// the wrapped text.
#include "online/panes/OnlineTextListBox.h"
#include "testing/ui_desktop.h"

using ov::testing::UiTest;

namespace {

// The list's owner, which hands the owner-draw messages back to the list.
class Host : public CWnd {
public:
    BOOL Make(CWnd* parent) {
        return Create(AfxRegisterWndClass(0), "host", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400),
                      parent, 1);
    }
};

int LineHeight(CWnd& w) {
    CClientDC dc(&w);
    CFont font;
    font.CreatePointFont(120, "Arial", &dc);
    CFont* old = dc.SelectObject(&font);
    const int h = dc.GetTextExtent(CString("Hello, World!")).cy;
    dc.SelectObject(old);
    return h;
}

class TextList : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(host.Make(&desk.frame));
    }
    Host host;
};

TEST_F(TextList, ItIsShownInWholeLines) {
    COnlineTextListBox list;
    const int line = LineHeight(host);
    ASSERT_GT(line, 0);
    ASSERT_TRUE(list.Create(CRect(10, 10, 310, 10 + line * 5 / 2), &host, 5));
    EXPECT_TRUE(list.IsWindowVisible());
    CRect r;
    list.GetWindowRect(&r);
    EXPECT_EQ(r.Height(), 2 * line);
    EXPECT_EQ(r.Width(), 300);
}

TEST_F(TextList, ABulletedItemDropsItsTabAndMovesRight) {
    const CRect item(0, 0, 300, 20);
    EXPECT_EQ(COnlineTextListBox::TextRect(item, "Text"), CRect(15, 0, 280, 20));
    EXPECT_EQ(COnlineTextListBox::TextRect(item, "\tText"), CRect(27, 0, 280, 20));
    EXPECT_EQ(COnlineTextListBox::ShownText("\tText"), CString("Text"));
    EXPECT_EQ(COnlineTextListBox::ShownText("Text"), CString("Text"));

    // On screen: the same word starts 12 pixels further right, behind a bullet.
    COnlineTextListBox list;
    ASSERT_TRUE(list.Create(CRect(0, 0, 300, 200), &host, 5));
    list.AddString("Text");
    list.AddString("\tText");
    desk.Run();
    CRect r0, r1;
    list.GetItemRect(0, &r0);
    list.GetItemRect(1, &r1);
    auto firstInk = [&](const CRect& r) {
        for (int x = 0; x < 100; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                if (desk.Pixel(x, y) != RGB(255, 255, 255))
                    return x;
        return -1;
    };
    const int plain = firstInk(r0);
    ASSERT_GE(plain, 15);
    // The bullet comes first, then the word 12 pixels after the plain one.
    EXPECT_EQ(firstInk(r1), 15);
    auto firstInkFrom = [&](const CRect& r, int from) {
        for (int x = from; x < 100; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                if (desk.Pixel(x, y) != RGB(255, 255, 255))
                    return x;
        return -1;
    };
    EXPECT_EQ(firstInkFrom(r1, 21), plain + 12);
}

TEST_F(TextList, LongItemsWrapIntoTallerItemsAndSelectionInvertsTheText) {
    COnlineTextListBox list;
    ASSERT_TRUE(list.Create(CRect(0, 0, 200, 300), &host, 5));
    const int line = LineHeight(host);
    list.AddString("Short");
    list.AddString("A rather longer update title that cannot fit on one line of this list");
    desk.Run();
    EXPECT_EQ(list.GetItemHeight(0), line);
    EXPECT_GE(list.GetItemHeight(1), 3 * line);

    list.SetCurSel(0);
    desk.Run();
    CRect r;
    list.GetItemRect(0, &r);
    // The text rectangle goes black, its margins stay white.
    EXPECT_EQ(desk.Pixel(5, r.top + 1), RGB(255, 255, 255));
    EXPECT_EQ(desk.Pixel(100, r.top + 1), RGB(0, 0, 0));
    EXPECT_EQ(desk.Pixel(190, r.top + 1), RGB(255, 255, 255));
}

} // namespace
