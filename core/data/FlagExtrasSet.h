#pragma once
// [Flag File MTL] joined with [Flag File]: the items of a numbered list.
#include "core/data/XRecordset.h"

class CFlagExtrasSet : public CXRecordset {
    DECLARE_DYNAMIC(CFlagExtrasSet)
public:
    explicit CFlagExtrasSet(CXDatabase* pDatabase);

    CString GetDefaultSQL() override {
        return "[Flag File MTL] INNER JOIN [Flag File] ON [Flag File MTL].RIT = [Flag File].RIT";
    }
    void DoFieldExchange(CDaoFieldExchange* pFX) override;

    // Reports a DAO error and gives FALSE.
    BOOL OpenForMtl(const CString& strMtl);

    CString m_RIT;
    CString m_TYPE;
    CString m_TITLE;
    CString m_DESCRIPTION;
    CString m_MTL;

private:
    CString m_mtlParam;
};
