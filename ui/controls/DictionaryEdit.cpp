/*
 * Sorts keyboard input before the edit sees it. Navigation keys are posted to the parent and
 * swallowed, as key messages and as characters, even when there is no parent; other input goes on
 * to CEdit.
 */
#include "ui/controls/DictionaryEdit.h"

IMPLEMENT_DYNAMIC(CDictionaryEdit, CEdit)

BOOL CDictionaryEdit::IsPassedKey(UINT nVirtKey) {
    switch (nVirtKey) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
    case VK_F2:
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CDictionaryEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* parent = GetParent();
    // Posted on with the repeat count and the key flags as they came.
    const LPARAM flags = static_cast<LPARAM>(MAKELONG(LOWORD(lParam), HIWORD(lParam)));
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (IsPassedKey(static_cast<UINT>(wParam))) {
            if (parent)
                parent->PostMessage(message, wParam, flags);
            return 0;
        }
        break;
    case WM_CHAR: {
        // Maps the character back to its key, so that Tab, Enter and Esc are caught here too; -1
        // means no key produces it.
        const SHORT scan = ::VkKeyScan(static_cast<CHAR>(wParam));
        if (scan != -1 && IsPassedKey(static_cast<UINT>(static_cast<USHORT>(scan) & 0xFF))) {
            if (parent)
                parent->PostMessage(message, wParam, flags);
            return 0;
        }
        break;
    }
    case WM_LBUTTONDOWN: {
        // Must be read before the base handler runs, since the click itself gives the edit the
        // focus.
        const BOOL hadFocus = ::GetFocus() == m_hWnd;
        const LRESULT r = CEdit::WindowProc(message, wParam, lParam);
        // Selecting comes after the base handler, which sets the caret at the click and would undo
        // it. The window may be gone by then, hence the check.
        if (!hadFocus && ::IsWindow(m_hWnd))
            SetSel(0, -1);
        return r;
    }
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
