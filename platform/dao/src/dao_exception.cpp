/*
 * Builds, throws and describes DAO exceptions. Both throwing functions allocate with new and throw
 * the pointer, so handlers catch CDaoException*.
 */
#include "platform/dao/dao_exception.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CDaoException, CException)

CDaoException::CDaoException() {}

CDaoException::~CDaoException() {
    delete m_pErrorInfo;
}

BOOL CDaoException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0)
        return FALSE;
    CString text = m_pErrorInfo ? m_pErrorInfo->m_strDescription : CString("Unknown DAO error.");
    // strncpy leaves no terminator when the text fills its limit, so the last place is set by
    // hand: with nMaxError 10, nine characters are copied and index 9 gets the NUL.
    std::strncpy(lpszError, text, nMaxError - 1);
    lpszError[nMaxError - 1] = '\0';
    return TRUE;
}

void AfxThrowDaoException(int nAfxDaoError, SCODE scode) {
    auto* e = new CDaoException;
    e->m_nAfxDaoError = nAfxDaoError;
    e->m_scode = scode;
    throw e;
}

namespace pl::dao {
void ThrowDao(long lErrorCode, const std::string& description) {
    auto* e = new CDaoException;
    e->m_pErrorInfo = new CDaoErrorInfo;
    e->m_pErrorInfo->m_lErrorCode = lErrorCode;
    e->m_pErrorInfo->m_strSource = "DAO.Database";
    e->m_pErrorInfo->m_strDescription = description.c_str();
    // The low 16 bits carry the Jet number: 3021 is 0x0BCD and gives 0x800A0BCD.
    e->m_scode = static_cast<SCODE>(0x800A0000L | (lErrorCode & 0xFFFF));
    throw e;
}
} // namespace pl::dao
