/*
 * Keeps a tree of list entries in which a node owns its children through m_pChildren, a list made
 * at the first insertion. InsertChild copies an item into that list and then gives the copy a
 * handle made from its position. The searches compare these handles depth first, starting below
 * the node they are called on. FindRelated builds on FindParentOf, and AddVisibleLines turns the
 * expanded part of the tree into window lines.
 */
#include "ui/lists/TitleItem.h"

#include "ui/lists/ListCompare.h"
#include "ui/lists/OVListWindow.h"

CTitleItem::CTitleItem() = default;

CTitleItem::CTitleItem(const TV_ITEM* pItem, int nLevel) : m_nLevel(nLevel) {
    SetFromItem(pItem);
}

// Assignment deletes m_pChildren, so that member has to be null in a new object.
CTitleItem::CTitleItem(const CTitleItem& other) {
    *this = other;
}

CTitleItem::~CTitleItem() {
    delete m_pChildren;
}

CTitleItem& CTitleItem::operator=(const CTitleItem& other) {
    if (this == &other)
        return *this;
    // Children, handle and expansion are not copied: the target becomes a leaf, and InsertChild
    // sets the handle of its copy afterwards.
    delete m_pChildren;
    m_pChildren = nullptr;
    m_strText = other.m_strText;
    m_nImage = other.m_nImage;
    m_dwValue = other.m_dwValue;
    m_nState = other.m_nState;
    m_nLevel = other.m_nLevel;
    return *this;
}

void CTitleItem::SetFromItem(const TV_ITEM* pItem) {
    if (!pItem)
        return;
    // LPSTR_TEXTCALLBACK is a marker, not an address to read; like null it gives an empty text.
    if (pItem->mask & TVIF_TEXT)
        m_strText = pItem->pszText && pItem->pszText != LPSTR_TEXTCALLBACK ? pItem->pszText : "";
    if (pItem->mask & TVIF_IMAGE)
        m_nImage = pItem->iImage;
    if (pItem->mask & TVIF_PARAM)
        m_dwValue = static_cast<DWORD_PTR>(pItem->lParam);
    // Only the bits in stateMask change: 0x31 with state 0x42 and mask 0x0F becomes 0x32.
    if (pItem->mask & TVIF_STATE)
        m_nState = (m_nState & ~pItem->stateMask) | (pItem->state & pItem->stateMask);
}

HTREEITEM CTitleItem::InsertChild(TV_INSERTSTRUCT* pInsert) {
    if (!m_pChildren)
        m_pChildren = new CTitleList(10);
    const CTitleItem item(&pInsert->item, m_nLevel + 1);
    const HTREEITEM after = pInsert->hInsertAfter;
    POSITION pos = nullptr;
    if (after == TVI_FIRST) {
        pos = m_pChildren->AddHead(item);
    } else if (after == TVI_LAST || after == nullptr) {
        pos = m_pChildren->AddTail(item);
    } else if (after == TVI_SORT) {
        // Before the first child that sorts after it: equal texts keep their order.
        POSITION at = m_pChildren->GetHeadPosition();
        while (at && OVCompareNoCase(m_pChildren->GetAt(at).GetText(), item.GetText()) <= 0)
            m_pChildren->GetNext(at);
        pos = at ? m_pChildren->InsertBefore(at, item) : m_pChildren->AddTail(item);
    } else {
        // After a sibling; a handle that is none of the children goes to the tail.
        const POSITION sibling = m_pChildren->Find(after);
        pos = sibling ? m_pChildren->InsertAfter(sibling, item) : m_pChildren->AddTail(item);
    }
    const HTREEITEM h = CTitleList::HandleOf(pos);
    // Set on the copy in the list, since the handle exists only once the position does.
    m_pChildren->GetAt(pos).m_hItem = h;
    return h;
}

CTitleItem* CTitleItem::FindItem(HTREEITEM hItem) {
    if (hItem == OV_ROOT_HANDLE)
        return this;
    if (!m_pChildren || !hItem)
        return nullptr;
    for (POSITION pos = m_pChildren->GetHeadPosition(); pos;) {
        CTitleItem& child = m_pChildren->GetNext(pos);
        if (child.m_hItem == hItem)
            return &child;
        if (CTitleItem* found = child.FindItem(hItem); found && found != &child)
            return found;
    }
    return nullptr;
}

// Returns the node whose own list holds the handle. The node it is called on has no parent here,
// so its own handle gives null.
CTitleItem* CTitleItem::FindParentOf(HTREEITEM hItem) {
    if (!m_pChildren || !hItem)
        return nullptr;
    for (POSITION pos = m_pChildren->GetHeadPosition(); pos;) {
        CTitleItem& child = m_pChildren->GetNext(pos);
        if (child.m_hItem == hItem)
            return this;
        if (CTitleItem* found = child.FindParentOf(hItem))
            return found;
    }
    return nullptr;
}

HTREEITEM CTitleItem::FindRelated(COVListWindow*, HTREEITEM hItem, UINT nCode) {
    CTitleItem* parent = FindParentOf(hItem);
    if (!parent)
        return nullptr;
    CTitleList* list = parent->m_pChildren;
    POSITION pos = list->Find(hItem);
    switch (nCode) {
    case TVGN_NEXT:
        // GetNext moves pos to the neighbour, or to null at the end of the list.
        list->GetNext(pos);
        return pos ? list->GetAt(pos).m_hItem : nullptr;
    case TVGN_PREVIOUS:
        list->GetPrev(pos);
        return pos ? list->GetAt(pos).m_hItem : nullptr;
    case TVGN_PARENT:
        return parent->m_hItem;
    default:
        return nullptr;
    }
}

void CTitleItem::AddVisibleLines(COVListWindow* pList) {
    if (!m_pChildren || !m_bExpanded)
        return;
    for (POSITION pos = m_pChildren->GetHeadPosition(); pos;) {
        CTitleItem& child = m_pChildren->GetNext(pos);
        // A collapsed child still gets its own line; the call below then returns without adding
        // more.
        pList->AddLine(child.m_hItem);
        child.AddVisibleLines(pList);
    }
}

void CTitleItem::DeleteAllChildren() {
    if (!m_pChildren)
        return;
    for (POSITION pos = m_pChildren->GetHeadPosition(); pos;)
        m_pChildren->GetNext(pos).DeleteAllChildren();
    m_pChildren->RemoveAll();
    delete m_pChildren;
    m_pChildren = nullptr;
}

// Looks only among direct children and ignores an unknown handle. The removed child takes its
// whole subtree with it.
void CTitleItem::RemoveChild(HTREEITEM hItem) {
    if (!m_pChildren)
        return;
    if (const POSITION pos = m_pChildren->Find(hItem))
        m_pChildren->RemoveAt(pos);
}

HTREEITEM CTitleItem::GetFirstChild() const {
    if (!m_pChildren || m_pChildren->IsEmpty())
        return nullptr;
    return m_pChildren->GetHead().m_hItem;
}

POSITION CTitleList::Find(HTREEITEM hItem) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the place of the item being tested is kept here.
        const POSITION at = pos;
        if (GetNext(pos).GetHandle() == hItem)
            return at;
    }
    return nullptr;
}
