#pragma once
// [Wanderlane Stats]: counts of [Wanderlane Data] rows by content and category.
#include "core/data/XRecordset.h"

class CWanderlaneStatsSet : public CXRecordset {
    DECLARE_DYNAMIC(CWanderlaneStatsSet)
public:
    explicit CWanderlaneStatsSet(CXDatabase* pDatabase);
    CString GetDefaultSQL() override { return "[Wanderlane Stats]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override;

    // 0 "All" ... 11 "Media", 12 "TimeLine"; requery after.
    void SetContent(int nContent);
    // 0 the ALL column, 1 to 8 GEO to SOC, anything else 0.
    int GetCount(int nCategory) const;

    CString m_Content;
    long m_ALL = 0;
    short m_GEO = 0, m_HIS = 0, m_HUM = 0, m_IND = 0, m_LIF = 0, m_PHY = 0, m_REC = 0, m_SOC = 0;
    CString m_ContentParam = "All";

private:
    int m_nContent = 0;
};
