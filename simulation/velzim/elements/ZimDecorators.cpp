/*
 * Places and paints four kinds of decorator: a frame of a bitmap strip, a text label, an arrow and
 * a boxed number. FollowAnchor lets the base class go first and then works out what depends on
 * position or value (frame, text size, arrow ends, shown text), and Draw paints from that stored
 * state. Positions are kept in world units and pass through m_scaler on the way to the screen. The
 * arrow and the read-out share the two number helpers, which turn step and range into a printf
 * format and then a value into text.
 */
#include "simulation/velzim/elements/ZimDecorators.h"

#include <algorithm>
#include <cmath>

#include "simulation/velzim/elements/ZimDataScaler.h"
#include "simulation/velzim/records/ZimProps.h"
#include "simulation/velzim/stage/ZimStage.h"

// The decimals come from the place of the first digit in the step's fraction, the extra width from
// the size of the range. A step of 0.05 has log10 near -1.3, floored to -2, so 2 decimals; a range
// of 0 to 100 adds 2 more places, and a base of 3 yields "%7.2f". A step of 0.25 gets one decimal,
// as its first digit is in the tenths.
CString ZimBuildNumberFormat(double dStep, double dMin, double dMax, int nBaseWidth) {
    const double step = std::fabs(dStep);
    const double whole = std::floor(step);
    const double f = whole < 1 ? step : std::fmod(step, whole);
    const double m = std::max(std::fabs(dMin), std::fabs(dMax));
    // An infinite step ends here too, since fmod of infinity is NaN. The fallback still holds one
    // %f, so it can go through Format with a double like the normal result.
    if (std::isnan(f) || std::isnan(m))
        return "(format error) - %f";
    int width = nBaseWidth, decimals = 0;
    if (f > 0 && f != 1) {
        decimals = static_cast<int>(std::fabs(std::floor(std::log10(f))));
        width = decimals + nBaseWidth;
    }
    // Casting an infinite logarithm to int is undefined, so a range without a finite limit adds no
    // width. Limits of 0 and 1 add none either.
    if (m > 0 && m != 1 && std::isfinite(m))
        width += static_cast<int>(std::fabs(std::ceil(std::log10(m))));
    CString s;
    s.Format("%%%d.%df", width, decimals);
    return s;
}

// The limit is a magnitude, the larger of the two ends without sign: for a range of -20 to 10, 15
// is printed and 21 gives the message. strFormat must take exactly one double, because Format
// cannot check its arguments.
CString ZimNumberText(double v, double dMin, double dMax, const CString& strFormat) {
    if (std::fabs(v) > std::max(std::fabs(dMin), std::fabs(dMax)))
        return "Attrib outside of range";
    if (strFormat.IsEmpty())
        return "Readout has no format";
    CString s;
    s.Format(strFormat, v);
    return s;
}

// ---- bitmap decorator

ZimBitmapDecorator::ZimBitmapDecorator(HINSTANCE hModule, ZimStage* pStage,
                                       const ZimDecoratorProps& props, int nState)
    : ZimDecorator(pStage, ZIM_DECORATOR_BITMAP, props, nState), m_nOffsetX(props.nBitmapOffsetX),
      m_nOffsetY(props.nBitmapOffsetY), m_strip(hModule) {
    // The source has to be set before the frame is chosen: SetSource puts the strip back to frame
    // 0 and sets the frame count that ChooseFrame clamps to.
    SetSource(props.nBitmapIds[0], props.nMaskId, props.nFrames);
    ChooseFrame();
    m_nState = (m_nState & ~ZIM_STATE_WINDOWED) | ZIM_STATE_DRAWN;
}

void ZimBitmapDecorator::SetSource(int nBitmapId, int nMaskId, int nFrames) {
    // The strip writes the size when a picture loads and otherwise leaves it alone, so starting
    // from the present size keeps it for an identifier of 0 or a failed load. Those two cases
    // still mark the decorator as changed.
    CSize size(m_cx, m_cy);
    if (!m_strip.SetSource(nBitmapId, nMaskId, nFrames, &size))
        return;
    m_nState |= ZIM_STATE_CHANGED;
    SetSize(size.cx, size.cy);
}

