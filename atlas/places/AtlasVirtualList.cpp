/*
 * Feeds the map search's place files to the COVVirtualData list machinery, using the seven-field
 * layout without coordinates. Construction either opens both files or raises the user exception.
 * Each line parsed refreshes m_current and, from it, the RIN and name that the GetLast methods
 * answer.
 */
#include "atlas/places/AtlasVirtualList.h"

#include "atlas/places/AtlasPlaceRecord.h"
#include "core/app/DataFileKind.h"

IMPLEMENT_DYNAMIC(CAtlasVirtualList, COVVirtualData)

CAtlasVirtualList::CAtlasVirtualList() : COVVirtualData(FALSE) {
    OpenIn(atlasplaces::LocatePlaceFolder(kindAtlasLocations));
}

CAtlasVirtualList::CAtlasVirtualList(LPCTSTR pszFolder) : COVVirtualData(FALSE) {
    OpenIn(pszFolder);
}

void CAtlasVirtualList::OpenIn(const CString& strFolder) {
    // This text has no %s, so the failing path handed to Format does not show.
    atlasplaces::OpenPlaceFiles(*this, strFolder, "map_loc", "Unable to prepare Atlas' data.");
}

CAtlasVirtualList::~CAtlasVirtualList() {
    if (m_bDataOpen) {
        m_dataFile.Abort();
        m_bDataOpen = FALSE;
    }
}

long CAtlasVirtualList::ReadRecord(long* pValue, CString* pTitle, CString*, CString*) {
    // The layout holds no coordinates, so the caller's two text pointers are ignored and their
    // strings stay as they were.
    return ReadRecordLine(pValue, pTitle, nullptr, nullptr);
}

BOOL CAtlasVirtualList::ParseRecord(char* pszLine) {
    if (!atlasplaces::ParsePlaceLine(pszLine, FALSE, &m_current))
        return FALSE;
    m_nLastRin = m_current.nValue;
    m_strLastName = m_current.strTitle;
    return TRUE;
}

long CAtlasVirtualList::SeekToRecord(long nPos) {
    return SeekToRecordLine(nPos);
}
