#pragma once
// The control pad's drop-down list of the overlays of the map shown: other
// maps of the same place under other themes. A double click opens one with
// its list title as the theme.
#include <memory>

#include "platform/afx/win/afxwin.h"

class COVListWindow;
class CReferenceList;

class CAtlasOverlayListWnd : public CWnd {
public:
    CAtlasOverlayListWnd();
    ~CAtlasOverlayListWnd() override;

    BOOL Create(LPCTSTR pszTitle, int x, int y, CWnd* pParent, UINT nID);
    // Shows the list's references (borrowed) by their titles.
    void Fill(CReferenceList* pList);
    COVListWindow* GetListControl() const { return m_pList.get(); }
    // Opens the selected overlay as a double click does.
    void OpenSelected();

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnListDblClk(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<COVListWindow> m_pList;
    CReferenceList* m_pRefs = nullptr;
};
