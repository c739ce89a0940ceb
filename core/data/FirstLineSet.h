#pragma once
// [First Line]: the first line of each article, for text thumbnails.
#include "core/data/XRecordset.h"

class FirstLineSet : public CXRecordset {
    DECLARE_DYNAMIC(FirstLineSet)
public:
    explicit FirstLineSet(CXDatabase* pDatabase) : CXRecordset(pDatabase) { m_nFields = 2; }
    CString GetDefaultSQL() override { return "[First Line]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override;

    CString m_RinCode; // the RIN as 7 digits with leading zeros
    CString m_FirstLine;
};
