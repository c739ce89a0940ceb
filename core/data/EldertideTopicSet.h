/*
 * A recordset that carries its Type = 'ET' filter from construction, so that a plain Open reads
 * the titles of those rows alone.
 */
#pragma once
// The history topic rows of [Flag File].
#include "core/data/XRecordset.h"

class CEldertideTopicSet : public CXRecordset {
    DECLARE_DYNAMIC(CEldertideTopicSet)
public:
    explicit CEldertideTopicSet(CXDatabase* pDatabase) : CXRecordset(pDatabase) {
        m_nFields = 1;
        m_strFilter = "Type = 'ET'";
    }
    CString GetDefaultSQL() override { return "[Flag File]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override;

    CString m_Title;
};
