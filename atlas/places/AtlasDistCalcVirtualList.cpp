/*
 * Feeds the distance calculator's place files to the COVVirtualData list machinery. Both
 * constructors go through OpenIn, which raises the user exception if either file fails to open.
 * Reads and seeks are handed to the base's line routines, while ParseRecord splits a line into
 * m_current and copies out what the GetLast methods answer.
 */
#include "atlas/places/AtlasDistCalcVirtualList.h"

#include "atlas/places/AtlasPlaceRecord.h"
#include "core/app/DataFileKind.h"

IMPLEMENT_DYNAMIC(CAtlasDistCalcVirtualList, COVVirtualData)

CAtlasDistCalcVirtualList::CAtlasDistCalcVirtualList() : COVVirtualData(TRUE) {
    OpenIn(atlasplaces::LocatePlaceFolder(kindDistanceCalculator));
}

CAtlasDistCalcVirtualList::CAtlasDistCalcVirtualList(LPCTSTR pszFolder) : COVVirtualData(TRUE) {
    OpenIn(pszFolder);
}

void CAtlasDistCalcVirtualList::OpenIn(const CString& strFolder) {
    atlasplaces::OpenPlaceFiles(*this, strFolder, "distcalc", "Unable to open %s");
}

CAtlasDistCalcVirtualList::~CAtlasDistCalcVirtualList() {
    if (m_bDataOpen) {
        // In MFC, Abort closes a file without throwing, where Close can throw; an exception must
        // not leave a destructor.
        m_dataFile.Abort();
        m_bDataOpen = FALSE;
    }
}

long CAtlasDistCalcVirtualList::ReadRecord(long* pValue, CString* pTitle, CString* pText1,
                                           CString* pText2) {
    return ReadRecordLine(pValue, pTitle, pText1, pText2);
}

BOOL CAtlasDistCalcVirtualList::ParseRecord(char* pszLine) {
    // A blank line leaves the last RIN, name and coordinates as the previous record set them.
    if (!atlasplaces::ParsePlaceLine(pszLine, TRUE, &m_current))
        return FALSE;
    m_nLastRin = m_current.nValue;
    m_strLastName = m_current.strTitle;
    m_strLastLatitude = m_current.strText1;
    m_strLastLongitude = m_current.strText2;
    return TRUE;
}

long CAtlasDistCalcVirtualList::SeekToRecord(long nPos) {
    return SeekToRecordLine(nPos);
}
