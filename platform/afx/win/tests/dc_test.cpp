// The DC and drawing-object classes over the GDI calls.
#include "platform/afx/win/afx_gdi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A memory DC on a small compatible bitmap, white to start.
struct Canvas {
    static constexpr int kW = 40, kH = 30;
    CDC dc;
    CBitmap bitmap;
    // The bitmap the DC held before, lent by SelectObject and put back by the destructor.
    CBitmap* old = nullptr;
    Canvas() {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(kW, kH, 1, 32, nullptr); // a memory DC alone would make it monochrome
        old = dc.SelectObject(&bitmap);
        dc.PatBlt(0, 0, kW, kH, WHITENESS);
    }
    // Members go in reverse order, so the bitmap is destroyed before the DC. GDI does not delete a
    // bitmap that is still selected into a DC, so the old one has to be back in place first.
    ~Canvas() { dc.SelectObject(old); }
    // Copies the raw pixels: 40 x 30 pixels of 4 bytes make 4800 bytes. A row is 160 bytes, an
    // even number, so there is no padding between rows to upset a comparison.
    std::vector<BYTE> Bits() {
        std::vector<BYTE> bits(kW * kH * 4);
        bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
        return bits;
    }
};

class AfxDcTest : public ::testing::Test {
protected:
    // Drops the temporary wrappers after a test, so that a handle value GDI reuses in the next
    // test does not find a stale one.
    void TearDown() override {
        CDC::DeleteTempMap();
        CGdiObject::DeleteTempMap();
    }
};

TEST_F(AfxDcTest, WrappersDrawTheSamePixelsAsTheRawCalls) {
    Canvas wrapped, raw;
    {
        CPen pen(PS_SOLID, 1, RGB(200, 0, 0));
        CBrush brush(RGB(0, 128, 0));
        CPen* oldPen = wrapped.dc.SelectObject(&pen);
        CBrush* oldBrush = wrapped.dc.SelectObject(&brush);
        wrapped.dc.Rectangle(CRect(2, 2, 12, 10));
        wrapped.dc.Ellipse(14, 2, 30, 14);
        wrapped.dc.MoveTo(1, 20);
        wrapped.dc.LineTo(35, 26);
        CRect edge(20, 16, 38, 28);
        wrapped.dc.DrawEdge(edge, EDGE_SUNKEN, BF_RECT);
        wrapped.dc.SetPixel(0, 0, RGB(1, 2, 3));
        // Both old objects go back before the block ends, because pen and brush are destroyed
        // there and must not still be selected.
        wrapped.dc.SelectObject(oldBrush);
        wrapped.dc.SelectObject(oldPen);
    }
    {
        HDC dc = raw.dc.m_hDC;
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        Rectangle(dc, 2, 2, 12, 10);
        Ellipse(dc, 14, 2, 30, 14);
        MoveToEx(dc, 1, 20, nullptr);
        LineTo(dc, 35, 26);
        RECT edge{20, 16, 38, 28};
        DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
        SetPixel(dc, 0, 0, RGB(1, 2, 3));
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(brush);
        DeleteObject(pen);
    }
    // Compares the whole canvas byte for byte, so one pixel of difference between the two ways of
    // drawing fails.
    EXPECT_EQ(wrapped.Bits(), raw.Bits());
    EXPECT_EQ(wrapped.dc.GetPixel(0, 0), RGB(1, 2, 3));
    // Inside the rectangle from (2, 2) to (12, 10), so this pixel shows that the brush was
    // selected too.
    EXPECT_EQ(wrapped.dc.GetPixel(5, 5), RGB(0, 128, 0));
}

TEST_F(AfxDcTest, Draw3dRectPutsTheCornersWhereTheyBelong) {
    Canvas c;
    // White less one is 0xFFFFFE, which lowers red to 254: a colour close to white that an exact
    // comparison still tells from the background.
    const COLORREF tl = RGB(255, 255, 255) - 1, br = RGB(64, 64, 64);
    // Right and bottom are exclusive, so the last column drawn is x = 14 and the last row is y =
    // 10.
    c.dc.Draw3dRect(CRect(5, 5, 15, 11), tl, br);
    EXPECT_EQ(c.dc.GetPixel(5, 5), tl);
    EXPECT_EQ(c.dc.GetPixel(13, 5), tl);
    EXPECT_EQ(c.dc.GetPixel(14, 5), br); // top right belongs to the bottom-right colour
    EXPECT_EQ(c.dc.GetPixel(5, 10), br); // and so does bottom left
    EXPECT_EQ(c.dc.GetPixel(14, 10), br);
    EXPECT_EQ(c.dc.GetPixel(9, 8), RGB(255, 255, 255)); // the inside is untouched
    EXPECT_EQ(c.dc.GetPixel(15, 5), RGB(255, 255, 255));
}

