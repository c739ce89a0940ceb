/*
 * Binds the table's single column to its text member for the recordset.
 */
#include "core/data/SystemSet.h"

IMPLEMENT_DYNAMIC(CSystemSet, CXRecordset)

void CSystemSet::DoFieldExchange(CDaoFieldExchange* pFX) {
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(pFX, "[Last Flag Increment]", m_LastFlagIncrement);
}
