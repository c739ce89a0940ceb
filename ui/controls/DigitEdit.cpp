/*
 * Lets typed digits and backspace (8) through to the edit and beeps at other typed characters,
 * Enter included.
 */
#include "ui/controls/DigitEdit.h"

#include <cctype>

BEGIN_MESSAGE_MAP(CDigitEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

void CDigitEdit::OnChar(UINT nChar, UINT, UINT) {
    if (nChar == 8 || (nChar < 256 && std::isdigit(static_cast<int>(nChar))))
        Default();
    else
        ::MessageBeep(0);
}
