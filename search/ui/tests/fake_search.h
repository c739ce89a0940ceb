#pragma once
// A searcher and a spelling source for the search tab's tests: canned hits,
// and a small word list with its suggestions.
#include "search/ui/SearchTabServices.h"

#include <map>
#include <string>
#include <vector>

struct FakeHit {
    long rin;
    const char* title;
    DWORD type;
    int level;
};

class FakeSearcher : public ITabSearcher {
public:
    void Search(LPCTSTR pszQuery, CReferenceList* pResults, BOOL bTopic) override {
        queries.emplace_back(pszQuery);
        topics.push_back(bTopic);
        for (const FakeHit& h : results) {
            auto* ref = new CReference;
            ref->SetRin(h.rin);
            ref->SetTitle(h.title);
            ref->SetMediaType(h.type);
            ref->SetOutlineLevel(h.level);
            pResults->Add(ref);
        }
    }
    std::vector<FakeHit> results;
    std::vector<std::string> queries;
    std::vector<BOOL> topics;
};

class FakeSpellSource : public ISpellSource {
public:
    BOOL IsMisspelt(const CString& strWord) override {
        asked.emplace_back(strWord);
        return suggestions.count(static_cast<LPCTSTR>(strWord)) ? TRUE : FALSE;
    }
    std::vector<CString> Suggest(const CString& strWord) override {
        std::vector<CString> out;
        auto it = suggestions.find(static_cast<LPCTSTR>(strWord));
        if (it != suggestions.end())
            for (const std::string& s : it->second)
                out.emplace_back(s.c_str());
        return out;
    }
    // Misspelt words (upper case) and what is offered for each.
    std::map<std::string, std::vector<std::string>> suggestions;
    std::vector<std::string> asked;
};
