#include "core/data/KeywordSet.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

IMPLEMENT_DYNAMIC(CKeywordSet, CXRecordset)

namespace {

// The parameter names, made once: a filter names thousands of them at every open.
const std::string& RitParamName(size_t i) {
    thread_local std::vector<std::string> names;
    while (names.size() <= i)
        names.push_back("KeywordRit" + std::to_string(names.size() + 1));
    return names[i];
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

std::string_view View(const CString& s) {
    return std::string_view(static_cast<LPCTSTR>(s), static_cast<size_t>(s.GetLength()));
}

// RITs by their text in one open-addressed table: the lists run to thousands
// of entries, and a node per entry would cost more than the lookups. The texts
// stay where they are while the set is in use.
class RitSet {
public:
    explicit RitSet(size_t expected) {
        size_t capacity = 16;
        while (capacity < 2 * expected)
            capacity <<= 1;
        m_slots.resize(capacity);
    }
    // FALSE when the RIT was there already.
    bool Insert(const CString& rit) {
        std::string_view& slot = m_slots[IndexOf(View(rit))];
        if (slot.data())
            return false;
        slot = View(rit);
        return true;
    }
    bool Contains(const CString& rit) const {
        return m_slots[IndexOf(View(rit))].data() != nullptr;
    }

private:
    // The slot holding the text, or the free slot where it would go.
    size_t IndexOf(std::string_view text) const {
        const size_t mask = m_slots.size() - 1;
        size_t i = std::hash<std::string_view>()(text) & mask;
        while (m_slots[i].data() && m_slots[i] != text)
            i = (i + 1) & mask;
        return i;
    }
    std::vector<std::string_view> m_slots; // a free slot has no data
};

RitSet ToSet(const std::vector<CString>& list) {
    RitSet set(list.size());
    for (const CString& r : list)
        set.Insert(r);
    return set;
}

} // namespace

CString KeywordRitFilter(size_t nRits) {
    // A text code never holds "<", so this selects no row.
    if (nRits == 0)
        return "[RIT] = '<none>'";
    std::string filter = "[RIT] In (";
    filter.reserve(filter.size() + nRits * 20);
    char digits[24];
    for (size_t i = 0; i < nRits; ++i) {
        filter += i ? ", [KeywordRit" : "[KeywordRit";
        const char* end = std::to_chars(digits, digits + sizeof digits, i + 1).ptr;
        filter.append(digits, static_cast<size_t>(end - digits));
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
        // the whole table, which would only be read to be replaced; it is
        // only read here.
        if (IsOpen())
            Requery();
        else
            Open(NULL, TRUE);
        std::vector<CString> rits;
        rits.reserve(static_cast<size_t>(GetRecordCount()));
        for (; !IsEOF(); MoveNext())
            rits.push_back(m_RIT);
        lists.push_back(std::move(rits));
    }

    if (!IsOpen()) {
        m_strFilter.Empty();
        m_nParams = 0;
        Open(NULL, TRUE);
    }
    std::vector<CString> result = lists.empty() ? std::vector<CString>() : std::move(lists[0]);
    for (size_t i = 0; i + 1 < lists.size(); ++i) {
        const std::vector<CString>& next = lists[i + 1];
        const RitSet nextSet = ToSet(next);
        switch (terms[i].op) {
        case '&':
            result.erase(std::remove_if(result.begin(), result.end(),
                                        [&](const CString& r) { return !nextSet.Contains(r); }),
                         result.end());
            break;
        case '|':
            result.insert(result.end(), next.begin(), next.end());
            break;
        case '!':
            result.erase(std::remove_if(result.begin(), result.end(),
                                        [&](const CString& r) { return nextSet.Contains(r); }),
                         result.end());
            break;
        }
    }
    // The same RIT twice selects the same row: the filter names each once.
    m_filterRits.clear();
    m_filterRits.reserve(result.size());
    {
        RitSet seen(result.size());
        for (const CString& r : result)
            if (seen.Insert(r))
                m_filterRits.push_back(r);
    }
    m_strFilter = KeywordRitFilter(m_filterRits.size());
    m_bRitFilter = TRUE;
    m_nParams = static_cast<int>(m_filterRits.size());
    return m_strFilter;
}
