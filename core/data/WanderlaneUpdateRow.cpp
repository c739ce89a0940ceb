#include "core/data/WanderlaneUpdateRow.h"

#include "core/data/FlagSet.h"
#include "core/data/WanderlaneRandomSet.h"
#include "core/data/WanderlaneStatsSet.h"
#include "core/data/XRecordset.h"

namespace {

// Every column of [Wanderlane Data], for adding rows.
class CWanderlaneRowSet : public CXRecordset {
public:
    explicit CWanderlaneRowSet(CXDatabase* pDatabase) : CXRecordset(pDatabase) {
        m_nFields = 12;
        m_strFilter = "1 = 0"; // adds only: no row needs reading
    }
    CString GetDefaultSQL() override { return "[Wanderlane Data]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override {
        pFX->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Text(pFX, "[Title]", m_Title);
        DFX_Text(pFX, "[Rin Code]", m_RinCode);
        DFX_Text(pFX, "[Category]", m_Category);
        DFX_Text(pFX, "[Content]", m_Content);
        DFX_Text(pFX, "[Which CD]", m_WhichCD);
        DFX_Text(pFX, "[Show In Wanderlane]", m_Show);
        DFX_Long(pFX, "[Random]", m_Random);
        DFX_Short(pFX, "[RandomCategory]", m_RandomCategory);
        DFX_Long(pFX, "[RandomContent]", m_RandomContent);
        DFX_Short(pFX, "[RandomCategoryContent]", m_RandomCategoryContent);
        DFX_Short(pFX, "[RandomMedia]", m_RandomMedia);
        DFX_Short(pFX, "[RandomCategoryMedia]", m_RandomCategoryMedia);
    }
    CString m_Title, m_RinCode, m_Category, m_Content, m_WhichCD, m_Show;
    long m_Random = 0;
    short m_RandomCategory = 0;
    long m_RandomContent = 0;
    short m_RandomCategoryContent = 0, m_RandomMedia = 0, m_RandomCategoryMedia = 0;
};

} // namespace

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
    CWanderlaneRowSet row(pDatabase);
    row.Open(NULL, FALSE);
    row.AddNew();
    row.m_Title = strTitle;
    row.m_RinCode = WanderlaneRinCode(strCode);
    row.m_Category = strCategory;
    row.m_Content = strType == "ET" ? "Centry" : "OnLine";
    row.m_WhichCD = "0";
    row.m_Show = "Y";
    // A count of 0 has no number below it: such rows get -1, as the columns that do not apply.
    row.m_Random = WanderlaneRandomOrder(allRow.GetCount(0));
    row.m_RandomCategory =
        static_cast<short>(category ? WanderlaneRandomOrder(allRow.GetCount(category)) : -1);
    row.m_RandomContent = -1;
    row.m_RandomCategoryContent = row.m_RandomMedia = row.m_RandomCategoryMedia = -1;
    row.Update();
}
