/*
 * Converts between text codes and numbers by way of one class table. A number is the class base
 * plus a serial, plus OnlineOffset for an online item. The constructor finds the row by text
 * pattern. The other queries find it again from the number on each call, through GetClassIndex, so
 * they throw when no class fits; only IsOnline works on the digits alone.
 */
#include "core/data/Rin.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CRinException, CException)
IMPLEMENT_DYNAMIC(CRin, CObject)

// Order matters where patterns overlap: the first match wins.
const RinClass RinClassTable[18] = {
    {"0#0######", "######", "%06d", 0, 1000000, 1, 0, 0x0001},
    {"0#1######", "pc######", "pc%06d", 1000000, 1000000, 2, 4032, 0x0006},
    {"0#2######", "lr######", "lr%06d", 2000000, 1000000, 3, 4032, 0x0006},
    {"0#3######", "mp######", "mp%06d", 3000000, 1000000, 4, 143, 0x000C},
    {"0#401####", "am00####", "am00%04d", 4010000, 10000, 5, 4030, 0x1002},
    {"0#402####", "vd00####", "vd00%04d", 4020000, 10000, 6, 4031, 0x0012},
    {"0#403####", "si00####", "si00%04d", 4030000, 10000, 7, 4033, 0x0042},
    {"0#404####", "qr00####", "qr00%04d", 4040000, 10000, 8, 4035, 0x0402},
    {"0#405####", "bu00####", "bu00%04d", 4050000, 10000, 9, 4035, 0x0802},
    {"0#406####", "tm00####", "tm00%04d", 4060000, 10000, 10, 330, 0x0200},
    {"0#5######", "kx######", "kx%06d", 5000000, 1000000, 11, 0, 0x0001},
    {"0#6######", "au######", "au%06d", 6000000, 1000000, 12, 187, 0x0022},
    {"0#7######", "sy######", "sy%06d", 7000000, 1000000, 13, 0, 0x0001},
    {"0#8######", "ma######", "ma%06d", 8000000, 1000000, 14, 0, 0x0001},
    {"0#9######", "in######", "in%06d", 9000000, 1000000, 15, 0, 0x0004},
    {"1#0######", "ws######", "ws%06d", 100000000, 1000000, 16, 0, 0x0080},
    {"1#1######", "up######", "up%06d", 101000000, 1000000, 17, 0, 0x0100},
    {"", "", "", 0, 0, 0, 0, 0},
};

// Both strings must end at the same step, so a longer or shorter text fails. An empty pattern
// matches an empty text, which is why the table loops test for the end row before they match.
BOOL MatchRinPattern(const char* pszPattern, const char* pszText) {
    for (;; ++pszPattern, ++pszText) {
        if (*pszPattern == '\0' || *pszText == '\0')
            return *pszPattern == *pszText;
        if (*pszPattern == '#') {
            if (*pszText < '0' || *pszText > '9')
                return FALSE;
        } else if (*pszPattern != *pszText) {
            return FALSE;
        }
    }
}

// Letters must match in case, and a NULL or empty code ends in the exception. For "pc000123"
// online the sum is 1000000 + 123 + 10000000 = 11000123.
CRin::CRin(LPCTSTR pszCode, BOOL bOnline) : m_nNumber(0) {
    const char* code = pszCode ? pszCode : "";
    const RinClass* row = RinClassTable;
    while (row->pszDigitPattern[0] != '\0' && !MatchRinPattern(row->pszTextPattern, code))
        ++row;
    if (row->pszDigitPattern[0] == '\0')
        throw new CRinException(CRinException::noClassForCode);
    // The pattern has matched, so the '#' places are digits: they are the serial.
    long serial = 0;
    // Only '#' places count: in "am001234" the two zeros are literal, so the serial is 1234 and
    // the number 4011234.
    for (const char *p = row->pszTextPattern, *c = code; *p; ++p, ++c)
        if (*p == '#')
            serial = serial * 10 + (*c - '0');
    m_nNumber = row->nBase + serial + (bOnline ? OnlineOffset : 0);
}

// The second digit of each digit pattern is free because OnlineOffset changes it, so the disc and
// online numbers of an item share a row: 001000123 and 011000123 are both "pc".
int CRin::GetClassIndex() const {
    char text[16];
    // Going through 32 unsigned bits turns a negative number into ten digits, which no nine-place
    // pattern matches, so it throws instead of finding a class.
    std::snprintf(text, sizeof text, "%09lu",
                  static_cast<unsigned long>(static_cast<uint32_t>(m_nNumber)));
    for (int i = 0; RinClassTable[i].pszDigitPattern[0] != '\0'; ++i)
        if (MatchRinPattern(RinClassTable[i].pszDigitPattern, text))
            return i;
    throw new CRinException(CRinException::noClassForNumber);
}

int CRin::GetClassId() const {
    return RinClassTable[GetClassIndex()].nClassId;
}

UINT CRin::GetIconId() const {
    return RinClassTable[GetClassIndex()].nIconId;
}

// The remainder drops both base and online offset, so 11000123 gives "pc000123" and the code alone
// no longer tells whether the item was online.
CString CRin::GetCode() const {
    const RinClass& row = RinClassTable[GetClassIndex()];
    CString code;
    code.Format(row.pszTextFormat, static_cast<int>(m_nNumber % row.nModulus));
    return code;
}

BOOL CRin::HasFlag(DWORD dwFlag) const {
    return (RinClassTable[GetClassIndex()].dwFlags & dwFlag) ? TRUE : FALSE;
}

// Tests the ten-millions digit for exactly 1: 111000005 leaves 11000005, then 1.
BOOL CRin::IsOnline() const {
    return (m_nNumber % 100000000) / 10000000 == 1 ? TRUE : FALSE;
}
