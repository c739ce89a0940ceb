/*
 * Lets an edit field give Enter and Esc to its parent window: the key-down and key-up messages are
 * posted there and the matching WM_CHAR is swallowed, so CSearchCountEdit's base class sees none
 * of the three.
 */
#include "search/ui/SearchWordEdit.h"

BOOL PassSearchKey(CWnd* pEdit, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (wParam != VK_RETURN && wParam != VK_ESCAPE)
            return FALSE;
        // Without a parent the key is dropped, yet still reported as handled.
        if (CWnd* parent = pEdit->GetParent())
            parent->PostMessage(message, wParam, lParam);
        return TRUE;
    case WM_CHAR:
        // The edit would beep at the characters of the two keys.
        return wParam == '\r' || wParam == 27;
    default:
        return FALSE;
    }
}

LRESULT CSearchCountEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (PassSearchKey(this, message, wParam, lParam))
        return 0;
    return CDigitEdit::WindowProc(message, wParam, lParam);
}
