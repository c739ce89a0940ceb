#pragma once
// The definition pane: the entries from the one the last look-up found on,
// wrapped to the pane's width in a normal, a bold and an italic font; it
// grows downwards as the reader scrolls and reads the entries before its
// first when scrolled up. Words are selected with the mouse, copied, looked
// up by double-click, and what the pane has read is printed.
#include <vector>

#include "dictionary/window/DictionaryWrap.h"
#include "ui/windows/OVScrollWnd.h"

class CDictionaryDoc;
class CDictionaryWordLine;
class IDictionaryPaneHost;

class CDictionaryDefnWin : public COVScrollWnd {
    DECLARE_DYNAMIC(CDictionaryDefnWin)
public:
    CDictionaryDefnWin() = default;
    ~CDictionaryDefnWin() override;

    virtual BOOL Create(CWnd* pParent, IDictionaryPaneHost* pHost, const RECT& rect);
    using CWnd::Create;
    COLORREF GetBackgroundColor() override { return RGB(255, 255, 255); }

    // A new display from the entry at the document's cursor.
    void Load();
    // The selection, at most nMax characters (-1: all); empty when none.
    CString GetSelectedText(int nMax) const;
    BOOL HasSelection() const { return m_nAnchorLine >= 0; }
    void Print();

    // What the pane shows, for the window and the tests.
    const std::vector<DictionaryDisplayLine>& GetDisplayLines() const { return m_lines; }
    std::vector<CString> GetDisplayTexts() const;
    int GetTopLine() const { return m_nTop; }
    int GetVisibleLines() const { return m_nVisible; }
    int GetLineHeight() const { return m_nLineHeight; }
    // Lays out what the next paint would (without painting).
    void Grow();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    struct Position {
        int line = -1, first = 0, end = 0;
    };
    DictionaryMeasure Measure(CDC* pDC);
    void LayOut(const CStringArray& entry, CDC* pDC, std::vector<DictionaryDisplayLine>& out);
    void GrowWith(CDC* pDC);
    Position WordAt(CPoint point, CDC* pDC);
    BOOL IsSelected(int nLine, int nChar) const;
    void ClearSelection();
    CDictionaryDoc* Document();

    IDictionaryPaneHost* m_pHost = nullptr;
    CDictionaryWordLine* m_pEntryLines = nullptr;
    CFont m_fonts[4]; // normal, bold, italic, small
    std::vector<DictionaryDisplayLine> m_lines;
    int m_nTop = 0;
    int m_nAdded = 0;
    BOOL m_bFirstPending = FALSE;
    int m_nLineHeight = 15;
    int m_nVisible = 20;
    int m_nFont = 0;
    // The anchor word and the moving end's word; -1 as line: none.
    int m_nAnchorLine = -1, m_nAnchorFirst = 0, m_nAnchorEnd = 0;
    int m_nMovingLine = -1, m_nMovingFirst = 0, m_nMovingEnd = 0;
    BOOL m_bMoved = FALSE;
    BOOL m_bPressed = FALSE;
};
