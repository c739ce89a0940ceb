#pragma once
// An edit box that hands the navigation keys (Tab, Enter, Esc, Page Up, Page
// Down, End, Home, Up, Down, F2) to its parent, so that the parent can move
// through its own list while the reader types; the dictionary's word box, the
// editable drop-down's field and the search tab's word fields. The first
// click into it takes the whole text.
#include "platform/afx/win/afxwin.h"

class CDictionaryEdit : public CEdit {
    DECLARE_DYNAMIC(CDictionaryEdit)
public:
    CDictionaryEdit() = default;
    // One of the ten keys that go to the parent.
    static BOOL IsPassedKey(UINT nVirtKey);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
