/*
 * Declares a recordset that reads one text column of a table.
 */
#pragma once
// [System Table]: one row of system values.
#include "core/data/XRecordset.h"

class CSystemSet : public CXRecordset {
    DECLARE_DYNAMIC(CSystemSet)
public:
    // The count must equal the output columns bound in DoFieldExchange.
    explicit CSystemSet(CXDatabase* pDatabase) : CXRecordset(pDatabase) { m_nFields = 1; }
    CString GetDefaultSQL() override { return "[System Table]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override;

    CString m_LastFlagIncrement;
};
