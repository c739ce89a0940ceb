#include "core/data/WanderlaneUpdateRow.h"

#include "core/data/FlagSet.h"
#include "core/data/WanderlaneRandomSet.h"
#include "core/data/WanderlaneStatsSet.h"
#include "core/data/WlrcSet.h"

CString WanderlaneRinCode(const CString& strCode) {
    static const char* const kPrefixes[3][2] = {{"kx", "15"}, {"sy", "17"}, {"ma", "18"}};
    for (const auto& p : kPrefixes)
        if (strCode.Left(2) == p[0])
            return CString(p[1]) + strCode.Mid(2);
    return strCode;
}

void AddWanderlaneUpdateRow(CXDatabase* pDatabase, const CString& strTitle, const CString& strCode,
                            const CString& strCategory, const CString& strType,
                            const CWanderlaneStatsSet& allRow) {
    int category = 0;
    for (int i = 0; i < 8; ++i)
        if (strCategory.CompareNoCase(OvCategoryCodes[i]) == 0)
            category = i + 1;
    CWlrcSet row(pDatabase);
    row.m_strFilter = "1 = 0"; // adds only: no row needs reading
    row.Open(NULL, FALSE);
    row.AddNew();
    row.m_Title = strTitle;
    row.m_RinCode = WanderlaneRinCode(strCode);
    row.m_Category = strCategory;
    row.m_Content = strType == "ET" ? "Centry" : "OnLine";
    row.m_WhichCD = "0";
    row.m_ShowInWanderlane = "Y";
    // A count of 0 has no number below it: such rows get -1, as the columns that do not apply.
    row.m_Random = WanderlaneRandomOrder(allRow.GetCount(0));
    row.m_RandomCategory =
        static_cast<short>(category ? WanderlaneRandomOrder(allRow.GetCount(category)) : -1);
    row.m_RandomContent = -1;
    row.m_RandomCategoryContent = row.m_RandomMedia = row.m_RandomCategoryMedia = -1;
    row.Update();
}
