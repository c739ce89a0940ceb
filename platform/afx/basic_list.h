/*
 * Links nodes whose memory comes from m_nodes, while their values are constructed and destroyed by
 * hand. Adding an element runs through InsertBefore or InsertAfter, which build the node with
 * NewNode and then thread it in with Link; removing a single one ends in Unlink. A POSITION is the
 * node's address in disguise, so it holds good while other elements come and go, but not once its
 * own node is removed.
 */
#pragma once
// The doubly linked list behind CObList, CPtrList and CStringList, walked with
// POSITION values (a position is a node; NULL ends a walk). Nodes are carved
// from blocks of nBlockSize, reused through a chain of free ones, and the
// blocks go when the list empties.
#include <new>

#include "platform/afx/afx_object.h"
#include "platform/afx/fixed_alloc.h"
#include "platform/afx/position.h"

namespace pl::afx {

template <class T, class Arg = const T&> class BasicList : public CObject {
    struct Node {
        Node* next;
        Node* prev;
        T data;
    };

public:
    explicit BasicList(int nBlockSize = 10)
        : m_nodes(sizeof(Node), static_cast<size_t>(nBlockSize > 0 ? nBlockSize : 10)) {}
    ~BasicList() override { RemoveAll(); }
    BasicList(const BasicList&) = delete;
    BasicList& operator=(const BasicList&) = delete;

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    T& GetHead() { return Need(m_head)->data; }
    const T& GetHead() const { return Need(m_head)->data; }
    T& GetTail() { return Need(m_tail)->data; }
    const T& GetTail() const { return Need(m_tail)->data; }

    T RemoveHead() {
        Node* n = Need(m_head);
        // The value is copied out first, because Unlink destroys the one in the node.
        T value = n->data;
        Unlink(n);
        return value;
    }
    T RemoveTail() {
        Node* n = Need(m_tail);
        T value = n->data;
        Unlink(n);
        return value;
    }

    POSITION AddHead(Arg newElement) { return InsertBefore(GetHeadPosition(), newElement); }
    POSITION AddTail(Arg newElement) { return InsertAfter(GetTailPosition(), newElement); }
    void AddHead(BasicList* pNewList) {
        if (!pNewList)
            return;
        // Walking the source from its tail keeps its order: 1, 2, 3 put in front of x gives 1, 2,
        // 3, x.
        for (POSITION pos = pNewList->GetTailPosition(); pos;)
            AddHead(pNewList->GetPrev(pos));
    }
    void AddTail(BasicList* pNewList) {
        if (!pNewList)
            return;
        for (POSITION pos = pNewList->GetHeadPosition(); pos;)
            AddTail(pNewList->GetNext(pos));
    }
    void RemoveAll() {
        // Only the value is destroyed here; the node's memory stays until FreeAll, so n->next can
        // still be read by the loop.
        for (Node* n = m_head; n; n = n->next)
            n->data.~T();
        m_head = m_tail = nullptr;
        m_nCount = 0;
        m_nodes.FreeAll();
    }

    POSITION GetHeadPosition() const { return Pos(m_head); }
    POSITION GetTailPosition() const { return Pos(m_tail); }
    // The position moves on before the element is returned, so a caller that kept the old position
    // may remove that node and go on walking.
    T& GetNext(POSITION& rPosition) {
        Node* n = At(rPosition);
        rPosition = Pos(n->next);
        return n->data;
    }
    const T& GetNext(POSITION& rPosition) const {
        Node* n = At(rPosition);
        rPosition = Pos(n->next);
        return n->data;
    }
    T& GetPrev(POSITION& rPosition) {
        Node* n = At(rPosition);
        rPosition = Pos(n->prev);
        return n->data;
    }
    const T& GetPrev(POSITION& rPosition) const {
        Node* n = At(rPosition);
        rPosition = Pos(n->prev);
        return n->data;
    }
    T& GetAt(POSITION position) { return At(position)->data; }
    const T& GetAt(POSITION position) const { return At(position)->data; }
    void SetAt(POSITION pos, Arg newElement) { At(pos)->data = newElement; }
    void RemoveAt(POSITION position) { Unlink(At(position)); }

    // A NULL position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, Arg newElement) {
        Node* before = position ? At(position) : m_head;
        // The new node gets both neighbours before the list is touched, so a failed allocation or
        // copy leaves the list as it was. In an empty list both are NULL, and Link makes the node
        // head and tail.
        Node* n = NewNode(before, before ? before->prev : nullptr, newElement);
        Link(n);
        return Pos(n);
    }
    POSITION InsertAfter(POSITION position, Arg newElement) {
        Node* after = position ? At(position) : m_tail;
        Node* n = NewNode(after ? after->next : nullptr, after, newElement);
        Link(n);
        return Pos(n);
    }

    // The search begins after startAfter, not at it, so passing in the last result finds the next
    // match.
    POSITION Find(Arg searchValue, POSITION startAfter = nullptr) const {
        Node* n = startAfter ? At(startAfter)->next : m_head;
        for (; n; n = n->next)
            if (n->data == searchValue)
                return Pos(n);
        return nullptr;
    }
    // Counts from the head, so the cost grows with the index; an index out of range gives NULL,
    // not a fault.
    POSITION FindIndex(int nIndex) const {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        Node* n = m_head;
        while (nIndex--)
            n = n->next;
        return Pos(n);
    }

private:
    static POSITION Pos(Node* n) { return reinterpret_cast<POSITION>(n); }
    // Turns away NULL and the marker that maps use for the start of a walk. It can't tell whether
    // the node belongs to this list, so that is up to the caller.
    static Node* At(POSITION p) {
        if (!p || p == BEFORE_START_POSITION)
            CollectionFault("list position");
        return reinterpret_cast<Node*>(p);
    }
    static Node* Need(Node* n) {
        if (!n)
            CollectionFault("empty list");
        return n;
    }
    // Expects n->next and n->prev to be set already; a missing neighbour means that n becomes the
    // head or the tail.
    void Link(Node* n) {
        if (n->prev)
            n->prev->next = n;
        else
            m_head = n;
        if (n->next)
            n->next->prev = n;
        else
            m_tail = n;
        ++m_nCount;
    }
    void Unlink(Node* n) {
        if (n->prev)
            n->prev->next = n->next;
        else
            m_head = n->next;
        if (n->next)
            n->next->prev = n->prev;
        else
            m_tail = n->prev;
        // The value must be destroyed before Free, which writes its chain pointer into the same
        // memory.
        n->data.~T();
        m_nodes.Free(n);
        // The head is already NULL by now, so RemoveAll destroys no value twice and just hands the
        // blocks back.
        if (--m_nCount == 0)
            RemoveAll();
    }

    Node* NewNode(Node* next, Node* prev, Arg value) {
        void* raw = m_nodes.Alloc();
        try {
            return new (raw) Node{next, prev, T(value)};
        } catch (...) {
            // If copying the value throws, the unit goes back to the free chain and the caller
            // sees the exception.
            m_nodes.Free(raw);
            throw;
        }
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_nCount = 0;
    CFixedAllocNoSync m_nodes;
};

} // namespace pl::afx
