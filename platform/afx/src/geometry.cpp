/*
 * Orders, intersects, joins and subtracts rectangles. The three set operations store their result
 * in the object and return whether it is non-empty, with an empty result stored through
 * SetRectEmpty. They compute in locals before storing, so a source may be the object itself.
 */
#include "platform/afx/afx_geometry.h"

#include <algorithm>
#include <utility>

void CRect::NormalizeRect() {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT a, LPCRECT b) {
    const CRect r(std::max(a->left, b->left), std::max(a->top, b->top),
                  std::min(a->right, b->right), std::min(a->bottom, b->bottom));
    if (r.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    CopyRect(&r);
    return TRUE;
}

BOOL CRect::UnionRect(LPCRECT a, LPCRECT b) {
    const CRect ra(a), rb(b);
    if (ra.IsRectEmpty() && rb.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    // An empty rectangle must not stretch the result, wherever its coordinates lie.
    if (ra.IsRectEmpty()) {
        CopyRect(&rb);
        return TRUE;
    }
    if (rb.IsRectEmpty()) {
        CopyRect(&ra);
        return TRUE;
    }
    SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
            std::max(ra.bottom, rb.bottom));
    return TRUE;
}

// What is left of the first rectangle when the second covers it fully in one
// direction; otherwise the first rectangle unchanged.
BOOL CRect::SubtractRect(LPCRECT src1, LPCRECT src2) {
    CRect r(src1);
    if (r.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    CRect cut;
    if (cut.IntersectRect(src1, src2)) {
        // (0,0,10,10) minus (0,0,10,4) has a full-width cut at the top, so top becomes 4. A band
        // through the middle matches neither edge and trims nothing, as the rest would be two
        // pieces.
        if (cut.left == r.left && cut.right == r.right) {
            if (cut.top == r.top)
                r.top = cut.bottom;
            else if (cut.bottom == r.bottom)
                r.bottom = cut.top;
        } else if (cut.top == r.top && cut.bottom == r.bottom) {
            if (cut.left == r.left)
                r.left = cut.right;
            else if (cut.right == r.right)
                r.right = cut.left;
        }
    }
    if (r.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    CopyRect(&r);
    return TRUE;
}
