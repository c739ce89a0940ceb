#pragma once
// The reference of a title search hit: a CReference with the ranking's
// counts and the document it came from. Through a CReference pointer it
// clones as a plain reference; its own Clone keeps the counts.
#include "core/data/Reference.h"
#include "platform/afx/fixed_alloc.h"

class CKWReference : public CReference {
    DECLARE_DYNAMIC(CKWReference)
public:
    CKWReference();
    CKWReference(const CKWReference& other);
    CKWReference& operator=(const CKWReference& other) { return CopyFrom(other); }
    ~CKWReference() override = default;

    // Not overrides: after those of CReference.
    virtual CKWReference* Clone();
    using CReference::Clone;
    virtual CKWReference& CopyFrom(const CKWReference& other);
    using CReference::CopyFrom;

    DWORD m_nFirst = 0;      // the document's first record in the result list
    DWORD m_nHits = 0;       // its counted occurrences
    DWORD m_nTotal = 0;      // with those of its tables (0 for a table's own entry)
    DWORD m_dwWord1 = 0;     // not set by the title search
    DWORD m_dwWord2 = 0;     // not set by the title search
    WORD m_wWord = 0;        // not set by the title search
    DWORD m_nArticleKey = 0; // from TITLELNK.DAT: the low 24 bits are the RIN
    DWORD m_nParent = 0;     // the article's document for a table document
    DWORD m_nDocument = 0;   // the document number of the keyword index

    // A search makes and drops them by the thousand.
    DECLARE_FIXED_ALLOC(CKWReference)
};
