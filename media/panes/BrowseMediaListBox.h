#pragma once
// The "ALL MEDIA" view of the list panes: every media item of the
// encyclopedia, read from the browse data file Wlanecd1.dat and its index in
// the program folder, shown as a virtual list.
#include <memory>

#include "ui/lists/OVVListWnd.h"
#include "ui/lists/WanderlaneFileVirtualList.h"

class CBrowseMediaListBox : public CWnd {
public:
    enum { kFontSize = 85 };
    static constexpr const char* kFileName = "Wlanecd1.dat";
    CBrowseMediaListBox() = default;
    ~CBrowseMediaListBox() override;

    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
    void Reload();
    COVVListWnd* GetList() const { return m_pList.get(); }
    CWanderlaneFileVirtualList* GetData() const { return m_pData.get(); }
    // The selected row's RIN and title; FALSE when no row is selected or the
    // row cannot be read.
    BOOL GetSelectedRow(long* pRin, CString* pTitle);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CWanderlaneFileVirtualList> m_pData;
    std::unique_ptr<COVVListWnd> m_pList;
    UINT m_nID = 0;
};
