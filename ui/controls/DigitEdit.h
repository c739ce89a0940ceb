#pragma once
// An edit control that takes digits and backspace and beeps at anything else.
#include "platform/afx/win/afxwin.h"

class CDigitEdit : public CEdit {
protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};
