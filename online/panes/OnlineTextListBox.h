#pragma once
// An owner-drawn list of word-wrapped text items. An item that starts with a
// tab is drawn as a bulleted item, indented, without the tab.
#include "platform/afx/win/afxwin.h"

class COnlineTextListBox : public CListBox {
    DECLARE_DYNAMIC(COnlineTextListBox)
public:
    enum { kLeftMargin = 15, kRightMargin = 20, kBulletIndent = 12 };
    // Shown, its height cut down to whole lines; FALSE when it cannot be made.
    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // The text rectangle of an item in rItem, and the text shown.
    static CRect TextRect(const CRect& rItem, const CString& strItem);
    static CString ShownText(const CString& strItem);
};
