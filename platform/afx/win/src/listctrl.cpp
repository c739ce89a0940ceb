// CListCtrl over the list-view class's messages.
#include "platform/afx/win/afx_listctrl.h"

// Turns calls into list-view messages: the arguments go into a zeroed LVCOLUMN or LVITEM, and the
// control's answer comes back from SendMessage. Nothing is kept on this side, so the window must
// exist first. The text and state messages take the item's index in wParam, the item data messages
// in iItem.
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth,
                            int nSubItem) {
    LVCOLUMN c{};
    c.mask = LVCF_TEXT | LVCF_FMT;
    c.pszText = const_cast<LPSTR>(lpszColumnHeading);
    c.fmt = nFormat;
    // -1 stands for not given and leaves the mask bit off, so the control ignores the field. 0
    // could not serve, being a real subitem index.
    if (nWidth != -1) {
        c.mask |= LVCF_WIDTH;
        c.cx = nWidth;
    }
    if (nSubItem != -1) {
        c.mask |= LVCF_SUBITEM;
        c.iSubItem = nSubItem;
    }
    return static_cast<int>(
        SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&c)));
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask,
                          int nImage, LPARAM lParam) {
    LVITEM it{};
    // The fields below are filled in regardless; nMask decides which the control reads.
    it.mask = nMask;
    it.iItem = nItem;
    it.pszText = const_cast<LPSTR>(lpszItem);
    it.state = nState;
    it.stateMask = nStateMask;
    it.iImage = nImage;
    it.lParam = lParam;
    return InsertItem(&it);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
    LVITEM it{};
    it.iSubItem = nSubItem;
    it.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&it)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    char buffer[1024] = {};
    LVITEM it{};
    it.iSubItem = nSubItem;
    it.pszText = buffer;
    // Room for 1023 characters and the terminator; longer text comes back cut.
    it.cchTextMax = sizeof buffer;
    SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&it));
    return CString(buffer);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEM it{};
    // Only bits set in nMask change: nState 0 with LVIS_SELECTED in nMask deselects the item and
    // leaves its focus alone.
    it.state = nState;
    it.stateMask = nMask;
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&it)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    LVITEM it{};
    it.mask = LVIF_PARAM;
    it.iItem = nItem;
    SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
    // Still 0 from the initialiser if the message fails, just like a stored 0.
    return static_cast<DWORD_PTR>(it.lParam);
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    LVITEM it{};
    it.mask = LVIF_PARAM;
    it.iItem = nItem;
    it.lParam = static_cast<LPARAM>(dwData);
    return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it)));
}
