#pragma once
// The base of every record set of the main database.
#include "core/data/XDatabase.h"

class CXRecordset : public CDaoRecordset {
    DECLARE_DYNAMIC(CXRecordset)
public:
    explicit CXRecordset(CXDatabase* pDatabase);

    CString GetDefaultDBName() override { return CString(); }
    // Reports a DAO error to the user, then throws it on; TRUE otherwise.
    virtual BOOL Open(LPCTSTR lpszSQL, BOOL bReadOnly);
    long GetAbsolutePosition() const { return CDaoRecordset::GetAbsolutePosition(); }
};
