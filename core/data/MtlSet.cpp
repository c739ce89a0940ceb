/*
 * Exchanges two text output columns, matching the two fields counted in m_nFields.
 */
#include "core/data/MtlSet.h"

IMPLEMENT_DYNAMIC(CMtlSet, CXRecordset)

void CMtlSet::DoFieldExchange(CDaoFieldExchange* pFX) {
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(pFX, "[MTL Number]", m_MTLNumber);
    DFX_Text(pFX, "[RIT]", m_RIT);
}
