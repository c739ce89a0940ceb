#pragma once
// [Table Data]: a store of keys with a text and a number each.
#include "core/data/XRecordset.h"

class COVAppRecords : public CXRecordset {
    DECLARE_DYNAMIC(COVAppRecords)
public:
    explicit COVAppRecords(CXDatabase* pDatabase) : CXRecordset(pDatabase) { m_nFields = 3; }
    CString GetDefaultSQL() override { return "[Table Data]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override;

    CString m_KeyValue;
    CString m_StringKey;
    long m_NumberKey = 0;
};
