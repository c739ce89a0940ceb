#pragma once
// What the browse filters are made of: the nine categories and thirteen
// kinds of content by index, the conditions and counts the list asks the
// database for, and the names the reader sees in the two choosers.
#include "platform/afx/afx.h"

namespace wanderlane {

enum { kCategoryCount = 9, kContentCount = 13, kContentMedia = 11 };

// "" for 0 (all), then GEO .. SOC.
const char* CategoryCode(int nCategory);
// The reference's category bit of a code (GEO 1 .. SOC 128), 0 for none.
BYTE CategoryBit(const CString& strCode);
// What [Content] must meet for a content index ("" for 0 or outside).
const char* ContentCondition(int nContent);
// The [Wanderlane Stats] row of a content index.
const char* StatsRowName(int nContent);

// The item list's filter over [Wanderlane Data]; the flags are characters
// the rows must have (0 leaves the condition out).
CString BuildItemFilter(int nCategory, int nContent, char cShow, char cWhichCD,
                        char cExcludeArticles);
// The [Table Data] key under which a filter's row count is kept.
CString CountCacheKey(int nCategory, int nContent, char cWhichCD, char cShow);

// The category chooser's list rows (row = category index).
extern const char* const kCategoryCaptions[kCategoryCount];

// The content chooser's list: rows in the order shown, the content index of
// each, and whether the list offers it.
struct ContentEntry {
    const char* text;
    int content;
    bool listed;
};
extern const ContentEntry kContentEntries[kContentCount];

} // namespace wanderlane
