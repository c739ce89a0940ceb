#pragma once
// An integer field: digits, backspace and a leading "+", a value, a maximum
// length and the caret after the text.
#include "platform/afx/win/afxwin.h"

class CIntEdit : public CEdit {
public:
    // pFont measures the characters for the caret; it stays the caller's.
    explicit CIntEdit(CFont* pFont = nullptr) : m_pFont(pFont) {}

    // The value as text ("%d", empty for 0); the field takes the focus, the
    // caret goes after the text and nothing stays selected.
    virtual void SetValue(int nValue);
    virtual int GetValue();
    virtual CString GetText();
    virtual void SetLimit(UINT nCount);
    // TRUE when characters were typed or set and the value is at least 1.
    virtual BOOL HasValue();

    UINT GetLastChar() const { return m_nLastChar; }
    UINT GetTypedCount() const { return m_nTyped; }

protected:
    // Focus, caret after the text, no selection.
    void PlaceCaretAfterText();
    // A character the field takes: inserted with redrawing held, counted.
    void TakeChar(UINT nChar);
    static BOOL IsDigitChar(UINT nChar);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

    UINT m_nMax = 0;
    CFont* m_pFont;
    int m_nValue = 0;
    UINT m_nLastChar = 0;
    UINT m_nTyped = 0;
};
