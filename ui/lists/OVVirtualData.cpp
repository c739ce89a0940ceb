/*
 * Serves a long sorted list from a text file while holding one page of records in memory.
 * OpenDataFile comes first, then OpenIndexFile, which fills m_blocks and m_nRecordCount. LoadItem
 * uses these to choose a block, FillCache reads its records into the page, and the item and record
 * getters answer from there. Searches use a title table in memory, or walk the pages when that
 * table is incomplete. Reading passes share one data file position, so each starts with a seek.
 */
#include "ui/lists/OVVirtualData.h"

#include "ui/lists/ListCompare.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(COVVirtualData, CBaseListData)

namespace {

// The first four characters of a title without its line end, padded with
// spaces, as the index keeps them.
void MakeKey(const CString& strTitle, char* pKey) {
    // Only characters before the line end count: "Ab\n" gives "Ab  " and an empty title gives four
    // blanks. pKey needs room for five characters.
    int n = strTitle.GetLength();
    if (n > 0 && strTitle[n - 1] == '\n')
        --n;
    for (int i = 0; i < 4; ++i)
        pKey[i] = i < n ? strTitle[i] : ' ';
    pKey[4] = 0;
}

// A decimal number that makes up the whole text (blanks around it allowed).
bool ParseDecimal(const char* p, long* pOut) {
    while (*p == ' ' || *p == '\t')
        ++p;
    // strtoll would accept a sign, and read a text without digits as 0.
    if (*p < '0' || *p > '9')
        return false;
    char* end = nullptr;
    const long long v = std::strtoll(p, &end, 10);
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
        ++end;
    // A number too large for strtoll comes back as the largest long long, so it fails the same
    // limit.
    if (*end || v < 0 || v > 0x7FFFFFFF)
        return false;
    *pOut = static_cast<long>(v);
    return true;
}

} // namespace

// Only the entry vector of the chosen layout gets slots, so each access has to test m_bLongEntries
// first.
COVVirtualData::COVVirtualData(BOOL bLongEntries)
    : m_bLongEntries(bLongEntries), m_nOffsets(PageSize, 0), m_text(TextBlockStep, 0) {
    if (m_bLongEntries)
        m_entriesEx.resize(PageSize);
    else
        m_entries.resize(PageSize);
}

COVVirtualData::~COVVirtualData() = default;

BOOL COVVirtualData::OpenDataFile(LPCTSTR pszPath) {
    if (m_bDataOpen)
        m_dataFile.Abort();
    m_bDataOpen =
        m_dataFile.Open(pszPath, CFile::modeRead | CFile::typeText | CFile::shareDenyNone);
    if (m_bDataOpen)
        m_strDataPath = pszPath;
    m_nBadLinePos = -1;
    ClearTitleTable();
    return m_bDataOpen;
}

BOOL COVVirtualData::OpenIndexFile(LPCTSTR pszPath) {
    m_bIndexRebuilt = FALSE;
    if (m_bIndexOpen) {
        m_indexFile.Abort();
        m_bIndexOpen = FALSE;
    }
    // The index describes its data file: without it there is nothing to
    // check an index against, and one built then would hold no record.
    if (!m_bDataOpen)
        return FALSE;
    CStdioFile file;
    // An index that cannot be opened counts as missing: it is built, and m_bIndexRebuilt stays
    // FALSE.
    if (!file.Open(pszPath, CFile::modeRead | CFile::typeText | CFile::shareDenyNone))
        return BuildIndexFile(pszPath);
    m_strIndexPath = pszPath;
    BOOL bRead = FALSE;
    try {
        bRead = ReadIndexFile(file);
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        bRead = FALSE;
    }
    // The index comes with the data from outside: one that does not describe
    // the data file (damaged, cut short, or left from another edition) is
    // built again rather than trusted.
    if (!bRead || !IndexFitsData()) {
        m_bIndexRebuilt = TRUE;
        return BuildIndexFile(pszPath);
    }
    return TRUE;
}

void COVVirtualData::ClearIndex() {
    ClearTitleTable();
    m_nRecordCount = 0;
    m_indexLines.RemoveAll();
    m_blocks.clear();
    m_nLastBlockPos = 0;
}