// The offsets are stage pixels, added after scaling. Draw adds the same pair, and the two must
// agree or the rectangle no longer covers the picture.
CRect ZimBitmapDecorator::GetRect() {
    CRect r = ZimDecorator::GetRect();
    r.OffsetRect(m_nOffsetX, m_nOffsetY);
    return r;
}

// Values count frames from 1, the strip from 0. With 4 frames, a value of 3 picks frame 2, 9 is
// held at frame 3, and anything below 1 shows frame 0; fractions are cut off, so 2.9 counts as 2.
void ZimBitmapDecorator::ChooseFrame() {
    const int n = static_cast<int>(GetValue());
    m_strip.SelectFrame(n >= 1 ? std::min(n, m_strip.GetFrameCount()) - 1 : 0);
}

void ZimBitmapDecorator::FollowAnchor() {
    ZimDecorator::FollowAnchor();
    ChooseFrame();
}

void ZimBitmapDecorator::Draw(CDC* pDC, CDC* pWorkDC, CPalette*, ZimDirtyRects*) {
    CPoint p = m_scaler.WorldToPixel(m_x, m_y);
    p.Offset(m_nOffsetX, m_nOffsetY);
    m_strip.Draw(pDC, pWorkDC, p, m_cx, m_cy);
}

// ---- text label

ZimTextLabel::ZimTextLabel(ZimStage* pStage, const ZimDecoratorProps& props, int nState)
    : ZimDecorator(pStage, ZIM_DECORATOR_TEXT, props, nState),
      m_crText(static_cast<COLORREF>(props.crForeground)),
      m_crBack(static_cast<COLORREF>(props.crBackground)),
      m_bFixedSize(props.nWidth != 0 && props.nHeight != 0) {
    FollowAnchor();
    m_nState = (m_nState & ~ZIM_STATE_WINDOWED) | ZIM_STATE_DRAWN;
}

// A label given both a width and a height keeps them. Otherwise the size follows the text each
// time, which needs a window to measure in; without one the old size stays.
void ZimTextLabel::FollowAnchor() {
    ZimDecorator::FollowAnchor();
    if (m_bFixedSize || !m_pStage->GetSafeHwnd())
        return;
    // The whole text as one line, in the window's own font.
    CClientDC dc(m_pStage);
    const CString text = GetText();
    const CSize size = dc.GetTextExtent(text);
    SetSize(size.cx + 2, size.cy + 2);
}

void ZimTextLabel::Draw(CDC* pDC, CDC*, CPalette*, ZimDirtyRects*) {
    if (!pDC)
        return;
    const CRect r = GetRect();
    const COLORREF oldText = pDC->SetTextColor(m_crText);
    const bool framed = (m_nOptions & ZIM_OPTION_FRAME) != 0;
    const bool clear = (m_nOptions & ZIM_OPTION_TRANSPARENT) != 0;
    CBrush back;
    CGdiObject* oldBrush = nullptr;
    if (clear) {
        oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    } else {
        back.CreateSolidBrush(m_crBack);
        oldBrush = pDC->SelectObject(&back);
    }
    CGdiObject* oldPen = pDC->SelectStockObject(framed ? BLACK_PEN : NULL_PEN);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // With neither fill nor frame the rectangle would paint nothing, so it is left out.
    if (!clear || framed)
        pDC->Rectangle(r);
    CFont* oldFont = pDC->SelectObject(m_pStage->GetFont(ZIM_FONT_0));
    const CString text = GetText();
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    CPoint at = m_scaler.WorldToPixel(m_x, m_y);
    if (framed)
        at.Offset(tm.tmAveCharWidth, 2);
    if (text.Find('\n') < 0) {
        pDC->TextOut(at.x, at.y, text);
    } else {
        // Lines until the first empty one; a line of one space is half a gap.
        const int lineHeight = static_cast<int>(tm.tmHeight * 0.9);
        int y = at.y, start = 0;
        // The bound includes the length itself, so a text ending in a newline yields one last
        // empty line, which stops the loop. With a font height of 20 a line takes 18 pixels: "A",
        // a single space and "B" land at y, then a gap of 9, then y + 27.
        while (start <= text.GetLength()) {
            int end = text.Find('\n', start);
            if (end < 0)
                end = text.GetLength();
            const CString line = text.Mid(start, end - start);
            if (line.IsEmpty())
                break;
            if (line == " ") {
                y += static_cast<int>(lineHeight * 0.5);
            } else {
                pDC->TextOut(at.x + 2, y, line);
                y += lineHeight;
            }
            start = end + 1;
        }
    }
    // The old brush must be back in the DC before the local one is destroyed on return, because
    // GDI does not delete an object that is still selected.
    pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
    pDC->SetTextColor(oldText);
}