TEST_F(AfxDcTest, SelectObjectAnswersThePreviousObject) {
    Canvas c;
    CPen red(PS_SOLID, 1, RGB(255, 0, 0)), blue(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* first = c.dc.SelectObject(&red);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_hObject, GetStockObject(BLACK_PEN)); // a temporary for the stock pen
    EXPECT_EQ(c.dc.SelectObject(&blue), &red);              // the program's own object
    CGdiObject* stock = c.dc.SelectStockObject(WHITE_PEN);
    EXPECT_EQ(stock, &blue);
    // The generic overload answers the object in its own class.
    CGdiObject* back = c.dc.SelectObject(static_cast<CGdiObject*>(&red));
    EXPECT_NE(dynamic_cast<CPen*>(back), nullptr);
    // Takes red out of the DC before it is destroyed. The temporary is still valid here, as the
    // temporary map is not emptied until TearDown.
    c.dc.SelectObject(first);
}

TEST_F(AfxDcTest, TemporariesAreSharedAndNeverOwnTheirHandle) {
    HBRUSH raw = CreateSolidBrush(RGB(9, 9, 9));
    CBrush* a = CBrush::FromHandle(raw);
    EXPECT_EQ(a, CBrush::FromHandle(raw));
    EXPECT_EQ(a->m_hObject, raw);
    CGdiObject::DeleteTempMap();
    LOGBRUSH lb{};
    EXPECT_EQ(GetObject(raw, sizeof lb, &lb),
              static_cast<int>(sizeof lb)); // the brush outlived its temporary
    EXPECT_EQ(lb.lbColor, RGB(9, 9, 9));
    DeleteObject(raw);

    HDC mem = CreateCompatibleDC(nullptr);
    CDC* t = CDC::FromHandle(mem);
    EXPECT_EQ(t, CDC::FromHandle(mem));
    CDC::DeleteTempMap();
    EXPECT_NE(SaveDC(mem), 0); // still a live DC
    DeleteDC(mem);

    CBrush owned(RGB(1, 1, 1));
    // A handle that belongs to a live object is answered with that object and not with a
    // temporary.
    EXPECT_EQ(CBrush::FromHandle(owned), &owned);
    // Detach ends the link between object and handle, so the next lookup has to make a temporary,
    // and deleting the brush becomes the caller's job.
    HGDIOBJ h = owned.Detach();
    EXPECT_NE(CBrush::FromHandle(static_cast<HBRUSH>(h)), &owned);
    CGdiObject::DeleteTempMap();
    DeleteObject(h);
}

} // namespace

TEST_F(AfxDcTest, AHandleOwnedByAnotherClassComesBackInTheClassAskedFor) {
    CGdiObject plain;
    // The pen handle is now held by a plain CGdiObject. That object cannot be answered as a CPen,
    // so the typed lookup has to give a separate CPen on the same handle.
    ASSERT_TRUE(plain.CreateStockObject(BLACK_PEN));
    HPEN pen = static_cast<HPEN>(plain.m_hObject);
    EXPECT_EQ(CGdiObject::FromHandle(pen), &plain);
    CPen* typed = CPen::FromHandle(pen);
    ASSERT_NE(typed, nullptr);
    EXPECT_NE(static_cast<CGdiObject*>(typed), &plain);
    EXPECT_EQ(typed->m_hObject, pen);
    EXPECT_EQ(CPen::FromHandle(pen), typed); // shared until idle
    EXPECT_TRUE(typed->IsKindOf(RUNTIME_CLASS(CPen)));
    CGdiObject::DeleteTempMap();
    EXPECT_EQ(plain.m_hObject, pen); // the owner keeps its handle
    // Leaves the object without a handle, so its destructor has no stock pen to delete.
    plain.Detach();
}
