#pragma once
// The list data of a long sorted list kept in a text data file: one record a
// line, fields split at "|", the title last. It holds one page of at most 100
// records and, from the companion index file (<name>.ndx: the record count,
// then the position and first four title characters of every hundredth
// record), where each block of 100 starts; a requested item's page is read on
// demand. A missing index is built from the data file, and so is one that
// does not match it (a damaged or stale file): both files come from discs
// and downloads. The derived lists read their own record layouts.
#include "platform/afx/afx.h"
#include "platform/afx/stdio_file.h"
#include "ui/lists/BaseListData.h"

#include <string>
#include <vector>

struct VirtualDataEntry {
    long nValue = 0;
    long nNumber1 = 0, nNumber2 = 0, nNumber3 = 0;
    CString strTitle;
    long nTextOffset = 0;
    long nFilePos = 0;
};

struct VirtualDataEntryEx {
    long nValue = 0;
    long nNumber1 = 0, nNumber2 = 0, nNumber3 = 0;
    CString strText1, strText2;
    CString strTitle;
    long nTextOffset = 0;
    long nFilePos = 0;
};

// The record the derived class fills while it reads one line.
struct VirtualDataRecord {
    CString strCode;
    long nValue = 0;
    CString strCode2;
    long nNumber1 = 0, nNumber2 = 0, nNumber3 = 0;
    CString strText1, strText2;
    CString strTitle;
};

class COVVirtualData : public CBaseListData {
    DECLARE_DYNAMIC(COVVirtualData)
public:
    enum { PageSize = 100, MaxLine = 130, MaxTitle = 99, TextBlockStep = 10000 };

    explicit COVVirtualData(BOOL bLongEntries);
    ~COVVirtualData() override;

    BOOL OpenDataFile(LPCTSTR pszPath);
    // Reads the index; builds it when it is missing or does not fit the data.
    BOOL OpenIndexFile(LPCTSTR pszPath);
    // Around a disc change: the data file's place is kept while it is closed.
    void CloseFiles();
    void ReopenFiles();
    // Loads the page that starts at the record at or after file position nPos.
    int FillCache(long nPos);
    long GetRecord(HTREEITEM hItem, VirtualDataEntry* pEntry);
    long GetRecordEx(HTREEITEM hItem, VirtualDataEntryEx* pEntry);

    int GetCount() override;
    BOOL GetItem(TV_ITEM* pItem) override;
    HTREEITEM GetRootItem() override { return nullptr; }
    DWORD GetItemData(HTREEITEM hItem) override;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) override;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) override;
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) override;
    HTREEITEM GetChildItem(HTREEITEM) override { return nullptr; }
    HTREEITEM GetSelectedItem() override { return nullptr; }
    // n is a zero-based record index; the handle is n + 1.
    HTREEITEM LoadItem(int n) override;
    HTREEITEM FindItem(LPCTSTR pszText) override;

    virtual BOOL BuildIndexFile(LPCTSTR pszIndexPath);
    // The record at the data file's position into the current record; its
    // position, or -1 at the end of the list.
    virtual long ReadRecord(long* pValue, CString* pTitle, CString* pText1, CString* pText2) = 0;
    virtual BOOL ParseRecord(char* pszLine) = 0;
    // Puts the data file at the start of the record line at or after nPos.
    virtual long SeekToRecord(long nPos) = 0;
    virtual int IndexFromPosition(long nPos);

    BOOL IsDataOpen() const { return m_bDataOpen; }
    BOOL IsIndexOpen() const { return m_bIndexOpen; }
    // The position of the line that ended the list early (it does not parse,
    // or is longer than a line may be), -1 when the list ran to the end of
    // the file. The owning feature may tell the reader.
    long GetBadLinePosition() const { return m_nBadLinePos; }
    // Whether the last OpenIndexFile found the file unusable and rebuilt it.
    BOOL WasIndexRebuilt() const { return m_bIndexRebuilt; }

    // The page as it is now.
    long GetPageFirstIndex() const { return m_nPageFirst; }
    long GetPageEndIndex() const { return m_nPageEnd; }
    int GetPageCount() const { return m_nPageCount; }
    long GetPageStartPos() const { return m_nPageStartPos; }
    long GetPageEndPos() const { return m_nPageEndPos; }
    BOOL IsPageAtEnd() const { return m_bPageAtEnd; }
    int GetIndexLineCount() const { return m_indexLines.GetSize(); }
    const CStringArray& GetIndexLines() const { return m_indexLines; }

protected:
    // The three lists' common forms of the operations: one line of at most
    // MaxLine characters parsed by ParseRecord, and the seek that lands on
    // the line after the one at nPos - 1.
    long ReadRecordLine(long* pValue, CString* pTitle, CString* pText1, CString* pText2);
    long SeekToRecordLine(long nPos);
    // Splits at "|" (runs of separators count as one) into exactly nFields
    // fields, the last running to the end of the line; FALSE when there are
    // fewer. The fields point into the line, which is cut in place.
    static BOOL SplitFields(char* pszLine, int nFields, char** ppFields);

    VirtualDataRecord m_current;
    CStdioFile m_dataFile;
    BOOL m_bDataOpen = FALSE;

private:
    struct IndexBlock {
        long nPos = 0;
        char szKey[5] = {};
    };
    BOOL ReadIndexFile(CStdioFile& file);
    // Whether the index read from the file fits the data file.
    BOOL IndexFitsData();
    BOOL WriteIndexFile(LPCTSTR pszIndexPath);
    long FindIndexBlock(const CString& strText) const;
    // Every title in list order, read once at the first search: a look-up is
    // then a bisection in memory instead of a page read from the data file.
    BOOL BuildTitleTable();
    void ClearTitleTable();
    HTREEITEM FindInPages(const CString& strText);
    BOOL IsTitleInBuffer(const CString& strText, HTREEITEM* phItem, BOOL bPrefixTest) const;
    const char* PageTitle(int i) const {
        return m_text.data() + m_nOffsets[static_cast<size_t>(i)];
    }
    void StoreTitle(int i, const CString& strTitle);
    void ClearIndex();

    BOOL m_bLongEntries;
    std::vector<VirtualDataEntry> m_entries;
    std::vector<VirtualDataEntryEx> m_entriesEx;
    std::vector<long> m_nOffsets;
    std::vector<char> m_text;
    long m_nPageFirst = 9999;
    long m_nPageEnd = 0;
    int m_nPageCount = 0;
    long m_nPageStartPos = 0;
    long m_nPageEndPos = 0;
    BOOL m_bPageAtEnd = FALSE;

    long m_nRecordCount = 0;
    CStringArray m_indexLines;
    std::vector<IndexBlock> m_blocks;
    long m_nLastBlockPos = 0;

    CStdioFile m_indexFile;
    BOOL m_bIndexOpen = FALSE;
    CString m_strDataPath;
    CString m_strIndexPath;
    long m_nSavedDataPos = 0;
    long m_nBadLinePos = -1;
    BOOL m_bIndexRebuilt = FALSE;

    std::vector<char> m_titleText;
    std::vector<unsigned> m_titleAt;
    BOOL m_bTitlesRead = FALSE;
};
