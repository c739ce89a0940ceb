/*
 * Turns the frame's messages into calls that a derived feature window can override. WM_OV_ACTIVATE
 * runs through the virtual Activate to the frame's ShowMainWin, while the palette messages and
 * OnActivateMainWin meet in RealizeAppPalette. A routed object that reaches this class is deleted,
 * so a derived window that wants one must handle the message in its own map and then owns the
 * object.
 */
#include "core/mainwin/OVMainWin.h"
#include "core/mainwin/Messages.h"

#include "core/mainwin/FeatureHost.h"

IMPLEMENT_DYNAMIC(COVMainWin, CWnd)

BEGIN_MESSAGE_MAP(COVMainWin, CWnd)
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_MESSAGE(WM_OV_OPEN_REFERENCE, OnDeleteRouted)
ON_MESSAGE(WM_OV_RESTORE_STATE, OnDeleteRouted)
ON_MESSAGE(WM_OV_WHICH_DISC, OnWhichDisc)
ON_MESSAGE(WM_OV_ACTIVATE, OnActivateMessage)
END_MESSAGE_MAP()

COVMainWin::~COVMainWin() {
    // The derived part is already gone here, so messages sent during destruction reach only this
    // class's handlers.
    DestroyWindow();
}

BOOL COVMainWin::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, const RECT& rect,
                        CWnd* pParentWnd, UINT nId) {
    // The default class has no background brush, so Windows erases nothing and a derived window
    // must paint its whole client area.
    if (!lpszClassName)
        lpszClassName = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                            ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    return CreateEx(0, lpszClassName, lpszWindowName, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                    rect, pParentWnd, nId);
}

void COVMainWin::OnUpdateCopy(CCmdUI* pCmdUI) {
    pCmdUI->Enable(FALSE);
}

void COVMainWin::OnUpdateSelectAll(CCmdUI* pCmdUI) {
    pCmdUI->Enable(FALSE);
}

void COVMainWin::OnActivateMainWin(BOOL bActivate) {
    if (bActivate)
        RealizeAppPalette(FALSE);
}

BOOL COVMainWin::OnIdle(LONG) {
    return FALSE;
}

CWnd* COVMainWin::AdoptChild(CWnd* pWnd) {
    return pWnd ? pWnd->SetParent(this) : nullptr;
}

LRESULT COVMainWin::Activate(WPARAM nId, LPARAM) {
    IFeatureFrame* frame = OVGetFrame();
    return frame ? frame->ShowMainWin(static_cast<UINT>(nId), FALSE) : 0;
}

BOOL COVMainWin::RealizeAppPalette(BOOL bForce) {
    IFeatureApp* app = OVGetFeatureApp();
    if (app && app->IsStartScreenOpen())
        return TRUE;
    CPalette* pal = OVGetFullPalette();
    if (!m_hWnd || !pal)
        return TRUE;
    CClientDC dc(this);
    dc.SelectPalette(pal, FALSE);
    UINT changed = dc.RealizePalette();
    // RealizePalette answers the number of entries changed; GDI_ERROR is nonzero too and would
    // otherwise pass for a change.
    if (bForce || (changed != 0 && changed != GDI_ERROR)) {
        CWnd* top = GetTopLevelParent();
        (top ? top : this)
            ->RedrawWindow(nullptr, nullptr,
                           RDW_INVALIDATE | RDW_NOERASE | RDW_ALLCHILDREN | RDW_FRAME);
    }
    return TRUE;
}

BOOL COVMainWin::OnQueryNewPalette() {
    RealizeAppPalette(FALSE);
    return TRUE;
}

void COVMainWin::OnPaletteChanged(CWnd* pFocusWnd) {
    // The window that realised its palette gets this message as well; answering its own change
    // would start another round of realising and redrawing.
    if (pFocusWnd && pFocusWnd->m_hWnd == m_hWnd)
        return;
    RealizeAppPalette(TRUE);
}

LRESULT COVMainWin::OnDeleteRouted(WPARAM, LPARAM lParam) {
    // The frame gives up what it delivers; a window with no use for it still owns it.
    delete reinterpret_cast<CObject*>(lParam);
    return 0;
}

LRESULT COVMainWin::OnWhichDisc(WPARAM, LPARAM) {
    return MAKELONG(1, 1);
}

LRESULT COVMainWin::OnActivateMessage(WPARAM wParam, LPARAM lParam) {
    return Activate(wParam, lParam);
}
