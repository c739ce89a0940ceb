/*
 * Draws one month as a grid under a header and turns mouse presses into a picked day or a month
 * step. FitSize keeps the window at whole cells, OnSize derives the cell size from it, and DayCell
 * and DayAt use that size to map between days and points. Paint also measures the two side labels,
 * so header clicks hit nothing before the first paint. A day is picked on the press, a month
 * changes on the release, and both post a message to the parent; SetMonth changes the month
 * without one.
 */
#include "online/month/CalandarWin.h"

#include "core/mainwin/PaletteSelector.h"
#include "online/month/MonthMessages.h"

#include <algorithm>
#include <cstdio>

const CTime EarliestMonthLimit(1996, 12, 31, 23, 59, 59);
const char* const MonthNames[13] = {"",        "JANUARY",  "FEBRUARY", "MARCH",  "APRIL",
                                    "MAY",     "JUNE",     "JULY",     "AUGUST", "SEPTEMBER",
                                    "OCTOBER", "NOVEMBER", "DECEMBER"};

const char* MonthName(int month) {
    return month >= 1 && month <= 12 ? MonthNames[month] : "";
}

namespace {

constexpr int kLastYear = 2999;
constexpr COLORREF kHeaderFill = PALETTERGB(0, 0, 128);
constexpr COLORREF kYellow = PALETTERGB(255, 255, 0);
constexpr COLORREF kGrid = PALETTERGB(160, 160, 164);

CString MonthTitle(int year, int month) {
    CString s;
    s.Format("%s, %d", MonthName(month), year);
    return s;
}

} // namespace

IMPLEMENT_DYNAMIC(CCalandarWin, CWnd)

BEGIN_MESSAGE_MAP(CCalandarWin, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

CCalandarWin::CCalandarWin() {
    const CTime now = CTime::GetCurrentTime();
    // A clock set before 1997 shows 1997, the first year the left label can step back to; the
    // month is kept.
    m_nYear = std::clamp(now.GetYear(), 1997, kLastYear);
    m_nMonth = now.GetMonth();
    m_month = CTime(m_nYear, m_nMonth, 1, 0, 0, 0);
}

CCalandarWin::~CCalandarWin() {
    if (m_hWnd)
        DestroyWindow();
}

BOOL CCalandarWin::Create(const RECT& rect, CWnd* pParent, UINT nID) {
    OVRegisterMonthMessages();
    return CWnd::Create(nullptr, "CalandarWin", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect,
                        pParent, nID);
}

BOOL CCalandarWin::PreCreateWindow(CREATESTRUCT& cs) {
    const CSize size = FitSize(cs.cx, cs.cy);
    cs.cx = size.cx;
    cs.cy = size.cy;
    return CWnd::PreCreateWindow(cs);
}

// The width is seven columns plus a border pixel, the height the header plus seven rows: one of
// weekday letters, six of weeks. After the minimums, sizes round down: 155 by 164 gives 294 / 7 *
// 7 + 1 = 295 and 23 + 141 / 7 * 7 = 163.
CSize CCalandarWin::FitSize(int cx, int cy) {
    const int w = std::max(cx, static_cast<int>(kMinWidth));
    const int h = std::max(cy, static_cast<int>(kMinHeight));
    return CSize((w - 1) / 7 * 7 + 1, kHeader + (h - kHeader) / 7 * 7);
}

int CCalandarWin::DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // 1996 and 2000 are leap years, 1900 is not.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return days[month - 1];
}

int CCalandarWin::FirstWeekday(int year, int month) {
    // Zeller's congruence, so the answer needs no time zone.
    int y = year, m = month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // last. For March 2024 the sum is 1 + 10 + 2024 + 506 - 20 + 5 = 2526, so h is 6, a Friday,
    // and (6 + 6) % 7 + 1 gives 6.
    if (m < 3) {
        m += 12;
        --y;
    }
    const int h = (1 + 13 * (m + 1) / 5 + y + y / 4 - y / 100 + y / 400) % 7; // 0 = Saturday
    return (h + 6) % 7 + 1;
}

bool CCalandarWin::IsAfterLimit(int year, int month) {
    // January 1997 starts one second past the limit and passes; December 1996 does not.
    return CTime(year, month, 1, 0, 0, 0) > EarliestMonthLimit;
}

