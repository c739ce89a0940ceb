#pragma once
// The update list ("online.upd") as the update reads it: KEY ":" VALUES lines
// whose values are separated by "|", up to the first line that begins with
// "Checksum" (in any case). Empty values and values that begin with a blank
// are skipped; sizes are read by their leading digits.
#include "platform/afx/afx_string.h"

#include <vector>

struct UpdateListFiles {
    std::vector<CString> names;
    std::vector<DWORD> sizes;
};

struct UpdateList {
    CString newestFlag;             // "FL": only the first value, the last such line
    std::vector<DWORD> flagSizes;   // "FLSZ": the newest file's first
    UpdateListFiles articleUpdates; // "UP", "UPSZ"
    UpdateListFiles briefTexts;     // "MB", "MBSZ"
    UpdateListFiles briefPictures;  // "MBGIF", "MBGIFSZ"
    UpdateListFiles spotlights;     // "SO", "SOSZ"
};

// FALSE for the line that ends the list; comment lines and lines with other
// keys add nothing.
BOOL AddUpdateListLine(UpdateList& list, const CString& strLine);
BOOL IsUpdateListEnd(const CString& strLine);
