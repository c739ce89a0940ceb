#pragma once
// The word list pane: the dictionary's headwords one entry after another from
// the one the last look-up found, scrolled through the alphabet with the
// scroll bar or the keys; a headword picked with the mouse is looked up. It
// prints the rows on view.
#include <vector>

#include "ui/windows/OVScrollWnd.h"

class CDictionaryDoc;
class CDictionaryWordListLine;
class IDictionaryPaneHost;

class CDictionaryWordListWin : public COVScrollWnd {
    DECLARE_DYNAMIC(CDictionaryWordListWin)
public:
    CDictionaryWordListWin() = default;
    ~CDictionaryWordListWin() override;

    virtual BOOL Create(CWnd* pParent, IDictionaryPaneHost* pHost, const RECT& rect);
    using CWnd::Create;
    COLORREF GetBackgroundColor() override { return RGB(255, 255, 255); }

    void Load();
    void Print();

    const std::vector<CString>& GetRows() const { return m_rows; }
    int GetTopRow() const { return m_nTop; }
    int GetVisibleRows() const { return m_nVisible; }
    int GetHighlightedRow() const { return m_nHighlight; }
    int GetRowHeight() const { return m_nRowHeight; }
    // The rows on view without their markup (blank past the last).
    std::vector<std::string> GetRowsOnView() const;
    // Reads what the next paint would.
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
    DECLARE_MESSAGE_MAP()

private:
    void AddEntryRows(CDictionaryWordListLine* pLine, CDC* pDC, std::vector<CString>& out);
    void GrowWith(CDC* pDC);
    void Highlight(int nRow);
    CDictionaryDoc* Document();

    IDictionaryPaneHost* m_pHost = nullptr;
    CDictionaryWordListLine* m_pHeadwords = nullptr;
    CFont m_headwordFont, m_smallFont;
    std::vector<CString> m_rows;
    int m_nTop = 0;
    int m_nHighlight = -1;
    int m_nRowHeight = 15;
    int m_nVisible = 20;
    BOOL m_bPressed = FALSE;
};
