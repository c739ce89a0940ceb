/*
 * Records one stop in the hub's history; Clone passes the pane number through the constructor and
 * the rest through Assign.
 */
#include "online/hub/PlusStateObj.h"

#include "core/mainwin/FeatureWindowId.h"

IMPLEMENT_DYNAMIC(COVPlusStateObj, COVStateObj)

COVPlusStateObj::COVPlusStateObj(int nPane) : m_nPane(nPane) {
    SetWindowId(idPlusWin);
}

COVPlusStateObj::~COVPlusStateObj() = default;

COVStateObj* COVPlusStateObj::Clone() const {
    auto* copy = new COVPlusStateObj(m_nPane);
    copy->COVStateObj::Assign(*this);
    return copy;
}