// ---- arrow

ZimArrow::ZimArrow(ZimStage* pStage, const ZimDecoratorProps& props, int nState)
    : ZimDecorator(pStage, ZIM_DECORATOR_ARROW, props, nState), m_dMin(props.dMin),
      m_dMax(props.dMax), m_dStep(props.dStep), m_nHeadLength(props.nArrowHeadLength),
      m_nHalfWidth(props.nArrowHeadHalfWidth), m_dAddX(props.dAddX), m_dAddY(props.dAddY),
      m_nIndexX(props.nAttIndexX), m_nIndexY(props.nAttIndexY),
      m_crLine(static_cast<COLORREF>(props.crForeground)),
      m_crBack(static_cast<COLORREF>(props.crBackground)) {
    Geometry();
    FollowAnchor();
    m_nState = (m_nState & ~ZIM_STATE_WINDOWED) | ZIM_STATE_DRAWN;
    // The first label used "%g"; the next uses the format of the range.
    if (m_nOptions & ZIM_OPTION_ARROW_LABEL)
        m_strFormat = ZimBuildNumberFormat(m_dStep, m_dMin, m_dMax, 3);
}

// Works out both ends, size, angle and magnitude from the attributes. A missing actor or a
// non-numeric index counts as 0. Size and angle are taken in pixels, where y grows downwards,
// while the magnitude is in world units: a relative arrow with components 3 and 4 and nothing
// added has magnitude 5, whatever the scale.
void ZimArrow::Geometry() {
    auto component = [&](int index) {
        return m_pAttActor && m_pAttActor->IsNumericIndex(index) ? m_pAttActor->NumericAtt(index)
                                                                 : 0.0;
    };
    double hx = component(m_nIndexX) + m_dAddX;
    double hy = component(m_nIndexY) + m_dAddY;
    if (m_nOptions & ZIM_OPTION_ARROW_RELATIVE) {
        hx += m_x;
        hy += m_y;
    }
    const bool noX = (m_nOptions & ZIM_OPTION_ARROW_NO_X) != 0;
    const bool noY = (m_nOptions & ZIM_OPTION_ARROW_NO_Y) != 0;
    m_tail = m_scaler.WorldToPixel(m_x, m_y);
    const CPoint head = m_scaler.WorldToPixel(hx, hy);
    // A suppressed axis pins the head to the tail's coordinate, making the arrow vertical or
    // horizontal. The magnitude below drops the same axis, so components 3 and 4 without y give 3.
    m_head = CPoint(noX ? m_tail.x : head.x, noY ? m_tail.y : head.y);
    SetSize(std::abs(m_head.x - m_tail.x), std::abs(m_head.y - m_tail.y));
    m_dAngle = std::atan2(static_cast<double>(m_head.y - m_tail.y),
                          static_cast<double>(m_head.x - m_tail.x));
    const double dx = noX ? 0 : hx - m_x, dy = noY ? 0 : hy - m_y;
    m_dMagnitude = std::sqrt(dx * dx + dy * dy);
}

