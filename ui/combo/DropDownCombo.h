#pragma once
// The program's read-only drop-down: a 20-pixel box that shows the chosen text
// in bold Arial, a drop button at its right end, and a list that drops below
// it. The list is a hidden sibling of the box (a child of the box's parent)
// with the box as its owner. A click on the button tells the parent
// (WM_NOTIFY, NM_CLICK); the parent asks GetCurSel for the choice.
#include "platform/afx/win/afxwin.h"
#include "platform/user/commctrl.h"

class CDib;
class CDropDownCombo;

class CDropDownList : public CListBox {
public:
    CDropDownList() = default;
    void SetBox(CDropDownCombo* pBox) { m_pBox = pBox; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSelChange();
    DECLARE_MESSAGE_MAP()

    CFont m_font;
    CDropDownCombo* m_pBox = nullptr;
};

class CDropDownCombo : public CWnd {
public:
    enum { BoxHeight = 20, ListId = 202, ButtonBitmap = 452 };

    CDropDownCombo();
    ~CDropDownCombo() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int AddString(LPCTSTR pszText);
    // 1, or -1 for index -1 (the text empties) or an item without text.
    int SetCurSel(int nIndex);
    int GetCurSel() const { return m_nSelected; }
    void HideList();

    const CString& GetText() const { return m_strText; }
    CDropDownList& GetList() { return m_list; }
    int GetButtonWidth() const { return m_nButtonWidth; }
    // The list's choice, from its selection change.
    void TakeListSelection();

protected:
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

    CRect TextArea();
    BOOL OnButton(CPoint point);
    void ToggleList();
    // Hides the list and repaints the part of the parent it covered.
    void HideListAndUncover();
    int LineHeight();

    CDropDownList m_list;
    CDib* m_pImage = nullptr;
    int m_nButtonWidth = 0;
    CFont m_font;
    CString m_strText;
    int m_nSelected = -1;
};

// The 8-point bold Arial of the drop-downs, for a window's client context.
BOOL OVCreateComboFont(CFont* pFont, CWnd* pWnd);
// The drop button picture (bitmap 452), or null when it cannot be made.
CDib* OVLoadComboButton();
// Whether a point of the box's client area falls on its drop button, the right nButtonWidth pixels.
BOOL OVOnComboButton(CWnd* pBox, int nButtonWidth, CPoint point);
// Hides the box's drop list and repaints the part of the box's parent it covered.
void OVHideComboListAndUncover(CWnd* pBox, CWnd& list);
// Keeps the drop list under its box as the box moves to (x, y); the list keeps its height.
void OVMoveComboList(CWnd* pBox, CWnd& list, int x, int y, int nBoxHeight, int nButtonWidth);
