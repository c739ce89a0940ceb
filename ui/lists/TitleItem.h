#pragma once
// The tree behind the owner-drawn list window: every item has a text, an
// icon, a value, state bits, a level and an optional owned list of children.
// A child's handle is the identity of its node in the parent's list, so
// handles hold while other items come and go; the root's handle is -1.
#include "platform/afx/afx.h"
#include "platform/afx/basic_list.h"
#include "platform/user/commctrl.h"

class COVListWindow;
class CTitleList;

#define OV_ROOT_HANDLE (reinterpret_cast<HTREEITEM>(static_cast<LONG_PTR>(-1)))

class CTitleItem {
public:
    CTitleItem();
    CTitleItem(const TV_ITEM* pItem, int nLevel);
    // A copy as operator= makes it: without children, handle or flags.
    CTitleItem(const CTitleItem& other);
    virtual ~CTitleItem();

    // Copies text, image, value, state and level; the target's children go.
    CTitleItem& operator=(const CTitleItem& other);
    void SetFromItem(const TV_ITEM* pItem);

    HTREEITEM InsertChild(TV_INSERTSTRUCT* pInsert);
    // -1 is this item; otherwise the descendant with the handle, depth first.
    CTitleItem* FindItem(HTREEITEM hItem);
    // TVGN_NEXT, TVGN_PREVIOUS or TVGN_PARENT of h anywhere below this item.
    HTREEITEM FindRelated(COVListWindow* pList, HTREEITEM hItem, UINT nCode);
    // Appends a line for each visible descendant, in tree order.
    void AddVisibleLines(COVListWindow* pList);
    void DeleteAllChildren();
    void RemoveChild(HTREEITEM hItem);

    const CString& GetText() const { return m_strText; }
    int GetImage() const { return m_nImage; }
    // Pointer-sized: the reference list keeps its references here.
    DWORD_PTR GetData() const { return m_dwValue; }
    void SetData(DWORD_PTR dwValue) { m_dwValue = dwValue; }
    UINT GetState() const { return m_nState; }
    int GetLevel() const { return m_nLevel; }
    void SetLevel(int nLevel) { m_nLevel = nLevel; }
    HTREEITEM GetHandle() const { return m_hItem; }
    void SetHandle(HTREEITEM hItem) { m_hItem = hItem; }
    BOOL IsExpanded() const { return m_bExpanded; }
    void SetExpanded(BOOL bExpanded) { m_bExpanded = bExpanded; }
    // TRUE once a child list exists, also an emptied one.
    BOOL HasChildren() const { return m_pChildren != nullptr; }
    HTREEITEM GetFirstChild() const;
    CTitleList* GetChildList() const { return m_pChildren; }
    BOOL HasDownloadState() const { return m_bHasDownloadState; }
    void SetHasDownloadState(BOOL b) { m_bHasDownloadState = b; }
    BOOL IsDownloaded() const { return m_bDownloaded; }
    void SetDownloaded(BOOL b) { m_bDownloaded = b; }

private:
    // The parent of h below this item (this item itself for a child), or null.
    CTitleItem* FindParentOf(HTREEITEM hItem);

    CString m_strText;
    int m_nImage = 0;
    DWORD_PTR m_dwValue = 0;
    UINT m_nState = 0;
    int m_nLevel = 0;
    CTitleList* m_pChildren = nullptr;
    HTREEITEM m_hItem = nullptr;
    BOOL m_bExpanded = FALSE;
    BOOL m_bHasDownloadState = FALSE;
    BOOL m_bDownloaded = FALSE;
};

class CTitleList : public pl::afx::BasicList<CTitleItem, const CTitleItem&> {
public:
    explicit CTitleList(int nBlockSize = 10) : BasicList(nBlockSize) {}
    static HTREEITEM HandleOf(POSITION pos) { return reinterpret_cast<HTREEITEM>(pos); }
    static POSITION PositionOf(HTREEITEM h) { return reinterpret_cast<POSITION>(h); }
    // The node of one of this list's children, or null.
    POSITION Find(HTREEITEM hItem) const;
};
