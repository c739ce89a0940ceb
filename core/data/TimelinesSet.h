/*
 * Declares a recordset whose rows pair an item's number and title with those of its article.
 */
#pragma once
// [Timelines]: timeline items and the articles they come from.
#include "core/data/XRecordset.h"

class CTimelinesSet : public CXRecordset {
    DECLARE_DYNAMIC(CTimelinesSet)
public:
    // Must equal the number of columns bound in DoFieldExchange.
    explicit CTimelinesSet(CXDatabase* pDatabase) : CXRecordset(pDatabase) { m_nFields = 4; }
    CString GetDefaultSQL() override { return "[Timelines]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override;

    long m_RIN = 0;
    CString m_Title;
    long m_ArticleRIN = 0;
    CString m_ArticleTitle;
};
