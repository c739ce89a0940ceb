/*
 * Draws a small slider that picks one picture out of a group. SetRange turns the group's size into
 * a table of thumb rectangles. Clicks step through Previous and Next, while a drag turns the
 * thumb's place back into an index; either way Choose asks the owner for the picture and
 * RedrawThumb repaints the part that changed. m_nCurrent counts from 0, and the number drawn is
 * one higher.
 */
#include "media/panes/MediaSlidingSelector.h"

#include <algorithm>
#include <memory>

#include "core/mainwin/PaletteSelector.h"
#include "media/panes/MediaPaneOwner.h"
#include "ui/dib/Dib.h"

const CRect CMediaSlidingSelector::kSlider(21, 5, 171, 19);
const CRect CMediaSlidingSelector::kLeftArrow(21, 5, 29, 19);
const CRect CMediaSlidingSelector::kRightArrow(163, 5, 171, 19);
const CRect CMediaSlidingSelector::kTrack(29, 5, 163, 19);
const CRect CMediaSlidingSelector::kFirstLabel(4, 5, 20, 19);
const CRect CMediaSlidingSelector::kCountLabel(172, 5, 184, 19);
const CRect CMediaSlidingSelector::kFirstThumb(30, 5, 44, 19);
const CRect CMediaSlidingSelector::kLastThumb(148, 5, 162, 19);

namespace {

constexpr int kThumbWidth = 14;

// Registering again gives the same name and keeps the class in force.
LPCTSTR SelectorClass() {
    HCURSOR cursor =
        ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(CMediaSlidingSelector::kCursor));
    return AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_PARENTDC |
                                   CS_BYTEALIGNCLIENT,
                               cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW));
}

} // namespace

IMPLEMENT_DYNAMIC(CMediaSlidingSelector, CWnd)

BEGIN_MESSAGE_MAP(CMediaSlidingSelector, CWnd)
ON_WM_PAINT()
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_SETCURSOR()
ON_COMMAND(ID_PREVIOUS, Previous)
ON_COMMAND(ID_NEXT, Next)
END_MESSAGE_MAP()

CMediaSlidingSelector::CMediaSlidingSelector(IMediaPaneOwner* pOwner) : m_pOwner(pOwner) {
    // m_size follows the picture when it loads, else keeps its 188 by 24 default. The unique_ptr
    // frees the dib if loading fails or throws; release() hands it to m_pBackground, which the
    // destructor deletes.
    auto dib = std::make_unique<CDib>();
    try {
        if (dib->LoadResourceBitmap(kBackground)) {
            m_size = CSize(static_cast<int>(dib->GetWidth()), static_cast<int>(dib->GetHeight()));
            m_pBackground = dib.release();
        }
    } catch (CException* e) {
        e->Delete(); // drawn plainly without its picture
    }
    m_positions.assign(1, kFirstThumb);
}

CMediaSlidingSelector::~CMediaSlidingSelector() {
    // The window goes first, so no paint can reach m_pBackground after it is deleted.
    DestroyWindow();
    delete m_pBackground;
}

// The window is created without WS_VISIBLE, so the caller has to show it.
BOOL CMediaSlidingSelector::Create(CWnd* pParent, int x, int y) {
    return CreateEx(0, SelectorClass(), "Media Sliding Selector Control",
                    WS_CHILD | WS_CLIPSIBLINGS, CRect(CPoint(x, y), m_size), pParent, 0);
}

int CMediaSlidingSelector::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    CWnd::OnCreate(lpCreateStruct);
    m_rcThumb = kFirstThumb;
    return 1;
}

CRect CMediaSlidingSelector::GetPosition(int i) const {
    if (i < 0 || i >= static_cast<int>(m_positions.size()))
        return CRect();
    return m_positions[static_cast<size_t>(i)];
}

void CMediaSlidingSelector::SetRange(int nCount, int nCurrent) {
    // An empty group counts as one item, so the table has at least one entry.
    m_nLast = std::max(nCount, 1) - 1;
    m_rcThumb = kFirstThumb;
    // One item has one fixed position; a large group spreads as it can.
    m_nStep = m_nLast > 0 ? (kTrack.Width() - kThumbWidth) / m_nLast : 0;
    m_nCurrent = std::clamp(nCurrent - 1, 0, m_nLast);
    m_positions.assign(static_cast<size_t>(m_nLast) + 1, CRect());
    m_positions[0] = kFirstThumb;
    // The 120 pixels of free track are shared out in whole steps: five pictures give m_nLast 4 and
    // a step of 30, with left edges at 30, 59, 89, 119 and 149. Beyond 121 pictures the step is 0
    // and the later positions coincide.
    for (int i = 1; i <= m_nLast; ++i)
        m_positions[static_cast<size_t>(i)].SetRect(29 + m_nStep * i, 5, 43 + m_nStep * i, 19);
    m_bDragging = FALSE;
    RedrawThumb();
}

void CMediaSlidingSelector::Choose() {
    IMediaPaneOwner* owner = m_pOwner ? m_pOwner : dynamic_cast<IMediaPaneOwner*>(GetParent());
    if (owner)
        owner->ShowGroupPicture(m_nCurrent);
}

void CMediaSlidingSelector::Previous() {
    if (m_nCurrent <= 0)
        return;
    --m_nCurrent;
    Choose();
    RedrawThumb();
}

void CMediaSlidingSelector::Next() {
    if (m_nCurrent >= m_nLast)
        return;
    ++m_nCurrent;
    Choose();
    RedrawThumb();
}

