#pragma once
// The search tab's services over the application's search engine and the
// keyword engine it started; while it lives, the reader chooses the words of
// each wildcard in the wildcard word list.
#include "search/keyword/kw_wild.h"
#include "search/ui/SearchTabServices.h"

class CSearchEngine;

class CSearchEngineLink : public ITabSearcher, public ISpellSource, public IKwWildChooser {
public:
    explicit CSearchEngineLink(CSearchEngine* pEngine);
    ~CSearchEngineLink() override;
    CSearchEngineLink(const CSearchEngineLink&) = delete;
    CSearchEngineLink& operator=(const CSearchEngineLink&) = delete;

    void Search(LPCTSTR pszQuery, CReferenceList* pResults, BOOL bTopic) override;
    BOOL IsMisspelt(const CString& strWord) override;
    std::vector<CString> Suggest(const CString& strWord) override;
    int ChooseWords(std::string& words, std::vector<DWORD>& flags) override;
    void OnSearching(BOOL bStarting) override;

private:
    CSearchEngine* m_pEngine;
    HCURSOR m_hOldCursor = nullptr;
};