// On FALSE the blocks read so far remain while the count is still 0, so the caller must not use
// them; BuildIndexFile clears them first.
BOOL COVVirtualData::ReadIndexFile(CStdioFile& file) {
    ClearIndex();
    char line[MaxLine + 2];
    file.SeekToBegin();
    if (!file.ReadString(line, MaxLine + 1))
        return FALSE;
    long count = 0;
    if (!ParseDecimal(line, &count))
        return FALSE;
    CString text;
    while (file.ReadString(text)) {
        IndexBlock block;
        const char* p = text;
        // The first blank separates: "5120 Ab  " is position 5120 and key "Ab  ". Later blanks
        // belong to the key, and a key stripped of its padding refuses the index.
        const char* space = std::strchr(p, ' ');
        if (!space)
            return FALSE;
        const CString number(p, static_cast<int>(space - p));
        if (!ParseDecimal(number, &block.nPos))
            return FALSE;
        const char* key = space + 1;
        const size_t keyLen = std::strlen(key);
        if (keyLen != 4)
            return FALSE;
        std::memcpy(block.szKey, key, 4);
        m_indexLines.Add(text);
        m_blocks.push_back(block);
    }
    m_nRecordCount = count;
    m_nLastBlockPos = m_blocks.empty() ? 0 : m_blocks.back().nPos;
    return TRUE;
}

// Tests each block's order, line start and key, but counts records only in the last block, which
// spares reading the whole file. It moves the data file position.
BOOL COVVirtualData::IndexFitsData() {
    const long blocks = static_cast<long>(m_blocks.size());
    // One block for every hundred records begun: 250 records need (250 + 99) / 100 = 3 blocks, 200
    // need 2, and 0 need none.
    if (blocks != (m_nRecordCount + PageSize - 1) / PageSize)
        return FALSE;
    if (!m_bDataOpen)
        return TRUE;
    const long length = static_cast<long>(m_dataFile.GetLength());
    // No block: only a data file without a record fits.
    if (blocks == 0) {
        long value = 0;
        CString title;
        SeekToRecord(0);
        return ReadRecord(&value, &title, nullptr, nullptr) < 0;
    }
    for (long k = 0; k < blocks; ++k) {
        const IndexBlock& b = m_blocks[static_cast<size_t>(k)];
        // IndexFromPosition bisects m_blocks, so the positions must rise strictly.
        if ((k == 0 && b.nPos != 0) ||
            (k > 0 && b.nPos <= m_blocks[static_cast<size_t>(k - 1)].nPos))
            return FALSE;
        if (b.nPos >= length)
            return FALSE;
        // A block starts a line, and its record has the key the index gives.
        if (SeekToRecord(b.nPos > 0 ? b.nPos - 1 : 0) != b.nPos)
            return FALSE;
        long value = 0;
        CString title;
        if (ReadRecord(&value, &title, nullptr, nullptr) != b.nPos)
            return FALSE;
        char key[5];
        MakeKey(title, key);
        if (std::memcmp(key, b.szKey, 4) != 0)
            return FALSE;
        // The last block holds exactly the rest of the count.
        if (k == blocks - 1) {
            // n starts at 1 for the record read above. The loop may reach 101, so a block with too
            // many records fails. With 250 records the last block, k = 2, must give 50.
            long n = 1;
            long value2 = 0;
            CString title2;
            while (n <= PageSize && ReadRecord(&value2, &title2, nullptr, nullptr) >= 0)
                ++n;
            if (n != m_nRecordCount - k * PageSize)
                return FALSE;
        }
    }
    return TRUE;
}

