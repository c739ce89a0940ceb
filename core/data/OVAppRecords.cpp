/*
 * Exchanges two text columns and one long, the three fields the constructor counts in m_nFields.
 */
#include "core/data/OVAppRecords.h"

IMPLEMENT_DYNAMIC(COVAppRecords, CXRecordset)

void COVAppRecords::DoFieldExchange(CDaoFieldExchange* pFX) {
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(pFX, "[Key Value]", m_KeyValue);
    DFX_Text(pFX, "[String Key]", m_StringKey);
    DFX_Long(pFX, "[Number Key]", m_NumberKey);
}
