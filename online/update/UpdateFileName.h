#pragma once
// The names of the files an update downloads, read in one place: the
// monthly article updates and Month In Brief texts ("up"/"mb", the year and
// month as YYYYMM at characters 2 to 7, counted from 0), the "Spotlight On"
// articles ("kx", the century digit C, the year YY, "9", the month MM: the
// year is 1800 + 100 C + YY), and the flag increment files ("flg" and five
// digits, ".inc"). A name's first eight characters in lower case are its
// group, its last three its revision; later revisions of a file share the
// group and compare greater as text. The digits are checked before any
// month table is looked up.
#include "platform/afx/afx_string.h"

struct UpdateFileName {
    enum Kind { unknown, dated, spotlight, flagIncrement };
    Kind kind = unknown;
    int year = 0;
    int month = 0;    // 1 to 12 for dated and spotlight names
    long number = 0;  // flag increment files
    CString group;    // the first eight characters, lower case
    CString revision; // the last three, lower case ("rcv" counts as "000" for "kx")
};

// A dated name: any two letters, YYYYMM, then "." and its extension.
BOOL ParseDatedName(const CString& strName, UpdateFileName* pOut);
// "kx" + C YY "9" MM, then "." and its extension.
BOOL ParseSpotlightName(const CString& strName, UpdateFileName* pOut);
// "flg" + five digits + ".inc", in any case.
BOOL ParseFlagIncrementName(const CString& strName, UpdateFileName* pOut);

// A name's group (its first eight characters) and revision (its last
// three), both in lower case; for a "Spotlight On" name "rcv" is "000".
void UpdateFileRevision(const CString& strName, BOOL bSpotlight, CString* pGroup,
                        CString* pRevision);

// "January" to "December"; empty for any other number.
CString UpdateMonthName(int nMonth);
// "January 2001".
CString UpdateMonthText(int nYear, int nMonth);