// Reads the data file through once and notes the records at index 0, 100, 200 and so on. The walk
// ends at the first -1 from ReadRecord; whatever lies behind that point is not counted.
BOOL COVVirtualData::BuildIndexFile(LPCTSTR pszIndexPath) {
    if (m_bIndexOpen) {
        m_indexFile.Abort();
        m_bIndexOpen = FALSE;
    }
    ClearIndex();
    m_strIndexPath = pszIndexPath;
    // From the start, wherever an earlier look left the data file.
    SeekToRecord(0);
    long count = 0;
    long value = 0;
    CString title;
    for (long pos; (pos = ReadRecord(&value, &title, nullptr, nullptr)) >= 0; ++count) {
        if (count % PageSize != 0)
            continue;
        IndexBlock block;
        block.nPos = pos;
        MakeKey(title, block.szKey);
        CString line;
        line.Format("%ld %s", pos, block.szKey);
        m_indexLines.Add(line);
        m_blocks.push_back(block);
    }
    m_nRecordCount = count;
    m_nLastBlockPos = m_blocks.empty() ? 0 : m_blocks.back().nPos;
    // The index serves from memory even when it cannot be written; the owner
    // reports the failure.
    return WriteIndexFile(pszIndexPath);
}

BOOL COVVirtualData::WriteIndexFile(LPCTSTR pszIndexPath) {
    // Written beside the target and renamed into place, so that a run cut
    // short never leaves half an index that a later run would read.
    const CString temp = CString(pszIndexPath) + ".new";
    CStdioFile file;
    if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return FALSE;
    try {
        CString head;
        head.Format("%ld\n", m_nRecordCount);
        file.WriteString(head);
        for (int i = 0; i < m_indexLines.GetSize(); ++i)
            file.WriteString(m_indexLines[i] + "\n");
        // Closing flushes the buffered text, so a failed write is noticed before the old index is
        // removed.
        file.Close();
        CFileStatus status;
        // Rename fails when the target exists and Remove throws when it does not, hence the test
        // between them.
        if (CFile::GetStatus(pszIndexPath, status))
            CFile::Remove(pszIndexPath);
        CFile::Rename(temp, pszIndexPath);
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        try {
            CFile::Remove(temp);
        } catch (CException* e2) {
            e2->Delete();
        }
        return FALSE;
    }
    return TRUE;
}

// The page, count and blocks stay in memory, so records of the current page can still be served
// while the files are closed.
void COVVirtualData::CloseFiles() {
    // The disc put back may carry another edition of the list.
    ClearTitleTable();
    if (m_bDataOpen) {
        m_nSavedDataPos = static_cast<long>(m_dataFile.GetPosition());
        m_dataFile.Abort();
    }
    if (m_bIndexOpen)
        m_indexFile.Abort();
    m_bDataOpen = FALSE;
    m_bIndexOpen = FALSE;
}

void COVVirtualData::ReopenFiles() {
    if (!m_strDataPath.IsEmpty()) {
        m_bDataOpen = m_dataFile.Open(m_strDataPath,
                                      CFile::modeRead | CFile::typeText | CFile::shareDenyNone);
        if (m_bDataOpen) {
            // A failed seek can be ignored, because FillCache, IndexFromPosition and
            // BuildTitleTable each seek before they read.
            try {
                m_dataFile.Seek(m_nSavedDataPos, CFile::begin);
            } catch (CException* e) {
                e->Delete();
            }
        }
    }
    if (!m_strIndexPath.IsEmpty())
        m_bIndexOpen = m_indexFile.Open(m_strIndexPath,
                                        CFile::modeRead | CFile::typeText | CFile::shareDenyNone);
}

// Returns where the line starts and leaves the file at the next one. The parsed record stays in
// m_current until the next read; FillCache takes the three numbers from there.
long COVVirtualData::ReadRecordLine(long* pValue, CString* pTitle, CString* pText1,
                                    CString* pText2) {
    if (!m_bDataOpen)
        return -1;
    const long pos = static_cast<long>(m_dataFile.GetPosition());
    char line[MaxLine + 2];
    if (!m_dataFile.ReadString(line, MaxLine + 1))
        return -1;
    const size_t len = std::strlen(line);
    // ReadString stops after 130 characters here. A line of 129 plus its line end fits; 130
    // without a line end pass only as the last line of the file, so one more character is tried.
    if (len >= MaxLine && line[len - 1] != '\n') {
        // Longer than a line may be: the rest would read as another record.
        char more[2];
        if (m_dataFile.ReadString(more, 2)) {
            m_nBadLinePos = pos;
            return -1;
        }
    }
    if (!ParseRecord(line)) {
        // An empty line ends the list without being noted as bad. The test still works after
        // parsing, since SplitFields never overwrites the first character of the line.
        if (line[0] != '\n')
            m_nBadLinePos = pos;
        return -1;
    }
    if (pValue)
        *pValue = m_current.nValue;
    if (pTitle)
        *pTitle = m_current.strTitle;
    if (pText1)
        *pText1 = m_current.strText1;
    if (pText2)
        *pText2 = m_current.strText2;
    return pos;
}

