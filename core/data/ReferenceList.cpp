/*
 * Copies, filters and merges lists of references. Each operation walks its source, gathers clones
 * in a local vector that owns them, and hands them to the destination only at the end through
 * AppendAll. A failure part way therefore frees the clones and leaves the destination as it was,
 * and a list can even be copied onto itself.
 */
#include "core/data/ReferenceList.h"

#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CReferenceList, COVList)

namespace {

using Clones = std::vector<std::unique_ptr<CReference>>;

// A Clone that gives NULL is skipped, so the filters can return a count larger than the number of
// elements added.
void AddClone(Clones& clones, const CReference* pRef) {
    if (CReference* clone = pRef->Clone())
        clones.emplace_back(clone);
}

// Appends all or nothing.
void AppendAll(CReferenceList* pDest, Clones& clones) {
    size_t added = 0;
    try {
        for (; added < clones.size(); ++added)
            pDest->AddTail(clones[added].get());
    } catch (...) {
        // What was added sits at the tail, so taking off that many tails restores pDest. The
        // vector still owns the clones and frees them.
        for (size_t i = 0; i < added; ++i)
            pDest->RemoveTail();
        throw;
    }
    // Ownership passes only once every element is in the list. An earlier release would leak the
    // clones if a later AddTail threw.
    for (auto& c : clones)
        c.release();
}

} // namespace

CReferenceList::~CReferenceList() {
    DeleteAll();
}

void CReferenceList::DeleteAll() {
    while (!CObList::IsEmpty())
        delete static_cast<CReference*>(RemoveHead());
    // The cursor would otherwise point at a node that has just been removed.
    m_posCursor = NULL;
}

void CReferenceList::CopyTo(CReferenceList* pDest) {
    if (!pDest)
        return;
    Clones clones;
    for (POSITION pos = GetHeadPosition(); pos;)
        AddClone(clones, static_cast<CReference*>(CObList::GetNext(pos)));
    AppendAll(pDest, clones);
}

int CReferenceList::CopyByDisc(CReferenceList* pDest, DWORD dwDiscMask) {
    if (!pDest)
        return 0;
    Clones clones;
    int matched = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* ref = static_cast<CReference*>(CObList::GetNext(pos));
        if (ref->GetDiscMask() & dwDiscMask) {
            ++matched;
            AddClone(clones, ref);
        }
    }
    AppendAll(pDest, clones);
    return matched;
}

int CReferenceList::CopyByType(CReferenceList* pDest, DWORD dwTypeMask) {
    if (!pDest)
        return 0;
    Clones clones;
    int matched = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* ref = static_cast<CReference*>(CObList::GetNext(pos));
        if (ref->GetMediaType() & dwTypeMask) {
            ++matched;
            AddClone(clones, ref);
        }
    }
    AppendAll(pDest, clones);
    return matched;
}

// A heading is held back until an element under it matches. With mask 2, the list H1, a (type 1),
// H2, b (type 2), c (type 2) gives H2, b, c and returns 2, since headings are not counted.
int CReferenceList::CopyByTypeWithHeadings(CReferenceList* pDest, DWORD dwTypeMask) {
    if (!pDest)
        return 0;
    Clones clones;
    int matched = 0;
    const CReference* pending = NULL;
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* ref = static_cast<CReference*>(CObList::GetNext(pos));
        if (ref->GetMediaType() == 0) {
            pending = ref;
        } else if (ref->GetMediaType() & dwTypeMask) {
            if (pending)
                AddClone(clones, pending);
            // Cleared so that the next match under the same heading does not copy it again.
            pending = NULL;
            AddClone(clones, ref);
            ++matched;
        }
    }
    AppendAll(pDest, clones);
    return matched;
}

BOOL CReferenceList::Contains(const CReference* pRef) {
    for (CReference* p = GetFirst(); p; p = GetNext())
        if (p->IsSameItem(pRef))
            return TRUE;
    return FALSE;
}

// Appends to this list without emptying it. Duplicates within either source stay; only elements of
// pSecond that match one in pFirst are dropped.
void CReferenceList::Merge(CReferenceList* pFirst, CReferenceList* pSecond) {
    Clones clones;
    if (pFirst)
        for (POSITION pos = pFirst->GetHeadPosition(); pos;)
            AddClone(clones, static_cast<CReference*>(pFirst->CObList::GetNext(pos)));
    if (pSecond)
        for (POSITION pos = pSecond->GetHeadPosition(); pos;) {
            auto* ref = static_cast<CReference*>(pSecond->CObList::GetNext(pos));
            if (!pFirst || !pFirst->Contains(ref))
                AddClone(clones, ref);
        }
    AppendAll(this, clones);
}
