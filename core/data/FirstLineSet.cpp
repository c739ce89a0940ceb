/*
 * Binds two output columns, the number its constructor puts in m_nFields.
 */
#include "core/data/FirstLineSet.h"

IMPLEMENT_DYNAMIC(FirstLineSet, CXRecordset)

void FirstLineSet::DoFieldExchange(CDaoFieldExchange* pFX) {
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(pFX, "[Rin Code]", m_RinCode);
    DFX_Text(pFX, "[First Line]", m_FirstLine);
}