// by must be -1 or 1: the wrap sets month 12 or 1 and carries no remainder.
void CCalandarWin::Step(int& year, int& month, int by) {
    month += by;
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
}

void CCalandarWin::SetMonth(int nMonth, int nYear) {
    // Wider than the left label's range: months of 1970 to 1996 can be set here, but the label
    // does not step back to them.
    if (nMonth < 1 || nMonth > 12 || nYear < 1970 || nYear > kLastYear)
        return;
    m_nYear = nYear;
    m_nMonth = nMonth;
    m_month = CTime(nYear, nMonth, 1, 0, 0, 0);
    m_selDay = -1;
    if (m_hWnd)
        Invalidate();
}

CRect CCalandarWin::DayCell(int nDay) const {
    // Index of the cell, counted from 0 at the top left. March 2024 starts on weekday 6, so day 1
    // has index 5 and day 31 index 35, row 5, column 0. The largest index, 31 + 7 - 2 = 36, still
    // fits six rows.
    const int i = nDay + FirstWeekday(m_nYear, m_nMonth) - 2;
    const int x = (i % 7) * m_cell.cx, y = (i / 7) * m_cell.cy + kHeader + m_cell.cy;
    return CRect(x, y, x + m_cell.cx, y + m_cell.cy);
}

int CCalandarWin::DayAt(CPoint pt) const {
    // A zero cell size would divide by zero below. Blank cells and points under the grid pass here
    // and fail the final range check.
    if (m_cell.cx <= 0 || m_cell.cy <= 0 || pt.x < 0 || pt.x >= 7 * m_cell.cx ||
        pt.y < kHeader + m_cell.cy)
        return -1;
    const int i = (pt.y - kHeader - m_cell.cy) / m_cell.cy * 7 + pt.x / m_cell.cx;
    const int day = i - FirstWeekday(m_nYear, m_nMonth) + 2;
    return day >= 1 && day <= DaysInMonth(m_nYear, m_nMonth) ? day : -1;
}

void CCalandarWin::OnWindowPosChanging(WINDOWPOS* pos) {
    CWnd::OnWindowPosChanging(pos);
    if (pos->flags & SWP_NOSIZE)
        return;
    const CSize size = FitSize(pos->cx, pos->cy);
    pos->cx = size.cx;
    pos->cy = size.cy;
}

void CCalandarWin::OnSize(UINT, int cx, int cy) {
    m_cell = CSize((cx - 1) / 7, (cy - kHeader) / 7);
}

BOOL CCalandarWin::OnEraseBkgnd(CDC* pDC) {
    CRect r;
    GetClientRect(&r);
    const int w = r.Width(), h = r.Height();
    CFullPaletteSelector sel(pDC, FALSE);
    pDC->FillSolidRect(0, 0, w, kHeader, kHeaderFill);
    pDC->FillSolidRect(0, kHeader, w, h - kHeader, RGB(255, 255, 255));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = pDC->SelectObject(&pen);
    // LineTo leaves out its end point, so the last line aims one pixel above the grid to cover the
    // grid's top right pixel.
    pDC->MoveTo(0, kHeader);
    pDC->LineTo(0, h - 1);
    pDC->LineTo(w - 1, h - 1);
    pDC->LineTo(w - 1, kHeader - 1);
    pDC->SelectObject(old);
    return TRUE;
}

void CCalandarWin::MakeFont(CFont& font, int nHeight, int nWidth, int nWeight) {
    if (!font.CreateFont(nHeight, nWidth, 0, 0, nWeight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                         OUT_TT_PRECIS, CLIP_TT_ALWAYS, DEFAULT_QUALITY, 0x26, "Arial"))
        AfxThrowResourceException();
}

void CCalandarWin::OnPaint() {
    // Stays outside the try: its destructor ends the paint and validates the area even after an
    // exception, without which WM_PAINT would keep coming.
    CPaintDC dc(this);
    try {
        Paint(dc);
    } catch (CResourceException* e) {
        e->Delete();
        ReportPaintFailure("Unable to update calender display: insufficient resources.");
    } catch (CMemoryException* e) {
        e->Delete();
        ReportPaintFailure("Unable to update calender display: insufficient memory.");
    } catch (CException* e) {
        e->Delete();
        ReportPaintFailure("Unable to update calender display: unknown or unexpected reason.");
    }
}

