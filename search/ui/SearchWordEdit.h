#pragma once
// The search tab's edit fields: the word fields are the dictionary's word
// box, handing the navigation keys to the tab (Enter is Go, Esc closes it);
// the word count takes digits only and passes Enter and Esc.
#include "ui/controls/DictionaryEdit.h"
#include "ui/controls/DigitEdit.h"

// TRUE when the key message went to the parent instead.
BOOL PassSearchKey(CWnd* pEdit, UINT message, WPARAM wParam, LPARAM lParam);

class CSearchWordEdit : public CDictionaryEdit {};

class CSearchCountEdit : public CDigitEdit {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
