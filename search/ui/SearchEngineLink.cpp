/*
 * Connects the search tab to the search engine and the keyword index: it forwards searches,
 * answers spelling questions, runs the wildcard word list and switches the wait cursor. A link
 * with an engine registers itself as the wildcard chooser on construction and withdraws on
 * destruction. Without a started engine, no word counts as misspelt and none is suggested.
 */
#include "search/ui/SearchEngineLink.h"

#include "search/engine/SearchEngine.h"
#include "search/keyword/dropword.h"
#include "search/keyword/keyword_index.h"
#include "search/ui/WildDlg.h"

CSearchEngineLink::CSearchEngineLink(CSearchEngine* pEngine) : m_pEngine(pEngine) {
    if (m_pEngine)
        kw_set_wild_chooser(this);
}

CSearchEngineLink::~CSearchEngineLink() {
    // Another link may have registered since, and its registration must stay.
    if (kw_wild_chooser() == this)
        kw_set_wild_chooser(nullptr);
}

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

std::vector<CString> CSearchEngineLink::Suggest(const CString& strWord) {
    std::vector<CString> words;
    if (!m_pEngine || !m_pEngine->IsInitialized())
        return words;
    KwTerm* term = kw_spell_list(strWord);
    if (!term)
        return words;
    for (const KwExpansionWord& w : kw_expansion(term))
        words.emplace_back(w.text.c_str());
    // The texts are copied: the term goes back to the engine's cache.
    kw_free_term(term);
    return words;
}

int CSearchEngineLink::ChooseWords(std::string& words, std::vector<DWORD>& flags) {
    if (flags.empty())
        return 2;
    return RunWildDialog(words.data(), flags.data());
}

void CSearchEngineLink::OnSearching(BOOL bStarting) {
    if (bStarting) {
        // Start and end calls must pair up, as one saved cursor is kept.
        m_hOldCursor = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    } else {
        ::SetCursor(m_hOldCursor);
        m_hOldCursor = nullptr;
    }
}
