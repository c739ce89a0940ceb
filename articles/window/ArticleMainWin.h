#pragma once
// The article window (8001, "Main Article Window"): the feature window that
// shows one article at a time. It owns the open document and its panes, opens
// articles on request (links, lists, search hits, the history), feeds the
// back and forward history with CArticleStateObj states, paints the title
// above the text and lays its panes out for the three screen-size classes.
//
// Its panes: the text, the media film strip, the outline and related tabs,
// the What's Online tab that the online services make, and the update pane
// that shows one of that tab's updates. A tab button shows only while its
// pane exists.
#include <memory>

#include "articles/document/ArticleDocument.h"
#include "articles/textpane/ArticlePaneHost.h"
#include "articles/textpane/ArticleTextPane.h"
#include "articles/window/RecentArticles.h"
#include "core/data/ReferenceList.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/FeatureQueries.h"
#include "core/mainwin/Messages.h"
#include "core/mainwin/OVMainWin.h"
#include "ui/controls/RollOverButton.h"

class CArticleMediaStrip;
class CArticleOutlineWin;
class CArticleRelatedWin;
class CArticleUpdateWin;
class CReference;
class COVStateObj;

class CArticleMainWin : public COVMainWin, public IArticlePaneHost, public IArticleWindow {
    DECLARE_DYNAMIC(CArticleMainWin)
public:
    enum { kWindowId = 8001, kTableWindowId = 8004, kTextPaneId = 100 };
    enum { kTabNone = -1, kTabOutline = 0, kTabRelated = 1, kTabOnline = 3 };
    enum : UINT { ID_OUTLINE = 20001, ID_RELATED = 20002, ID_ONLINE = 20004 };
    // The articles every reader has: the one shown when nothing else is.
    enum : long { kWelcomeArticle = 199999, kLocalRinLimit = 10000000 };

    CArticleMainWin();
    ~CArticleMainWin() override;

    BOOL Create(const RECT& rect, CWnd* pParent);
    using COVMainWin::Create;

    // The frame's slots.
    void Print() override { PrintSelection(); }
    BOOL CanPrint() override { return TRUE; }
    void Copy() override { CopySelection(); }
    void OnUpdateCopy(CCmdUI* pCmdUI) override;
    void OnActivateMainWin(BOOL bActivate) override;
    BOOL OnIdle(LONG lCount) override;
    // WM_OV_ACTIVATE: shows the article again.
    LRESULT Activate(WPARAM nId, LPARAM lArg) override;
    virtual void RestoreLayout(UINT nId, int nKind);

    // What the text pane asks of it.
    CArticleDocument* GetDocument() const override { return m_pDocument; }
    BOOL IsFindActive() const override { return m_bFind; }
    void CopySelection() override;
    void Refresh(BOOL bShowPanes) override;
    TextPaneNeighbours GetNeighbours() const override;
    void TabPaneClosed() override;

    // What the frame and other features ask.
    long GetArticleRin() const override;
    long GetLocalArticleRin() const override;
    CString GetArticleTitle() const override;
    BOOL HasHighlights() const override;
    BOOL IsTextFocused() const override;
    BOOL CanFindNext() const override { return m_bFind; }
    void CancelFilmStripScroll() override;
    void StopTextSound() override;
    BOOL IsHighlighterActive() const;

    // The common load of a new article; FALSE when it failed (the article
    // shown before stays, and with none the welcome article is loaded).
    BOOL OpenArticle(CReference* pRef);
    void StopActivity();
    void CloseTabPanes();
    void ToggleOutline() { ToggleTab(kTabOutline); }
    void ToggleRelated() { ToggleTab(kTabRelated); }
    void ToggleOnline() { ToggleTab(kTabOnline); }
    void ShowUpdateItem(int nIndex);
    // Shows the update pane with the reference's text (the online tab's items).
    void ShowUpdatePane(const CReference& ref);
    void OpenTable(BOOL bNoHistory, int nTable);
    void PrintSelection();
    void SaveArticleAs();
    // Replaces the document by the monthly update article, or by the welcome
    // article when that is not on hand.
    void LoadMonthlyArticle();
    // Records the open article among the recent ones; FALSE without one.
    BOOL UpdateRecentArticles();
    int GetRecentCount() const { return m_recent.GetCount(); }
    // A new array of the recent titles, newest first; NULL without a document.
    CStringArray* GetRecentTitles() const;

    // The window's parts, for the frame's tests and the reader's eyes.
    CArticleTextPane* GetTextPane() const { return m_pTextPane.get(); }
    CRollOverButton* GetTabButton(int nTab) const;
    CWnd* GetTabPane(int nTab) const;
    CArticleMediaStrip* GetMediaStrip() const;
    CArticleOutlineWin* GetOutline() const;
    CArticleRelatedWin* GetRelated() const;
    CArticleUpdateWin* GetUpdatePane() const;
    IOnlineExtrasTab* GetOnlineTab() const;
    // The mini-articles of the What's Online tab's updates, in its order.
    CReferenceList& GetOnlineReferences() { return m_onlineRefs; }
    // Opens the What's Online tab and shows the update with that number.
    BOOL ShowUpdateByRin(long nUpdateRin);
    // The element of the online list the update pane shows, -1 for none.
    int GetShownUpdate() const { return m_pUpdate ? m_nShownUpdate : -1; }
    int GetOpenTab() const { return m_nOpenTab; }
    int GetScreenSizeClass() const { return m_nSizeClass; }
    const CRect& GetTextRect() const { return m_rcText; }
    const CRect& GetTabRect() const { return m_rcTab; }
    const CRect& GetUpperTabRect() const { return m_rcUpperTab; }
    const CRect& GetLowerTabRect() const { return m_rcLowerTab; }
    const CRect& GetFilmStripRect() const { return m_rcFilmStrip; }
    // The title as last painted: its rectangle and font height.
    const CRect& GetTitleRect() const { return m_rcTitle; }
    int GetTitleHeight() const { return m_nTitleHeight; }
    BOOL IsLoading() const { return m_bLoading; }

