#pragma once
// [Flag File]: one row per item of online or special content.
#include "core/data/XRecordset.h"

#include <vector>

class CFlagSet : public CXRecordset {
    DECLARE_DYNAMIC(CFlagSet)
public:
    explicit CFlagSet(CXDatabase* pDatabase);

    CString GetDefaultSQL() override { return "[Flag File]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override;

    // GEO 0x01 ... SOC 0x80; 0 for any other text.
    DWORD GetCategoryBit() const;
    // The filter of the rows that match a keyword query; open or requery after.
    void SetKeywordFilter(LPCTSTR pszQuery);

    CString m_RIT;
    CString m_Type;
    CString m_URL;
    CString m_ArticleTimeStamp;
    CString m_Title;
    CString m_Category;
    CString m_Description;
    CString m_GraphicsList;
    double m_Year = 0;

    // The RITs the keyword filter names, bound as its parameters.
    std::vector<CString> m_keywordRits;
};

// The category codes in bit order.
extern const char* const OvCategoryCodes[8];
