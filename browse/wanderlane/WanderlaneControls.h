#pragma once
// The small controls of the browse window: the chooser labels, the category
// list, the owner-drawn content list, the bar under the item finder and the
// finder's search edit.
#include <memory>

#include "ui/lists/OVListWindow.h"

// A white label with a drop-down arrow; a press asks the parent to act with
// WM_COMMAND of its own identifier.
class CWanderlaneChoiceWnd : public CWnd {
public:
    CWanderlaneChoiceWnd() = default;
    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
    void SetText(LPCTSTR pszText);
    const CString& GetText() const { return m_strText; }

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    CString m_strText;
};

// A bordered frame around a plain list box; a new selection tells the
// parent with WM_WL_CATEGORY_CHOSEN.
class WanderlaneListContainer : public CWnd {
public:
    WanderlaneListContainer();
    ~WanderlaneListContainer() override;
    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
    int AddString(LPCTSTR pszText);
    CListBox* GetListBox() const { return m_pList.get(); }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CListBox> m_pList;
    UINT m_nListId = 0;
};

// The content list: lines drawn white on black when selected; each new
// selection is told to the owner once with TVN_SELCHANGED.
class CWanderlaneListWin : public COVListWindow {
    DECLARE_DYNCREATE(CWanderlaneListWin)
public:
    CWanderlaneListWin() = default;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// The frame under the item finder, filled with the panel colour.
class CWanderlaneCloseWnd : public CWnd {
protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// The item finder's edit: every key also goes to the parent, which runs the
// search.
class CWanderlaneEditListSearch : public CEdit {
    DECLARE_DYNAMIC(CWanderlaneEditListSearch)
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