// Reads off the rest of the line at nPos and returns the start of the next. With "abc\n" at the
// start of the file, the record at 4 is reached by passing 3; passing 4 would skip it.
long COVVirtualData::SeekToRecordLine(long nPos) {
    if (!m_bDataOpen)
        return -1;
    if (nPos <= 0) {
        m_dataFile.SeekToBegin();
        return 0;
    }
    try {
        m_dataFile.Seek(nPos, CFile::begin);
    } catch (CException* e) {
        e->Delete();
    }
    char piece[MaxLine + 2];
    if (!m_dataFile.ReadString(piece, sizeof piece))
        return -1;
    // A NUL inside a damaged line makes a piece look empty; it is not a line end.
    auto endsLine = [&piece] {
        const size_t n = std::strlen(piece);
        return n > 0 && piece[n - 1] == '\n';
    };
    // A long line comes in several pieces; a last line without a line end stops at the failed
    // read.
    while (!endsLine() && m_dataFile.ReadString(piece, sizeof piece)) {
    }
    return static_cast<long>(m_dataFile.GetPosition());
}

// With three fields, "12||34|Abel|x\n" gives "12", "34" and "Abel|x\n": the last keeps later bars
// and the line end. An empty field vanishes, so the fields after it move up.
BOOL COVVirtualData::SplitFields(char* pszLine, int nFields, char** ppFields) {
    char* p = pszLine;
    for (int i = 0; i < nFields; ++i) {
        while (*p == '|')
            ++p;
        if (!*p || *p == '\n')
            return FALSE;
        ppFields[i] = p;
        if (i == nFields - 1)
            break;
        char* bar = std::strchr(p, '|');
        if (!bar)
            return FALSE;
        *bar = 0;
        if (std::strchr(p, '\n'))
            return FALSE;
        p = bar + 1;
    }
    return TRUE;
}

// Each title is placed behind the one before, so a page must be stored in order from 0: after
// "Abel" at 0 the next goes to 0 + 4 + 1 = 5. Growing may move m_text and invalidate pointers
// taken from PageTitle.
void COVVirtualData::StoreTitle(int i, const CString& strTitle) {
    const size_t at = i == 0 ? 0
                             : static_cast<size_t>(m_nOffsets[static_cast<size_t>(i - 1)]) +
                                   std::strlen(PageTitle(i - 1)) + 1;
    const size_t need = at + static_cast<size_t>(strTitle.GetLength()) + 1;
    // Grown in steps once past nine tenths, and always enough for this title.
    while (at > m_text.size() * 9 / 10 || need > m_text.size())
        m_text.resize(m_text.size() + TextBlockStep, 0);
    std::memcpy(m_text.data() + at, static_cast<LPCTSTR>(strTitle),
                static_cast<size_t>(strTitle.GetLength()) + 1);
    m_nOffsets[static_cast<size_t>(i)] = static_cast<long>(at);
}

