#include "core/data/KeywordSet.h"

#include <algorithm>
#include <string>
#include <unordered_set>

IMPLEMENT_DYNAMIC(CKeywordSet, CXRecordset)

namespace {

std::string RitParamName(size_t i) {
    return "KeywordRit" + std::to_string(i + 1);
}

struct Term {
    CString text;
    char op = 0; // the operator after the term, 0 for none
};

// At most three terms; each term's operator joins it with the next.
std::vector<Term> SplitQuery(CString query) {
    std::vector<Term> terms;
    while (terms.size() < 3) {
        query.TrimLeft(' ');
        if (query.IsEmpty())
            break;
        Term term;
        const int at = query.FindOneOf("&|!");
        if (at < 0) {
            term.text = query;
            query.Empty();
        } else {
            term.text = query.Left(at);
            term.op = query[at];
            query = query.Mid(at + 1);
        }
        term.text.TrimRight(' ');
        terms.push_back(term);
        if (at < 0)
            break;
    }
    return terms;
}

using RitSet = std::unordered_set<std::string>;

RitSet ToSet(const std::vector<CString>& list) {
    RitSet set;
    set.reserve(list.size());
    for (const CString& r : list)
        set.emplace(static_cast<LPCTSTR>(r), r.GetLength());
    return set;
}

bool Has(const RitSet& set, const CString& rit) {
    return set.count(std::string(static_cast<LPCTSTR>(rit), rit.GetLength())) != 0;
}

} // namespace

CString KeywordRitFilter(size_t nRits) {
    // A text code never holds "<", so this selects no row.
    if (nRits == 0)
        return "[RIT] = '<none>'";
    std::string filter = "[RIT] In (";
    filter.reserve(filter.size() + nRits * 20);
    for (size_t i = 0; i < nRits; ++i) {
        filter += i ? ", [KeywordRit" : "[KeywordRit";
        filter += std::to_string(i + 1);
        filter += ']';
    }
    filter += ")";
    return CString(filter);
}

void BindKeywordRits(CDaoFieldExchange* pFX, std::vector<CString>& rits) {
    for (size_t i = 0; i < rits.size(); ++i)
        DFX_Text(pFX, RitParamName(i).c_str(), rits[i]);
}

CKeywordSet::CKeywordSet(CXDatabase* pDatabase) : CXRecordset(pDatabase) {
    m_nFields = 2;
}

void CKeywordSet::DoFieldExchange(CDaoFieldExchange* pFX) {
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(pFX, "[RIT]", m_RIT);
    DFX_Text(pFX, "[Keyword]", m_Keyword);
    pFX->SetFieldType(CDaoFieldExchange::param);
    if (m_bRitFilter) {
        if (pFX->m_nOperation == CDaoFieldExchange::AddToParameterList)
            BindKeywordRits(pFX, m_filterRits);
    } else
        DFX_Text(pFX, "KeywordParam", m_keywordParam);
}

CString CKeywordSet::BuildFilter(const CString& strQuery) {
    const std::vector<Term> terms = SplitQuery(strQuery);
    std::vector<std::vector<CString>> lists;
    m_bRitFilter = FALSE;
    for (const Term& term : terms) {
        // The term is the reader's text: a parameter, never part of the SQL.
        m_strFilter = "[Keyword] = [KeywordParam]";
        m_keywordParam = term.text;
        m_nParams = 1;
        // A set not yet open opens on the first term's rows rather than on
        // the whole table, which would only be read to be replaced.
        if (IsOpen())
            Requery();
        else
            Open(NULL, FALSE);
        std::vector<CString> rits;
        rits.reserve(static_cast<size_t>(GetRecordCount()));
        for (; !IsEOF(); MoveNext())
            rits.push_back(m_RIT);
        lists.push_back(std::move(rits));
    }

    if (!IsOpen()) {
        m_strFilter.Empty();
        m_nParams = 0;
        Open(NULL, FALSE);
    }
    std::vector<CString> result = lists.empty() ? std::vector<CString>() : std::move(lists[0]);
    for (size_t i = 0; i + 1 < lists.size(); ++i) {
        const std::vector<CString>& next = lists[i + 1];
        const RitSet nextSet = ToSet(next);
        switch (terms[i].op) {
        case '&':
            result.erase(std::remove_if(result.begin(), result.end(),
                                        [&](const CString& r) { return !Has(nextSet, r); }),
                         result.end());
            break;
        case '|':
            result.insert(result.end(), next.begin(), next.end());
            break;
        case '!':
            result.erase(std::remove_if(result.begin(), result.end(),
                                        [&](const CString& r) { return Has(nextSet, r); }),
                         result.end());
            break;
        }
    }
    // The same RIT twice selects the same row: the filter names each once.
    m_filterRits.clear();
    RitSet seen;
    seen.reserve(result.size());
    m_filterRits.reserve(result.size());
    for (const CString& r : result)
        if (seen.emplace(static_cast<LPCTSTR>(r), r.GetLength()).second)
            m_filterRits.push_back(r);
    m_strFilter = KeywordRitFilter(m_filterRits.size());
    m_bRitFilter = TRUE;
    m_nParams = static_cast<int>(m_filterRits.size());
    return m_strFilter;
}
