/*
 * Keeps a private copy of the dial's selection as a history entry, its text matching the copied
 * title.
 */
#include "browse/erascope/ESStateObj.h"

#include "core/mainwin/FeatureWindowId.h"

IMPLEMENT_DYNAMIC(CESStateObj, COVStateObj)

CESStateObj::CESStateObj() {
    SetWindowId(idErascopeWin);
    m_selection.nFresh = 0;
    m_selection.nStep = 0;
    m_selection.nMode = 0;
    m_selection.strTitle.Empty();
    SetText(m_selection.strTitle);
}

// A null selection leaves the cleared state that the delegated default constructor has set.
CESStateObj::CESStateObj(const EradialSelection* pSelection) : CESStateObj() {
    if (pSelection)
        m_selection = *pSelection;
    SetText(m_selection.strTitle);
}

CESStateObj::~CESStateObj() = default;

COVStateObj* CESStateObj::Clone() const {
    return new CESStateObj(&m_selection);
}

CESStateObj& CESStateObj::CopyFrom(const CESStateObj& other) {
    if (&other == this)
        return *this;
    // The mode is saved across the whole-struct assignment, which would otherwise overwrite it.
    const int mode = m_selection.nMode;
    m_selection = other.m_selection;
    m_selection.nMode = mode;
    SetText(m_selection.strTitle);
    return *this;
}
