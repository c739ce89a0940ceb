/*
 * Converts between the dial's year and span and the compact key. BuildSelectionKey and
 * ParseSelectionKey must agree on where "#" stands, because its distance from the end of the key
 * is what tells the span.
 */
#include "browse/erascope/EradialSelection.h"

#include <cstdlib>

BOOL EradialSelection::IsDifferent(const EradialSelection* pOther) const {
    if (!pOther)
        return TRUE;
    const EradialSelection& o = *pOther;
    return nFresh != o.nFresh || nThousands != o.nThousands || nHundreds != o.nHundreds ||
           nTens != o.nTens || nUnits != o.nUnits || nStep != o.nStep || nEraMode != o.nEraMode ||
           nAD != o.nAD || nCategory != o.nCategory || nEra != o.nEra ||
           strKey.Compare(o.strKey) != 0;
}

void BuildSelectionKey(const CString& strYear, int nStep, BOOL bAD, CString& strKey,
                       CString& strTitle) {
    CString text = strYear;
    const CString original = strYear;
    // For the decade 1990, position is 2 and the digit at index 3 becomes "#", giving A199#D. For
    // the millennium 1000, index 1 is replaced, giving A1#00D. A year search gives position 3 and
    // replaces nothing.
    const int position = 3 - nStep;
    if (position < 3 && position + 1 < text.GetLength())
        text.SetAt(position + 1, '#');
    // At most three zeros go, so the year 0000 still leaves one digit and gives A0D.
    for (int i = 0; i < 3 && !text.IsEmpty() && text[0] == '0'; ++i)
        text.Delete(0);
    strKey = CString(bAD ? "A" : "B") + text + (bAD ? "D" : "C");
    strTitle = original;
    if (nStep == kModeYear) {
        if (!bAD)
            strTitle += " B.C.";
    } else {
        strTitle += bAD ? "'s" : "'s B.C.";
    }
}

ParsedSelectionKey ParseSelectionKey(const CString& strKey) {
    ParsedSelectionKey out;
    if (strKey.IsEmpty()) {
        out.bEra = TRUE;
        return out;
    }
    const int length = strKey.GetLength();
    long number = length > 1 ? std::strtol(static_cast<LPCTSTR>(strKey) + 1, nullptr, 10) : 0;
    // Only four digits are shown: a longer number keeps its last four (taken
    // before the span's factor, so nothing overflows).
    number = number < 0 ? -(number % 10000) : number % 10000;
    // Down to the first digit: a "#" there is a span that starts at 0.
    int counter = 3;
    // Walks back from the digit before the closing letter, counting digits passed before "#". In
    // A1#00D two zeros bring the counter to 1, so the span is a millennium and the 1 read by
    // strtol becomes 1000.
    for (int i = length - 2; i >= 1; --i) {
        if (strKey[i] != '#') {
            --counter;
            continue;
        }
        if (counter == 3) {
            out.nStep = kModeDecade;
            number *= 10;
        } else if (counter == 2) {
            out.nStep = kModeCentury;
            number *= 100;
        } else if (counter == 1) {
            out.nStep = kModeMillennium;
            number *= 1000;
        }
        break;
    }
    out.nYear = number % 10000;
    out.bAD = strKey[0] == 'A';
    return out;
}
