#pragma once
// [Eldertide List]: the distinct history topic names, rebuilt by the program.
#include "core/data/XRecordset.h"

class CEldertideListSet : public CXRecordset {
    DECLARE_DYNAMIC(CEldertideListSet)
public:
    explicit CEldertideListSet(CXDatabase* pDatabase) : CXRecordset(pDatabase) { m_nFields = 1; }
    CString GetDefaultSQL() override { return "[Eldertide List]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override;

    CString m_Item;
};

// Rebuilds [Eldertide List] from the history topics of [Flag File]; on an
// error the list is left as it was.
void RebuildEldertideList();
void RebuildEldertideList(CXDatabase* pDatabase);
