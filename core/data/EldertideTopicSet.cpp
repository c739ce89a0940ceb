/*
 * Binds one output column, the number its constructor puts in m_nFields.
 */
#include "core/data/EldertideTopicSet.h"

IMPLEMENT_DYNAMIC(CEldertideTopicSet, CXRecordset)

void CEldertideTopicSet::DoFieldExchange(CDaoFieldExchange* pFX) {
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(pFX, "[Title]", m_Title);
}
