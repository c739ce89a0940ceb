#pragma once
// A record set whose SQL is set at run time and that can seek, in its sort
// order, the first record whose key begins with a prefix.
#include "core/data/XRecordset.h"

class COVRecordset : public CXRecordset {
    DECLARE_DYNAMIC(COVRecordset)
public:
    explicit COVRecordset(CXDatabase* pDatabase) : CXRecordset(pDatabase) {}

    CString GetDefaultSQL() override { return m_strSQL; }
    void DoFieldExchange(CDaoFieldExchange*) override {}

    virtual CString GetKeyText() = 0;
    virtual BOOL CopyFields(COVRecordset* pOther) = 0;
    virtual long GetRin() = 0;
    virtual long GetRecordCount() = 0;

    BOOL SetSQL(LPCTSTR pszSQL) {
        m_strSQL = pszSQL;
        return TRUE;
    }
    // One-based number of the first record that begins with the prefix, or
    // of the record examined last when none does.
    int SeekPrefix(LPCTSTR pszPrefix);

protected:
    CString m_strSQL = "NULL";
    long m_nRecordCount = 0;
};
