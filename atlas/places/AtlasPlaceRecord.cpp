/*
 * Turns one text line of a place list into a record, and finds and opens the files that such lists
 * read. ParsePlaceLine handles both layouts, which share their first six fields and end in the
 * name. LocatePlaceFolder and OpenPlaceFiles report failure by raising the user exception, so a
 * caller that gets past them has its folder or both files open.
 */
#include "atlas/places/AtlasPlaceRecord.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace atlasplaces {

BOOL ParsePlaceLine(const char* pszLine, BOOL bDistances, VirtualDataRecord* pRecord) {
    // A null line counts as an empty one and so ends the list too; in both cases the caller's
    // record is left untouched.
    std::string line(pszLine ? pszLine : "");
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.empty())
        return FALSE;
    const int nFields = bDistances ? 9 : 7;
    std::string fields[9];
    size_t at = 0;
    // A bar at the very end puts the start at line.size(), where substr still gives an empty
    // field; beyond that it would throw. "x|1|" thus yields "x", "1" and an empty third field.
    for (int i = 0; i < nFields && at <= line.size(); ++i) {
        // The name is the rest of the line, bars and all.
        const size_t bar = i == nFields - 1 ? std::string::npos : line.find('|', at);
        fields[i] = line.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
        if (bar == std::string::npos)
            break;
        at = bar + 1;
    }
    *pRecord = VirtualDataRecord();
    pRecord->strCode = fields[0].c_str();
    // atol gives 0 for an empty field, so numbers absent from a short line read as 0.
    pRecord->nValue = std::atol(fields[1].c_str());
    pRecord->strCode2 = fields[2].c_str();
    pRecord->nNumber1 = std::atol(fields[3].c_str());
    pRecord->nNumber2 = std::atol(fields[4].c_str());
    pRecord->nNumber3 = std::atol(fields[5].c_str());
    if (bDistances) {
        pRecord->strText1 = fields[6].substr(0, kCoordinateLength).c_str();
        pRecord->strText2 = fields[7].substr(0, kCoordinateLength).c_str();
    }
    pRecord->strTitle = fields[nFields - 1].substr(0, kNameLength).c_str();
    return TRUE;
}

} // namespace atlasplaces

#include <string>

#include "core/services/DataFileLocatorService.h"
#include "core/services/MessageBoxService.h"

namespace atlasplaces {

CString LocatePlaceFolder(int nKind) {
    std::string folder;
    if (!OVLocateDataFile(folder, nKind, 1, TRUE))
        AfxThrowUserException();
    return folder.c_str();
}

void OpenPlaceFiles(COVVirtualData& list, const CString& strFolder, LPCTSTR pszName,
                    LPCTSTR pszFormat) {
    const CString data = strFolder + pszName + ".dat";
    const CString index = strFolder + pszName + ".ndx";
    // The index is tried only once the data file is open, so this flag also tells which path the
    // message names.
    const BOOL dataOpen = list.OpenDataFile(data);
    if (!dataOpen || !list.OpenIndexFile(index)) {
        CString text;
        text.Format(pszFormat, static_cast<LPCTSTR>(dataOpen ? index : data));
        OVMessageBox(text, nullptr, MB_ICONEXCLAMATION);
        AfxThrowUserException();
    }
}

} // namespace atlasplaces
