/*
 * Presents the rows of a recordset as numbered list items while holding the titles of one page.
 * LoadItem has FillCache copy the page around a wanted row into a text block; GetItem then takes
 * the title from that block and the other values from the record itself. Both move the same
 * recordset cursor, so code that reads a record must first go to its row. Page bounds are
 * one-based with an exclusive end, and a new fill overwrites the titles handed out before.
 */
#include "ui/lists/OVDBVirtualData.h"

#include "core/data/Reference.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(COVDBVirtualData, CBaseListData)

namespace {

struct ContentCode {
    const char* code;
    DWORD mediaType;
    int icon;
};
const ContentCode kContentCodes[] = {
    {"Artcl", OV_MEDIA_ARTICLE, 0},      {"Pict", OV_MEDIA_PICTURE, 4032},
    {"Map", OV_MEDIA_MAP, 143},          {"PicSnd", OV_MEDIA_PICTURE_SOUND, 187},
    {"Animt", OV_MEDIA_ANIMATION, 4030}, {"Video", OV_MEDIA_VIDEO, 4031},
    {"VirRel", OV_MEDIA_BUBBLE, 4035},   {"Simul", OV_MEDIA_SIMULATION, 4033},
};

// The match is exact, including case; null and unknown codes give null.
const ContentCode* FindCode(LPCTSTR psz) {
    if (!psz)
        return nullptr;
    for (const ContentCode& c : kContentCodes)
        if (std::strcmp(c.code, psz) == 0)
            return &c;
    return nullptr;
}

} // namespace

COVDBVirtualData::COVDBVirtualData() : m_text(TextBlockStep, 0) {}

COVDBVirtualData::~COVDBVirtualData() = default;

// Articles and unknown codes both give 0, so the icon can't tell them apart.
int COVDBVirtualData::IconForContentCode(LPCTSTR pszCode) {
    const ContentCode* c = FindCode(pszCode);
    return c ? c->icon : 0;
}

DWORD COVDBVirtualData::MediaTypeForContentCode(LPCTSTR pszCode) {
    const ContentCode* c = FindCode(pszCode);
    return c ? c->mediaType : 0;
}

int COVDBVirtualData::GetCount() {
    return m_pRecordset ? static_cast<int>(m_pRecordset->GetRecordCount()) : 0;
}

BOOL COVDBVirtualData::MoveToRow(int nRow) {
    if (!m_pRecordset || !m_pRecordset->IsOpen() || GetCount() <= 0 || nRow < 1)
        return FALSE;
    // The recordset counts from 0 and rows from 1: at position 4, the fifth row, a request for row
    // 8 moves by 3. A negative position is no starting point, so the move begins at the first
    // record.
    const long pos = m_pRecordset->GetAbsolutePosition();
    if (pos < 0) {
        m_pRecordset->MoveFirst();
        if (nRow > 1)
            m_pRecordset->Move(nRow - 1);
    } else if (pos + 1 != nRow) {
        m_pRecordset->Move(nRow - (pos + 1));
    }
    return !m_pRecordset->IsEOF() && !m_pRecordset->IsBOF();
}

int COVDBVirtualData::FillCache(int nFirst) {
    if (nFirst < 1)
        nFirst = 1;
    // The page is made empty first, so if the move fails no item appears to be loaded.
    m_nPageFirst = nFirst;
    m_nPageEnd = nFirst;
    // An empty or closed set has no rows to move to.
    if (!MoveToRow(nFirst))
        return 0;
    size_t offset = 0;
    int count = 0;
    while (!m_pRecordset->IsEOF() && count < PageSize) {
        const CString title = m_pRecordset->GetKeyText();
        const size_t need = offset + static_cast<size_t>(title.GetLength()) + 1;
        // The block grows once nine tenths are used or the title and its terminator don't fit.
        // Growing may move it, which is why offsets are stored and not pointers.
        while (offset > m_text.size() * 9 / 10 || need > m_text.size())
            m_text.resize(m_text.size() + TextBlockStep, 0);
        std::memcpy(m_text.data() + offset, static_cast<LPCTSTR>(title),
                    static_cast<size_t>(title.GetLength()) + 1);
        m_nOffsets[count++] = static_cast<int>(offset);
        offset = need;
        m_pRecordset->MoveNext();
    }
    // Steps back from the end onto a real record, so the return to the page's first row starts
    // from a valid position.
    if (m_pRecordset->IsEOF())
        m_pRecordset->MoveLast();
    m_nPageEnd = nFirst + count;
    MoveToRow(nFirst);
    return count;
}

HTREEITEM COVDBVirtualData::LoadItem(int n) {
    const int count = GetCount();
    if (n < 0 || n > count || count <= 0)
        return nullptr;
    if (n >= m_nPageFirst && n < m_nPageEnd)
        return OVItemHandle(n);
    // A page near the end is a full one.
    const int start = std::max(std::min(n, count - PageSize + 1), 1);
    // If PageSize were 100, item 240 of 250 would load rows 151 to 250. A list shorter than a page
    // starts at 1.
    FillCache(start);
    // Item 0 stands for the first row here.
    const int row = n == 0 ? 1 : n;
    if (row < m_nPageFirst || row >= m_nPageEnd)
        return nullptr;
    return OVItemHandle(row);
}

BOOL COVDBVirtualData::GetItem(TV_ITEM* pItem) {
    if (!pItem || !LoadItem(static_cast<int>(OVItemNumber(pItem->hItem))))
        return FALSE;
    const int row =
        std::clamp(static_cast<int>(OVItemNumber(pItem->hItem)), m_nPageFirst, m_nPageEnd - 1);
    // The title is cached, but the item number and content code come from the current record.
    if (!MoveToRow(row))
        return FALSE;
    pItem->pszText = m_text.data() + m_nOffsets[row - m_nPageFirst];
    pItem->cchTextMax = static_cast<int>(std::strlen(pItem->pszText));
    pItem->lParam = m_pRecordset->GetRin();
    pItem->cChildren = 0;
    pItem->iImage = IconForContentCode(GetContentCode());
    return TRUE;
}

DWORD COVDBVirtualData::GetItemData(HTREEITEM hItem) {
    TV_ITEM item{};
    item.hItem = hItem;
    if (!GetItem(&item))
        return 0;
    return static_cast<DWORD>(item.lParam);
}

HTREEITEM COVDBVirtualData::GetNextSiblingItem(HTREEITEM hItem) {
    // A null handle counts as item 0, so its next item is the first.
    const long n = OVItemNumber(hItem) + 1;
    return n > GetCount() ? nullptr : LoadItem(static_cast<int>(n));
}

HTREEITEM COVDBVirtualData::GetNextVisibleItem(HTREEITEM hItem) {
    return GetNextSiblingItem(hItem);
}

HTREEITEM COVDBVirtualData::GetPrevSiblingItem(HTREEITEM hItem) {
    const long n = OVItemNumber(hItem) - 1;
    // The test for n < 1 is needed because LoadItem(0) would return the first row as its own
    // predecessor.
    return n < 1 ? nullptr : LoadItem(static_cast<int>(n));
}

HTREEITEM COVDBVirtualData::FindItem(LPCTSTR pszText) {
    CString text = pszText ? pszText : "";
    text.TrimRight(" \t");
    // A null or blank text skips the search and reloads the page from the first row.
    if (text.IsEmpty()) {
        FillCache(1);
        return OVItemHandle(1);
    }
    // The page is loaded by the next item request.
    return m_pRecordset ? OVItemHandle(m_pRecordset->SeekPrefix(pszText)) : nullptr;
}
