#pragma once
// The list data of a long sorted list from a record set of the main database:
// it holds one page of at most 100 titles and moves the record set to the
// page of a requested row; handles are one-based row numbers. Each item also
// reports the icon of its row's content code. The derived class makes the
// record set, keeps it, and says which column holds the content code.
#include "core/data/OVRecordset.h"
#include "ui/lists/BaseListData.h"

#include <vector>

class COVDBVirtualData : public CBaseListData {
    DECLARE_DYNAMIC(COVDBVirtualData)
public:
    enum { PageSize = 100, TextBlockStep = 10000 };

    COVDBVirtualData();
    ~COVDBVirtualData() override;

    // Loads the page that starts at row nFirst; the number of rows on it.
    int FillCache(int nFirst);
    // The icon a content code stands for ("Pict" 4032 ...), 0 for none.
    static int IconForContentCode(LPCTSTR pszCode);
    // The media type a content code stands for, 0 for none.
    static DWORD MediaTypeForContentCode(LPCTSTR pszCode);

    int GetCount() override;
    BOOL GetItem(TV_ITEM* pItem) override;
    HTREEITEM GetRootItem() override { return nullptr; }
    DWORD GetItemData(HTREEITEM hItem) override;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) override;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) override;
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) override;
    HTREEITEM GetChildItem(HTREEITEM) override { return nullptr; }
    HTREEITEM GetSelectedItem() override { return nullptr; }
    // n is a row number; 0 reads as row 1.
    HTREEITEM LoadItem(int n) override;
    HTREEITEM FindItem(LPCTSTR pszText) override;

    int GetPageFirst() const { return m_nPageFirst; }
    int GetPageEnd() const { return m_nPageEnd; }

protected:
    // The current row's content code, from the derived class's record set.
    virtual CString GetContentCode() = 0;

    COVRecordset* m_pRecordset = nullptr;
    void* m_pDatabase = nullptr;

private:
    // Puts the record set on a row (one-based); FALSE when it has none.
    BOOL MoveToRow(int nRow);

    std::vector<char> m_text;
    int m_nPageFirst = 9999;
    int m_nPageEnd = 0;
    int m_nOffsets[PageSize] = {};
};
