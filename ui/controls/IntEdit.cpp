/*
 * Keeps a count of typed characters beside the window text. SetValue sets both, TakeChar adjusts
 * the count key by key, and HasValue and the rule for a leading '+' read it.
 */
#include "ui/controls/IntEdit.h"

#include <cctype>
#include <cstdlib>

BEGIN_MESSAGE_MAP(CIntEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

BOOL CIntEdit::IsDigitChar(UINT nChar) {
    return nChar < 256 && std::isdigit(static_cast<int>(nChar));
}

void CIntEdit::SetValue(int nValue) {
    m_nValue = nValue;
    CString text;
    if (nValue != 0)
        text.Format("%d", nValue);
    SetWindowText(text);
    m_nTyped = static_cast<UINT>(text.GetLength());
    PlaceCaretAfterText();
}

int CIntEdit::GetValue() {
    CString text = GetText();
    // atoi accepts the leading sign, so "+12" gives 12.
    m_nValue = text.IsEmpty() ? 0 : std::atoi(text);
    return m_nValue;
}

CString CIntEdit::GetText() {
    CString text;
    GetWindowText(text);
    return text;
}

void CIntEdit::SetLimit(UINT nCount) {
    m_nMax = nCount;
    SetLimitText(nCount);
}

BOOL CIntEdit::HasValue() {
    return m_nTyped > 0 && GetValue() >= 1;
}

void CIntEdit::PlaceCaretAfterText() {
    // The focus comes first, because the edit has a caret to place only while it holds the focus.
    SetFocus();
    const int n = GetWindowTextLength();
    int avg = 0;
    {
        CClientDC dc(this);
        CFont* old = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
        TEXTMETRIC tm{};
        if (dc.GetTextMetrics(&tm))
            avg = tm.tmAveCharWidth;
        if (old)
            dc.SelectObject(old);
    }
    // An estimate from the average width: four characters of 7 pixels put the caret at x = 28.
    SetCaretPos(CPoint(avg * n, 0));
    // The edit's own caret index follows, so typing goes on after the text.
    SetSel(n, n);
}

void CIntEdit::TakeChar(UINT nChar) {
    m_nLastChar = nChar;
    // Redrawing is held while the edit inserts the character, then turned on again before the
    // single repaint, which would otherwise show nothing.
    SetRedraw(FALSE);
    Default();
    if (m_nLastChar == 8) {
        // The count is unsigned, so a backspace in an empty field must not take it below 0.
        if (m_nTyped > 0)
            --m_nTyped;
    } else {
        ++m_nTyped;
    }
    SetRedraw(TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIntEdit::OnChar(UINT nChar, UINT, UINT) {
    if (IsDigitChar(nChar) || nChar == 8 || (nChar == '+' && m_nTyped == 0))
        TakeChar(nChar);
    else
        ::MessageBeep(0);
}
