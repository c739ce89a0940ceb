/*
 * Keeps a map, its title and its theme as a history entry that can be duplicated; both ways of
 * copying let COVStateObj::Assign carry the base part.
 */
#include "atlas/window/AtlasStateObj.h"

#include "atlas/window/AtlasMessages.h"

IMPLEMENT_DYNAMIC(CAtlasStateObj, COVStateObj)

CAtlasStateObj::CAtlasStateObj(DWORD nMapRin, const CString& strTitle, int bThemeGiven,
                               const CString& strTheme)
    : m_nMapRin(nMapRin), m_bThemeGiven(bThemeGiven), m_strTheme(strTheme) {
    SetWindowId(idAtlasWin);
    SetText(strTitle);
}

CAtlasStateObj::~CAtlasStateObj() = default;

COVStateObj* CAtlasStateObj::Clone() const {
    auto* copy = new CAtlasStateObj(m_nMapRin, m_strText, m_bThemeGiven, m_strTheme);
    // The constructor sets only the base's window id and text; Assign brings over whatever else
    // the base holds.
    copy->COVStateObj::Assign(*this);
    return copy;
}

CAtlasStateObj& CAtlasStateObj::CopyFrom(const CAtlasStateObj& other) {
    if (&other == this)
        return *this;
    COVStateObj::Assign(other);
    m_nMapRin = other.m_nMapRin;
    m_bThemeGiven = other.m_bThemeGiven;
    m_strTheme = other.m_strTheme;
    return *this;
}