void ZimArrow::FollowAnchor() {
    ZimDecorator::FollowAnchor();
    Geometry();
    double v = m_dMagnitude;
    // Less than half a step shows as 0, so tiny remainders do not flicker in the label. With a
    // step of 1, 0.4 becomes 0 and 0.5 stays.
    if (std::fabs(v) < m_dStep / 2)
        v = 0;
    m_strLabel = ZimNumberText(v, m_dMin, m_dMax, m_strFormat);
}

// Widened by the half width on all sides, since heads and dot reach that far to the side of the
// line.
CRect ZimArrow::GetRect() {
    const int h = m_nHalfWidth;
    const int left = std::min(m_tail.x, m_head.x) - h, top = std::min(m_tail.y, m_head.y) - h;
    return CRect(left, top, left + m_cx + 2 * h, top + m_cy + 2 * h);
}

// The tip is at the given point and the body runs from it in direction a. For a = 0, length 10 and
// half width 4 the other corners are 10 to the right, 4 above and 4 below, so the head points
// left.
void ZimArrow::DrawHead(CDC* pDC, CPoint at, double a) {
    const double c = std::cos(a), s = std::sin(a);
    const double L = m_nHeadLength, H = m_nHalfWidth;
    POINT corners[3] = {
        {at.x, at.y},
        {static_cast<int>(at.x + L * c + H * s), static_cast<int>(at.y + L * s - H * c)},
        {static_cast<int>(at.x + L * c - H * s), static_cast<int>(at.y + L * s + H * c)},
    };
    pDC->Polygon(corners, 3);
}

void ZimArrow::Draw(CDC* pDC, CDC*, CPalette*, ZimDirtyRects*) {
    if (!pDC)
        return;
    CPen pen(PS_SOLID, 1, m_crLine);
    CBrush fill(m_crLine);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&fill);
    pDC->MoveTo(m_tail);
    pDC->LineTo(m_head);
    const int o = m_nOptions;
    if ((o &
         (ZIM_OPTION_ARROW_BOTH_HEADS | ZIM_OPTION_ARROW_TAIL_HEAD | ZIM_OPTION_ARROW_HEAD_HEAD)) &&
        m_nHalfWidth != 0) {
        // m_dAngle runs from tail to head, so a tip at the tail uses it as it is and points
        // outwards; the one at the head needs a half turn.
        if (o & (ZIM_OPTION_ARROW_BOTH_HEADS | ZIM_OPTION_ARROW_TAIL_HEAD))
            DrawHead(pDC, m_tail, m_dAngle);
        if (o & (ZIM_OPTION_ARROW_BOTH_HEADS | ZIM_OPTION_ARROW_HEAD_HEAD))
            DrawHead(pDC, m_head, m_dAngle + M_PI);
    }
    if (o & ZIM_OPTION_ARROW_DOT) {
        const int h = m_nHalfWidth;
        pDC->Ellipse(m_tail.x - h, m_tail.y - h, m_tail.x + h, m_tail.y + h);
    }
    if (o & ZIM_OPTION_ARROW_LABEL) {
        const int cx = (m_tail.x + m_head.x) / 2, cy = (m_tail.y + m_head.y) / 2;
        CRect box(cx - 10, cy - 6, cx + 10, cy + 7);
        const COLORREF oldText = pDC->SetTextColor(m_crLine);
        CBrush back(m_crBack);
        pDC->SelectObject(&back);
        pDC->SelectStockObject((o & ZIM_OPTION_FRAME) ? BLACK_PEN : NULL_PEN);
        pDC->Rectangle(box);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        CFont* oldFont = pDC->SelectObject(m_pStage->GetFont(ZIM_FONT_1));
        pDC->DrawText(m_strLabel, box, DT_RIGHT | DT_SINGLELINE);
        pDC->SelectObject(oldFont);
        pDC->SetBkMode(oldMode);
        pDC->SetTextColor(oldText);
    }
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// ---- numeric read-out

