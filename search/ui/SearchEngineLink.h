#pragma once
// The search tab's services over the application's search engine and the
// keyword engine it started.
#include "search/ui/SearchTabServices.h"

class CSearchEngine;

class CSearchEngineLink : public ITabSearcher, public ISpellSource {
public:
    explicit CSearchEngineLink(CSearchEngine* pEngine) : m_pEngine(pEngine) {}

    void Search(LPCTSTR pszQuery, CReferenceList* pResults, BOOL bTopic) override;
    BOOL IsMisspelt(const CString& strWord) override;
    std::vector<CString> Suggest(const CString& strWord) override;

private:
    CSearchEngine* m_pEngine;
};
