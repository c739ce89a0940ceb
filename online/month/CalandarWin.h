#pragma once
// The month calendar of the Month In Brief pane: one month as a grid of days
// under a dark header that names it and, at its sides, the months before
// and after. Clicking a side label steps one month, clicking a day picks
// it; the parent hears of both through registered messages. Only the
// picked day is marked.
#include "platform/afx/afx_time.h"
#include "platform/afx/win/afxwin.h"

// The calendar goes back no further than the month after this one.
extern const CTime EarliestMonthLimit; // 1996-12-31 23:59:59
// "JANUARY" to "DECEMBER" at 1 to 12; index 0 is empty.
extern const char* const MonthNames[13];
// The month's name for 1 to 12, else an empty text.
const char* MonthName(int month);

class CCalandarWin : public CWnd {
    DECLARE_DYNAMIC(CCalandarWin)
public:
    enum { kHeader = 23, kMinWidth = 295, kMinHeight = 114 };

    CCalandarWin();
    ~CCalandarWin() override;

    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
    // Shows year-month; a month outside 1 to 12 or a year outside the
    // calendar's range changes nothing. Clears the picked day.
    void SetMonth(int nMonth, int nYear);

    int GetShownMonth() const { return m_nMonth; }
    int GetShownYear() const { return m_nYear; }
    int GetSelectedDay() const { return m_selDay; }

    // The size the calendar takes when given cx by cy.
    static CSize FitSize(int cx, int cy);
    static int DaysInMonth(int nYear, int nMonth);
    // 1 = Sunday.
    static int FirstWeekday(int nYear, int nMonth);
    // The cell of a day of the shown month at the current cell size.
    CRect DayCell(int nDay) const;
    // The day whose cell holds the point, or -1.
    int DayAt(CPoint pt) const;
    const CRect& GetPrevRect() const { return m_rcPrev; }
    const CRect& GetNextRect() const { return m_rcNext; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The fonts of the labels and days; a font that cannot be made raises
    // the resource exception that the paint reports.
    virtual void MakeFont(CFont& font, int nHeight, int nWidth, int nWeight);

    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()

private:
    void Paint(CDC& dc);
    void ReportPaintFailure(const char* reason);
    static bool IsAfterLimit(int nYear, int nMonth);
    static void Step(int& nYear, int& nMonth, int nBy);

    CTime m_month;
    int m_nYear = 0, m_nMonth = 0; // m_month's year and month
    int m_selDay = -1;
    CSize m_cell{42, 13};
    CRect m_rcPrev{0, 0, 0, 0}, m_rcNext{0, 0, 0, 0};
    BOOL m_prevDown = FALSE, m_nextDown = FALSE;
    BOOL m_prevFocus = FALSE, m_nextFocus = FALSE;
    bool m_paintFailureReported = false;
};
