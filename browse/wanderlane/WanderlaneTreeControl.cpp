/*
 * Paints the visible rows of a virtual title list: the rectangle and handle of a row come from
 * m_pVisible, its text and lParam from m_pListData.
 */
#include "browse/wanderlane/WanderlaneTreeControl.h"

#include "ui/lists/ListItemDrawing.h"

IMPLEMENT_DYNAMIC(CWanderlaneTreeControl, COVVListWnd)

CWanderlaneTreeControl::CWanderlaneTreeControl(CBaseListData* pData) : COVVListWnd(pData) {}

CWanderlaneTreeControl::~CWanderlaneTreeControl() = default;

void CWanderlaneTreeControl::OnPaint() {
    CPaintDC dc(this);
    CFont font;
    font.CreatePointFont(GetFontPointSize(), "Arial", &dc);
    CFont* oldFont = dc.SelectObject(&font);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    const BOOL icons = IsBrowseMediaList();
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    // Without list data the loop never runs and the window stays white.
    for (int i = 0; m_pListData && i < m_pVisible->GetSize(); ++i) {
        const CVirtualVisibleRect* visible = m_pVisible->GetRect(i);
        CRect r(1, visible->m_rect.top, visible->m_rect.right, visible->m_rect.bottom);
        TV_ITEM item{};
        item.hItem = visible->m_hItem;
        if (!m_pListData->GetItem(&item))
            continue;
        // The length is taken from cchTextMax, not from a closing zero.
        const CString text(item.pszText, item.cchTextMax);
        const BOOL selected = visible->m_hItem == GetSelectedItem();
        if (selected)
            dc.FillSolidRect(&r, RGB(0, 0, 0));
        // Set for this row alone and cleared after drawing, so the next row does not inherit it.
        SetDrawAsSelected(selected);
        if (icons) {
            DrawIconItem(CRin(static_cast<long>(item.lParam)), text, &r, &dc, "draw");
        } else {
            DrawTextItem(text, &r, &dc, "draw",
                         OVIsOnlineArticleMissing(static_cast<DWORD_PTR>(item.lParam)));
        }
        SetDrawAsSelected(FALSE);
    }
    dc.SetBkMode(oldMode);
    // The font must leave the device context before its destructor deletes it, and font is
    // destroyed before dc.
    dc.SelectObject(oldFont);
}
