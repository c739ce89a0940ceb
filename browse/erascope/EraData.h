#pragma once
// The eras of the timeline and the items of each, as ERASORT.dat lists them:
// "[title]" CR LF opens an era, "number|title" CR LF is one of its items.
// Only CR LF ends a line; a lone LF is part of the text. The item table keeps
// 125 entries an era, in file order, one entry left unused between eras.
#include <vector>

#include "platform/afx/afx.h"

struct EraInfo {
    CString title;
    int first = 0; // index in the item table of the era's first item
    int last = 0;  // and of its last one (inclusive)
};

struct EraItem {
    CString title;
    long rin = 0;
};

class CEraData {
public:
    enum { kItemsPerEra = 125, kFieldSize = 300 };

    // Builds both tables from nLength bytes (no terminating zero needed).
    // Text beyond the limits (a field of 300 bytes or more, more items than
    // the table holds, items before the first era) is dropped, never written
    // outside the tables.
    void ParseEraFile(const char* pBuffer, UINT nLength);

    UINT GetEraCount() const { return static_cast<UINT>(m_eras.size()); }
    // nEra is 1-based; NULL outside 1..era count.
    const EraInfo* GetEra(int nEra) const;
    const EraItem* GetItem(int nIndex) const;
    int GetItemTableSize() const { return static_cast<int>(m_items.size()); }
    DWORD GetFileLength() const { return m_dwFileLength; }
    void SetFileLength(DWORD dwLength) { m_dwFileLength = dwLength; }

private:
    std::vector<EraInfo> m_eras;
    std::vector<EraItem> m_items;
    DWORD m_dwFileLength = 0;
};
