/*
 * Opens a join of two tables on one list number and exchanges its five columns. OpenForMtl stores
 * the number in m_mtlParam first, because the field exchange binds the parameter from there.
 */
#include "core/data/FlagExtrasSet.h"

IMPLEMENT_DYNAMIC(CFlagExtrasSet, CXRecordset)

CFlagExtrasSet::CFlagExtrasSet(CXDatabase* pDatabase) : CXRecordset(pDatabase) {
    m_nFields = 5;
}

void CFlagExtrasSet::DoFieldExchange(CDaoFieldExchange* pFX) {
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(pFX, "[RIT]", m_RIT);
    DFX_Text(pFX, "[TYPE]", m_TYPE);
    DFX_Text(pFX, "[TITLE]", m_TITLE);
    DFX_Text(pFX, "[DESCRIPTION]", m_DESCRIPTION);
    DFX_Text(pFX, "[MTL]", m_MTL);
    pFX->SetFieldType(CDaoFieldExchange::param);
    DFX_Text(pFX, "MtlParam", m_mtlParam);
}

BOOL CFlagExtrasSet::OpenForMtl(const CString& strMtl) {
    // The list number travels as a parameter rather than as a literal in the text.
    m_mtlParam = strMtl;
    // Must match the single DFX call made under the param field type.
    m_nParams = 1;
    try {
        // The AS names give the joined columns the names that DoFieldExchange asks for, so the two
        // must change together.
        CDaoRecordset::Open(
            AFX_DAO_USE_DEFAULT_TYPE,
            "SELECT DISTINCTROW [Flag File MTL].RIT AS RIT, [Flag File].Type AS TYPE, "
            "[Flag File].Title AS TITLE, [Flag File].Description AS DESCRIPTION, "
            "[Flag File MTL].[MTL Number] AS MTL FROM [Flag File] INNER JOIN [Flag File MTL] "
            "ON [Flag File].RIT = [Flag File MTL].RIT "
            "WHERE (([Flag File MTL].[MTL Number]) = [MtlParam])",
            0);
        return TRUE;
    } catch (CDaoException* e) {
        e->ReportError();
        e->Delete();
        return FALSE;
    }
}