// A box from a paint would paint again under it and come back with every
// paint; the failure goes to the log, once.
void CCalandarWin::ReportPaintFailure(const char* reason) {
    if (m_paintFailureReported)
        return;
    // Not cleared again, so a later failure for another reason is not logged either.
    m_paintFailureReported = true;
    std::fprintf(stderr, "ov01k7ms: %s\n", reason);
}

void CCalandarWin::Paint(CDC& dc) {
    CFullPaletteSelector sel(&dc, FALSE);
    CRect client;
    GetClientRect(&client);
    const int W = client.Width(), H = client.Height();
    const int cw = m_cell.cx, ch = m_cell.cy;
    {
        CPen pen(PS_SOLID, 1, kYellow);
        CBrush brush(kYellow);
        CPen* oldPen = dc.SelectObject(&pen);
        CBrush* oldBrush = dc.SelectObject(&brush);
        POINT prev[3] = {{9, 5}, {3, 11}, {9, 17}};
        POINT next[3] = {{W - 10, 5}, {W - 10, 17}, {W - 4, 11}};
        dc.Polygon(prev, 3);
        dc.Polygon(next, 3);
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    }
    const int first = FirstWeekday(m_nYear, m_nMonth);
    const int days = DaysInMonth(m_nYear, m_nMonth);
    {
        CPen pen(PS_SOLID, 1, kGrid);
        CPen* old = dc.SelectObject(&pen);
        for (int k = 1; k <= 6; ++k) {
            dc.MoveTo(k * cw, kHeader);
            dc.LineTo(k * cw, H - 1);
            dc.MoveTo(1, kHeader - 1 + k * ch);
            dc.LineTo(W - 1, kHeader - 1 + k * ch);
        }
        dc.SelectObject(old);
    }
    // Text must not paint a background box over the header or the picked day's fill.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const UINT oldAlign = dc.GetTextAlign();
    {
        CFont label;
        // MakeFont runs before its font is selected, so when it throws, the DC does not hold a
        // font about to be destroyed.
        MakeFont(label, -9, 0, 100);
        CFont* old = dc.SelectObject(&label);
        dc.SetTextColor(RGB(255, 255, 255));
        // Copies are stepped, so the shown month stays put. The left label is drawn even for a
        // month before the limit; OnLButtonDown then ignores it.
        int py = m_nYear, pm = m_nMonth, ny = m_nYear, nm = m_nMonth;
        Step(py, pm, -1);
        Step(ny, nm, 1);
        const CString prevText = MonthTitle(py, pm), nextText = MonthTitle(ny, nm);
        dc.SetTextAlign(TA_LEFT | TA_BASELINE);
        dc.TextOut(15, 16, prevText);
        // Measured while the label font is still selected. The rectangle takes in triangle and
        // text, and serves for hits, for the focus frame and for centring the title.
        m_rcPrev = CRect(1, 3, dc.GetTextExtent(prevText).cx + 16, 20);
        dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
        dc.TextOut(W - 16, 16, nextText);
        m_rcNext = CRect(W - 18 - dc.GetTextExtent(nextText).cx, 3, W - 1, 20);
        dc.SelectObject(old);
    }
    {
        CFont title;
        MakeFont(title, -13, 6, FW_BOLD);
        CFont* old = dc.SelectObject(&title);
        dc.SetTextColor(kYellow);
        dc.SetTextAlign(TA_CENTER | TA_BASELINE);
        dc.TextOut(m_rcPrev.right + (m_rcNext.left - m_rcPrev.right) / 2, 16,
                   MonthTitle(m_nYear, m_nMonth));
        dc.SelectObject(old);
    }
    // Filled before the numbers so that the digits land on top, and one pixel smaller than the
    // cell each way to spare the grid lines.
    if (m_selDay >= 1 && m_selDay <= days) {
        const int i = m_selDay + first - 2;
        dc.FillSolidRect((i % 7) * cw + 1, (i / 7) * ch + kHeader + ch, cw - 1, ch - 1, kYellow);
    }
    {
        CFont bold;
        // The font follows the row height. Baselines lie 3 pixels above the next row: ch + 20 is
        // kHeader + ch - 3.
        MakeFont(bold, -(ch - 2), 0, FW_BOLD);
        CFont* old = dc.SelectObject(&bold);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetTextAlign(TA_CENTER | TA_BASELINE);
        static const char kLetters[] = "SMTWTFS";
        for (int k = 0; k < 7; ++k)
            dc.TextOut(k * cw + cw / 2 + 3, ch + 20, &kLetters[k], 1);
        for (int d = 1; d <= days; ++d) {
            const int i = d + first - 2;
            CString n;
            n.Format("%d", d);
            dc.TextOut((i % 7) * cw + cw / 2 + 2, (i / 7) * ch + 2 * ch + 20, n);
        }
        dc.SelectObject(old);
    }
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
}

