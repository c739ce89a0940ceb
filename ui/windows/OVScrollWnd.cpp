/*
 * Destroys the window with its object and gives the system scroll bar sizes, less one border on
 * Win32s.
 */
#include "ui/windows/OVScrollWnd.h"

#include "core/app/OVAppServices.h"

IMPLEMENT_DYNAMIC(COVScrollWnd, CWnd)

COVScrollWnd::~COVScrollWnd() {
    // Overrides in derived classes no longer apply at this point.
    DestroyWindow();
}

int COVScrollWnd::GetVScrollWidth() {
    int cx = ::GetSystemMetrics(SM_CXVSCROLL);
    if (COVAppServices::IsWin32s())
        cx -= ::GetSystemMetrics(SM_CXBORDER);
    return cx;
}

int COVScrollWnd::GetHScrollHeight() {
    int cy = ::GetSystemMetrics(SM_CYHSCROLL);
    if (COVAppServices::IsWin32s())
        cy -= ::GetSystemMetrics(SM_CYBORDER);
    return cy;
}
