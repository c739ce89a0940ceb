#pragma once
// The program's editable drop-down: an edit field of the drop-down's height
// with the drop button, and a drop-down list built on the program's list
// window. The navigation keys (Tab, Enter, Esc, Page Up, Page Down, End, Home,
// Up, Down, F2) go on to the owner, so that it can move through its own lists
// while the reader types.
#include "ui/controls/DictionaryEdit.h"
#include "ui/lists/OVListWindow.h"

class CDib;

// The field passes the keys to the box, which passes them to its owner.
class CEditComboEdit : public CDictionaryEdit {
public:
    CEditComboEdit() = default;
};

class CEditCombo : public CWnd {
public:
    enum { BoxHeight = 20, EditId = 201, ListId = 202, MaxText = 40 };

    CEditCombo();
    ~CEditCombo() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int AddString(LPCTSTR pszText);
    void SetText(LPCTSTR pszText);
    void Clear();
    void SetEditSel(DWORD dwSelection, BOOL bNoScroll);
    void HideList();

    const CString& GetText() const { return m_strText; }
    int GetCurSel() const { return m_nSelected; }
    COVListWindow& GetList() { return m_list; }
    CEditComboEdit& GetEdit() { return m_edit; }
    int GetButtonWidth() const { return m_nButtonWidth; }

protected:
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnListSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    BOOL OnButton(CPoint point);

    COVListWindow m_list;
    CEditComboEdit m_edit;
    CDib* m_pImage = nullptr;
    int m_nButtonWidth = 0;
    CFont m_font;
    CString m_strText;
    int m_nSelected = -1;
};
