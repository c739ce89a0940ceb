#pragma once
// A floating list pane with two views: "CURRENT", the references its owner
// gives it, one line each with an icon of the item's kind, and "ALL MEDIA",
// every media item of the encyclopedia. A double-click opens the item:
// media in the media display window, maps in the atlas, articles and tables
// in the article window. An owner may turn the two views' buttons off.
#include <memory>

#include "platform/user/commctrl.h"
#include "ui/windows/GenericTabWin.h"

class CBrowseMediaListBox;
class COVListWindow;
class CRadioButton;
class CReference;
class CReferenceList;

class CReferenceTabWin : public CGenericTabWin {
    DECLARE_DYNAMIC(CReferenceTabWin)
public:
    enum : UINT {
        kListId = 16000,
        kAllMediaId = 160002,
        kRadioId = 160003,
        kRowHeight = 36,
        kRadioUp = 580,
        kRadioSelected = 581,
    };
    CReferenceTabWin();
    ~CReferenceTabWin() override;

    BOOL Create(LPCTSTR pszTitle, int x, int y, CWnd* pParent, UINT nID);
    using CGenericTabWin::Create;
    // The lines refer to the list's references: the owner keeps it alive.
    void SetList(CReferenceList* pList);
    // Empties the "CURRENT" view (before the owner lets its list go).
    void ClearList();
    // 1 "ALL MEDIA", anything else "CURRENT".
    void SelectView(int n);
    void SetRadioButtonsShown(BOOL bShown) { m_bRadioShown = bShown; }

    // The icon of a kind's line, 0 for none.
    static UINT IconFor(DWORD dwMediaType);
    // Opens the reference as a double-click does; FALSE for a kind it cannot.
    BOOL OpenReference(const CReference& ref);

    COVListWindow* GetListWindow() const { return m_pList.get(); }
    CBrowseMediaListBox* GetAllMediaList() const { return m_pAllMedia.get(); }
    BOOL IsCurrentView() const;
    const CRect& GetViewRect() const { return m_rcView; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnListDblClk(NMHDR* pNotify, LRESULT* pResult);
    LRESULT OnRadioChecked(WPARAM wParam, LPARAM lParam);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    void ApplyView();
    void LayOutViews();
    CRect ViewRect() const;

    std::unique_ptr<COVListWindow> m_pList;
    std::unique_ptr<CBrowseMediaListBox> m_pAllMedia;
    HTREEITEM m_hInsertAfter;
    std::unique_ptr<CRadioButton> m_pAllButton, m_pCurrentButton;
    BOOL m_bRadioShown = TRUE;
    CRect m_rcView;
};
