#pragma once
// The atlas's entry in the back and forward history: the map shown and the
// theme it was shown under.
#include "core/data/OVStateObj.h"

class CAtlasStateObj : public COVStateObj {
    DECLARE_DYNAMIC(CAtlasStateObj)
public:
    CAtlasStateObj(DWORD nMapRin, const CString& strTitle, int bThemeGiven,
                   const CString& strTheme);
    ~CAtlasStateObj() override;

    COVStateObj* Clone() const override;
    CAtlasStateObj& CopyFrom(const CAtlasStateObj& other);

    DWORD GetMapRin() const { return m_nMapRin; }
    int GetThemeGiven() const { return m_bThemeGiven; }
    const CString& GetTheme() const { return m_strTheme; }

private:
    DWORD m_nMapRin;
    int m_bThemeGiven;
    CString m_strTheme;
};
