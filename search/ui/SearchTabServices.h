#pragma once
// What the search tab and its spell check ask of the search: the program binds
// them to its search engine and the keyword engine; tests give their own.
#include "core/data/ReferenceList.h"
#include "platform/afx/afx.h"

#include <vector>

class ITabSearcher {
public:
    virtual ~ITabSearcher() = default;
    // Appends the hits of a topic or word search to pResults.
    virtual void Search(LPCTSTR pszQuery, CReferenceList* pResults, BOOL bTopic) = 0;
};

class ISpellSource {
public:
    virtual ~ISpellSource() = default;
    // The word (upper case, no wildcard) is neither a stop word nor a keyword.
    virtual BOOL IsMisspelt(const CString& strWord) = 0;
    // The keywords offered in its place, most frequent first; none when the
    // index has nothing like it.
    virtual std::vector<CString> Suggest(const CString& strWord) = 0;
};
