#pragma once
// The What's Online hub (feature window 8009): its own page with the date
// the reader is updated through, the animated Update Now button and the
// entries to the five content panes and the two web offers; the panes are
// made on first use and laid over the page, one at a time.
#include "core/mainwin/OVMainWin.h"
#include "online/hub/UpdateNowButton.h"
#include "ui/controls/RollOverButton.h"

#include <functional>

class CCloud;
class COnlinePaneWnd;
class COVPlusStateObj;

// What the program's top hands the hub; each may answer NULL (not present).
struct PlusHubServices {
    std::function<CCloud*()> cloud;
    // A new pane (9 to 13) whose window has been made with the hub as its
    // parent and the pane number as its id; NULL when it cannot be made.
    std::function<COnlinePaneWnd*(int nPane, CWnd* pHub)> makePane;
    // Runs one whole update with the hub as its window; the flag says
    // whether to show the update notice first, and the update clears it.
    // FALSE when the program has no update process.
    std::function<BOOL(CWnd* pHub, BOOL* pbNotice)> update;
};

class COVPlusMainWin : public COVMainWin {
    DECLARE_DYNAMIC(COVPlusMainWin)
public:
    enum {
        idUpdateNow = 1,
        idArticleUpdates,
        idMonthInBrief,
        idWebSites,
        idOldenDays,
        idSpecialReports,
        idStrandway,
        idElectricLibrary
    };
    enum { kFirstPane = 9, kPaneCount = 5, kEntryCount = 7 };

    COVPlusMainWin();
    ~COVPlusMainWin() override;

    void SetServices(PlusHubServices services) { m_services = std::move(services); }
    BOOL Create(const RECT& rect, CWnd* pParent);
    using COVMainWin::Create;

    void Print() override;
    void Copy() override;
    void OnUpdateCopy(CCmdUI* pCmdUI) override;
    void SelectAll() override;
    void OnUpdateSelectAll(CCmdUI* pCmdUI) override;
    void OnActivateMainWin(BOOL bActivate) override;
    CWnd* AdoptChild(CWnd* pWnd) override;
    LRESULT Activate(WPARAM nId, LPARAM lArg) override;
    // The activation the frame delivers: the page, a history state and, for
    // an argument of 1 or 2, Update Now (2: with the update notice first).
    BOOL RestoreLayout(WPARAM wParam, LPARAM lArg);

    // The update process clears it, whatever its outcome.
    BOOL IsNoticePending() const { return m_bNotice; }
    void ClearNotice() { m_bNotice = FALSE; }
    COnlinePaneWnd* GetVisiblePane() const { return m_pVisible; }
    COnlinePaneWnd* GetPane(int nPane) const;
    CUpdateNowButton& GetUpdateNowButton() { return m_btnUpdateNow; }
    // By command id, idArticleUpdates to idElectricLibrary.
    CRollOverButton& GetEntryButton(UINT nId) { return m_btnEntries[nId - idArticleUpdates]; }
    BOOL IsElectricLibraryEnabled() const { return m_bElectricLibrary; }
    const CRect& GetLinkRect() const { return m_rcLink; }
    // Where the corner picture of the given size goes: at the bottom right,
    // right of the entries, below Update Now and the descriptions' text.
    CRect CornerRect(CSize size);
    int GetTextBottom() const { return m_nTextBottom; }
    // -1 while no month is known.
    int GetUpdatedMonth() const { return m_nMonth; }
    int GetUpdatedYear() const { return m_nYear; }
    // The month names of the date line, 1 to 12 ("" for 0).
    static LPCTSTR MonthName(int nMonth);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    // The second press of a quick pair is a press as well.
    void OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    LRESULT OnRestoreState(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateLastUpdate(WPARAM wParam, LPARAM lParam);
    void OnUpdateNow();
    void OnPaneEntry(UINT nId);
    void OnStrandway();
    void OnElectricLibrary();
    DECLARE_MESSAGE_MAP()

private:
    // A new history state for the page or a pane, posted to the frame.
    void PushState(int nPane, LPCTSTR pszTitle);
    void ShowPane(COnlinePaneWnd* pPane);
    void ShowPageButtons(BOOL bShow);
    void HideVisiblePane();
    BOOL HasOnlineEditionMarker() const;
    void InvalidateLink();
    void PaintPage(CDC& dc);
    // The entries' descriptions from y down, drawn or only measured (bDraw
    // FALSE); answers the bottom of their text.
    int Describe(CDC& dc, int y, int nClientRight, BOOL bDraw);

    PlusHubServices m_services;
    CUpdateNowButton m_btnUpdateNow;
    CRollOverButton m_btnEntries[kEntryCount];
    CRect m_rcLink;
    BOOL m_bLinkPressed = FALSE;
    BOOL m_bLinkHot = FALSE;
    int m_nSizeClass = 0;
    int m_nLeftMargin = 10;
    int m_nTextBottom = 0; // of the descriptions, which the corner picture stays below
    COnlinePaneWnd* m_pVisible = nullptr;
    COnlinePaneWnd* m_pPanes[kPaneCount] = {};
    BOOL m_bNotice = FALSE;
    BOOL m_bElectricLibrary = FALSE;
    int m_nMonth = -1;
    int m_nYear = -1;
};
