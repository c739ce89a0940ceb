/*
 * Copies title hits together with their counts. The copy constructor, Clone and the assignment
 * operator all go through CopyFrom, so a new field must be added there to be carried along.
 */
#include "search/title/KWReference.h"

#include <memory>

IMPLEMENT_DYNAMIC(CKWReference, CReference)
IMPLEMENT_FIXED_ALLOC(CKWReference, 64)

CKWReference::CKWReference() {
    m_nKind = kindKeyword;
}

CKWReference::CKWReference(const CKWReference& other) : CReference() {
    m_nKind = kindKeyword;
    CopyFrom(other);
}

CKWReference* CKWReference::Clone() {
    // Held by a unique_ptr until the copy is complete, so an exception leaks nothing; the caller
    // owns the result.
    auto clone = std::make_unique<CKWReference>();
    clone->CopyFrom(*this);
    return clone.release();
}

CKWReference& CKWReference::CopyFrom(const CKWReference& other) {
    if (&other == this)
        return *this;
    CReference::CopyFrom(other);
    m_nFirst = other.m_nFirst;
    m_nHits = other.m_nHits;
    m_nTotal = other.m_nTotal;
    m_dwWord1 = other.m_dwWord1;
    m_dwWord2 = other.m_dwWord2;
    m_wWord = other.m_wWord;
    m_nArticleKey = other.m_nArticleKey;
    m_nParent = other.m_nParent;
    m_nDocument = other.m_nDocument;
    return *this;
}
