#pragma once
// A list of any length shown from list data without a line per item: only the
// items that fit the client area are laid out, from a given first item; the
// vertical scroll position names the first item; a click on an item tells the
// parent with WM_COMMAND (control id, code 2). Items are word-wrapped titles;
// the Browse Media list (control id 160002) draws them with their media icon.
#include "core/data/Rin.h"
#include "ui/lists/BaseListData.h"
#include "ui/windows/OVScrollWnd.h"

// One laid-out item: its rectangle (client coordinates), number and handle.
class CVirtualVisibleRect {
public:
    CVirtualVisibleRect(const RECT& rect, int nItem, HTREEITEM hItem)
        : m_rect(rect), m_nItem(nItem), m_hItem(hItem) {}
    CRect m_rect;
    int m_nItem;
    HTREEITEM m_hItem;
    // What the layout read, so the paint draws it without reading again.
    CString m_strText;
    LPARAM m_lParam = 0;
};

// The laid-out items top to bottom; owns them.
class CVirtualVisibleRectArray : public CObArray {
    DECLARE_DYNCREATE(CVirtualVisibleRectArray)
public:
    CVirtualVisibleRectArray() = default;
    ~CVirtualVisibleRectArray() override;
    void Add(CVirtualVisibleRect* pRect) { CObArray::Add(reinterpret_cast<CObject*>(pRect)); }
    CVirtualVisibleRect* GetRect(int n) const {
        return reinterpret_cast<CVirtualVisibleRect*>(GetAt(n));
    }
    void DeleteAll();
    // The first element whose rectangle holds the point, -1 when none does.
    int HitTest(CPoint point) const;
};

class COVVListWnd : public COVScrollWnd {
    DECLARE_DYNCREATE(COVVListWnd)
public:
    enum { ListStyleStopAtBottom = 0x100, BrowseMediaId = 160002, BrowseMediaIdLow = 28930 };
    // The click notification's code in WM_COMMAND.
    enum { NotifyClick = 2 };

    COVVListWnd();
    explicit COVVListWnd(CBaseListData* pData);
    ~COVVListWnd() override;

    virtual BOOL Create(DWORD dwStyle, DWORD dwListStyle, const RECT& rect, CWnd* pParentWnd,
                        UINT nID);
    virtual int GetFirstVisibleIndex();
    virtual HTREEITEM GetNextVisibleItem(HTREEITEM hItem);
    virtual HTREEITEM GetPrevVisibleItem(HTREEITEM hItem);
    virtual int GetLastVisibleIndex();
    virtual HTREEITEM GetFirstVisibleItem();
    // Lays out the items that fit from hFirst on; the first one's number.
    virtual HTREEITEM LayoutItems(HTREEITEM hFirst, BOOL bInvalidate);
    virtual void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);

    void SelectItem(HTREEITEM hItem);
    void Refresh();
    int SetFontPointSize(int nTenths);
    int GetFontPointSize() const { return m_nFontSize; }
    HTREEITEM GetSelectedItemData();
    HTREEITEM GetSelectedItem() const { return m_hSelected; }
    int GetScrollPosition() const { return m_nScrollPos; }
    const CVirtualVisibleRectArray& GetVisibleItems() const { return *m_pVisible; }
    CBaseListData* GetListData() const { return m_pListData; }
    void SetListData(CBaseListData* pData) { m_pListData = pData; }
    void SetDrawAsSelected(BOOL b) { m_bDrawAsSelected = b; }

    // One item drawn or measured (pszMode "DT_CALCRECT"); its height.
    int DrawTextItem(CString strText, RECT* pRect, CDC* pDC, LPCTSTR pszMode, BOOL bNotDownloaded);
    int DrawIconItem(CRin rin, CString strText, RECT* pRect, CDC* pDC, LPCTSTR pszMode);

protected:
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    BOOL IsBrowseMediaList() const;
    CFont* ItemFont(CDC* pDC);
    // The click on an item: TRUE when it fell on one and was told.
    BOOL Click(CPoint point);

    DWORD m_dwListStyle = 0;
    CWnd* m_pNotifyWnd = nullptr;
    CVirtualVisibleRectArray* m_pVisible;
    int m_nLargestVisible = 0;
    int m_nFontSize = 90;
    HTREEITEM m_hSelected = OVItemHandle(-1);
    BOOL m_bDrawAsSelected = FALSE;
    CBaseListData* m_pListData = nullptr;
    int m_nScrollPos = 0;

private:
    CFont m_font;
    int m_nFontMade = 0;
};