int COVVirtualData::FillCache(long nPos) {
    SeekToRecord(nPos > 0 ? nPos - 1 : 0);
    // Stays TRUE unless the page fills up. With 200 records the second page is full and reports
    // FALSE although nothing follows; the next FillCache then returns 0, which FindInPages tests
    // for.
    m_bPageAtEnd = TRUE;
    m_nPageCount = 0;
    long after = nPos;
    while (m_nPageCount < PageSize) {
        long value = 0;
        CString title, text1, text2;
        const long pos = ReadRecord(&value, &title, &text1, &text2);
        if (pos < 0)
            break;
        // The start of the next page, noted now because IndexFromPosition moves the file further
        // down.
        after = m_bDataOpen ? static_cast<long>(m_dataFile.GetPosition()) : pos;
        const int i = m_nPageCount++;
        StoreTitle(i, title);
        if (m_bLongEntries) {
            VirtualDataEntryEx& e = m_entriesEx[static_cast<size_t>(i)];
            e.nValue = value;
            e.nNumber1 = m_current.nNumber1;
            e.nNumber2 = m_current.nNumber2;
            e.nNumber3 = m_current.nNumber3;
            e.strText1 = text1;
            e.strText2 = text2;
            e.strTitle = title;
            e.nTextOffset = m_nOffsets[static_cast<size_t>(i)];
            e.nFilePos = pos;
        } else {
            VirtualDataEntry& e = m_entries[static_cast<size_t>(i)];
            e.nValue = value;
            e.nNumber1 = m_current.nNumber1;
            e.nNumber2 = m_current.nNumber2;
            e.nNumber3 = m_current.nNumber3;
            e.strTitle = title;
            e.nTextOffset = m_nOffsets[static_cast<size_t>(i)];
            e.nFilePos = pos;
        }
        if (m_nPageCount == PageSize)
            m_bPageAtEnd = FALSE;
    }
    // First and end both become the count, an empty range in which LoadItem finds no record.
    if (m_nPageCount == 0) {
        m_nPageStartPos = m_nPageEndPos = after;
        m_nPageFirst = m_nPageEnd = m_nRecordCount;
        return 0;
    }
    m_nPageStartPos = m_bLongEntries ? m_entriesEx[0].nFilePos : m_entries[0].nFilePos;
    m_nPageEndPos = after;
    m_nPageFirst = IndexFromPosition(m_nPageStartPos);
    m_nPageEnd = m_nPageFirst + m_nPageCount;
    return m_nPageCount;
}

// Block starts are found by bisection; for other positions it reads on from the block in front and
// counts. With blocks at 0, 5120 and 10300, position 5200 falls in k = 1, so counting starts with
// index 100 at 5120. A position where no record starts gives 0, just like the first record.
int COVVirtualData::IndexFromPosition(long nPos) {
    if (nPos == 0)
        return 0;
    const auto it = std::lower_bound(m_blocks.begin(), m_blocks.end(), nPos,
                                     [](const IndexBlock& b, long p) { return b.nPos < p; });
    if (it != m_blocks.end() && it->nPos == nPos)
        return static_cast<int>((it - m_blocks.begin()) * PageSize);
    if (it == m_blocks.begin())
        return 0;
    const long k = static_cast<long>(it - m_blocks.begin()) - 1;
    const long start = m_blocks[static_cast<size_t>(k)].nPos;
    SeekToRecord(start > 0 ? start - 1 : 0);
    long value = 0;
    CString title;
    for (long index = k * PageSize;; ++index) {
        const long pos = ReadRecord(&value, &title, nullptr, nullptr);
        if (pos < 0 || pos > nPos)
            return 0;
        if (pos == nPos)
            return static_cast<int>(index);
    }
}

int COVVirtualData::GetCount() {
    return static_cast<int>(m_nRecordCount);
}

HTREEITEM COVVirtualData::LoadItem(int n) {
    if (n < 0 || n >= m_nRecordCount)
        return nullptr;
    // Before the first load m_nPageFirst is 9999 and m_nPageEnd is 0, so no index matches.
    if (n >= m_nPageFirst && n < m_nPageEnd)
        return OVItemHandle(n + 1);
    if (m_blocks.empty())
        return nullptr;
    // Record 250 lies in block 250 / 100 = 2. The bound keeps k inside m_blocks if the count
    // promises more blocks than there are.
    const size_t k = std::min(static_cast<size_t>(n / PageSize), m_blocks.size() - 1);
    const long pos = m_blocks[k].nPos;
    FillCache(pos < 0 ? 0 : pos);
    // An index that promised more than the file holds names no record here.
    if (n < m_nPageFirst || n >= m_nPageEnd)
        return nullptr;
    return OVItemHandle(n + 1);
}