// While dragging, the thumb follows the mouse; otherwise it sits at its index's position. With
// bEnds, a thumb touching either end of the track is moved to the fixed end rectangle: the fifth
// of five, at 149 to 163, is shown at 148 to 162.
CRect CMediaSlidingSelector::ShownThumb(BOOL bEnds) const {
    CRect r = m_bDragging ? m_rcThumb : GetPosition(m_nCurrent);
    if (bEnds) {
        if (r.left <= kTrack.left)
            r = kFirstThumb;
        else if (r.right >= kTrack.right)
            r = kLastThumb;
    }
    return r;
}

void CMediaSlidingSelector::DrawThumb(CDC* pDC, const CRect& r) {
    pDC->FillSolidRect(&r, PALETTEINDEX(255));
    // The hollow brush makes Rectangle draw only the border and keep the fill.
    CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
    pDC->Rectangle(&r);
    pDC->SelectObject(oldBrush);
    CString number;
    number.Format("%d", m_nCurrent + 1);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(PALETTERGB(0, 0, 0));
    CRect text = r;
    pDC->DrawText(number, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CMediaSlidingSelector::OnPaint() {
    CPaintDC dc(this);
    // Entry 255, the thumb's white, is in the full palette only.
    CFullPaletteSelector palette(&dc, FALSE);
    CFont font;
    font.CreatePointFont(80, "Arial", &dc);
    CFont* old = dc.SelectObject(&font);
    if (m_pBackground)
        m_pBackground->Draw(&dc, 0, 0);
    else
        dc.FillSolidRect(0, 0, m_size.cx, m_size.cy, PALETTERGB(60, 60, 70));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(PALETTERGB(255, 255, 255));
    CString count;
    count.Format("%d", m_nLast + 1);
    CRect first = kFirstLabel, last = kCountLabel;
    dc.DrawText("1", &first, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.DrawText(count, &last, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawThumb(&dc, ShownThumb(TRUE));
    m_rcOldThumb = ShownThumb(TRUE);
    // The font must leave the DC here, because it is destroyed before dc is.
    dc.SelectObject(old);
}

void CMediaSlidingSelector::RedrawThumb() {
    if (!m_hWnd)
        return;
    // The old thumb goes with the repaint of the track it covered.
    CRect dirty = m_rcOldThumb;
    // Covers both the place last painted and the new one. UpdateWindow then paints at once, so the
    // thumb keeps up while mouse messages stream in.
    dirty.UnionRect(&dirty, ShownThumb(TRUE));
    dirty.InflateRect(1, 1);
    InvalidateRect(&dirty, FALSE);
    UpdateWindow();
    m_rcOldThumb = ShownThumb(TRUE);
}

void CMediaSlidingSelector::OnLButtonDown(UINT, CPoint point) {
    if (!kSlider.PtInRect(point))
        return;
    SetCapture();
    m_bPressed = TRUE;
    const CRect thumb = GetPosition(m_nCurrent);
    m_rcThumb = thumb;
    m_ptPress = point;
    // Kept before any step below, so a drag is measured from, and can fall back to, the index at
    // the press.
    m_nPressIndex = m_nCurrent;
    if (kLeftArrow.PtInRect(point))
        Previous();
    else if (kRightArrow.PtInRect(point))
        Next();
    else if (thumb.PtInRect(point))
        return;
    else if (point.x > thumb.right && point.x < kTrack.right)
        Next();
    else if (point.x >= kTrack.left && point.x < thumb.left)
        Previous();
}

void CMediaSlidingSelector::OnMouseMove(UINT nFlags, CPoint point) {
    // The flags must be exactly MK_LBUTTON, so a drag pauses while Shift or Ctrl is held.
    if (nFlags != MK_LBUTTON || !m_bPressed || GetCapture() != this)
        return;
    if (m_nLast == 0)
        return; // one fixed position
    // Measured from the press each time, not from the last move, so clamping at the ends does not
    // add up.
    CRect moved = GetPosition(m_nPressIndex);
    moved.OffsetRect(point.x - m_ptPress.x, 0);
    if (moved.left <= kTrack.left || moved.right >= kTrack.right) {
        m_rcThumb = moved.left <= kTrack.left ? kFirstThumb : kLastThumb;
    } else {
        m_rcThumb = moved;
    }
    m_bDragging = TRUE;
    // The position nearest the thumb, reached one step at a time.
    const int target =
        m_nStep > 0 ? std::clamp((m_rcThumb.left - kTrack.left + m_nStep / 2) / m_nStep, 0, m_nLast)
                    : m_nCurrent;
    // The target is rounded to the nearest step: with a step of 30 and the thumb's left at 80, (80
    // - 29 + 15) / 30 gives index 2. Each index passed is asked for in turn, so going from 0 to 2
    // asks for 1 on the way. A step of 0 keeps the current index.
    while (m_nCurrent != target) {
        m_nCurrent += target > m_nCurrent ? 1 : -1;
        Choose();
    }
    RedrawThumb();
}

void CMediaSlidingSelector::OnLButtonUp(UINT, CPoint point) {
    if (GetCapture() == this)
        ReleaseCapture();
    m_bPressed = FALSE;
    if (!m_bDragging)
        return;
    m_bDragging = FALSE;
    // Letting go outside the current position, above or below it included, cancels the drag and
    // asks for the picture from the press again.
    if (!GetPosition(m_nCurrent).PtInRect(point) && m_nCurrent != m_nPressIndex) {
        m_nCurrent = m_nPressIndex;
        Choose();
    }
    Invalidate(FALSE);
    UpdateWindow();
}

BOOL CMediaSlidingSelector::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}
