// Rectangle helpers of the user library.
#include "platform/user/winuser.h"

#include <algorithm>

// Does plain arithmetic on caller-owned rectangles and keeps no state between calls. A null
// pointer yields FALSE everywhere except in IsRectEmpty, which counts it as empty. The set
// operations rest on that test, and still write d when they return FALSE for an empty result.
BOOL SetRect(LPRECT r, int l, int t, int rt, int b) {
    if (!r)
        return FALSE;
    *r = RECT{l, t, rt, b};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT r) {
    return SetRect(r, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT d, const RECT* s) {
    if (!d || !s)
        return FALSE;
    *d = *s;
    return TRUE;
}

// Negative amounts shrink and can cross the edges: {0,0,10,10} by -6 becomes {6,6,4,4}, which
// IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left -= dx;
    r->top -= dy;
    r->right += dx;
    r->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(LPRECT r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* r) {
    return !r || r->right <= r->left || r->bottom <= r->top;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

// Right and bottom edges are outside, so rectangles that merely touch share no point.
BOOL PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL IntersectRect(LPRECT d, const RECT* a, const RECT* b) {
    if (!d || !a || !b)
        return FALSE;
    // Built in a local, so d may be the same rectangle as a or b.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(d);
        return FALSE;
    }
    *d = r;
    return TRUE;
}

BOOL UnionRect(LPRECT d, const RECT* a, const RECT* b) {
    if (!d || !a || !b)
        return FALSE;
    // An empty input must not stretch the bounds towards its own coordinates.
    if (IsRectEmpty(a)) {
        if (IsRectEmpty(b)) {
            SetRectEmpty(d);
            return FALSE;
        }
        *d = *b;
        return TRUE;
    }
    if (IsRectEmpty(b)) {
        *d = *a;
        return TRUE;
    }
    *d = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
              std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL SubtractRect(LPRECT d, const RECT* a, const RECT* b) {
    if (!d || !a || !b)
        return FALSE;
    RECT r = *a, i;
    if (IsRectEmpty(a)) {
        SetRectEmpty(d);
        return FALSE;
    }
    // Only a band that covers the whole width or height can be taken away.
    if (IntersectRect(&i, a, b)) {
        // With a {0,0,10,10} and b {0,0,4,20}, the overlap spans the full height at the left,
        // leaving {4,0,10,10}.
        if (i.left == r.left && i.right == r.right) {
            if (i.top == r.top)
                r.top = i.bottom;
            else if (i.bottom == r.bottom)
                r.bottom = i.top;
        } else if (i.top == r.top && i.bottom == r.bottom) {
            if (i.left == r.left)
                r.left = i.right;
            else if (i.right == r.right)
                r.right = i.left;
        }
    }
    *d = r;
    return !IsRectEmpty(d);
}
