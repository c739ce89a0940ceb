#pragma once
// The article window's What's Online tab ("RELATED INFO: ONLINE"): a tree of
// the online material of the article on show. Olden Days, Special Reports and
// Web Sites come from the flag table's rows listed for the article; Article
// Updates from the update files in the download folder. A double click opens
// an item: an online article in the article window, a web site in the
// browser after the leave notice, an update in the article's update pane.
#include <memory>
#include <vector>

#include "core/mainwin/FeatureHost.h"
#include "online/whatson/ArticleUpdateFolder.h"
#include "ui/lists/OVListWindow.h"
#include "ui/windows/GenericTabWin.h"

class CCloud;

// What a double click on a web site asks: the leave notice, then the browser.
class IWebSiteOpener {
public:
    virtual ~IWebSiteOpener() = default;
    // 1 when the reader agreed to leave for the site.
    virtual int RunLeaveNotice(CWnd* pParent) = 0;
    virtual BOOL LaunchBrowser(const CString& strUrl) = 0;
};

class COnlineExtrasWin : public CGenericTabWin, public IOnlineExtrasTab {
    DECLARE_DYNAMIC(COnlineExtrasWin)
public:
    enum { kTreeId = 2, kHeadingImage = 138, kItemImage = 323, kBulletBitmap = 214 };
    enum { kPageWidth = 4887, kPageHeight = 6391 };

    struct PrintRow {
        CString text;
        int kind; // 1 a heading, else the item's image
    };

    // The opener may be NULL: web sites then do not open.
    explicit COnlineExtrasWin(IWebSiteOpener* pOpener = nullptr, BOOL bCache = TRUE);
    ~COnlineExtrasWin() override;

    COLORREF GetCaptionColor() override { return PALETTERGB(74, 74, 148); }
    COLORREF GetCaptionTextColor() override { return PALETTERGB(255, 255, 255); }
    COLORREF GetInactiveCaptionTextColor() override { return PALETTERGB(198, 198, 222); }

    BOOL CreateTab(const RECT& rect, CWnd* pParent) override;
    CWnd* GetWnd() override { return this; }
    int LoadForArticle(long nArticleRin, CReferenceList* pList) override;
    void Print() override;

    // Rebuilds the tree; the number of items (headings not counted).
    int FillTree(CReferenceList* pList);
    // One page of rows after nLast; the last row printed.
    int PrintPage(CDC* pDC, int nLast);
    void BuildPrintRows();
    // The first line of a row: the text, or what comes before one of its
    // blanks, that fits in nWidth; empty when not even the first word fits.
    static CString FitFirstLine(CDC* pDC, const CString& text, int nWidth);
    // What an empty tab says instead: a heading and a paragraph, from
    // whether any update files were downloaded and how long ago the last
    // update was.
    static void EmptyNotice(BOOL bDownloaded, int nMonths, int nDays, CString& strHeading,
                            CString& strText);
    BOOL IsShowingEmptyNotice() const { return m_bEmpty; }
    const std::vector<PrintRow>& GetPrintRows() const { return m_rows; }
    int GetRowCount() const { return m_nRows; }

    COVListWindow& GetTree() { return m_tree; }
    long GetArticleRin() const { return m_nArticleRin; }
    CArticleUpdateFolder& GetUpdateFolder() { return m_updates; }
    // Opens an item as a double click does.
    void OpenItem(HTREEITEM hItem);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnClose();
    void OnItemDblClk(NMHDR* pNotify, LRESULT* pResult);
    LRESULT OnOnlineDataChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void FillExtras(const CString& strCode, int& nItems);
    void FillUpdates(CReferenceList* pList, int& nItems);
    HTREEITEM Insert(HTREEITEM hParent, const CString& text, int nImage, long nData, BOOL bBold);
    void OpenExtra(long nRin);
    void ShowEmptyNotice(BOOL bEmpty);

    COVListWindow m_tree;
    long m_nArticleRin = 0;
    int m_nRows = 0;
    BOOL m_bEmpty = FALSE;
    BOOL m_bDownloaded = FALSE; // the last fill found update files
    std::vector<PrintRow> m_rows;
    IWebSiteOpener* m_pOpener;
    CArticleUpdateFolder m_updates;
};
