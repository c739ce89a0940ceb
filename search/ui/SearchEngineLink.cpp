#include "search/ui/SearchEngineLink.h"

#include "search/engine/SearchEngine.h"
#include "search/keyword/dropword.h"
#include "search/keyword/keyword_index.h"

void CSearchEngineLink::Search(LPCTSTR pszQuery, CReferenceList* pResults, BOOL bTopic) {
    if (m_pEngine)
        m_pEngine->Search(pszQuery, pResults, bTopic);
}

BOOL CSearchEngineLink::IsMisspelt(const CString& strWord) {
    // Without an engine that has started nothing can be told misspelt.
    if (!m_pEngine || !m_pEngine->IsInitialized())
        return FALSE;
    kw_entry entry{};
    return !IsStopWord(strWord) && !kw_lookup(strWord, &entry);
}

std::vector<CString> CSearchEngineLink::Suggest(const CString&) {
    return {};
}
