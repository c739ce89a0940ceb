#pragma once
// The map search tab: a location box over the alphabetical list of the atlas
// places. Typing moves the list 300 ms after the last key; Enter or a click
// opens the place's map in the atlas.
#include <memory>

#include "atlas/window/AtlasEditMapSearch.h"
#include "ui/windows/GenericTabWin.h"

class CAtlasTreeControl;
class CAtlasVirtualList;

class CAtlasMapSearch : public CGenericTabWin {
    DECLARE_DYNAMIC(CAtlasMapSearch)
public:
    enum { kFindDelayMs = 300, kListTop = 52 };
    // Opens the place list (its failure message and user exception pass on).
    CAtlasMapSearch();
    // The same over a list made elsewhere (taken over).
    explicit CAtlasMapSearch(CAtlasVirtualList* pList);
    ~CAtlasMapSearch() override;

    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
    using CGenericTabWin::Create;
    BOOL SetFocusToEdit();
    void ReopenFiles();
    void CloseFiles();

    COLORREF GetCaptionTextColor() override { return PALETTERGB(255, 255, 255); }

    CAtlasEditMapSearch& GetEdit() { return m_edit; }
    CAtlasTreeControl* GetList() const { return m_pListWnd.get(); }
    CAtlasVirtualList* GetPlaces() const { return m_pPlaces.get(); }
    UINT_PTR GetFindTimer() const { return m_nFindTimer; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnTimer(UINT_PTR nIDEvent);
    void OnListClick();
    void OnCloseCommand();
    void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void Find();
    void OpenSelected();
    void KillFindTimer();

    int m_nListTop = kListTop;
    CAtlasEditMapSearch m_edit;
    CRect m_rectEdit, m_rectFrame, m_rectList;
    UINT_PTR m_nFindTimer = 0;
    std::unique_ptr<CAtlasVirtualList> m_pPlaces;
    std::unique_ptr<CAtlasTreeControl> m_pListWnd;
};
