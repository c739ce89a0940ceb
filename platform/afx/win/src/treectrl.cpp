// CTreeCtrl over the tree-view class's messages.
#include "platform/afx/win/afx_treectrl.h"

// Wraps the tree-view control's messages in typed calls, each filling a TVITEM whose mask names
// the one field wanted.
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_TREEVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    TVINSERTSTRUCT ins{};
    ins.hParent = hParent;
    ins.hInsertAfter = hInsertAfter;
    ins.item.mask = TVIF_TEXT;
    // The cast satisfies the structure's type; the control does not write to the text when
    // inserting.
    ins.item.pszText = const_cast<LPSTR>(lpszItem);
    return InsertItem(&ins);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    TVITEM it{};
    it.mask = TVIF_PARAM;
    it.hItem = hItem;
    // The structure starts zeroed, so a failed query returns 0, which looks the same as stored
    // data of 0.
    SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
    return static_cast<DWORD_PTR>(it.lParam);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    TVITEM it{};
    it.mask = TVIF_PARAM;
    it.hItem = hItem;
    it.lParam = static_cast<LPARAM>(dwData);
    return static_cast<BOOL>(SendMessage(TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it)));
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    // Text is cut to 259 characters plus the terminator, and a failed query gives an empty string.
    char buffer[260] = {};
    TVITEM it{};
    it.mask = TVIF_TEXT;
    it.hItem = hItem;
    it.pszText = buffer;
    it.cchTextMax = sizeof buffer;
    SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
    return CString(buffer);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    TVITEM it{};
    it.mask = TVIF_STATE;
    it.hItem = hItem;
    it.stateMask = nStateMask;
    SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
    return it.state & nStateMask;
}

// TVM_GETITEMRECT takes the item handle in the first bytes of the same RECT that receives the
// answer, so the caller's rectangle is overwritten even on failure.
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
    if (!lpRect)
        return FALSE;
    *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
    return static_cast<BOOL>(
        SendMessage(TVM_GETITEMRECT, bTextOnly, reinterpret_cast<LPARAM>(lpRect)));
}
