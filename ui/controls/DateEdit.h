#pragma once
// A four-digit year field whose digits can be set, read and stepped one by
// one; Enter sends command 19004 to the parent.
#include "ui/controls/IntEdit.h"

class CDateEdit : public CIntEdit {
public:
    enum { kEnterCommand = 19004 };
    explicit CDateEdit(CFont* pFont = nullptr) : CIntEdit(pFont) { m_nMax = 4; }

    // The year with four digits ("%04u").
    void SetValue(int nYear) override;
    int GetValue() override;
    CString GetText() override;
    // TRUE when characters were typed or set and the text is not empty.
    BOOL HasValue() override;
    virtual void SetDigit(UINT nDigit, int nPosition);
    virtual UINT GetDigit(int nPosition);

    // A 9 becomes 0 and carries into the digit to its left; a 0 borrows likewise.
    void IncrementDigit(int nPosition);
    void DecrementDigit(int nPosition);

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

    int m_nLastDigit = 3;
};