ZimReadout::ZimReadout(ZimStage* pStage, ZimDecoratorType nType, const ZimDecoratorProps& props,
                       int nState)
    : ZimDecorator(pStage, nType, props, nState), m_dMin(props.dMin), m_dMax(props.dMax),
      m_dStep(props.dStep), m_strAbove(props.strCaptionAbove), m_strBelow(props.strCaptionBelow),
      m_strRight(props.strCaptionRight), m_strLeft(props.strCaptionLeft),
      m_crBack(static_cast<COLORREF>(props.crBackground)),
      m_crText(static_cast<COLORREF>(props.crForeground)) {
    // The format must exist before FollowAnchor runs, as that call already builds the text with
    // it. The call is qualified to name this class's version, the one that can run while a derived
    // object is still under construction.
    m_strFormat = ZimBuildNumberFormat(m_dStep, m_dMin, m_dMax, 2);
    m_nState = (m_nState & ~ZIM_STATE_WINDOWED) | ZIM_STATE_DRAWN;
    ZimReadout::FollowAnchor();
}

// GDI's Rectangle leaves out the right and bottom edges, so the extra pixel puts the frame on
// them.
CRect ZimReadout::GetRect() {
    CRect r = ZimDecorator::GetRect();
    r.right += 1;
    r.bottom += 1;
    return r;
}

void ZimReadout::UpdateText() {
    double v = GetValue();
    // Half a step itself also becomes 0 here: with a step of 1, 0.5 shows as 0, whereas the arrow
    // keeps it.
    if (std::fabs(v) <= m_dStep / 2)
        v = 0;
    m_strText = ZimNumberText(v, m_dMin, m_dMax, m_strFormat);
}

void ZimReadout::FollowAnchor() {
    ZimDecorator::FollowAnchor();
    UpdateText();
}

// Paints the box with its centred number, then the captions around it. SaveDC and RestoreDC
// bracket the whole, so the local brush is out of the DC before it is destroyed.
void ZimReadout::DrawBox(CDC* pDC, CRect r) {
    const int saved = pDC->SaveDC();
    CBrush back(m_crBack);
    pDC->SelectObject(&back);
    pDC->SetTextColor(m_crText);
    pDC->SelectStockObject((m_nOptions & ZIM_OPTION_FRAME) ? BLACK_PEN : NULL_PEN);
    const bool clear = (m_nOptions & ZIM_OPTION_TRANSPARENT) != 0;
    if (!clear)
        pDC->Rectangle(r);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SelectObject(m_pStage->GetFont(ZIM_FONT_1));
    pDC->DrawText(m_strText, r, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    TEXTMETRIC tm{};
    // Read after the font is selected, since the captions are placed by its height and average
    // width. The left one is measured roughly: 5 characters averaging 7 pixels start 36 pixels
    // left of the box.
    pDC->GetTextMetrics(&tm);
    const CPoint p = m_scaler.WorldToPixel(m_x, m_y);
    // Unless the decorator is transparent, captions paint their own background, because they lie
    // outside the filled box and would otherwise be written over what was there before.
    pDC->SetBkMode(clear ? TRANSPARENT : OPAQUE);
    pDC->SetBkColor(m_crBack);
    if (!m_strAbove.IsEmpty())
        pDC->TextOut(p.x, p.y - tm.tmHeight - 1, m_strAbove);
    if (!m_strBelow.IsEmpty())
        pDC->TextOut(p.x, p.y + m_cy + 1, m_strBelow);
    if (!m_strRight.IsEmpty())
        pDC->TextOut(p.x + m_cx + 1, p.y + 1, m_strRight);
    if (!m_strLeft.IsEmpty())
        pDC->TextOut(p.x - m_strLeft.GetLength() * tm.tmAveCharWidth - 1, p.y + 1, m_strLeft);
    pDC->RestoreDC(saved);
}

void ZimReadout::Draw(CDC* pDC, CDC*, CPalette*, ZimDirtyRects*) {
    if (pDC)
        DrawBox(pDC, GetRect());
}
