#pragma once
// Stand-in for the articles' hit list until it exists: the operations the
// reference model uses, with the same names and meaning.
#include "articles/data/TextLocation.h"

#include <vector>

class CHitList {
public:
    CHitList() = default;
    virtual ~CHitList() = default;
    void Add(const CTextLocation& location) { m_items.push_back(location); }
    void CopyTo(CHitList* pDest) const {
        if (pDest) pDest->m_items = m_items;
    }
    void RemoveAll() { m_items.clear(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    const CTextLocation& GetAt(int i) const { return m_items[static_cast<size_t>(i)]; }

private:
    std::vector<CTextLocation> m_items;
};
