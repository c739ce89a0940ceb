/*
 * Builds an UpdateList from the text of the list, one line per call. AddUpdateListLine splits a
 * line at its first colon, lets Values cut the rest at the bars and appends the result to the
 * vector that the key selects. Names and sizes arrive on separate lines and are stored
 * independently; nothing here checks that their counts agree.
 */
#include "online/update/UpdateList.h"

#include <algorithm>

namespace {

std::vector<CString> Values(const CString& text) {
    std::vector<CString> values;
    int start = 0;
    const int n = text.GetLength();
    // The test includes n so that the text after the last bar is taken too. "A| B||C" gives "A"
    // and "C".
    while (start <= n) {
        int bar = text.Find('|', start);
        if (bar < 0)
            bar = n;
        const CString v = text.Mid(start, bar - start);
        if (!v.IsEmpty() && v[0] != ' ')
            values.push_back(v);
        start = bar + 1;
    }
    return values;
}

void AddSizes(std::vector<DWORD>& sizes, const std::vector<CString>& values) {
    for (const CString& v : values) {
        // Leading digits only, and never more than a DWORD holds.
        unsigned long long n = 0;
        // Capping after every digit keeps the product small enough for 64 bits however long the
        // number is. "5000 KB" gives 5000, and a value without leading digits still adds a 0.
        for (int i = 0; i < v.GetLength() && v[i] >= '0' && v[i] <= '9'; ++i)
            n = std::min<unsigned long long>(n * 10 + (v[i] - '0'), 0xFFFFFFFFull);
        sizes.push_back(static_cast<DWORD>(n));
    }
}

void AddNames(std::vector<CString>& names, const std::vector<CString>& values) {
    // Appending means that several lines with the same key add up.
    names.insert(names.end(), values.begin(), values.end());
}

} // namespace

BOOL IsUpdateListEnd(const CString& strLine) {
    // Left returns a shorter line whole, so no length test is needed.
    return strLine.Left(8).CompareNoCase("Checksum") == 0;
}

// TRUE means only that the list goes on, not that the line added something.
BOOL AddUpdateListLine(UpdateList& list, const CString& strLine) {
    if (IsUpdateListEnd(strLine))
        return FALSE;
    if (strLine.IsEmpty() || strLine[0] == ';')
        return TRUE;
    const int colon = strLine.Find(':');
    if (colon < 0)
        return TRUE;
    // Keys are compared exactly: "up" or a key with a blank before the colon matches none of them.
    const CString key = strLine.Left(colon);
    const std::vector<CString> values = Values(strLine.Mid(colon + 1));
    if (key == "FL") {
        // An "FL" line without usable values keeps the name from an earlier one.
        if (!values.empty())
            list.newestFlag = values.front();
    } else if (key == "FLSZ") {
        AddSizes(list.flagSizes, values);
    } else if (key == "UP") {
        AddNames(list.articleUpdates.names, values);
    } else if (key == "UPSZ") {
        AddSizes(list.articleUpdates.sizes, values);
    } else if (key == "MB") {
        AddNames(list.briefTexts.names, values);
    } else if (key == "MBSZ") {
        AddSizes(list.briefTexts.sizes, values);
    } else if (key == "MBGIF") {
        AddNames(list.briefPictures.names, values);
    } else if (key == "MBGIFSZ") {
        AddSizes(list.briefPictures.sizes, values);
    } else if (key == "SO") {
        AddNames(list.spotlights.names, values);
    } else if (key == "SOSZ") {
        AddSizes(list.spotlights.sizes, values);
    }
    return TRUE;
}
