#pragma once
// A one-line edit in which Enter means OK: the parent hears IDOK as if its
// OK button had been pressed.
#include "platform/afx/win/afxwin.h"

class COVEdit : public CEdit {
    DECLARE_DYNAMIC(COVEdit)
public:
    COVEdit() = default;

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};
