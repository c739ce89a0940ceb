/*
 * Gives each pixel test a fresh white surface and a DC that covers all of it, then offers ways to
 * read the result back. Drawing goes in through the DC and is checked on the surface itself, so
 * GetPixel is not needed to judge it. The comparison and print operators let gtest compare RECT
 * values and show them on failure.
 */
#pragma once
// A small desktop surface with a device DC on it, for pixel tests.
#include "platform/gdi/device.h"
#include "platform/gdi/wingdi.h"

#include <gtest/gtest.h>

class GdiTest : public ::testing::Test {
protected:
    static constexpr int kW = 64, kH = 48;
    pl::Surface surface{kW, kH};
    HDC dc = nullptr;
    void SetUp() override {
        surface.Fill(surface.Bounds(), 0xFFFFFF);
        dc = pl::CreateDeviceDC(surface, POINT{0, 0}, pl::Region(surface.Bounds()));
    }
    // Runs before the surface member is destroyed, so the DC goes first.
    void TearDown() override { pl::DeleteDeviceDC(dc); }
    uint32_t Px(int x, int y) const { return surface.Pixel(x, y); }
    // The pixels of one colour inside the surface, as their bounding box.
    RECT BoxOf(uint32_t colour) const {
        // Starts inside out so that the first match sets all four sides. With no match it comes
        // back as 64,48,-1,-1.
        RECT r{kW, kH, -1, -1};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (Px(x, y) == colour) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    // Right and bottom are exclusive as in GDI: a single pixel at (3,4) gives
                    // 3,4,4,5.
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
    int CountOf(uint32_t colour) const {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                n += Px(x, y) == colour;
        return n;
    }
};

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& o, const RECT& r) {
    return o << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
