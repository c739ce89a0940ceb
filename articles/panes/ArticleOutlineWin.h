#pragma once
// The "ARTICLE OUTLINE" tab: the article's headings by level, with its
// tables, media and pop-up items where the record places them. Selecting a
// line scrolls the text there; a double click opens a table, pop-up or
// medium; the tab can be printed.
#include <memory>
#include <vector>

#include "articles/panes/ArticleListTabWin.h"
#include "articles/panes/ListPrint.h"

class CArticleDocument;

class CArticleOutlineWin : public CArticleListTabWin {
    DECLARE_DYNAMIC(CArticleOutlineWin)
public:
    enum Kind { kTable = 1, kMedia = 2, kHeading = 3, kPopup = 4 };
    struct Line {
        Kind kind;
        int index;
        CString text; // as the list shows it
        int icon = 0;
        BOOL bold = FALSE;
        ListPrintEntry print;
    };

    CArticleOutlineWin() = default;
    ~CArticleOutlineWin() override;

    COLORREF GetCaptionColor() override { return PALETTERGB(74, 74, 148); }
    COLORREF GetCaptionTextColor() override { return PALETTERGB(255, 255, 255); }
    COLORREF GetInactiveCaptionTextColor() override { return PALETTERGB(198, 198, 222); }
    COLORREF GetSecondaryColor() override { return PALETTERGB(76, 43, 28); }

    // The lines of an article in outline order (what Fill shows).
    static std::vector<Line> BuildLines(CArticleDocument* pDoc);
    void Fill(CArticleDocument* pDoc);
    // Selects the heading of the section without telling the article window.
    void SelectSection(int nSection);
    void Print();
    // The list's lines, and one's item data word (kind << 16 | index).
    const std::vector<Line>& GetLines() const { return m_lines; }
    static DWORD ItemData(const Line& line) { return (DWORD(line.kind) << 16) | WORD(line.index); }
    // The line under the list's selection as a double click acts on it.
    void OpenLine(int nLine);
    void SelectLine(int nLine);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSelChanged(NMHDR* pNotify, LRESULT* pResult);
    void OnDblClk(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    int LineOf(NMHDR* pNotify) const;

    std::vector<Line> m_lines;
    BOOL m_bOwnSelection = FALSE;
};
