#include "atlas/window/AtlasTreeControl.h"

IMPLEMENT_DYNAMIC(CAtlasTreeControl, COVVListWnd)

CAtlasTreeControl::CAtlasTreeControl(CBaseListData* pData) : COVVListWnd(pData) {}

CAtlasTreeControl::~CAtlasTreeControl() {
    if (m_hWnd)
        DestroyWindow();
}

HTREEITEM CAtlasTreeControl::GetSelectedPlace() {
    if (!m_pListData || OVItemNumber(GetSelectedItem()) < 1)
        return nullptr;
    // The row after the selected one, less one; past the last row, the last.
    HTREEITEM next = GetSelectedItemData();
    const long n = next ? OVItemNumber(next) - 1 : m_pListData->GetCount();
    return n >= 1 ? OVItemHandle(n) : nullptr;
}
