/*
 * Keeps a tree whose nodes own their subtrees: a node deletes its child array, and the array
 * deletes the nodes in it, so deleting one node frees everything below it. The pointer to the
 * parent is not owned and is not set on insertion; the caller sets it. A node also has one cursor,
 * an index into its children, which GetChildAt sets and the two walking methods move, so two walks
 * over the same children disturb each other.
 */
#include "ui/lists/OVTreeItem.h"

#include "ui/lists/ListCompare.h"

#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(COVTIArray, CObArray)
IMPLEMENT_DYNCREATE(COVTreeItem, CObject)

COVTIArray::~COVTIArray() {
    DeleteAll();
}

void COVTIArray::DeleteAll() {
    for (int i = GetSize() - 1; i >= 0; --i) {
        delete static_cast<COVTreeItem*>(GetAt(i));
        RemoveAt(i);
    }
}

COVTreeItem* COVTIArray::GetAtSafe(int n) const {
    if (n < 0 || n >= GetSize())
        return nullptr;
    return static_cast<COVTreeItem*>(GetAt(n));
}

// The item that was there is not deleted, which lets SortChildren rearrange the pointers.
void COVTIArray::SetAtFast(int n, COVTreeItem* pItem) {
    if (n >= 0 && n < GetSize())
        ElementAt(n) = pItem;
}

COVTreeItem::~COVTreeItem() {
    delete m_pChildren;
    delete m_pText;
}

BOOL COVTreeItem::HasChildren() {
    return m_pChildren && !m_pChildren->IsEmpty();
}

COVTreeItem* COVTreeItem::GetChildAt(int n) {
    if (!m_pChildren || n < 0 || n >= m_pChildren->GetSize())
        return nullptr;
    m_nCursor = n;
    return m_pChildren->GetAtSafe(n);
}

COVTreeItem* COVTreeItem::GetNextChild(COVTreeItem* pItem) {
    if (!pItem || !pItem->m_pParent || !pItem->m_pParent->HasChildren())
        return nullptr;
    COVTIArray* siblings = pItem->m_pParent->m_pChildren;
    ++m_nCursor;
    if (m_nCursor >= siblings->GetSize()) {
        m_nCursor = 0;
        return nullptr;
    }
    return siblings->GetAtSafe(m_nCursor);
}

COVTreeItem* COVTreeItem::GetPrevChild(COVTreeItem* pItem) {
    if (!pItem || !HasChildren())
        return nullptr;
    // The step starts from the cursor, not from pItem. At child 0 the index -1 is refused and the
    // cursor stays.
    return GetChildAt(m_nCursor - 1);
}

COVTIArray* COVTreeItem::GetChildren() {
    return HasChildren() ? m_pChildren : nullptr;
}

void COVTreeItem::SortChildren() {
    if (!m_pChildren || m_pChildren->GetSize() < 3)
        return;
    auto text = [](COVTreeItem* p) -> const char* {
        return p && p->m_pText ? static_cast<LPCTSTR>(*p->m_pText) : "";
    };
    std::vector<COVTreeItem*> sorted;
    sorted.push_back(m_pChildren->GetAtSafe(0));
    for (int i = 1; i < m_pChildren->GetSize(); ++i) {
        COVTreeItem* item = m_pChildren->GetAtSafe(i);
        const char* t = text(item);
        const size_t len = std::strlen(t);
        auto at = sorted.begin();
        // Over the new text's own length: a prefix goes before the longer texts.
        while (at != sorted.end() && OVCompareNoCaseN(t, text(*at), len) > 0)
            ++at;
        // The new item goes before the first one that does not sort below it: with Art and Bee in
        // place, Be passes Art, matches the first two letters of Bee and lands between them.
        sorted.insert(at, item);
    }
    for (int i = 0; i < static_cast<int>(sorted.size()); ++i)
        m_pChildren->SetAtFast(i, sorted[static_cast<size_t>(i)]);
    m_nCursor = -1;
}

// Takes ownership of the array; passing the one already held must not delete it, only sort it
// again.
void COVTreeItem::SetChildren(COVTIArray* pArray) {
    if (pArray != m_pChildren)
        delete m_pChildren;
    m_pChildren = pArray;
    SortChildren();
}

int COVTreeItem::InsertChild(COVTreeItem* pItem, HTREEITEM hInsertAfter) {
    if (!m_pChildren)
        m_pChildren = new COVTIArray;
    if (hInsertAfter == TVI_FIRST)
        m_pChildren->InsertAt(0, pItem);
    else
        m_pChildren->Add(pItem);
    return m_pChildren->GetSize() - 1;
}

void COVTreeItem::DeleteChildren() {
    delete m_pChildren;
    m_pChildren = nullptr;
    m_nCursor = -1;
}

BOOL COVTreeItem::DeleteChild(COVTreeItem* pItem) {
    if (!m_pChildren)
        return FALSE;
    for (int i = m_pChildren->GetSize() - 1; i >= 0; --i) {
        if (m_pChildren->GetAt(i) == pItem) {
            delete pItem;
            m_pChildren->RemoveAt(i);
            return TRUE;
        }
    }
    return FALSE;
}

// Reaches this item and its direct children only; deeper marks stay.
void COVTreeItem::ClearMarks() {
    m_nMark = 0;
    if (!m_pChildren)
        return;
    for (int i = 0; i < m_pChildren->GetSize(); ++i)
        if (COVTreeItem* child = m_pChildren->GetAtSafe(i))
            child->m_nMark = 0;
}
