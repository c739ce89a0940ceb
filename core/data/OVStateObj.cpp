/*
 * Copies the window ID, text and flag that the base class holds.
 */
#include "core/data/OVStateObj.h"

IMPLEMENT_DYNAMIC(COVStateObj, CObject)

COVStateObj::COVStateObj(const COVStateObj& other)
    : CObject(), m_nWindowId(other.m_nWindowId), m_nFlag(other.m_nFlag),
      m_strText(other.m_strText) {}

// Pure virtual, yet derived destructors still call it, so it needs a body.
COVStateObj::~COVStateObj() {}

COVStateObj& COVStateObj::Assign(const COVStateObj& other) {
    if (&other == this)
        return *this;
    m_nWindowId = other.m_nWindowId;
    m_strText = other.m_strText;
    m_nFlag = other.m_nFlag;
    return *this;
}
