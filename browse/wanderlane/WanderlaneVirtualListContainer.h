#pragma once
// The item finder's list: the whole title list while no filter is set, the
// filtered rows of the database otherwise, each in a tree of its own. A click
// on a title tells the parent with WM_WL_ITEM_PICKED and the row's handle.
#include <memory>

#include "browse/wanderlane/WanderlaneTreeControl.h"
#include "browse/wanderlane/WanderlaneVirtualData.h"
#include "ui/lists/WanderlaneFileVirtualList.h"

class WanderlaneVirtualListContainer : public CWnd {
public:
    static constexpr const char* kTitleFile = "Wlshow.dat";
    static constexpr const char* kIndexFile = "wlshow.ndx";

    WanderlaneVirtualListContainer();
    ~WanderlaneVirtualListContainer() override;

    // Fails when the filtered rows cannot be opened (no database).
    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);

    DWORD ShowWholeList();
    void ShowFilteredList();
    DWORD ApplyFilter(int nCategory, int nContent);
    // The record count at the head of wlshow.ndx; 0, with a message, when
    // the index cannot be read.
    DWORD ReadRecordCount();
    void FillCache(long n);

    CWanderlaneTreeControl* GetCurrentTree() const { return m_pCurrentTree; }
    CBaseListData* GetCurrentData() const { return m_pCurrentData; }
    DWORD GetListRowCount() const { return m_nRowCount; }
    BOOL IsWholeListShown() const { return m_pCurrentTree == m_pTitleTree.get(); }
    CWanderlaneFileVirtualList* GetTitleList() const { return m_pTitleList.get(); }
    CWanderlaneVirtualData* GetFilteredData() const { return m_pFilteredData.get(); }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    void MakeCurrent(CWanderlaneTreeControl* pTree, CBaseListData* pData);

    std::unique_ptr<CWanderlaneVirtualData> m_pFilteredData;
    std::unique_ptr<CWanderlaneFileVirtualList> m_pTitleList;
    std::unique_ptr<CWanderlaneTreeControl> m_pFilteredTree;
    std::unique_ptr<CWanderlaneTreeControl> m_pTitleTree;
    CWanderlaneTreeControl* m_pCurrentTree = nullptr;
    CBaseListData* m_pCurrentData = nullptr;
    UINT m_nID = 0;
    DWORD m_nRowCount = 0;
};
