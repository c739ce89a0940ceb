/*
 * Carries DAO failures as heap-allocated exceptions thrown by pointer. AfxThrowDaoException raises
 * the framework's own codes without an error record, while ThrowDao attaches a CDaoErrorInfo with
 * Jet's number and a text. A handler therefore has to check m_pErrorInfo before reading it.
 */
#pragma once
// A DAO error: the engine's own text in m_pErrorInfo->m_strDescription.
#include "platform/afx/afx.h"
#include "platform/dao/dao_constants.h"

#include <string>

typedef LONG SCODE;

struct CDaoErrorInfo {
    long m_lErrorCode = 0;
    CString m_strSource;
    CString m_strDescription;
    CString m_strHelpFile;
    long m_lHelpContext = 0;
};

class CDaoException : public CException {
    DECLARE_DYNAMIC(CDaoException)
public:
    CDaoException();
    ~CDaoException() override;

    short GetErrorCount() const { return m_pErrorInfo ? 1 : 0; }
    void GetErrorInfo(int) {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) override;

    // Owned by the exception and deleted with it; NULL when only m_nAfxDaoError tells what
    // happened.
    CDaoErrorInfo* m_pErrorInfo = NULL;
    SCODE m_scode = 0;
    int m_nAfxDaoError = NO_AFX_DAO_ERROR;
};

void AfxThrowDaoException(int nAfxDaoError = NO_AFX_DAO_ERROR, SCODE scode = 0);

namespace pl::dao {
// Jet's error numbers for the cases the program can meet.
enum : long {
    kErrNoCurrentRecord = 3021,
    kErrFileNotFound = 3024,
    kErrReadOnly = 3027,
    kErrNotUpdatable = 3251,
    kErrSyntax = 3075,
    kErrNotADatabase = 3343,
    kErrEngine = 3146,
    kErrNoTransaction = 3034,
};
[[noreturn]] void ThrowDao(long lErrorCode, const std::string& description);
} // namespace pl::dao
