/*
 * Passes each key-down on to the parent window as a posted message, after the edit control itself
 * has handled it.
 */
#include "atlas/window/AtlasEditMapSearch.h"

IMPLEMENT_DYNAMIC(CAtlasEditMapSearch, CEdit)

LRESULT CAtlasEditMapSearch::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT r = CEdit::WindowProc(message, wParam, lParam);
    if (message == WM_KEYDOWN && m_hWnd)
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_KEYDOWN, wParam, 0);
    return r;
}
