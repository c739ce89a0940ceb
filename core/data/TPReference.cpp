/*
 * Implements a reference that can own a list of further references and carries a heading, a media
 * description and an entry pointer. Copying runs through CopyFrom, which both the copy constructor
 * and Clone use. It clones the sub-references before it changes anything, then copies the base
 * part and the plain fields, and last moves the clones in.
 */
#include "core/data/TPReference.h"

#include "core/data/HitList.h"
#include "core/data/ReferenceList.h"
#include "core/data/TextLocation.h"

#include <cstring>
#include <memory>

IMPLEMENT_DYNAMIC(CTPReference, CReference)

namespace {
// Indexed directly by m_nMediaDescription; the size must agree with the limit of 18 in
// HasMediaDescription. Filled entries begin with a comma, ready to follow a title.
const char* const kMediaDescriptions[19] = {"",
                                            ", with portrait",
                                            ", with pictures and maps",
                                            ", with picture and map",
                                            ", with pictures and map",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            "",
                                            ", with picture",
                                            ", with pictures",
                                            ", with multimedia",
                                            ", with sound",
                                            ", with map",
                                            ", with maps"};
}

CTPReference::CTPReference() {
    m_nKind = kindTopic;
}

// The base starts out default-constructed and CopyFrom fills it in. The member initializers have
// already set m_pSubReferences to NULL, which CopyFrom relies on.
CTPReference::CTPReference(const CTPReference& other) : CReference() {
    m_nKind = kindTopic;
    CopyFrom(other);
}

CTPReference::~CTPReference() {
    delete m_pSubReferences;
}

// Takes ownership of pList and deletes the list held before; NULL just clears it. Without the
// first test, passing the current list would delete it and then keep the dangling pointer.
void CTPReference::SetSubReferences(CReferenceList* pList) {
    if (pList == m_pSubReferences)
        return;
    delete m_pSubReferences;
    m_pSubReferences = pList;
}

// Checks the range only: indexes 5 to 12 return TRUE although their text is empty.
BOOL CTPReference::HasMediaDescription() const {
    return m_nMediaDescription >= 1 && m_nMediaDescription <= 18 ? TRUE : FALSE;
}

CString CTPReference::GetMediaDescription() const {
    return CString(HasMediaDescription() ? kMediaDescriptions[m_nMediaDescription] : "");
}

CTPReference* CTPReference::Clone() {
    auto clone = std::make_unique<CTPReference>();
    clone->CopyFrom(*this);
    return clone.release();
}

CTPReference& CTPReference::CopyFrom(const CTPReference& other) {
    if (&other == this)
        return *this;
    // Clones of the sub-references first, so a failure leaves this topic alone.
    std::unique_ptr<CReferenceList> subs;
    if (other.m_pSubReferences) {
        subs = std::make_unique<CReferenceList>();
        // CopyTo clones through CReference pointers, so a topic among the sub-references arrives
        // as a plain reference.
        other.m_pSubReferences->CopyTo(subs.get());
    }
    CReference::CopyFrom(other);
    m_bSubEntry = other.m_bSubEntry;
    m_nEntryCount = other.m_nEntryCount;
    m_bFlags = other.m_bFlags;
    m_nMediaDescription = other.m_nMediaDescription;
    std::memcpy(m_szHeading, other.m_szHeading, sizeof m_szHeading);
    // Only the pointer is copied, so both topics then refer to the same entry; the destructor does
    // not delete it.
    m_pEntry = other.m_pEntry;
    m_nTextOffset = other.m_nTextOffset;
    // When the source has no list, this topic's own list stays as it is.
    if (subs) {
        // The list is emptied and refilled rather than replaced: holders of it keep it.
        if (!m_pSubReferences) {
            m_pSubReferences = subs.release();
        } else {
            m_pSubReferences->DeleteAll();
            // RemoveFirst takes each clone out of the temporary list before it is added here, so
            // no reference has two owners.
            while (CReference* p = subs->RemoveFirst())
                m_pSubReferences->Add(p);
        }
    }
    return *this;
}

// The hit list is created on the first position, so topics without positions carry none. A NULL
// location is ignored.
void CTPReference::AddPosition(CTextLocation* pLocation) {
    if (!pLocation)
        return;
    if (!m_pPositions)
        m_pPositions = new CHitList;
    m_pPositions->Add(*pLocation);
}

// Copies at most 255 bytes, so the last byte stays zero and the heading is always terminated. The
// buffer is cleared first, so pszHeading must not point into it; NULL leaves an empty heading.
void CTPReference::SetHeading(LPCTSTR pszHeading) {
    std::memset(m_szHeading, 0, sizeof m_szHeading);
    if (pszHeading)
        std::strncpy(m_szHeading, pszHeading, sizeof m_szHeading - 1);
}
