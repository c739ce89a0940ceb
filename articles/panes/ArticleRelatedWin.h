#pragma once
// The "RELATED INFO: CD-ROM" tab: the article's related articles under their
// headings. A double click on a link opens its article; the tab can be
// printed.
#include <memory>
#include <vector>

#include "articles/panes/ArticleListTabWin.h"
#include "articles/panes/ListPrint.h"

class CArticleDocument;

class CArticleRelatedWin : public CArticleListTabWin {
    DECLARE_DYNAMIC(CArticleRelatedWin)
public:
    // 1 a heading alone or under another line, 2 a link, 3 a heading with lines under it.
    enum Kind { kPlainHeading = 1, kLink = 2, kGroupHeading = 3 };
    struct Line {
        Kind kind;
        int index;  // entry number, or link number for a link
        int parent; // the top-level line it stands under, -1 for none
        CString text;
        int icon = 0;
        BOOL bold = FALSE;
        ListPrintEntry print;
    };

    CArticleRelatedWin() = default;
    ~CArticleRelatedWin() override;

    COLORREF GetCaptionColor() override { return PALETTERGB(74, 74, 148); }
    COLORREF GetInactiveCaptionTextColor() override { return PALETTERGB(198, 198, 222); }
    COLORREF GetSecondaryColor() override { return PALETTERGB(76, 43, 28); }

    static std::vector<Line> BuildLines(CArticleDocument* pDoc);
    void Fill(CArticleDocument* pDoc);
    void Print();
    // Opens the link of line n, in the article window.
    void OpenLine(int nLine);
    const std::vector<Line>& GetLines() const { return m_lines; }
    HTREEITEM GetItem(int nLine) const { return m_items[static_cast<size_t>(nLine)]; }

protected:
    void OnDblClk(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<Line> m_lines;
    CString m_strTitle;
};
