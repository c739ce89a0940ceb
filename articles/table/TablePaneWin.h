#pragma once
// The two panes of the table window: the table text pane and the footnotes
// pane, over a base that keeps the word-snapped selection and draws one line
// of an item in pieces (plain, selected, search hit).
#include "articles/table/ArticleTable.h"
#include "ui/windows/OVScrollWnd.h"

class CTableMainWin;
struct CTableMetrics;

struct TableTextPoint {
    DWORD itemOffset = 0;
    int itemLength = 0;
    int item = 0;
    int line = 0;
    int charOffset = 0;
    DWORD Position() const { return itemOffset + static_cast<DWORD>(charOffset); }
};

class CTablePaneWin : public COVScrollWnd {
    DECLARE_DYNAMIC(CTablePaneWin)
public:
    enum { kNone = 0, kAnchored = 1, kDragging = 2, kMade = 3 };
    static constexpr int kArticleWindowId = 8001;

    CTablePaneWin() { ResetSelection(); }
    ~CTablePaneWin() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    void ResetSelection();
    DWORD GetSelectionStart() const;
    DWORD GetSelectionEnd() const;
    BOOL IsInSelection(DWORD dwOffset, int nLength) const;
    int DrawSegment(CDC* pDC, CFont* pFont, int x, int y, const BYTE* pText, DWORD dwOffset,
                    WORD wLength);
    BOOL IsBusy() const { return m_bBusy; }

    // The selection record.
    int m_nSelection = kNone;
    TableTextPoint m_anchor, m_end, m_hit;

protected:
    CTableMainWin* TableWindow() const;
    // Opens a link entry's article through the frame; FALSE when nothing was
    // sent (the pane then takes clicks again).
    BOOL FollowLink(const TableLinkEntry& link);
    LRESULT OnLinkHandled(WPARAM wParam, LPARAM lParam);
    static HCURSOR LinkCursor();
    // The first link area of this pane (footnote flag 0 or 1) that holds the
    // point strictly inside; -1 when none.
    int HitLinkArea(CPoint point, DWORD dwFootnote) const;

    BOOL m_bBusy = FALSE;
    BOOL m_bReady = FALSE;
    CArticleTable* m_pTable = nullptr;
    unsigned m_nGeneration = 0; // counts loaded tables
    const CTableMetrics* m_pMetrics = nullptr;
    DECLARE_MESSAGE_MAP()

private:
    const DWORD* m_pHighlights = nullptr;
    int m_nHighlights = 0;
    int m_nCurrentHighlight = 0;
};

class CTableTextWin : public CTablePaneWin {
    DECLARE_DYNAMIC(CTableTextWin)
public:
    CTableTextWin() = default;
    ~CTableTextWin() override;

    COLORREF GetBackgroundColor() override { return PALETTEINDEX(30); }
    virtual void DrawTable(CDC* pDC);

    void LoadTable(CArticleTable* pTable);
    void MarkNotReady() { m_bReady = FALSE; }
    void PrintPage(CDC* pDC, const CTableMetrics* pMetrics, int nFirst, int nEnd);
    void CopySelection();
    BOOL HasSelection() const { return m_nSelection == kMade || m_nSelection == kDragging; }
    void SelectAll();
    void OnFootnotesHidden();
    const CString& GetSelectedText() const { return m_strSelected; }
    int GetFirstVisibleLine() const { return m_nFirstVisible; }
    int GetHScrollPos() const { return m_nHPos; }
    int GetHScrollMax() const { return m_nHMax; }
    int GetVScrollMax() const { return m_nVMax; }

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    struct LinePlace {
        int x, y, length;
    };
    LinePlace PlaceLine(int i, int line) const;
    BOOL LineHidden(int i, int x, int y) const;
    BOOL HitText(CPoint point);
    void BeginSelection(CPoint point);
    void SetSelectionEnd(CPoint point);
    void FinishSelection();
    void DragTo(CPoint point);
    void VerticalRange();
    void SetHorizontal(int cx);
    void UpdateSelectedText();
    // Moves the body's pixels for a vertical scroll of dy and marks what
    // they cannot show for painting.
    void ScrollBody(int dy);

    int m_nLineHeight = 0;
    int m_nTableWidth = 0;
    int m_nHeadingLines = 0, m_nBodyLines = 0, m_nTotalLines = 0;
    CRect m_rcHeading, m_rcBody;
    int m_nBodyHeight = 0, m_nVisibleBody = 0;
    int m_nFirstVisible = 0;
    int m_nVMax = 0, m_nVPos = 0;
    int m_nHPos = 0, m_nHMax = 0;
    BOOL m_bHScroll = FALSE;
    int m_nCentre = 0;
    int m_nLastWidth = 0, m_nLastHeight = 0;
    int m_nDrag = 0;
    BOOL m_bMoved = FALSE;
    CPoint m_ptDown{-1, -1};
    CString m_strSelected;
    // The picture the pane is drawn into, kept between paints.
    CBitmap m_drawing;
    CSize m_drawingSize{0, 0};
};

class CTableFootnoteWin : public CTablePaneWin {
    DECLARE_DYNAMIC(CTableFootnoteWin)
public:
    static constexpr COLORREF kBackground = PALETTERGB(255, 238, 166);
    CTableFootnoteWin() = default;
    ~CTableFootnoteWin() override;

    COLORREF GetBackgroundColor() override { return kBackground; }
    void LoadFootnotes(CArticleTable* pTable);
    void MarkNoModel() { m_pTable = nullptr; }
    void PrintFootnotes(CDC* pDC, const CTableMetrics* pMetrics);
    int GetFirstVisibleLine() const { return m_nFirstVisible; }
    int GetVScrollMax() const { return m_nVMax; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void VerticalRange();

    int m_nLineHeight = 0;
    int m_nLines = 0;
    int m_nFirstVisible = 0;
    int m_nVMax = 0, m_nVPos = 0;
    int m_nLastHeight = 0;
};