// The text is not copied: pszText points into the page buffer and holds only until another page is
// loaded.
BOOL COVVirtualData::GetItem(TV_ITEM* pItem) {
    if (!pItem || !LoadItem(static_cast<int>(OVItemNumber(pItem->hItem) - 1)))
        return FALSE;
    const int i = static_cast<int>(OVItemNumber(pItem->hItem) - 1 - m_nPageFirst);
    pItem->pszText = const_cast<LPSTR>(PageTitle(i));
    pItem->cchTextMax = static_cast<int>(std::strlen(pItem->pszText));
    pItem->lParam = m_bLongEntries ? m_entriesEx[static_cast<size_t>(i)].nValue
                                   : m_entries[static_cast<size_t>(i)].nValue;
    pItem->cChildren = 0;
    return TRUE;
}

DWORD COVVirtualData::GetItemData(HTREEITEM hItem) {
    const long n = OVItemNumber(hItem) - 1;
    if (!LoadItem(static_cast<int>(n)))
        return 0;
    // Worked out after LoadItem, which may have changed m_nPageFirst.
    const size_t i = static_cast<size_t>(n - m_nPageFirst);
    return static_cast<DWORD>(m_bLongEntries ? m_entriesEx[i].nValue : m_entries[i].nValue);
}

// Returns 0 and leaves the entry untouched when the list keeps the long layout or the record
// cannot be loaded. A stored value of 0 looks the same to the caller.
long COVVirtualData::GetRecord(HTREEITEM hItem, VirtualDataEntry* pEntry) {
    const long n = OVItemNumber(hItem) - 1;
    if (m_bLongEntries || !pEntry || !LoadItem(static_cast<int>(n)))
        return 0;
    *pEntry = m_entries[static_cast<size_t>(n - m_nPageFirst)];
    return pEntry->nValue;
}

long COVVirtualData::GetRecordEx(HTREEITEM hItem, VirtualDataEntryEx* pEntry) {
    const long n = OVItemNumber(hItem) - 1;
    if (!m_bLongEntries || !pEntry || !LoadItem(static_cast<int>(n)))
        return 0;
    *pEntry = m_entriesEx[static_cast<size_t>(n - m_nPageFirst)];
    return pEntry->nValue;
}

// A handle number is its index plus one, and so the index of the next record: handle 5 is index 4,
// with neighbours 5 and 3. Beyond either end LoadItem returns null.
HTREEITEM COVVirtualData::GetNextSiblingItem(HTREEITEM hItem) {
    return LoadItem(static_cast<int>(OVItemNumber(hItem)));
}

HTREEITEM COVVirtualData::GetNextVisibleItem(HTREEITEM hItem) {
    return GetNextSiblingItem(hItem);
}

HTREEITEM COVVirtualData::GetPrevSiblingItem(HTREEITEM hItem) {
    return LoadItem(static_cast<int>(OVItemNumber(hItem) - 2));
}

// An equal key also steps back one block, since titles with the same beginning may start there:
// with keys "Aaro", "Mill" and "Smit", a search for "Miller" begins at the "Aaro" block.
long COVVirtualData::FindIndexBlock(const CString& strText) const {
    const CString key = strText.Left(4);
    long previous = 0;
    for (const IndexBlock& b : m_blocks) {
        if (OVCompareNoCase(b.szKey, key) >= 0)
            return previous;
        previous = b.nPos;
    }
    return m_blocks.empty() ? 0 : m_blocks.back().nPos;
}

// Tells whether the page settles the search, and names the first title not less than the text.
// bPrefixTest means the page was reached by walking forward; without it, a text before the first
// title may belong to any earlier page.
BOOL COVVirtualData::IsTitleInBuffer(const CString& strText, HTREEITEM* phItem,
                                     BOOL bPrefixTest) const {
    *phItem = OVItemHandle(-1);
    if (m_nPageCount == 0)
        return FALSE;
    const int toFirst = OVCompareNoCase(strText, PageTitle(0));
    const int toLast = OVCompareNoCase(strText, PageTitle(m_nPageCount - 1));
    if (toFirst >= 0 && toLast <= 0) {
        int i = 0;
        while (i < m_nPageCount && OVCompareNoCase(PageTitle(i), strText) < 0)
            ++i;
        *phItem = OVItemHandle(m_nPageFirst + i + 1);
        return TRUE;
    }
    if (toFirst < 0) {
        if (m_nPageStartPos == 0) {
            *phItem = OVItemHandle(1);
            return TRUE;
        }
        // Walking forward, the text lies after the previous page and before
        // this one: its place is this page's first record, whether or not that
        // title begins with the text.
        if (bPrefixTest) {
            *phItem = OVItemHandle(m_nPageFirst + 1);
            return TRUE;
        }
        return FALSE;
    }
    // The text lies behind the last title of the last block; m_nPageEnd taken as a handle is that
    // page's last record.
    if (m_nPageStartPos == m_nLastBlockPos) {
        *phItem = OVItemHandle(m_nPageEnd);
        return TRUE;
    }
    return FALSE;
}

