/*
 * Binds the four output columns to their members; both RINs are exchanged as longs and both titles
 * as text.
 */
#include "core/data/TimelinesSet.h"

IMPLEMENT_DYNAMIC(CTimelinesSet, CXRecordset)

void CTimelinesSet::DoFieldExchange(CDaoFieldExchange* pFX) {
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "[RIN]", m_RIN);
    DFX_Text(pFX, "[Title]", m_Title);
    DFX_Long(pFX, "[Article RIN]", m_ArticleRIN);
    DFX_Text(pFX, "[Article Title]", m_ArticleTitle);
}
