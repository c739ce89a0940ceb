#pragma once
// One line of an atlas place list split into its fields: "|" ends a field,
// and a line with fewer fields than its layout leaves the rest empty. The
// map search's list (7 fields: -, map RIN, -, three numbers, name) and the
// distance calculator's (9: the same six, latitude, longitude, name).
#include "ui/lists/OVVirtualData.h"

namespace atlasplaces {

enum { kNameLength = 100, kCoordinateLength = 32 };

// Fills the record from the line (which may end in CR LF); FALSE for a line
// that is empty, which ends the list.
BOOL ParsePlaceLine(const char* pszLine, BOOL bDistances, VirtualDataRecord* pRecord);

} // namespace atlasplaces

namespace atlasplaces {

// The folder of a data-file kind on disc 1, asked for with prompting; the
// user exception when it cannot be had (the locator has spoken already).
CString LocatePlaceFolder(int nKind);
// Opens folder + name.dat and then folder + name.ndx; on failure shows the
// message (pszFormat, with "%s" the failing file's path when it has one) and
// raises the user exception.
void OpenPlaceFiles(COVVirtualData& list, const CString& strFolder, LPCTSTR pszName,
                    LPCTSTR pszFormat);

} // namespace atlasplaces
