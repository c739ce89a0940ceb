/*
 * Edits a year directly in the window text, with digit positions counted from 0 at the left. Each
 * digit change reads the text, alters one character, writes it back, refreshes the typed count and
 * puts the caret at the end. Stepping builds on GetDigit and SetDigit and calls itself for the
 * carry.
 */
#include "ui/controls/DateEdit.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CDateEdit, CIntEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

void CDateEdit::SetValue(int nYear) {
    m_nValue = nYear;
    CString text;
    // The format pads but does not cut: 7 becomes "0007", while 12345 keeps its five digits.
    text.Format("%04u", static_cast<UINT>(nYear));
    SetWindowText(text);
    m_nTyped = static_cast<UINT>(text.GetLength());
    PlaceCaretAfterText();
}

int CDateEdit::GetValue() {
    CString text = GetText();
    m_nValue = text.IsEmpty() ? 0 : std::atoi(text);
    return m_nValue;
}

CString CDateEdit::GetText() {
    return CIntEdit::GetText();
}

BOOL CDateEdit::HasValue() {
    // Unlike the base class, this does not ask for a value of at least 1, so "0000" counts as a
    // value.
    return m_nTyped > 0 && !GetText().IsEmpty();
}

void CDateEdit::SetDigit(UINT nDigit, int nPosition) {
    CString text = GetText();
    if (nPosition >= 0 && nPosition < text.GetLength() && nDigit <= 9)
        text.SetAt(nPosition, static_cast<char>('0' + nDigit));
    SetWindowText(text);
    m_nTyped = static_cast<UINT>(text.GetLength());
    PlaceCaretAfterText();
}

UINT CDateEdit::GetDigit(int nPosition) {
    CString text = GetText();
    // A position outside the text or a character that is no digit reads as 0, the same as a real
    // 0.
    if (nPosition < 0 || nPosition >= text.GetLength() ||
        !IsDigitChar(static_cast<BYTE>(text[nPosition])))
        return 0;
    return static_cast<UINT>(text[nPosition] - '0');
}

// "1999" stepped at position 3 turns three 9s to 0 and then 1 to 2, giving "2000". A carry out of
// position 0 is dropped, so "9999" becomes "0000".
void CDateEdit::IncrementDigit(int nPosition) {
    const UINT d = GetDigit(nPosition);
    if (d < 9) {
        SetDigit(d + 1, nPosition);
        return;
    }
    SetDigit(0, nPosition);
    if (nPosition > 0)
        IncrementDigit(nPosition - 1);
}

// The mirror image: "2000" stepped at position 3 gives "1999", and "0000" wraps to "9999".
void CDateEdit::DecrementDigit(int nPosition) {
    const UINT d = GetDigit(nPosition);
    if (d > 0) {
        SetDigit(d - 1, nPosition);
        return;
    }
    SetDigit(9, nPosition);
    if (nPosition > 0)
        DecrementDigit(nPosition - 1);
}

void CDateEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == 13) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, kEnterCommand, 0);
    } else if (IsDigitChar(nChar) || nChar == 8) {
        // The base class would also take a leading '+'; the test above keeps it out.
        CIntEdit::OnChar(nChar, nRepCnt, nFlags);
    } else {
        ::MessageBeep(0);
    }
}