// Gives the first title at or after the text, which need not match it.
HTREEITEM COVVirtualData::FindItem(LPCTSTR pszText) {
    CString text = pszText ? pszText : "";
    text.TrimRight(" \t");
    if (text.IsEmpty()) {
        FillCache(0);
        return OVItemHandle(1);
    }
    if (!m_bTitlesRead)
        BuildTitleTable();
    // A table that does not hold the whole count (a read that failed part
    // way) leaves the search to the pages.
    if (m_titleAt.empty() || static_cast<long>(m_titleAt.size()) != m_nRecordCount)
        return FindInPages(text);
    const char* key = text;
    const auto it = std::lower_bound(m_titleAt.begin(), m_titleAt.end(), key,
                                     [this](unsigned at, const char* k) {
                                         return OVCompareNoCase(m_titleText.data() + at, k) < 0;
                                     });
    const long n = static_cast<long>(it - m_titleAt.begin());
    // A text behind all titles gives the last record: with 250 records n is 250, and 251 is cut to
    // 250.
    return OVItemHandle(std::min(n + 1, m_nRecordCount));
}

// m_bTitlesRead is set even when the read fails, so that later searches do not repeat it;
// ClearTitleTable allows a new attempt.
BOOL COVVirtualData::BuildTitleTable() {
    ClearTitleTable();
    m_bTitlesRead = TRUE;
    if (!m_bDataOpen || m_nRecordCount <= 0)
        return FALSE;
    const long keep = static_cast<long>(m_dataFile.GetPosition());
    m_titleAt.reserve(static_cast<size_t>(m_nRecordCount));
    SeekToRecord(0);
    long value = 0;
    CString title;
    while (static_cast<long>(m_titleAt.size()) < m_nRecordCount &&
           ReadRecord(&value, &title, nullptr, nullptr) >= 0) {
        // An offset rather than a pointer, because m_titleText moves as it grows.
        m_titleAt.push_back(static_cast<unsigned>(m_titleText.size()));
        const char* t = title;
        m_titleText.insert(m_titleText.end(), t, t + title.GetLength() + 1);
    }
    try {
        m_dataFile.Seek(keep, CFile::begin);
    } catch (CException* e) {
        e->Delete();
    }
    if (static_cast<long>(m_titleAt.size()) != m_nRecordCount) {
        ClearTitleTable();
        m_bTitlesRead = TRUE;
        return FALSE;
    }
    return TRUE;
}

void COVVirtualData::ClearTitleTable() {
    m_titleText.clear();
    m_titleText.shrink_to_fit();
    m_titleAt.clear();
    m_titleAt.shrink_to_fit();
    m_bTitlesRead = FALSE;
}

// Tries the loaded page first, then starts at the block from FindIndexBlock and moves on until the
// text is not behind a page's last title.
HTREEITEM COVVirtualData::FindInPages(const CString& text) {
    HTREEITEM h = nullptr;
    if (IsTitleInBuffer(text, &h, FALSE))
        return h;
    FillCache(FindIndexBlock(text));
    for (;;) {
        if (IsTitleInBuffer(text, &h, TRUE))
            return h;
        if (m_bPageAtEnd || m_nPageCount == 0)
            return OVItemHandle(m_nPageCount ? m_nPageEnd : m_nRecordCount);
        const long start = m_nPageStartPos;
        FillCache(m_nPageEndPos);
        // A page that starts no later than the one before would keep the loop running forever.
        if (m_nPageCount > 0 && m_nPageStartPos <= start)
            return OVItemHandle(m_nRecordCount);
    }
}
