/*
 * Opens record sets as dynasets unless a subclass changes m_nDefaultType, and shows DAO errors
 * before passing them on.
 */
#include "core/data/XRecordset.h"

IMPLEMENT_DYNAMIC(CXRecordset, CDaoRecordset)

CXRecordset::CXRecordset(CXDatabase* pDatabase) : CDaoRecordset(pDatabase) {
    m_nDefaultType = dbOpenDynaset;
}

BOOL CXRecordset::Open(LPCTSTR lpszSQL, BOOL bReadOnly) {
    try {
        CDaoRecordset::Open(AFX_DAO_USE_DEFAULT_TYPE, lpszSQL, bReadOnly ? dbReadOnly : 0);
    } catch (CDaoException* e) {
        e->ReportError();
        // Rethrows the same exception object, so it is not deleted here; whoever finally catches
        // it must do that.
        throw;
    }
    return TRUE;
}
