/*
 * Exchanges the nine columns of [Flag File] and can narrow the rows to a keyword query.
 * SetKeywordFilter lets a temporary CKeywordSet run the query, then keeps the filter text and the
 * RITs that fill its parameters.
 */
#include "core/data/FlagSet.h"

#include "core/data/KeywordSet.h"

IMPLEMENT_DYNAMIC(CFlagSet, CXRecordset)

const char* const OvCategoryCodes[8] = {"GEO", "HIS", "HUM", "IND", "LIF", "PHY", "REC", "SOC"};

CFlagSet::CFlagSet(CXDatabase* pDatabase) : CXRecordset(pDatabase) {
    m_nFields = 9;
}

void CFlagSet::DoFieldExchange(CDaoFieldExchange* pFX) {
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(pFX, "[RIT]", m_RIT);
    DFX_Text(pFX, "[Type]", m_Type);
    DFX_Text(pFX, "[URL]", m_URL);
    DFX_Text(pFX, "[Article TimeStamp]", m_ArticleTimeStamp);
    DFX_Text(pFX, "[Title]", m_Title);
    DFX_Text(pFX, "[Category]", m_Category);
    DFX_Text(pFX, "[Description]", m_Description);
    DFX_Text(pFX, "[Graphics List]", m_GraphicsList);
    DFX_Double(pFX, "[Year]", m_Year);
    pFX->SetFieldType(CDaoFieldExchange::param);
    if (pFX->m_nOperation == CDaoFieldExchange::AddToParameterList)
        BindKeywordRits(pFX, m_keywordRits);
}

DWORD CFlagSet::GetCategoryBit() const {
    // The index in the code table is the bit number: "HUM" is at index 2 and gives 0x04. Case is
    // ignored.
    for (int i = 0; i < 8; ++i)
        if (m_Category.CompareNoCase(OvCategoryCodes[i]) == 0)
            return 1u << i;
    return 0;
}

void CFlagSet::SetKeywordFilter(LPCTSTR pszQuery) {
    CKeywordSet keywords(static_cast<CXDatabase*>(m_pDatabase));
    m_strFilter = keywords.BuildFilter(pszQuery ? pszQuery : "");
    // The filter names its parameters by position, so text, RITs and count must come from the same
    // BuildFilter call.
    m_keywordRits = keywords.GetFilterRits();
    m_nParams = static_cast<int>(m_keywordRits.size());
}
