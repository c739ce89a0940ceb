/*
 * Turns a typed Enter into the parent's IDOK command and passes other characters to the edit.
 */
#include "ui/controls/OVEdit.h"

IMPLEMENT_DYNAMIC(COVEdit, CEdit)

BEGIN_MESSAGE_MAP(COVEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

void COVEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == '\r') {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, IDOK, 0);
        // The command may have closed the parent and this edit with it, so nothing here touches
        // the object afterwards.
        return;
    }
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}
