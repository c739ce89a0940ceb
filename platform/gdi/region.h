#pragma once
// A region as y-x banded rectangles: rows of equal spans grouped in bands,
// spans within a band sorted and disjoint. Backs HRGN, the clip regions of
// device contexts and the window manager's visible and update regions.
#include "platform/base/windef.h"

#include <vector>

namespace pl {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& r);
    static Region FromRect(int left, int top, int right, int bottom);
    // The ellipse inscribed in r (right and bottom excluded, as rectangles).
    static Region Ellipse(const RECT& r);
    // r with its corners rounded by an ellipse of ew x eh.
    static Region RoundRect(const RECT& r, int ew, int eh);
    // A polygon filled by ALTERNATE (1) or WINDING (2).
    static Region Polygon(const POINT* pts, int count, int fillMode);

    bool Empty() const { return bands_.empty(); }
    RECT Bounds() const;
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& r) const;
    // NULLREGION (1), SIMPLEREGION (2) or COMPLEXREGION (3).
    int Complexity() const;

    Region Union(const Region& o) const;
    Region Intersect(const Region& o) const;
    Region Subtract(const Region& o) const;
    Region Xor(const Region& o) const;
    Region Intersect(const RECT& r) const { return Intersect(Region(r)); }
    void Offset(int dx, int dy);

    std::vector<RECT> Rects() const;
    bool operator==(const Region& o) const;
    bool operator!=(const Region& o) const { return !(*this == o); }

    // Calls f(left, right) for each span of row y inside the region and
    // inside [x0, x1).
    template <typename F> void ForEachSpan(int y, int x0, int x1, F&& f) const {
        const Band* b = FindBand(y);
        if (!b)
            return;
        for (size_t i = 0; i + 1 < b->xs.size(); i += 2) {
            int l = b->xs[i] > x0 ? b->xs[i] : x0;
            int r = b->xs[i + 1] < x1 ? b->xs[i + 1] : x1;
            if (l < r)
                f(l, r);
        }
    }

private:
    struct Band {
        int top, bottom;
        std::vector<int> xs; // left, right, left, right, ...
    };
    const Band* FindBand(int y) const;
    static Region Combine(const Region& a, const Region& b, int op);
    void Append(int top, int bottom, std::vector<int>&& xs);
    std::vector<Band> bands_;
    friend class RegionBuilder;
};

} // namespace pl