    // The monthly update article's name for a date: kx, the year's thousands,
    // the year within the century, 9 and the month ("kx201903").
    static CString MonthlyArticleName(int nYear, int nMonth);

protected:
    // The tab panes of the features that exist (none yet); a test may make
    // stand-ins. Called once the tab rectangles are known.
    virtual void CreateTabPanes();

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    // The focus given to the window goes on to its text.
    void OnSetFocus(CWnd* pOldWnd);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnDestroy();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnOpenReference(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenSearchHit(WPARAM wParam, LPARAM lParam);
    LRESULT OnRestoreState(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivateLayout(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenNoteArticle(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseTabs(WPARAM wParam, LPARAM lParam);
    LRESULT OnFindNext(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFontSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnSaveAs(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelectAll(WPARAM wParam, LPARAM lParam);
    LRESULT OnStop(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaneItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaneSection(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaneTable(WPARAM wParam, LPARAM lParam);
    LRESULT OnHighlighter(WPARAM wParam, LPARAM lParam);
    LRESULT OnClearArticleHighlights(WPARAM wParam, LPARAM lParam);
    LRESULT OnClearAllHighlights(WPARAM wParam, LPARAM lParam);
    LRESULT OnStickyNote(WPARAM wParam, LPARAM lParam);
    LRESULT OnStickyNotesChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenRecent(WPARAM wParam, LPARAM lParam);
    LRESULT OnContributors(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaneSound(WPARAM wParam, LPARAM lParam);
    LRESULT OnPanePopup(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The stand-in panes a test makes belong to the window like real ones.
    CWnd* m_pOutline = nullptr;
    CWnd* m_pRelated = nullptr;
    CWnd* m_pOnline = nullptr;
    CWnd* m_pUpdate = nullptr;
    CWnd* m_pFilmStrip = nullptr;

private:
    void ComputeRects(int cx, int cy, BOOL bButtons);
    // The film strip, the outline and the related tab take the open article.
    void FillPanes();
    // Records the article and tells the frame the new recent titles.
    void RecordRecent();
    BOOL CreateTabButtons();
    void PlaceTabButton(CRollOverButton* pButton, const CRect& r, CWnd* pPane);
    void ToggleTab(int nTab);
    // The reference is an article that can be read now; FALSE drops it.
    BOOL CanOpen(CReference& ref, BOOL bLocate);
    // Loads pRef (owned) into a new document; NULL when the load failed.
    std::unique_ptr<CArticleDocument> LoadDocument(CReference* pRef);
    void SetDocument(std::unique_ptr<CArticleDocument> pDocument);
    void PushState(WPARAM wParam, CReference* pRef);
    void ShowThisWindow();
    void AfterOpen(BOOL bTabs);
    void OpenFromHistory(CReference* pRef);
    // Draws the title in its rectangle, shrinking the font until it fits.
    void DrawTitle(CDC* pDC, const CString& title, COLORREF cr);
    void DestroyPane(CWnd*& pPane);
    IFeatureFrame* Frame() const;
    // The text pane's right-hand limit on screens wider than 1026 pixels.
    int ToolbarLimit() const;
    // The ToolKit's buttons for the article shown.
    void EnableToolkit();
    // The focus is on the text pane or a window within it.
    BOOL HasTextPaneFocus() const;

    // The toolbar's Search and Dictionary buttons as the text pane knows them.
    class CToolbarTabs : public ITabButtons {
    public:
        int HitTestTabButton(HWND hWnd) override;
        IToolbarTabs* m_pToolbar = nullptr;
    };
    mutable CToolbarTabs m_toolbarTabs;

    CArticleDocument* m_pDocument = nullptr;
    int m_nOpenTab = kTabNone;
    std::unique_ptr<CRollOverButton> m_pRelatedButton;
    std::unique_ptr<CRollOverButton> m_pOutlineButton;
    std::unique_ptr<CRollOverButton> m_pOnlineButton;
    std::unique_ptr<CArticleTextPane> m_pTextPane;
    int m_nSizeClass = 0;
    CRect m_rcClient, m_rcText, m_rcTab, m_rcUpperTab, m_rcLowerTab, m_rcFilmStrip;
    CRect m_rcOutlineButton, m_rcRelatedButton, m_rcOnlineButton;
    CRect m_rcTitle;
    int m_nTitleHeight = 0;
    BOOL m_bFind = FALSE;
    // Set while a document loads: requests that arrive meanwhile are dropped.
    BOOL m_bLoading = FALSE;
    BOOL m_bFirstShow = TRUE;
    CRecentArticles m_recent;
    CReferenceList m_onlineRefs;
    int m_nShownUpdate = -1;
};
