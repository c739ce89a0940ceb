#pragma once
// What the reader has chosen on the year dial, and its compact key: "A", the
// year's digits, "D" for A.D. ("B" ... "C" for B.C.), the digit just below a
// span replaced by "#" and up to three leading zeros dropped, so the decade
// 1990 A.D. is A199#D. The key is the title search's query, what the history
// keeps and what article links carry; era mode has the empty key.
#include "platform/afx/afx.h"

enum EradialMode { kModeYear = 0, kModeDecade, kModeCentury, kModeMillennium, kModeEra };

struct EradialSelection {
    int nFresh = 1; // 1 until the first search
    int nThousands = 0;
    int nHundreds = 0;
    int nTens = 0;
    int nUnits = 0;
    int nStep = kModeDecade; // 0 year .. 3 millennium
    int nEraMode = 0;
    int nMode = kModeDecade; // as the step, or 4 era
    int nAD = 1;
    int nCategory = 0; // 0 all, 1..8 the subject categories
    int nEra = 0;      // 1-based era number, 0 none
    CString strKey;
    CString strTitle = "Erascope";

    // Mode and title do not count; the keys compare case-sensitively.
    BOOL IsDifferent(const EradialSelection* pOther) const;
};

// The key and the display title of a year search from the dial's four-digit
// year text (e.g. "1995") and its span.
void BuildSelectionKey(const CString& strYear, int nStep, BOOL bAD, CString& strKey,
                       CString& strTitle);

struct ParsedSelectionKey {
    BOOL bEra = FALSE; // the empty key
    int nStep = kModeYear;
    long nYear = 0; // the first year of the span
    BOOL bAD = TRUE;
};

// Reads a key back. Spans that start at the year 0 (A#D, A#0D, A#00D) keep
// their span, so every key the dial makes comes back as it was made.
ParsedSelectionKey ParseSelectionKey(const CString& strKey);
