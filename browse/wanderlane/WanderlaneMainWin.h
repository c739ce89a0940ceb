/*
 * Keeps two lists in step by slot number: m_results holds what was drawn or picked, m_thumbnails
 * the child windows that show it. A draw refills both from slot 0, a pick goes in at m_nNextSlot,
 * and a restored history state brings back filter and results together. All three put items on
 * screen through ShowResult, which needs a thumbnail maker to have been set. After a draw or a
 * pick, PushState posts the filter and the results to the parent window as one history state.
 */
#pragma once
// The browse-at-random feature window (8002, "WanderlaneMainWIndow"): a
// welcome text until the first draw, a control panel with Random and Clear,
// a category and a content chooser, and FIND, which opens an item finder over
// the titles. Drawn and picked items are shown as thumbnails in slots around
// the panel; each draw, pick and filter change goes into the history.
#include <functional>
#include <memory>
#include <vector>

#include "browse/wanderlane/WanderlaneControls.h"
#include "browse/wanderlane/WanderlaneSlots.h"
#include "browse/wanderlane/WanderlaneStateObj.h"
#include "browse/wanderlane/WanderlaneVirtualListContainer.h"
#include "core/mainwin/OVMainWin.h"
#include "ui/controls/DibButton.h"
#include "ui/controls/RollOverButton.h"

class CReference;
class CThumbnail;
class CWanderlaneRandomSet;
class CWanderlaneStatsSet;

class CWanderlaneMainWin : public COVMainWin {
public:
    enum { kPanelWidth = 310, kPanelHeight = 118, kStripWidth = 160, kPanelTop = 105 };
    enum { kSearchDelay = 300 };
    // Makes the thumbnail of an item (its window not made yet), or NULL; the
    // program gives the media subsystem's factory.
    using ThumbnailMaker = std::function<CThumbnail*(CReference*)>;

    CWanderlaneMainWin();
    ~CWanderlaneMainWin() override;

    // Without a maker ShowResult returns before making anything, so set it before the first draw,
    // pick or restore; results would otherwise be recorded but not shown.
    void SetThumbnailMaker(ThumbnailMaker maker) { m_makeThumbnail = std::move(maker); }

    virtual BOOL Create(const RECT& rect, CWnd* pParent);
    using COVMainWin::Create;
    void Print() override;
    void OnActivateMainWin(BOOL bActivate) override;
    BOOL OnIdle(LONG) override { return FALSE; }
    LRESULT Activate(WPARAM wParam, LPARAM lParam) override;
    BOOL RestoreLayout(WPARAM wParam, LPARAM lParam);

    void RandomSelection();
    void ClearResults();
    void ShowResult(int nSlot, const CWanderlaneResult& result);
    void PushState();
    void DeleteThumbnails();
    void RefreshItemList();
    void DoIncrementalSearch();

