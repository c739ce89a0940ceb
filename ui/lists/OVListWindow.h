#pragma once
// A tree of items on an owner-drawn list box of variable line heights, the way
// a tree view shows one: callers insert with TV_INSERTSTRUCT, expand and
// collapse branches, walk by handles and get tree-view notifications
// (TVN_SELCHANGED, NM_DBLCLK) at the owner; each visible item is a line,
// word-wrapped, indented by its level, with a small icon. Every line's item
// data is the handle of the item it shows; the list box holds no strings.
#include <string>
#include <unordered_map>

#include "ui/lists/OVListCtrl.h"
#include "ui/lists/TitleItem.h"

class COVListWindow : public COVListCtrl {
    DECLARE_DYNCREATE(COVListWindow)
public:
    COVListWindow();
    ~COVListWindow() override;

    // LBS_SORT sorts the top-level items AddString adds; the list box itself
    // is made owner-drawn with variable heights and without strings or sorting.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    HTREEITEM InsertItem(TV_INSERTSTRUCT* pInsert);
    int AddString(LPCTSTR pszText);
    BOOL DeleteItem(HTREEITEM hItem);
    void DeleteAllItems();
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    void Refresh();
    BOOL SelectItem(HTREEITEM hItem);
    HTREEITEM GetSelectedItem();
    HTREEITEM GetItemAt(int nLine);
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode);
    HTREEITEM GetChildItem(HTREEITEM hItem);
    HTREEITEM GetRootItem();
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem);
    BOOL ItemHasChildren(HTREEITEM hItem);
    CString GetItemText(HTREEITEM hItem);
    DWORD_PTR GetItemData(HTREEITEM hItem);
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    int GetItemImage(HTREEITEM hItem);
    int GetIndent() const { return m_nIndent; }
    int SetFontPointSize(int nTenths);
    void UpdateDownloadState(HTREEITEM hItem);
    int GetItemCount() const { return m_nItemCount; }
    BOOL IsItemExpanded(HTREEITEM hItem);
    void SetExpandOnDblClk(BOOL b) { m_bExpandOnDblClk = b; }
    // The line last drawn as selected, -1 before any.
    int GetCurrentLine() const { return m_nCurrentLine; }

    void DrawTreeItem(CDC* pDC, HTREEITEM hItem, RECT* pRect, BOOL bDraw, BOOL bSelected);
    void SendNotify(UINT nFlags, int x, int y, int nCode);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    // A line for an item, at the end (CTitleItem::AddVisibleLines).
    void AddLine(HTREEITEM hItem);

    // Drawing held off while lines change, so that a refill shows the list
    // and its scroll bar once, when the last hold ends. Holds nest.
    void HoldRedraw();
    void ReleaseRedraw();
    class CRedrawHold {
    public:
        explicit CRedrawHold(COVListWindow& list) : m_list(list) { m_list.HoldRedraw(); }
        ~CRedrawHold() { m_list.ReleaseRedraw(); }
        CRedrawHold(const CRedrawHold&) = delete;
        CRedrawHold& operator=(const CRedrawHold&) = delete;

    private:
        COVListWindow& m_list;
    };

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    // The line that shows an item, searched from the last; -1 when none.
    int FindLine(HTREEITEM hItem);
    // The drawing rectangle of a line: the client width, less the scroll bar
    // the list box may add.
    CRect ItemBounds();
    CFont* ItemFont(CDC* pDC, BOOL bBold);
    // The indent of an item's text from the line's left edge, and its icon
    // (0 for none) as drawn.
    int TextIndent(const CTitleItem& item, int* pIcon) const;

    CTitleItem m_root;
    BOOL m_bExpandOnDblClk = TRUE;
    int m_nCurrentLine = -1;
    int m_nFontSize = 110;
    int m_nIndent = 16;
    int m_nLastWidth = -1;
    int m_nLastHeight = -1;
    BOOL m_bUpdating = FALSE;
    int m_nItemCount = 0;
    BOOL m_bSorted = FALSE;

private:
    CFont m_font, m_boldFont;
    CDC m_measureDC;
    int m_nFontMade = 0;
    HTREEITEM m_hFoundItem = nullptr;
    int m_nFoundLine = 0;
    int m_nRedrawHolds = 0;
    // Line heights already measured, by what they depend on (the width, the
    // indent, the font, the mark and the text), for the font size made: a
    // refill with the same titles measures none of them again.
    std::unordered_map<std::string, int> m_heights;
    int m_nHeightsFont = 0;
    HTREEITEM m_hInserted = nullptr;
    CTitleItem* m_pInserted = nullptr;
};
