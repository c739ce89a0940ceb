#pragma once
// Month In Brief: the What's Online pane with a chronology of one month's
// news. A calendar steps from month to month and picks a day, the month's
// events show in a read-only rich-text box under bold day headings, the
// month's picture sits beside the calendar, and a month not downloaded yet
// brings an update prompt in place of the text.
#include "online/month/CalandarWin.h"
#include "online/panes/OnlinePaneWnd.h"
#include "platform/afx/win/afx_richedit.h"

#include <memory>
#include <vector>

class CDib;

// The month's events. Downloaded rich text shows only its text and its
// emphasis: the control drops everything else.
class CMonthTextCtrl : public CRichEditCtrl {
public:
    // TRUE when the month's entries were shown; picture gets the name the
    // file gives (empty when none or when the entries were not shown).
    BOOL LoadMonth(int nMonth, int nYear, CString& strPicture);
    void ScrollToDay(int nDay);
    BOOL HasContent() const { return m_hasContent; }
    int GetMonth() const { return m_month; }
    // The box's text laid out on a printer page; answers the first character
    // that did not fit.
    long PrintPage(CDC* pDC, const CRect& rcTwips, long nFirst);
    // The formatting rectangle: the client area less 5 pixels each side.
    void ResetFormatRect();

private:
    void Show(const CString& rtf);
    int m_month = -1;
    BOOL m_hasContent = FALSE;
};

// "Click here to update now." under the notice of the last update.
class CChronologyPromptWnd : public CWnd {
public:
    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
    const std::vector<CRect>& GetLinkRects() const { return m_linkRects; }

protected:
    void OnPaint();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    void Draw(CDC& dc);
    void Redraw();
    BOOL OnLink(CPoint pt) const;
    std::vector<CRect> m_linkRects;
    BOOL m_bHot = FALSE;
};

class CMonthInBriefWnd : public COnlinePaneWnd {
    DECLARE_DYNAMIC(CMonthInBriefWnd)
public:
    enum { kPaneId = 10, kCalendarId = 1, kTextId = 2, kPromptId = 3 };
    static const CSize CalendarSize; // (155, 164)

    CMonthInBriefWnd();
    ~CMonthInBriefWnd() override;

    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
    using COnlinePaneWnd::Create;

    void Copy() override;
    void OnUpdateCopy(CCmdUI* pCmdUI) override;
    void SelectAll() override;
    void OnUpdateSelectAll(CCmdUI* pCmdUI) override;
    CPoint GetPicturePos() override { return CPoint(150, 22); }
    void DrawContents(CDC* pDC, const CRect& rect) override;
    UINT GetBackgroundBitmapId() override { return 249; }
    UINT GetTitleBitmapId() override { return 576; }
    const CString& GetDescription() override;

    // Prints the shown month's events: a heading with the month and year,
    // then the text, page after page. FALSE when there is nothing to print
    // or the reader cancelled.
    BOOL Print() override;

    CCalandarWin& GetCalendar() { return m_calendar; }
    CMonthTextCtrl& GetTextBox() { return m_text; }
    CChronologyPromptWnd& GetPrompt() { return m_prompt; }
    const CDib* GetPicture() const { return m_pPicture.get(); }
    // Where the picture is drawn (empty without one).
    CRect GetPictureRect() const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    LRESULT OnLoadData(WPARAM wParam, LPARAM lParam);
    LRESULT OnNewDay(WPARAM wParam, LPARAM lParam);
    LRESULT OnNewMonth(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ReplacePicture(const CString& strName);
    void InvalidatePictureArea();
    void ShowPrompt(BOOL bPrompt);

    CCalandarWin m_calendar;
    CMonthTextCtrl m_text;
    std::unique_ptr<CDib> m_pPicture;
    CChronologyPromptWnd m_prompt;
};
