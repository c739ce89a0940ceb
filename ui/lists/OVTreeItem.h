#pragma once
// A general tree item with an owned array of children and a cursor that walks
// them; the toolkit keeps it for lists that want one, no feature makes one.
#include "platform/afx/afx.h"
#include "platform/afx/afx_coll.h"
#include "platform/user/commctrl.h"

class COVTreeItem;

// An array of tree items that owns its elements.
class COVTIArray : public CObArray {
    DECLARE_DYNCREATE(COVTIArray)
public:
    COVTIArray() = default;
    ~COVTIArray() override;
    // Deletes every item, from the last to the first.
    void DeleteAll();
    // 0 for an index outside the array.
    COVTreeItem* GetAtSafe(int n) const;
    // Stores at an existing index; an index outside the array is ignored.
    void SetAtFast(int n, COVTreeItem* pItem);
};

class COVTreeItem : public CObject {
    DECLARE_DYNCREATE(COVTreeItem)
public:
    COVTreeItem() = default;
    ~COVTreeItem() override;

    virtual BOOL HasChildren();
    virtual COVTreeItem* GetChildAt(int n);
    // Called on the parent of pItem: the cursor walks to the parent's next child.
    virtual COVTreeItem* GetNextChild(COVTreeItem* pItem);
    virtual COVTreeItem* GetPrevChild(COVTreeItem* pItem);
    virtual COVTIArray* GetChildren();
    virtual void SortChildren();
    virtual void SetChildren(COVTIArray* pArray);
    // The index of the last child after the insertion; -1 when no array could be made.
    virtual int InsertChild(COVTreeItem* pItem, HTREEITEM hInsertAfter);
    virtual void DeleteChildren();
    virtual BOOL DeleteChild(COVTreeItem* pItem);
    virtual void ClearMarks();

    // Takes the text (owned).
    void SetText(CString* pText) {
        delete m_pText;
        m_pText = pText;
    }
    const CString* GetText() const { return m_pText; }
    COVTreeItem* GetParent() const { return m_pParent; }
    void SetParent(COVTreeItem* pParent) { m_pParent = pParent; }
    int GetMark() const { return m_nMark; }
    void SetMark(int nMark) { m_nMark = nMark; }
    int GetCursor() const { return m_nCursor; }

protected:
    COVTIArray* m_pChildren = nullptr;
    int m_nCursor = -1;
    COVTreeItem* m_pParent = nullptr;
    CString* m_pText = nullptr;
    int m_nMark = 0;
};
