#pragma once
// The mini-article view: a small scrolling pane of styled text (mini
// articles, captions, help and credits). It lays the markup's words out in
// lines, scrolls by whole lines, lets the reader select words, looks a
// double-clicked word up in the dictionary and lets a selection be dragged
// onto the search or dictionary tab. A passive view ignores the mouse.
#include <utility>
#include <vector>

#include "core/mainwin/FeatureHost.h"
#include "media/thumbs/MiniArtMarkup.h"
#include "media/thumbs/TextThumb.h"

class CMiniArtThumb : public CTextThumb, public IMiniArticleView {
    DECLARE_DYNAMIC(CMiniArtThumb)
public:
    enum { kLeftMargin = 8, kManyWords = 1000, kShortText = 40 };

    explicit CMiniArtThumb(BOOL bPassive = FALSE);
    // Laid out once the window is made.
    explicit CMiniArtThumb(LPCTSTR pszText);
    // A mini-article reference: its link text.
    explicit CMiniArtThumb(CReference* pRef);
    ~CMiniArtThumb() override;

    using CThumbnail::Create;
    // dwStyle 0: a visible child with a vertical scroll bar.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent);
    // The top of the last line as laid out, 0 when nothing was laid out, -2
    // when the text could not be taken.
    int SetText(LPCTSTR pszText, BOOL bResize, const RECT* pRect);
    void SetBorderWidth(int nWidth);
    // 221 wide, as many whole lines as fit in 201, with a thin border.
    virtual BOOL CreateDefaultSize(CWnd* pParent, int x, int y);

    // IMiniArticleView
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) override;
    void SetBackgroundColor(COLORREF cr) override { m_crBack = cr; }
    int SetText(const CString& strText) override { return SetText(strText, FALSE, nullptr); }
    CWnd* GetWindow() override { return this; }
    using CWnd::GetWindow;
    CString GetSelectionText() const override { return m_strSelected; }
    CString GetPickedText() const override { return m_strShortSelected; }

    COLORREF GetBackgroundColor() override { return m_crBack; }
    int GetWidth() override;
    int GetHeight() override;

    int LayoutWords(int cx, int cy, BOOL bResize, CDC* pDC);
    void PaintText(CDC* pDC);
    // The word of line nLine under x, or -1.
    int HitTestWord(int nLine, int x, int y);
    void ClearSelection();

    // What the panes and tests read.
    const std::vector<MiniArtWord>& GetWords() const { return m_words; }
    int GetLineCount() const { return m_nLines; }
    int GetFirstVisibleLine() const { return m_nFirstVisible; }
    int GetLastVisibleLine() const { return m_nLastVisible; }
    int GetLineHeight() const { return m_nLineHeight; }
    std::pair<int, int> GetLine(int n) const { return m_lines[static_cast<size_t>(n)]; }
    const CString& GetSelectedText() const { return m_strSelected; }
    const CString& GetShortSelectedText() const { return m_strShortSelected; }
    const CString& GetText() const { return m_strText; }
    BOOL IsPassive() const { return m_bPassive; }
    BOOL IsWordSelected(int i) const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    BOOL Parse();
    void ApplyAttributes(CDC* pDC, DWORD dwAttributes);
    // The font (0 normal, 1 bold, 2 italic, 3 underlined) after a word's
    // attributes.
    static int FontAfter(DWORD dwAttributes, int nFont);
    using WidthTable = int[4][256];
    static const WidthTable& Widths();
    // Breaks the words into lines of at most limit, from the top, and
    // answers the top of the last.
    template <bool kStyled>
    static int BreakWords(MiniArtWord* words, int count, const WidthTable& widths, int limit,
                          int lh, std::vector<std::pair<int, int>>& lines);
    void StartSelection(CPoint point);
    void FinishSelection();
    void HandleDrop();
    void LookUp(const CString& strWord);
    int LineAt(int y) const { return y / m_nLineHeight + m_nFirstVisible; }
    // A word's box as it shows now.
    CRect ShownBox(int nWord) const;

    BOOL m_bSelecting = FALSE;
    int m_nBorder = 0;
    std::vector<MiniArtWord> m_words;
    std::vector<std::pair<int, int>> m_lines;
    BOOL m_bDragging = FALSE;
    BOOL m_bParsed = FALSE;
    BOOL m_bInLayout = FALSE;
    BOOL m_bInPaint = FALSE;
    int m_nFirstVisible = 0, m_nLastVisible = 0, m_nLines = 0;
    int m_nScrollPos = 0;
    COLORREF m_crText = PALETTERGB(0, 0, 0);
    COLORREF m_crBack = PALETTERGB(255, 255, 231);
    CSize m_layout{0, 0};
    int m_nLineHeight = 14;
    int m_nCurrentLine = 0, m_nAnchorLine = 0;
    DWORD m_dwSelection = 1;
    int m_nAnchorWord = -1, m_nSelStart = -1, m_nSelEnd = 0;
    CPoint m_ptAnchor, m_ptRelease;
    CString m_strText, m_strSelected, m_strShortSelected;
    BOOL m_bPassive = FALSE;
};
