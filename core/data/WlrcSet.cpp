/*
 * Maps the columns of [Wanderlane Data] to members, so a row added or edited through this set is
 * carried by the one exchange routine that also reads it.
 */
#include "core/data/WlrcSet.h"

IMPLEMENT_DYNAMIC(CWlrcSet, CXRecordset)

CWlrcSet::CWlrcSet(CXDatabase* pDatabase) : CXRecordset(pDatabase) {
    // Has to equal the number of DFX calls in DoFieldExchange, here six texts and six numbers; a
    // column added there needs this raised too.
    m_nFields = 12;
}

void CWlrcSet::DoFieldExchange(CDaoFieldExchange* pFX) {
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(pFX, "[Title]", m_Title);
    DFX_Text(pFX, "[Rin Code]", m_RinCode);
    DFX_Text(pFX, "[Category]", m_Category);
    DFX_Text(pFX, "[Content]", m_Content);
    DFX_Text(pFX, "[Which CD]", m_WhichCD);
    DFX_Text(pFX, "[Show In Wanderlane]", m_ShowInWanderlane);
    DFX_Long(pFX, "[Random]", m_Random);
    DFX_Short(pFX, "[RandomCategory]", m_RandomCategory);
    DFX_Long(pFX, "[RandomContent]", m_RandomContent);
    DFX_Short(pFX, "[RandomCategoryContent]", m_RandomCategoryContent);
    DFX_Short(pFX, "[RandomMedia]", m_RandomMedia);
    DFX_Short(pFX, "[RandomCategoryMedia]", m_RandomCategoryMedia);
}
