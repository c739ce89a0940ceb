/*
 * Parses the era list in one pass into two flat tables, where each era holds the first and last
 * index of its run of items. Lookups return null outside the tables.
 */
#include "browse/erascope/EraData.h"

#include <cstdlib>

void CEraData::ParseEraFile(const char* pBuffer, UINT nLength) {
    m_eras.clear();
    m_items.clear();
    if (!pBuffer)
        nLength = 0;
    // Counting the opening brackets first gives both tables their final size, so later writes need
    // only a bounds check.
    size_t eras = 0;
    for (UINT p = 0; p < nLength; ++p)
        eras += pBuffer[p] == '[';
    m_eras.resize(eras);
    m_items.resize(eras * kItemsPerEra);

    char field[kFieldSize];
    int era = -1, item = -1, len = 0;
    // The field as collected so far; bytes past the buffer are dropped.
    auto fieldText = [&]() {
        const int n = len < 0 ? 0 : (len < kFieldSize - 1 ? len : kFieldSize - 1);
        return CString(field, n);
    };
    auto itemAt = [&](int i) -> EraItem* {
        return i >= 0 && static_cast<size_t>(i) < m_items.size() ? &m_items[i] : nullptr;
    };
    auto eraAt = [&](int i) -> EraInfo* {
        return i >= 0 && static_cast<size_t>(i) < m_eras.size() ? &m_eras[i] : nullptr;
    };
    for (UINT p = 0; p < nLength; ++p) {
        const char c = pBuffer[p];
        if (len >= 0 && len < kFieldSize - 1)
            field[len] = c;
        bool handled = false;
        if (c == '[')
            len = -1;
        if (c == ']') {
            const CString title = fieldText();
            // The last item's line end has already advanced the index, so this step leaves the gap
            // between eras. With items at 0 and 1, the index stands at 2 and the next era starts
            // at 3.
            ++item;
            ++era;
            if (EraInfo* e = eraAt(era)) {
                e->title = title;
                e->first = e->last = item;
            }
            if (EraItem* it = itemAt(item)) {
                it->title.Empty();
                it->rin = 0;
            }
            handled = true;
            ++p;
        }
        // The bracket branch has moved p past "]", so the title's own CR LF is seen here and
        // handled keeps it from counting as an item.
        if (p < nLength && pBuffer[p] == '\r' && p + 1 < nLength && pBuffer[p + 1] == '\n') {
            if (!handled) {
                if (EraItem* it = itemAt(item))
                    it->title = fieldText();
                ++item;
            }
            len = -1;
            ++p;
        }
        if (p < nLength && pBuffer[p] == '|') {
            const CString number = fieldText();
            // The era's end moves only while the item fits the table, so dropped items never
            // extend the range.
            if (EraInfo* e = eraAt(era); e && itemAt(item))
                e->last = item;
            if (EraItem* it = itemAt(item))
                it->rin = std::strtol(number, nullptr, 10);
            len = -1;
        }
        ++len;
    }
}

const EraInfo* CEraData::GetEra(int nEra) const {
    if (nEra < 1 || static_cast<size_t>(nEra) > m_eras.size())
        return nullptr;
    return &m_eras[nEra - 1];
}

const EraItem* CEraData::GetItem(int nIndex) const {
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_items.size())
        return nullptr;
    return &m_items[nIndex];
}
