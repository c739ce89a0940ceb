#pragma once
// The ordered list of text locations that travels with a reference: search
// hits, a link's position, a sticky note's place. One cursor, shared by walkers.
#include "core/data/TextLocation.h"
#include "platform/afx/afx.h"
#include "platform/afx/fixed_alloc.h"

// A growable array of text locations held by value, in the manner of the
// framework's typed arrays: first storage exactly the size asked for, then
// growth by at least the grow step.
class CTextLocationArray : public CObject {
    DECLARE_DYNAMIC(CTextLocationArray)
public:
    CTextLocationArray() = default;
    ~CTextLocationArray() override;

    int GetSize() const { return m_nSize; }
    int GetCapacity() const { return m_nMaxSize; }
    CTextLocation* GetData() { return m_pData; }
    void SetGrowBy(int nGrowBy) { m_nGrowBy = nGrowBy; }
    // Grows with default elements or destroys the removed ones; 0 frees the storage.
    void SetSize(int nNewSize);
    // Sets the element at nIndex, growing the array when nIndex is at or past the end.
    void SetAtGrow(int nIndex, const CTextLocation& element);
    void RemoveAll() { SetSize(0); }

    // Counts storage allocations (the growth policy's tests read it).
    static long s_nAllocations;

private:
    CTextLocation* m_pData = nullptr;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nGrowBy = 0;

    // Made and dropped with every search hit's reference.
    DECLARE_FIXED_ALLOC(CTextLocationArray)
};

class CHitList : public CObject {
    DECLARE_DYNAMIC(CHitList)
public:
    CHitList();
    ~CHitList() override;

    void Add(const CTextLocation& location);
    CTextLocation* GetFirst();
    CTextLocation* GetNext();
    int GetSize() const;
    CTextLocation* GetAt(unsigned int nIndex) const;
    void CopyTo(CHitList* pDest) const;
    void RemoveAll();
    // Grows with empty locations, set through GetAt, or shrinks; the storage
    // is made once at that size when the list is empty.
    void SetSize(int nNewSize);

private:
    CTextLocationArray* m_pArray;
    int m_nCursor = 0;

    DECLARE_FIXED_ALLOC(CHitList)
};
