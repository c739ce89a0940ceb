#pragma once
// The media display window's "BROWSE MEDIA" pane: a list pane with its own
// copy of the current media list, media items only, sorted by title. It
// reports its showing, hiding and activation to the current feature window.
#include <memory>

#include "media/panes/ReferenceTabWin.h"

class CMediaListTab : public CReferenceTabWin {
    DECLARE_DYNAMIC(CMediaListTab)
public:
    CMediaListTab();
    ~CMediaListTab() override;
    // Copies the media items of pSource (the caller keeps it).
    void SetMediaList(CReferenceList* pSource);
    CReferenceList* GetMediaList() const { return m_pMedia.get(); }

protected:
    void OnClose();
    void OnChildActivate();
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    LRESULT OnRedraw(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CReferenceList> m_pMedia;
};

// The media display window's "OVERLAYS" pane: the current item's group or
// overlay list; picking a picture shows it in place.
class CMediaOverlayTab : public CReferenceTabWin {
    DECLARE_DYNAMIC(CMediaOverlayTab)
public:
    CMediaOverlayTab() { SetRadioButtonsShown(FALSE); }
    void SetOverlayList(CReferenceList* pList) {
        m_pOverlays = pList;
        SetList(pList);
    }

protected:
    void OnSelChanged(NMHDR* pNotify, LRESULT* pResult);
    void OnDblClkNothing(NMHDR* pNotify, LRESULT* pResult);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnChildActivate();
    DECLARE_MESSAGE_MAP()

    CReferenceList* m_pOverlays = nullptr; // the owner's
};

// Tells the frame's current feature window of a pane's state.
void PostPaneState(WPARAM wState, CWnd* pPane);
