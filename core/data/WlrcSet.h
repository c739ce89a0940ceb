#pragma once
// [Wanderlane Data] with all twelve columns: the set the update adds its
// browse rows through, and deletes them by [Rin Code].
#include "core/data/XRecordset.h"

class CWlrcSet : public CXRecordset {
    DECLARE_DYNAMIC(CWlrcSet)
public:
    explicit CWlrcSet(CXDatabase* pDatabase);
    CString GetDefaultSQL() override { return "[Wanderlane Data]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override;

    CString m_Title, m_RinCode, m_Category, m_Content, m_WhichCD, m_ShowInWanderlane;
    long m_Random = -1;
    short m_RandomCategory = -1;
    long m_RandomContent = -1;
    short m_RandomCategoryContent = -1, m_RandomMedia = -1, m_RandomCategoryMedia = -1;
};
