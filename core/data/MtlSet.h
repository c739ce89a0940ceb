#pragma once
// [Flag File MTL]: the numbered lists items belong to.
#include "core/data/XRecordset.h"

class CMtlSet : public CXRecordset {
    DECLARE_DYNAMIC(CMtlSet)
public:
    explicit CMtlSet(CXDatabase* pDatabase) : CXRecordset(pDatabase) { m_nFields = 2; }
    CString GetDefaultSQL() override { return "[Flag File MTL]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override;

    CString m_MTLNumber;
    CString m_RIT;
};
