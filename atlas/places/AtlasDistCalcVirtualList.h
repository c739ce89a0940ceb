#pragma once
// The distance calculator's places (distcalc.dat and distcalc.ndx in the
// distance calculator's folder): name, latitude and longitude texts, and the
// RIN and position of the place's map.
#include "ui/lists/OVVirtualData.h"

class CAtlasDistCalcVirtualList : public COVVirtualData {
    DECLARE_DYNAMIC(CAtlasDistCalcVirtualList)
public:
    // Opens the files in the distance calculator folder of disc 1; a refused
    // disc, or a file that cannot be opened ("Unable to open <path>"), raise
    // the user exception.
    CAtlasDistCalcVirtualList();
    explicit CAtlasDistCalcVirtualList(LPCTSTR pszFolder);
    ~CAtlasDistCalcVirtualList() override;

    long ReadRecord(long* pValue, CString* pTitle, CString* pText1, CString* pText2) override;
    BOOL ParseRecord(char* pszLine) override;
    long SeekToRecord(long nPos) override;

    long GetLastRin() const { return m_nLastRin; }
    const CString& GetLastName() const { return m_strLastName; }
    const CString& GetLastLatitude() const { return m_strLastLatitude; }
    const CString& GetLastLongitude() const { return m_strLastLongitude; }

private:
    void OpenIn(const CString& strFolder);
    long m_nLastRin = 0;
    CString m_strLastName, m_strLastLatitude, m_strLastLongitude;
};
