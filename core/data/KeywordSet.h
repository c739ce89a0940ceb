#pragma once
// [Flag File Keyword]: the search keywords of [Flag File] items.
#include "core/data/XRecordset.h"

#include <vector>

class CKeywordSet : public CXRecordset {
    DECLARE_DYNAMIC(CKeywordSet)
public:
    explicit CKeywordSet(CXDatabase* pDatabase);

    CString GetDefaultSQL() override { return "[Flag File Keyword]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override;

    // The [Flag File] filter of a query of up to three keywords joined by
    // & (and), | (or) and ! (and not). The RITs it names are parameters,
    // given by GetFilterRits; the set keeps the filter as its own.
    CString BuildFilter(const CString& strQuery);
    const std::vector<CString>& GetFilterRits() const { return m_filterRits; }

    CString m_RIT;
    CString m_Keyword;

private:
    CString m_keywordParam;
    std::vector<CString> m_filterRits;
    BOOL m_bRitFilter = FALSE;
};

// The filter "[RIT] In (...)" over these RITs, or one that selects nothing.
CString KeywordRitFilter(size_t nRits);
// Binds the RITs as the parameters that filter names.
void BindKeywordRits(CDaoFieldExchange* pFX, std::vector<CString>& rits);
