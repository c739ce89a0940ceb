#pragma once
// A list of references on the heap, owned by the list, with the copy, filter
// and merge operations the result lists share. A media type of 0 is a heading.
#include "core/data/OVList.h"
#include "core/data/Reference.h"

class CReferenceList : public COVList {
    DECLARE_DYNAMIC(CReferenceList)
public:
    CReferenceList() = default;
    ~CReferenceList() override;

    void Add(CReference* pRef) { COVList::Add(pRef); }
    void Add(CObject* pObject) override { COVList::Add(pObject); }
    CReference* GetAt(int nIndex) const { return static_cast<CReference*>(COVList::GetAt(nIndex)); }
    CReference* GetFirst() { return static_cast<CReference*>(COVList::GetFirst()); }
    CReference* GetNext() { return static_cast<CReference*>(COVList::GetNext()); }
    using CObList::GetNext;
    CReference* RemoveFirst() { return static_cast<CReference*>(COVList::RemoveFirst()); }
    CReference* RemoveNext() { return RemoveFirst(); }
    void DeleteAll();

    // The copies are clones; pDest is left as it was when any clone fails.
    void CopyTo(CReferenceList* pDest);
    int CopyByDisc(CReferenceList* pDest, DWORD dwDiscMask);
    int CopyByType(CReferenceList* pDest, DWORD dwTypeMask);
    // Clones of the elements whose category set (the resource link table's
    // first digit, kept as the disc mask) shares a bit with the mask.
    int CopyByCategory(CReferenceList* pDest, DWORD dwCategoryMask) {
        return CopyByDisc(pDest, dwCategoryMask);
    }
    int CopyByTypeWithHeadings(CReferenceList* pDest, DWORD dwTypeMask);
    BOOL Contains(const CReference* pRef);
    void Merge(CReferenceList* pFirst, CReferenceList* pSecond);
};
