#pragma once
// The search tab's edit fields: Enter and Esc go to the tab (Go, and closing
// it), the way its topic entry passes them. The word count takes digits only.
#include "ui/controls/DigitEdit.h"

// TRUE when the key message went to the parent instead.
BOOL PassSearchKey(CWnd* pEdit, UINT message, WPARAM wParam, LPARAM lParam);

class CSearchWordEdit : public CEdit {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CSearchCountEdit : public CDigitEdit {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
