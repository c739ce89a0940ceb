/*
 * Turns category and content indexes into the filter conditions, row names and cache keys used by
 * the browse queries. kConditions and kStatsRows are both looked up by content index, while
 * kContentEntries is in display order and carries the index of each row. BuildItemFilter joins the
 * conditions that apply with AND, and an index outside the tables adds none.
 */
#include "browse/wanderlane/WanderlaneVocabulary.h"

#include "core/data/FlagSet.h"

namespace wanderlane {

namespace {
// The position is the content index, so the order must stay in step with kStatsRows and with the
// numbers in kContentEntries. Index 11 is the one that covers several codes.
const char* const kConditions[kContentCount] = {
    "",
    "= 'Artcl'",
    "= 'Animt'",
    "= 'Video'",
    "= 'Pict'",
    "= 'PicSnd'",
    "= 'Simul'",
    "= 'VirRel'",
    "= 'Map'",
    "= 'OnLine'",
    "= 'Centry'",
    "IN ('Animt','Map','PicSnd','Pict','Simul','Video','VirRel')",
    "= 'TimeLine'"};
const char* const kStatsRows[kContentCount] = {"All",    "Artcl", "Animt",   "Video", "Pict",
                                               "PicSnd", "Simul", "VirRel",  "Map",   "OnLine",
                                               "Centry", "Media", "TimeLine"};

void AppendCondition(CString& filter, const char* pszCondition, char c) {
    if (!filter.IsEmpty())
        filter += " AND ";
    CString part;
    part.Format("%s'%c'", pszCondition, c);
    filter += part;
}
} // namespace

const char* const kCategoryCaptions[kCategoryCount] = {
    "All categories", "Geography",      "History",    "Humanities",    "Industry/Tech.",
    "Life Science",   "Phys. Sci/Math", "Recreation", "Social Science"};

// A row's position is not its content index: row 1, Animations, stands for index 2, and Articles
// below it for index 1.
const ContentEntry kContentEntries[kContentCount] = {
    {"All Content", 0, true}, {"Animations", 2, false},     {"Articles", 1, true},
    {"Atlas", 8, true},       {"Olden Days", 10, true},     {"BubbleViews", 7, true},
    {"Media", 11, true},      {"Pictures", 4, true},        {"Simulations", 6, false},
    {"Sounds", 5, true},      {"Special Reports", 9, true}, {"Timelines", 12, true},
    {"Videos", 3, true}};

const char* CategoryCode(int nCategory) {
    // OvCategoryCodes has no entry for "all", hence the shift by one: category 1 reads element 0.
    return nCategory >= 1 && nCategory < kCategoryCount ? OvCategoryCodes[nCategory - 1] : "";
}

BYTE CategoryBit(const CString& strCode) {
    for (int i = 1; i < kCategoryCount; ++i)
        if (strCode == OvCategoryCodes[i - 1])
            return static_cast<BYTE>(1u << (i - 1));
    return 0;
}

const char* ContentCondition(int nContent) {
    return nContent >= 0 && nContent < kContentCount ? kConditions[nContent] : "";
}

const char* StatsRowName(int nContent) {
    return nContent >= 0 && nContent < kContentCount ? kStatsRows[nContent] : "All";
}

CString BuildItemFilter(int nCategory, int nContent, char cShow, char cWhichCD,
                        char cExcludeArticles) {
    // Category 1, content 3 and show flag 'Y', with the other flags 0, give [Category] = 'GEO' AND
    // [Content] = 'Video' AND [Show In Wanderlane] = 'Y', with one more blank before the last
    // bracket.
    CString filter;
    if (nCategory != 0 && *CategoryCode(nCategory))
        filter.Format("[Category] = '%s'", CategoryCode(nCategory));
    if (nContent != 0 && *ContentCondition(nContent)) {
        if (!filter.IsEmpty())
            filter += " AND ";
        CString part;
        part.Format("[Content] %s", ContentCondition(nContent));
        filter += part;
    }
    // The leading blanks are the shipped filters' own; the count cache keys
    // do not depend on them.
    if (cShow)
        AppendCondition(filter, " [Show In Wanderlane] = ", cShow);
    if (cWhichCD)
        AppendCondition(filter, " [Which CD] = ", cWhichCD);
    if (cExcludeArticles) {
        if (!filter.IsEmpty())
            filter += " AND ";
        filter += "  NOT [CONTENT] = 'Artcl'";
    }
    return filter;
}

CString CountCacheKey(int nCategory, int nContent, char cWhichCD, char cShow) {
    char text[32];
    // Hexadecimal keeps each index to one character, content 12 being C. Category 2, content 11
    // and a zero cWhichCD give a key ending in 2B, since the zero cuts off the show flag after it.
    std::snprintf(text, sizeof text, "%X%X%c%c", static_cast<unsigned>(nCategory),
                  static_cast<unsigned>(nContent), cWhichCD, cShow);
    // The key ends at the first zero character, as a C string does.
    return CString("Wanderlane Records-") + text;
}

} // namespace wanderlane
