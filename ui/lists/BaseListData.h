#pragma once
// The items of a long, sorted, flat list as the virtual list window reads
// them, without holding all of them: item n of the sort order has handle n
// (one-based), 0 is no item. The in-memory and the database list data
// implement it; feature lists derive from those two.
#include "platform/afx/afx.h"
#include "platform/user/commctrl.h"

class CBaseListData : public CObject {
    DECLARE_DYNAMIC(CBaseListData)
public:
    CBaseListData() = default;

    virtual int GetCount() = 0;
    // Fills pszText (into the data's page, valid until the next page load),
    // cchTextMax, lParam and cChildren (0) for pItem->hItem; FALSE, with
    // nothing filled, when there is no such item.
    virtual BOOL GetItem(TV_ITEM* pItem) = 0;
    virtual HTREEITEM GetRootItem() = 0;
    virtual DWORD GetItemData(HTREEITEM hItem) = 0;
    virtual HTREEITEM GetNextSiblingItem(HTREEITEM hItem) = 0;
    virtual HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) = 0;
    virtual HTREEITEM GetNextVisibleItem(HTREEITEM hItem) = 0;
    virtual HTREEITEM GetChildItem(HTREEITEM hItem) = 0;
    virtual HTREEITEM GetSelectedItem() = 0;
    // Makes the page that holds item n the current one and returns its handle.
    virtual HTREEITEM LoadItem(int n) = 0;
    // The first item at or after the text in the list's order.
    virtual HTREEITEM FindItem(LPCTSTR pszText) = 0;
};

// Handles of the flat lists are item numbers.
inline HTREEITEM OVItemHandle(long n) {
    return reinterpret_cast<HTREEITEM>(static_cast<LONG_PTR>(n));
}
inline long OVItemNumber(HTREEITEM h) {
    return static_cast<long>(reinterpret_cast<LONG_PTR>(h));
}
