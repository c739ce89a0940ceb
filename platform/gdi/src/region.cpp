/*
 * Keeps a set of pixels as horizontal bands, each with a sorted list of x positions where the row
 * alternately enters and leaves the set. Shapes are built row by row through Append, while the set
 * operations cut both operands into common slices in Combine and merge each slice with
 * CombineSpans. Bands stay sorted, disjoint and non-empty, and touching bands with equal spans are
 * joined. The searches and the comparison rely on that form. Top and left edges belong to the set,
 * bottom and right edges do not.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <cmath>

namespace pl {

namespace {
enum Op { kAnd, kOr, kDiff, kXor };

bool Apply(int op, bool a, bool b) {
    switch (op) {
    case kAnd:
        return a && b;
    case kOr:
        return a || b;
    case kDiff:
        return a && !b;
    default:
        return a != b;
    }
}

// Span boundaries of a and b combined by op.
std::vector<int> CombineSpans(const std::vector<int>* a, const std::vector<int>* b, int op) {
    // A null list counts as a row without spans. The sweep visits boundaries from left to right
    // and writes one only where the combined state changes: {0,10} less {5,15} gives 0 on entering
    // and 5 on leaving, so {0,5}.
    std::vector<int> out;
    size_t ia = 0, ib = 0;
    size_t na = a ? a->size() : 0, nb = b ? b->size() : 0;
    bool inA = false, inB = false, in = false;
    while (ia < na || ib < nb) {
        int x;
        if (ib >= nb || (ia < na && (*a)[ia] <= (*b)[ib]))
            x = (*a)[ia];
        else
            x = (*b)[ib];
        // Equal boundaries of both lists are used up before op is applied. Otherwise the union of
        // {0,5} and {5,10} would get a break at 5 instead of becoming {0,10}.
        while (ia < na && (*a)[ia] == x) {
            inA = !inA;
            ++ia;
        }
        while (ib < nb && (*b)[ib] == x) {
            inB = !inB;
            ++ib;
        }
        bool now = Apply(op, inA, inB);
        if (now != in) {
            out.push_back(x);
            in = now;
        }
    }
    return out;
}
} // namespace

Region::Region(const RECT& r) {
    if (r.left < r.right && r.top < r.bottom)
        bands_.push_back(Band{r.top, r.bottom, {r.left, r.right}});
}

Region Region::FromRect(int l, int t, int r, int b) {
    return Region(RECT{l, t, r, b});
}

// Rows must arrive from top to bottom without overlap, since only the last band is looked at.
// Empty rows are dropped and leave a gap.
void Region::Append(int top, int bottom, std::vector<int>&& xs) {
    if (top >= bottom || xs.empty())
        return;
    if (!bands_.empty() && bands_.back().bottom == top && bands_.back().xs == xs) {
        bands_.back().bottom = bottom;
        return;
    }
    bands_.push_back(Band{top, bottom, std::move(xs)});
}

// Every top and bottom of either operand becomes a cut, so no band begins or ends inside a slice.
// Bands 0..10 and 5..15 give the slices 0..5, 5..10 and 10..15. The result is built apart from the
// operands.
Region Region::Combine(const Region& a, const Region& b, int op) {
    std::vector<int> ys;
    ys.reserve((a.bands_.size() + b.bands_.size()) * 2);
    for (auto& bd : a.bands_) {
        ys.push_back(bd.top);
        ys.push_back(bd.bottom);
    }
    for (auto& bd : b.bands_) {
        ys.push_back(bd.top);
        ys.push_back(bd.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Region out;
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        int y0 = ys[i], y1 = ys[i + 1];
        // The slices run downwards, so each index only moves forward past bands that have ended.
        while (ia < a.bands_.size() && a.bands_[ia].bottom <= y0)
            ++ia;
        while (ib < b.bands_.size() && b.bands_[ib].bottom <= y0)
            ++ib;
        const std::vector<int>* sa =
            (ia < a.bands_.size() && a.bands_[ia].top <= y0) ? &a.bands_[ia].xs : nullptr;
        const std::vector<int>* sb =
            (ib < b.bands_.size() && b.bands_[ib].top <= y0) ? &b.bands_[ib].xs : nullptr;
        if (!sa && !sb)
            continue;
        out.Append(y0, y1, CombineSpans(sa, sb, op));
    }
    return out;
}

Region Region::Union(const Region& o) const {
    return Combine(*this, o, kOr);
}
Region Region::Intersect(const Region& o) const {
    return Combine(*this, o, kAnd);
}
Region Region::Subtract(const Region& o) const {
    return Combine(*this, o, kDiff);
}
Region Region::Xor(const Region& o) const {
    return Combine(*this, o, kXor);
}

// Moving everything by the same amount keeps the order, so no bands need to be rebuilt.
void Region::Offset(int dx, int dy) {
    for (auto& b : bands_) {
        b.top += dy;
        b.bottom += dy;
        for (int& x : b.xs)
            x += dx;
    }
}

RECT Region::Bounds() const {
    if (bands_.empty())
        return RECT{0, 0, 0, 0};
    RECT r{bands_.front().xs.front(), bands_.front().top, bands_.front().xs.back(),
           bands_.back().bottom};
    // Top and bottom follow from the band order, but any band may reach furthest left or right.
    for (auto& b : bands_) {
        r.left = std::min<LONG>(r.left, b.xs.front());
        r.right = std::max<LONG>(r.right, b.xs.back());
    }
    return r;
}

// Finds the first band that ends below y, then rejects it if it starts further down. With bands
// 0..5 and 8..10, y = 5 finds the second band and returns null, because 5 lies in the gap.
const Region::Band* Region::FindBand(int y) const {
    auto it = std::upper_bound(bands_.begin(), bands_.end(), y,
                               [](int v, const Band& b) { return v < b.bottom; });
    if (it == bands_.end() || it->top > y)
        return nullptr;
    return &*it;
}

bool Region::Contains(int x, int y) const {
    const Band* b = FindBand(y);
    if (!b)
        return false;
    // An odd number of boundaries at or before x means inside: for {2,5}, x = 2 counts one and x =
    // 5 counts two.
    auto it = std::upper_bound(b->xs.begin(), b->xs.end(), x);
    return ((it - b->xs.begin()) & 1) != 0;
}

bool Region::Intersects(const RECT& r) const {
    return !Intersect(r).Empty();
}

// The numbers equal NULLREGION, SIMPLEREGION and COMPLEXREGION, which the HRGN calls return
// unchanged.
int Region::Complexity() const {
    if (bands_.empty())
        return 1;
    if (bands_.size() == 1 && bands_[0].xs.size() == 2)
        return 2;
    return 3;
}

std::vector<RECT> Region::Rects() const {
    std::vector<RECT> out;
    for (auto& b : bands_)
        for (size_t i = 0; i + 1 < b.xs.size(); i += 2)
            out.push_back(RECT{b.xs[i], b.top, b.xs[i + 1], b.bottom});
    return out;
}

bool Region::operator==(const Region& o) const {
    if (bands_.size() != o.bands_.size())
        return false;
    for (size_t i = 0; i < bands_.size(); ++i)
        if (bands_[i].top != o.bands_[i].top || bands_[i].bottom != o.bands_[i].bottom ||
            bands_[i].xs != o.bands_[i].xs)
            return false;
    return true;
}

// Each row is measured at its centre. Within the corner height the ellipse equation gives how far
// both ends move in: with a 10x10 corner, the first row is 4.5 from the corner centre, so the
// inset is 5 - 5 * sqrt(0.19) = 2.8, rounded to 3.
Region Region::RoundRect(const RECT& r, int ew, int eh) {
    Region out;
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return out;
    ew = std::clamp(std::abs(ew), 0, w);
    eh = std::clamp(std::abs(eh), 0, h);
    // Corners less than 2 pixels wide or high leave a plain rectangle.
    if (ew < 2 || eh < 2)
        return Region(r);
    double a = ew / 2.0, b = eh / 2.0;
    for (int y = r.top; y < r.bottom; ++y) {
        double yc = y + 0.5;
        double dy = 0;
        if (yc < r.top + b)
            dy = r.top + b - yc;
        else if (yc > r.bottom - b)
            dy = yc - (r.bottom - b);
        double inset = 0;
        if (dy > 0) {
            double t = 1.0 - (dy / b) * (dy / b);
            inset = a - a * std::sqrt(std::max(0.0, t));
        }
        int l = r.left + static_cast<int>(std::lround(inset));
        int rr = r.right - static_cast<int>(std::lround(inset));
        if (l < rr)
            out.Append(y, y + 1, std::vector<int>{l, rr});
    }
    return out;
}

Region Region::Ellipse(const RECT& r) {
    // Corners as large as the rectangle itself leave no straight sides.
    return RoundRect(r, r.right - r.left, r.bottom - r.top);
}

Region Region::Polygon(const POINT* pts, int n, int fillMode) {
    Region out;
    if (!pts || n < 3)
        return out;
    int ymin = pts[0].y, ymax = pts[0].y;
    for (int i = 1; i < n; ++i) {
        ymin = std::min<int>(ymin, pts[i].y);
        ymax = std::max<int>(ymax, pts[i].y);
    }
    std::vector<std::pair<double, int>> xs;
    for (int y = ymin; y < ymax; ++y) {
        // Vertices have whole coordinates, so a line through the pixel centres cannot hit one and
        // count it twice. Horizontal edges are skipped, which also avoids a division by zero.
        double yc = y + 0.5;
        xs.clear();
        for (int i = 0; i < n; ++i) {
            POINT p = pts[i], q = pts[(i + 1) % n];
            if (p.y == q.y)
                continue;
            // The direction is taken before the swap, which would lose it; mode 2 sums directions,
            // the other modes count crossings by parity.
            int dir = q.y > p.y ? 1 : -1;
            if (p.y > q.y)
                std::swap(p, q);
            if (yc < p.y || yc >= q.y)
                continue;
            double x = p.x + (yc - p.y) * (q.x - p.x) / double(q.y - p.y);
            xs.push_back({x, dir});
        }
        std::sort(xs.begin(), xs.end());
        std::vector<int> spans;
        int wind = 0;
        bool in = false;
        for (auto& [x, dir] : xs) {
            wind += fillMode == 2 ? dir : 1;
            bool now = fillMode == 2 ? wind != 0 : (wind & 1) != 0;
            if (now != in) {
                // Gives the first pixel whose centre is at or right of the crossing: 2.5 becomes
                // 2, 2.6 becomes 3.
                spans.push_back(static_cast<int>(std::ceil(x - 0.5)));
                in = now;
            }
        }
        // Rounding can make spans empty or let them touch. Dropping and joining them keeps the
        // boundaries strictly increasing.
        std::vector<int> clean;
        for (size_t i = 0; i + 1 < spans.size(); i += 2) {
            if (spans[i] >= spans[i + 1])
                continue;
            if (!clean.empty() && clean.back() >= spans[i])
                clean.back() = std::max(clean.back(), spans[i + 1]);
            else {
                clean.push_back(spans[i]);
                clean.push_back(spans[i + 1]);
            }
        }
        out.Append(y, y + 1, std::move(clean));
    }
    return out;
}

} // namespace pl
