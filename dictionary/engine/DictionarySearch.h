#pragma once
// The dictionary search engine: a word becomes the offset of one entry of the
// definitions file. The master index (dicmstr.ndx, 6 bytes per main-index
// block) is bisected in memory; the main index (dicmain.ndx, 512-byte blocks
// of keys with their offsets) is read one block range per attempt. A word
// that is not there is tried again without a few English endings, and when
// nothing matches the nearest entry answers: every look-up yields an offset.
//
// Both index files come from the disc and are taken as outside input: key
// lengths are unsigned and every entry must lie inside the bytes read; an
// entry that does not ends its block. A failed seek or read is reported and
// ends the look-up with a user exception.
#include <string>
#include <vector>

#include "platform/afx/afx.h"

class CDictionarySearch : public CObject {
    DECLARE_DYNAMIC(CDictionarySearch)
public:
    enum { kBlockSize = 512, kMaxReadBytes = 65500, kMaxKey = 59 };

    CDictionarySearch();
    ~CDictionarySearch() override;

    // The definitions-file offset of the entry for the word. Throws the user
    // exception when the dictionary folder is refused or an index cannot be
    // read (after its message).
    DWORD Search(const CString& strWord);

    void OpenIndexes();
    // When the dictionary window is shown again.
    void ReopenMainIndex();
    void Close();
    BOOL IsMainIndexOpen() const { return m_nMainIndex >= 0; }

    // What the last look-up did, for the tests and the benchmark.
    struct Trace {
        std::vector<std::string> keys; // the key of each attempt
        std::vector<long> firstBlocks, lastBlocks;
        DWORD bytesRead = 0;
    };
    const Trace& GetTrace() const { return m_trace; }

protected:
    // The main index's seek and read; a test puts failures here.
    virtual long SeekMainIndex(long lOffset);
    virtual int ReadMainIndex(void* pBuffer, unsigned int nCount);

private:
    DWORD FindEntry();
    int CompareMasterEntry(const std::string& key, long nEntry);
    void FindBlockRange(const std::string& key);
    void ReadBlocks();
    // The entry at m_nOffsetInBlock of block m_nBlockNumber when it is whole
    // and inside the bytes read; else NULL.
    const unsigned char* EntryAt(DWORD nBlock, DWORD nOffset) const;
    BOOL FirstEntry();
    BOOL NextEntry();
    std::string CurrentKey() const;
    static DWORD EntryOffset(const unsigned char* pEntry);
    void FreeScratch();

    std::vector<unsigned char> m_blocks;
    std::string m_strKey;
    CString m_strMainIndexPath;
    long m_nFirstBlock = 0;
    long m_nLastBlock = 0;
    long m_nLastMasterEntry = -1;
    DWORD m_nBlockCount = 0;
    DWORD m_nOffsetInBlock = 0;
    DWORD m_nBlockNumber = 0;
    DWORD m_nBytesRead = 0;
    DWORD m_nBytesRequested = 0;
    DWORD m_nMasterLength = 0;
    const unsigned char* m_pCurrent = nullptr;
    std::vector<unsigned char> m_master;
    BOOL m_bMasterLoaded = FALSE;
    int m_nMainIndex = -1;
    Trace m_trace;
};