void CCalandarWin::OnLButtonDown(UINT, CPoint pt) {
    m_prevDown = m_nextDown = FALSE;
    if (pt.y < kHeader) {
        int y = m_nYear, m = m_nMonth;
        if (m_rcPrev.PtInRect(pt)) {
            Step(y, m, -1);
            if (!IsAfterLimit(y, m))
                return;
            // The capture brings the release here even when the mouse has left the window.
            SetCapture();
            m_prevDown = TRUE;
            CClientDC dc(this);
            // DrawFocusRect inverts pixels, so drawing the same rectangle again erases it;
            // m_prevFocus records whether it is on screen.
            dc.DrawFocusRect(&m_rcPrev);
            m_prevFocus = TRUE;
        } else if (m_rcNext.PtInRect(pt)) {
            SetCapture();
            m_nextDown = TRUE;
            CClientDC dc(this);
            dc.DrawFocusRect(&m_rcNext);
            m_nextFocus = TRUE;
        }
        return;
    }
    const int day = DayAt(pt);
    if (day < 0 || day == m_selDay)
        return;
    // The old cell is worked out while m_selDay still holds the old day; the new day is stored
    // before UpdateWindow, whose paint reads it.
    if (m_selDay > 0) {
        const CRect old = DayCell(m_selDay);
        InvalidateRect(&old, TRUE);
    }
    const CRect cell = DayCell(day);
    InvalidateRect(&cell, TRUE);
    m_selDay = day;
    UpdateWindow();
    if (CWnd* parent = GetParent())
        parent->PostMessage(g_nNewDaySelectedMsg, static_cast<WPARAM>(day), 0);
}

// The class takes double clicks: a quick second click steps or picks again.
void CCalandarWin::OnLButtonDblClk(UINT nFlags, CPoint pt) {
    OnLButtonDown(nFlags, pt);
}

void CCalandarWin::OnMouseMove(UINT, CPoint pt) {
    if (GetCapture() != this)
        return;
    auto follow = [&](BOOL down, BOOL& focus, const CRect& r) {
        if (!down)
            return;
        const BOOL inside = r.PtInRect(pt);
        // Draws only when the mouse crosses the label's edge; inverting on every move would switch
        // the frame on and off.
        if (inside != focus) {
            CClientDC dc(this);
            dc.DrawFocusRect(&r);
            focus = inside;
        }
    };
    follow(m_prevDown, m_prevFocus, m_rcPrev);
    follow(m_nextDown, m_nextFocus, m_rcNext);
}

void CCalandarWin::OnLButtonUp(UINT, CPoint pt) {
    if (GetCapture() != this)
        return;
    ReleaseCapture();
    int by = 0;
    auto finish = [&](BOOL& down, BOOL& focus, const CRect& r, int step) {
        if (!down)
            return;
        if (focus) {
            CClientDC dc(this);
            dc.DrawFocusRect(&r);
            focus = FALSE;
        }
        // A release outside the label cancels the step. The lower limit was already tested on the
        // press.
        if (r.PtInRect(pt))
            by = step;
        down = FALSE;
    };
    finish(m_prevDown, m_prevFocus, m_rcPrev, -1);
    finish(m_nextDown, m_nextFocus, m_rcNext, 1);
    if (!by)
        return;
    int y = m_nYear, m = m_nMonth;
    Step(y, m, by);
    m_nYear = y;
    m_nMonth = m;
    m_month = CTime(y, m, 1, 0, 0, 0);
    m_selDay = -1;
    if (CWnd* parent = GetParent())
        parent->PostMessage(g_nNewMonthSelectedMsg, static_cast<WPARAM>(m), y);
    Invalidate();
}
