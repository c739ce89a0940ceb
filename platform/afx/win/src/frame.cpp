// CFrameWnd basics.
#include "platform/afx/win/afx_frame.h"
#include "platform/afx/win/afx_menu.h"
#include "platform/afx/win/afx_winapp.h"
#include "platform/afx/win/src/afx_internal.h"

// Implements the frame window: creation with an optional menu, accelerator keys, command routing
// and the updating of menu items before a popup opens. Commands go to the frame first and then to
// the application object. The accelerator table has to be loaded before PreTranslateMessage can
// turn key messages into commands. The C++ object deletes itself in PostNcDestroy, so frames must
// be allocated with new.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // The framework class is registered and filled in only when the caller named none.
    if (!cs.lpszClass) {
        pl::afx::RegisterFrameworkClasses();
        cs.lpszClass = AFX_WNDFRAMEORVIEW;
    }
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext*) {
    int cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
    // With rectDefault, right and bottom are 0, so subtracting CW_USEDEFAULT would give a
    // meaningless size; the extents stay CW_USEDEFAULT instead.
    if (rect.left != CW_USEDEFAULT) {
        cx = rect.right - rect.left;
        cy = rect.bottom - rect.top;
    }
    HMENU menu = nullptr;
    if (lpszMenuName) {
        menu = ::LoadMenu(AfxGetResourceHandle(), lpszMenuName);
        if (!menu) {
            // No window exists to trigger the usual cleanup, so it is called directly. The base
            // version deletes the frame, and the caller must not touch it after this FALSE.
            PostNcDestroy();
            return FALSE;
        }
    }
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, cx, cy,
                  AfxHwndOf(pParentWnd), menu, nullptr)) {
        // A frame that did not come up leaves no menu behind.
        if (menu && ::IsMenu(menu))
            ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCSTR lpszResourceName) {
    // A frame takes one table only; a second call fails and keeps the first.
    if (m_hAccelTable)
        return FALSE;
    m_hAccelTable = ::LoadAccelerators(AfxGetResourceHandle(), lpszResourceName);
    return m_hAccelTable != nullptr;
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu) {
    if (bSysMenu || !pMenu)
        return;
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        state.m_pSubMenu = nullptr;
        if (state.m_nID == 0)
            continue; // a separator
        // GetMenuItemID answers -1 for an item that opens a submenu.
        if (state.m_nID == 0xFFFFFFFF) {
            // A submenu's item follows the command of its first item, and stays
            // available when nothing handles it.
            CMenu* sub = pMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (!sub)
                continue;
            state.m_nID = sub->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == 0xFFFFFFFF)
                continue;
            state.m_pSubMenu = sub;
            state.DoUpdate(this, FALSE);
        } else {
            // Commands nobody handles are unavailable; system commands are left alone.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // An update handler may add or remove items: carry on after the one just done.
        UINT count = pMenu->GetMenuItemCount();
        if (count < state.m_nIndexMax) {
            // With 5 items, a handler at index 2 that removes one leaves 4: the index drops to 1
            // and the loop's increment returns to 2, the item that moved up. Removal at index 0
            // wraps the unsigned index, and the next increment brings it back to 0.
            state.m_nIndex -= state.m_nIndexMax - count;
            // Following items that carry the identifier just handled are skipped, so they are not
            // updated again.
            while (state.m_nIndex + 1 < count &&
                   pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex + 1)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = count;
    }
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    // The frame itself, then the application.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWinApp* app = AfxGetApp())
        if (app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return FALSE;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Only keyboard messages are offered to the table, and only after the base class has declined
    // them.
    if (m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg);
    return FALSE;
}
void CFrameWnd::RecalcLayout(BOOL) {}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // -1 means choose by state: a minimized frame is restored, a visible one shown as it is, and a
    // hidden one shown normally.
    if (nCmdShow == -1)
        nCmdShow = IsWindowVisible() ? (IsIconic() ? SW_RESTORE : SW_SHOW) : SW_SHOWNORMAL;
    ShowWindow(nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::PostNcDestroy() {
    delete this;
}

void CFrameWnd::OnClose() {
    // The main frame closing ends the program: the framework asks nobody else.
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    CWnd::OnDestroy();
}
void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A minimized window has no useful client area to lay out.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}
void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    return 0L;
}
