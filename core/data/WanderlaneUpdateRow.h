#pragma once
// The [Wanderlane Data] row the update process writes for a history topic or
// a special report it adds.
#include "core/data/XDatabase.h"

class CWanderlaneStatsSet;

// The item's text code as the row's decimal Rin Code: a leading "kx", "sy"
// or "ma" becomes "15", "17" or "18" (the online RIN of those classes).
CString WanderlaneRinCode(const CString& strCode);

// Adds the row: Content "Centry" for a history topic ("ET"), "OnLine" for a
// special report ("OL"); Random and RandomCategory drawn below the counts of
// the "All" statistics row (-1 when a count gives no range), -1 in the other
// order columns. Reports and rethrows a DAO error, like any record set.
void AddWanderlaneUpdateRow(CXDatabase* pDatabase, const CString& strTitle, const CString& strCode,
                            const CString& strCategory, const CString& strType,
                            const CWanderlaneStatsSet& allRow);
