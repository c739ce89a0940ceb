// The z-order sentinels and the window rectangle around a client rectangle.
#include "platform/afx/win/afx_wnd.h"
#include "platform/gdi/wingdi.h"

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
    const DWORD style = GetStyle();
    DWORD exStyle = GetExStyle();
    // The border answer leaves the client edge to the caller, as the framework does.
    if (nAdjustType == adjustBorder)
        exStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    ::AdjustWindowRectEx(lpClientRect, style, FALSE, exStyle);
    if (nAdjustType == adjustOutside) {
        if (style & WS_VSCROLL) {
            if (exStyle & WS_EX_LEFTSCROLLBAR)
                lpClientRect->left -= ::GetSystemMetrics(SM_CXVSCROLL);
            else
                lpClientRect->right += ::GetSystemMetrics(SM_CXVSCROLL);
        }
        if (style & WS_HSCROLL)
            lpClientRect->bottom += ::GetSystemMetrics(SM_CYHSCROLL);
    }
}
