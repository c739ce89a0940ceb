/*
 * Fills the category combo and the report list of the Special Reports pane from two parallel
 * tables, names to show and codes to match. The index is the only link between them: LoadTopics
 * adds the names in table order, and FillList turns an index back into a code. It then walks the
 * flag rows of type OL and adds the matching ones to the list.
 */
#include "online/whatson/OnlineLibraryWnd.h"

#include "core/data/FlagSet.h"
#include "online/cloud/OnlineMessages.h"

IMPLEMENT_DYNAMIC(COnlineLibraryChildWnd, COnlineArticlePanel)
IMPLEMENT_DYNAMIC(COnlineLibraryWnd, COnlineArticlePane)

BEGIN_MESSAGE_MAP(COnlineLibraryChildWnd, COnlineArticlePanel)
ON_REGISTERED_MESSAGE(g_nOnlineLibraryTopicsMsg, OnLoadTopicList)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(COnlineLibraryWnd, COnlineArticlePane)
ON_REGISTERED_MESSAGE(g_nOnlineLibraryLoadMsg, OnLoadData)
END_MESSAGE_MAP()

const char* const COnlineLibraryChildWnd::s_astrCategoryNames[kCategories] = {
    "All Categories",
    "Geography",
    "History",
    "Humanities",
    "Industry and Technology",
    "Life Science",
    "Physical Science and Math",
    "Recreation",
    "Social Science"};
// Entry n is the code of name n in s_astrCategoryNames, so both tables must change together: index
// 6 is PHY here and "Physical Science and Math" there.
const char* const COnlineLibraryChildWnd::s_astrCategoryCodes[kCategories] = {
    "", "GEO", "HIS", "HUM", "IND", "LIF", "PHY", "REC", "SOC"};

UINT COnlineLibraryChildWnd::GetTopicsMessage() const {
    return g_nOnlineLibraryTopicsMsg;
}

void COnlineLibraryChildWnd::LoadTopics() {
    for (const char* name : s_astrCategoryNames)
        m_combo.AddString(name);
}

void COnlineLibraryChildWnd::FillList(int nSel) {
    // Bounds the index before the lookup, so a selection of -1 never reaches the table.
    const CString code = nSel > 0 && nSel < kCategories ? s_astrCategoryCodes[nSel] : "";
    ForEachOnlineFlagRow("OL",
                         "Invalid data discovered in Special Reports data: bad RIT code '%s'.",
                         [&](CFlagSet& set, long rin) {
                             // Case is ignored, so a row holding "phy" is listed under PHY.
                             if (code.IsEmpty() || set.m_Category.CompareNoCase(code) == 0)
                                 m_list.AddItem(rin, set.m_Title, set.m_Description);
                         });
}

COnlineLibraryWnd::COnlineLibraryWnd()
    : COnlineArticlePane({"What's Online -- Special Reports", kBackground, kTitle,
                          "Select a category from the drop-down list below, then choose a "
                          "Special Report.",
                          "SELECT A CATEGORY", 120}) {}
