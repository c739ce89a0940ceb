/*
 * Builds, clones and assigns the history entry; the results are held by value, so a clone keeps
 * its own list of items.
 */
#include "browse/wanderlane/WanderlaneStateObj.h"

#include "core/mainwin/FeatureWindowId.h"

IMPLEMENT_DYNAMIC(CWanderlaneResult, CObject)
IMPLEMENT_DYNAMIC(CWanderlaneStateObj, COVStateObj)

CWanderlaneStateObj::CWanderlaneStateObj(int nCategory, int nContent,
                                         const CWanderlaneResults& results)
    : m_nCategory(nCategory), m_nContent(nContent), m_results(results) {
    SetWindowId(idWanderlaneWin);
    SetText("Wanderlane");
}

CWanderlaneStateObj::~CWanderlaneStateObj() = default;

COVStateObj* CWanderlaneStateObj::Clone() const {
    auto* copy = new CWanderlaneStateObj(m_nCategory, m_nContent, m_results);
    // The constructor carries over only the category, content and results; the base class's part
    // has to go across through its own Assign.
    copy->COVStateObj::Assign(*this);
    return copy;
}

CWanderlaneStateObj& CWanderlaneStateObj::CopyFrom(const CWanderlaneStateObj& other) {
    if (&other == this)
        return *this;
    COVStateObj::Assign(other);
    m_nCategory = other.m_nCategory;
    m_nContent = other.m_nContent;
    m_results = other.m_results;
    return *this;
}
