#pragma once
// An owner-drawn list box with a white background: the base of the tree
// list window.
#include "platform/afx/win/afxwin.h"

class COVListCtrl : public CListBox {
    DECLARE_DYNAMIC(COVListCtrl)
public:
    COVListCtrl() = default;

    static int GetScrollBarWidth();
    // Asks the system to lay out the frame again after a style change.
    void SetFrame(int nFrame);
    virtual COLORREF GetBkColor() { return RGB(255, 255, 255); }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    BOOL m_bFrame = TRUE;
    int m_nFrame = 0;
};
