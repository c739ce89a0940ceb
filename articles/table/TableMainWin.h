#pragma once
// The table window (8004, "Main Table Window"): one table of the open article
// in a text pane and, when it has footnotes, a footnotes pane below it, with
// the buttons back to the article, show and hide footnotes. It owns the
// fonts tables are measured and drawn with, the model, and table printing.
#include <array>
#include <memory>

#include "articles/table/ArticleTable.h"
#include "core/mainwin/OVMainWin.h"
#include "ui/controls/DibButton.h"
#include "ui/controls/RollOverButton.h"

class CArticleDocument;
class CStickyNoteFrame;
class CStickyPosition;
class CTableTextWin;
class CTableFootnoteWin;

struct CTableMetrics {
    int table = 0;
    CRect rects[3];
    int zero = 0;
    int lineHeight = 0;
    int heightLessDescent = 0;
    int ascent = 0;
    int descent = 0;
    int externalLeading = 0;
    int lineHeight2 = 0;
    int lineHeight3 = 0;
    int charWidth = 0;
    int screen = 0;
};

class CTableMainWin : public COVMainWin, public ITablePrinter {
    DECLARE_DYNAMIC(CTableMainWin)
public:
    enum { kWindowId = 8004, kArticleWindowId = 8001 };
    enum : UINT {
        WM_OPEN_TABLE = WM_USER + 1,
        WM_OPEN_REFERENCE = WM_USER + 1,
        WM_TOOLKIT_STICKY_NOTE = 0x42d,
        ID_BACK = 1,
        ID_SHOW_FOOTNOTES = 2,
        ID_HIDE_FOOTNOTES = 3,
        ID_PRINT = 4,
        ID_STICKY = 6,
    };
    static constexpr int kButtonStrip = 30;
    static constexpr COLORREF kBackground = PALETTERGB(255, 255, 231);

    CTableMainWin();
    ~CTableMainWin() override;

    BOOL Create(const RECT& rect, CWnd* pParent);
    using COVMainWin::Create;

    void Print() override { OnPrint(); }
    BOOL CanPrint() override { return TRUE; }
    void Copy() override;
    void OnUpdateCopy(CCmdUI* pCmdUI) override;
    void SelectAll() override;
    void OnUpdateSelectAll(CCmdUI* pCmdUI) override;
    void OnActivateMainWin(BOOL bActivate) override { COVMainWin::OnActivateMainWin(bActivate); }
    virtual void Draw(CDC* pDC);

    // The screen font of a text style.
    CFont* GetFont(int nStyle);
    // The printer font of a text style, and the printer's small bold font.
    CFont* GetPrintFont(int nStyle);
    CFont* GetPrintMarkFont() { return &m_printFonts[kPrintSmallBold]; }
    CFont* GetMarkFont() { return &m_screenFonts[kSmallBold]; }

    // Measuring for the model: the screen fonts, or while printing the printer's.
    int TextWidth(int nStyle, const char* text, int nLength) override;
    // The screen fonts' width tables (the layer's widths add up); none while
    // printing.
    const int* CharWidths(int nStyle) override;
    void CreatePrintFonts(int nBaseTenths) override;
    BOOL ContinueInPortrait() override;

    // Read by the panes.
    CArticleTable* GetTable() const { return m_pTable.get(); }
    CArticleDocument* GetDocument() const { return m_pDocument; }
    CTableTextWin* GetTextPane() const { return m_pTextPane.get(); }
    CTableFootnoteWin* GetFootnotePane() const { return m_pFootnotePane.get(); }
    CTableMetrics* m_pScreenMetrics = &m_screenMetrics;
    CTableMetrics* m_pPrintMetrics = &m_printMetrics;
    int m_nLeftMargin = 30;
    int m_nTableWidth = 0;
    int m_nTextPaneHeight = 0;
    int m_nFootnotePaneHeight = 0;
    BOOL m_bFootnotesHidden = FALSE;
    BOOL m_bNoteExists = FALSE;
    std::unique_ptr<CStickyNoteFrame> m_pStickyFrame; // null when it could not be made
    std::unique_ptr<CStickyPosition> m_pStickyPosition;
    COLORREF m_crBackground = kBackground;
    // While printing: the page width, header lines and the footnotes' base line.
    int m_nPageWidth = 0;
    int m_nPageHeight = 0;
    int m_nHeaderLines = 3;
    int m_nFootnoteBaseLine = 0;

    // Printing, in steps (tests run them on a recording printer's DC).
    void OnPrint();
    void PreparePages(CDC* pDC);
    void PrintPages(CDC* pDC);
    void PrintPage(CDC* pDC, int nFirst, int nEnd, int nPage);
    void EndPrinting();
    int GetPageCount() const { return m_nPages; }
    int GetBodyLinesPerPage() const { return m_nBodyLinesPerPage; }
    int GetRest() const { return m_nRest; }

protected:
    enum {
        kItalic,
        kBold,
        kRegular,
        kLargeBold,
        kBoldPlus,
        kSmallBold,
        kBoldPlus2,
        kItalicPlus,
        kUnderlined,
        kScreenFonts
    };
    enum {
        kPrintItalic,
        kPrintBold,
        kPrintRegular,
        kPrintLargeBold,
        kPrintBoldMid,
        kPrintSmall,
        kPrintSmallBold,
        kPrintBold2,
        kPrintBoldItalic,
        kPrintUnderlined,
        kPrintFonts
    };
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnOpenTable(WPARAM wParam, LPARAM lParam);
    LRESULT OnStickyNote(WPARAM wParam, LPARAM lParam);
    LRESULT OnStickyNoteInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnStickyNotesChanged(WPARAM wParam, LPARAM lParam);
    void OnBackToArticle();
    void OnShowFootnotes();
    void OnHideFootnotes();
    void OnPrintCommand() { OnPrint(); }
    void OnStickyNoteButton();
    DECLARE_MESSAGE_MAP()

private:
    void CreateButtons();
    void CreateScreenFonts();
    void ArrangePanes();
    void SetStickyTopic();
    int ScreenBase() const;

    BOOL m_bCreated = FALSE;
    BOOL m_bNotReady = TRUE;
    std::unique_ptr<CTableTextWin> m_pTextPane;
    std::unique_ptr<CTableFootnoteWin> m_pFootnotePane;
    std::unique_ptr<CRollOverButton> m_pBack, m_pShowFootnotes, m_pHideFootnotes;
    std::unique_ptr<CDibButton> m_pSticky;
    int m_nButtonWidth = 0, m_nButtonHeight = 0;
    std::unique_ptr<CArticleTable> m_pTable;
    short m_nTable = 0;
    CArticleDocument* m_pDocument = nullptr;
    CTableMetrics m_screenMetrics, m_printMetrics;
    CFont m_screenFonts[kScreenFonts];
    std::array<std::array<int, 256>, kScreenFonts> m_screenWidths{};
    BOOL m_bHaveWidths = FALSE;
    CFont m_printFonts[kPrintFonts];
    CDC m_measureDC;
    CDC* m_pPrintDC = nullptr; // measuring on the printer while set
    int m_nClientWidth = 0, m_nClientHeight = 0;

    // Printing state.
    BOOL m_bPageLimit = FALSE;
    int m_nMaxPages = 0;
    int m_nSavedLeftMargin = 0;
    COLORREF m_crSavedBackground = kBackground;
    CString m_strTitle;
    int m_nHeaderX = 0, m_nTitleX = 0, m_nFooterX = 0;
    int m_nLinesPerPage = 0, m_nBodyLinesPerPage = 0, m_nRest = 0, m_nPages = 0;
};
