/*
 * Recognises the three kinds of update file names and splits them into date or number, group and
 * revision. Each Parse function checks the whole pattern, fills a local UpdateFileName and copies
 * it out only on success, so a refused name leaves the caller's structure unchanged.
 * UpdateFileRevision supplies group and revision for all three.
 */
#include "online/update/UpdateFileName.h"

namespace {

// Slot 0 is empty so that a month number is its own index.
const char* const kMonths[13] = {"",        "January",  "February", "March",  "April",
                                 "May",     "June",     "July",     "August", "September",
                                 "October", "November", "December"};

// Accepts plain digits only, with no sign or blank, and leaves *pValue alone on failure. The
// callers ask for at most five digits, so the int cannot overflow.
bool Digits(const CString& s, int from, int count, int* pValue) {
    if (s.GetLength() < from + count)
        return false;
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const char c = s[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *pValue = v;
    return true;
}

bool Letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Eight characters, a dot and a three-character extension.
bool EightDotThree(const CString& s) {
    // Tested first by the callers, so the fixed positions they read afterwards exist.
    return s.GetLength() == 12 && s[8] == '.';
}

} // namespace

void UpdateFileRevision(const CString& strName, BOOL bSpotlight, CString* pGroup,
                        CString* pRevision) {
    CString lower = strName;
    lower.MakeLower();
    *pGroup = lower.Left(8);
    *pRevision = lower.Right(3);
    // Revisions are compared as text, where letters sort after digits: "rcv" would rank above
    // "001", while "000" ranks below it.
    if (bSpotlight && *pRevision == "rcv")
        *pRevision = "000";
}

// "UP200103.001" gives year 2001, month 3, group "up200103" and revision "001".
BOOL ParseDatedName(const CString& strName, UpdateFileName* pOut) {
    UpdateFileName n;
    if (!EightDotThree(strName) || !Letter(strName[0]) || !Letter(strName[1]) ||
        !Digits(strName, 2, 4, &n.year) || !Digits(strName, 6, 2, &n.month) || n.month < 1 ||
        n.month > 12)
        return FALSE;
    n.kind = UpdateFileName::dated;
    UpdateFileRevision(strName, FALSE, &n.group, &n.revision);
    *pOut = n;
    return TRUE;
}

// "kx201905.001" has century digit 2, year 01 and month 05: 1800 + 200 + 1 is 2001, May.
// ParseDatedName accepts the same name as May 2019, so success there does not rule out a name of
// this kind.
BOOL ParseSpotlightName(const CString& strName, UpdateFileName* pOut) {
    UpdateFileName n;
    int century = 0, yy = 0;
    if (!EightDotThree(strName) || (strName[0] != 'k' && strName[0] != 'K') ||
        (strName[1] != 'x' && strName[1] != 'X') || !Digits(strName, 2, 1, &century) ||
        !Digits(strName, 3, 2, &yy) || strName[5] != '9' || !Digits(strName, 6, 2, &n.month) ||
        n.month < 1 || n.month > 12)
        return FALSE;
    n.kind = UpdateFileName::spotlight;
    n.year = 1800 + 100 * century + yy;
    UpdateFileRevision(strName, TRUE, &n.group, &n.revision);
    *pOut = n;
    return TRUE;
}

// "FLG00012.INC" gives number 12, group "flg00012" and revision "inc".
BOOL ParseFlagIncrementName(const CString& strName, UpdateFileName* pOut) {
    UpdateFileName n;
    int number = 0;
    CString lower = strName;
    lower.MakeLower();
    if (lower.GetLength() != 12 || lower.Left(3) != "flg" || !Digits(lower, 3, 5, &number) ||
        lower.Right(4) != ".inc")
        return FALSE;
    n.kind = UpdateFileName::flagIncrement;
    n.number = number;
    UpdateFileRevision(strName, FALSE, &n.group, &n.revision);
    *pOut = n;
    return TRUE;
}

CString UpdateMonthName(int nMonth) {
    return nMonth >= 1 && nMonth <= 12 ? kMonths[nMonth] : "";
}

CString UpdateMonthText(int nYear, int nMonth) {
    CString text;
    text.Format("%s %d", static_cast<LPCTSTR>(UpdateMonthName(nMonth)), nYear);
    return text;
}