    // What tests read.
    int GetCategory() const { return m_nCategory; }
    int GetContent() const { return m_nContent; }
    BOOL IsWelcomeShown() const { return m_bWelcome; }
    BOOL IsItemListReady() const { return m_bItemListReady; }
    DWORD GetItemCount() const { return m_nItemCount; }
    int GetSlotCount() const { return m_nSlots; }
    int GetNextSlot() const { return m_nNextSlot; }
    const CWanderlaneResults& GetResults() const { return m_results; }
    CThumbnail* GetThumbnail(int nSlot) const;
    // Counts slots, not windows: empty slots below the highest used one are included, so a single
    // thumbnail in slot 2 gives 3.
    int GetThumbnailCount() const { return static_cast<int>(m_thumbnails.size()); }
    // The index is not checked: it must lie between 0 and kMaxSlots - 1.
    CPoint GetSlotPosition(int i) const { return m_slotPositions[i]; }
    const CRect& GetPanelRect() const { return m_rectPanel; }
    WanderlaneVirtualListContainer& GetItemList() { return m_itemList; }
    WanderlaneListContainer& GetCategoryList() { return m_categoryList; }
    CWanderlaneListWin& GetContentList() { return m_contentList; }
    CWanderlaneEditListSearch& GetSearchEdit() { return m_searchEdit; }
    CWanderlaneChoiceWnd& GetCategoryChooser() { return m_categoryChooser; }
    CWanderlaneChoiceWnd& GetContentChooser() { return m_contentChooser; }
    CWanderlaneChoiceWnd& GetFindChooser() { return m_findChooser; }
    CRollOverButton& GetRandomButton() { return m_random; }
    CRollOverButton& GetClearButton() { return m_clear; }
    CDibButton& GetCloseButton() { return m_close; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnTimer(UINT_PTR nIDEvent);
    void OnRandom();
    void OnClear();
    void OnToggleContent();
    void OnToggleCategory();
    void OnFind();
    void OnCloseFinder();
    void OnContentChosen(NMHDR* pNotify, LRESULT* pResult);
    LRESULT OnCategoryChosen(WPARAM wParam, LPARAM lParam);
    LRESULT OnItemPicked(WPARAM wParam, LPARAM lParam);
    // Takes ownership of the CReference in lParam, as OnPopupPicture does.
    LRESULT OnOpenItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnPopupPicture(WPARAM wParam, LPARAM lParam);
    LRESULT OnRestoreState(WPARAM wParam, LPARAM lParam);
    LRESULT OnRestoreLayout(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateFlagFile(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void CloseItemFinder();
    void HideDropDowns();
    void SetFinderEnabled(BOOL bEnable);
    CWnd* Frame() const;
    void ShowSelf();
    void PlaceThumbnails();
    void ReplaceThumbnail(int nSlot, CThumbnail* pThumb);
    void CloseRandomSet();

    DWORD m_nItemCount = 0;
    WanderlaneVirtualListContainer m_itemList;
    WanderlaneListContainer m_categoryList;
    CWanderlaneListWin m_contentList;
    UINT_PTR m_nSearchTimer = 0;
    BOOL m_bSearchStarted = FALSE;
    int m_nCategory = 0;
    int m_nContent = 0;
    // OnRestoreState sets this and m_bContentChanged on each restore, TRUE only where the restored
    // index differs from the current one, before it calls RefreshItemList.
    BOOL m_bCategoryChanged = FALSE;
    BOOL m_bContentChanged = FALSE;
    BOOL m_bWelcome = TRUE;
    BOOL m_bItemListReady = FALSE;
    int m_cx = 0, m_cy = 0;
    // How many slots are in use: a draw asks for this many items, picks wrap round at it, and
    // PlaceThumbnails hides thumbnails from this index on.
    int m_nSlots = 8;
    // The slot the next picked title goes into. A draw and DeleteThumbnails set it back to 0; with
    // 8 slots it runs from 0 to 7 and then starts again.
    int m_nNextSlot = 0;
    // Indexed by slot. An entry is null where no thumbnail could be made, so test it, and its
    // m_hWnd, before use.
    std::vector<std::unique_ptr<CThumbnail>> m_thumbnails;
    // Sized for the largest slot count, the same bound ShowResult checks, and not for the present
    // m_nSlots.
    CPoint m_slotPositions[wanderlane::kMaxSlots];
    CRollOverButton m_random;
    CRollOverButton m_clear;
    CWanderlaneChoiceWnd m_findChooser;
    CDibButton m_close;
    CWanderlaneCloseWnd m_closeBar;
    CRect m_rectPanel;
    int m_nCategoryListHeight = 0;
    CWanderlaneEditListSearch m_searchEdit;
    CWanderlaneChoiceWnd m_categoryChooser;
    CWanderlaneChoiceWnd m_contentChooser;
    CFont m_font;
    // Gives the number of items a draw can choose from. RandomSelection needs both this and
    // m_pRandom, and only shows a message when either is null.
    std::unique_ptr<CWanderlaneStatsSet> m_pStats;
    std::unique_ptr<CWanderlaneRandomSet> m_pRandom;
    // Kept in slot order; this is what PushState records and OnRestoreState puts back.
    CWanderlaneResults m_results;
    int m_nLineHeight = 0;
    int m_nContentRows = 0;
    ThumbnailMaker m_makeThumbnail;
};
