#pragma once
// The dictionary document: DICTDEFS.ROM read through one sliding window of
// 81,920 bytes. It seeks to an entry's offset, steps byte by byte both ways
// and cuts the bytes into entries and lines for the two panes; the panes ask
// it which headword stands at their top.
//
// The reading state is one for the program (only one dictionary is on
// screen): every document shares it. A failed open, seek or read is reported
// and ends the operation with a user exception; stepping back stops at the
// start of the file.
#include <vector>

#include "platform/afx/afx.h"
#include "platform/afx/afx_coll.h"

// The lines read for the definition pane: those of the entry read last, and
// all lines read since the pane was last filled (printing reads these).
class CDictionaryWordLine : public CObject {
public:
    CStringArray m_lastEntry;
    CStringArray m_all;
    // Where lines of an entry read upwards go in m_all.
    int m_nInsertAt = 0;
};

// The headword lines read for the word list pane (one entry's at a time).
class CDictionaryWordListLine : public CObject {
public:
    CStringArray m_lines;
};

class CDictionaryDoc : public CObject {
public:
    enum { kWindowSize = 81920, kBackStep = 20480, kLongBackStep = 61440, kMaxHeadword = 79 };

    CDictionaryDoc();
    ~CDictionaryDoc() override;

    void Open();
    void Reopen();
    void Close();
    static BOOL IsOpen();

    void ReadWindow(long lOffset);
    void Seek(long lOffset);
    void NextChar();
    void PrevChar();
    void SkipLine();
    void SeekPreviousEntry();
    // Where a look-up puts the document: the window from 20,480 bytes before,
    // the cursor and the top entry on the offset; no lines read so far.
    void PositionAt(long lOffset);

    // One entry's lines from the cursor, or from the entry before the top one
    // when bUpward (the pane grows upwards).
    CDictionaryWordLine* ReadDefinitionLines(BOOL bUpward);
    // One entry's headword line, consuming the whole entry.
    CDictionaryWordListLine* ReadWordListLine(BOOL bUpward);
    CDictionaryWordLine* GetDefinitionLines() const { return m_pDefinitionLines; }
    CDictionaryWordListLine* GetWordListLines() const { return m_pWordListLines; }

    // The headword of the first display line from nTop on (once around) that
    // begins an entry; it becomes the top headword. FALSE when none does.
    static BOOL FindDefinitionHeadword(const std::vector<CString>& lines, int nTop);
    static BOOL FindWordListHeadword(const std::vector<CString>& lines, int nTop);
    // The first entry at or after file length x nPosition / nRange; its first
    // word becomes the top headword. FALSE when there is none.
    BOOL SeekProportional(int nPosition, int nRange);

    static unsigned char CurrentByte();
    static long GetCursorOffset();
    static long GetFileLength();
    static long GetWindowPosition();
    static long GetTopEntryOffset();
    static void SetTopEntryOffset(long lOffset);
    static CString GetTopHeadword();
    static void SetTopHeadword(const CString& s);
    static BOOL IsEndOfList();
    static void SetEndOfList(BOOL b);
    static BOOL IsEndOfFile();
    // Bytes read from the file since the program started, for the benchmark.
    static unsigned long long GetBytesRead();

protected:
    // The file's seek and read; a test puts failures here.
    virtual long SeekFile(int fd, long lOffset);
    virtual int ReadFile(int fd, void* pBuffer, unsigned int nCount);

private:
    void ReadLine(CString& line, BOOL bWordList);
    // Onto the entry before the top one (bUpward), or after the last one read.
    void StartEntry(BOOL bUpward);

    CDictionaryWordLine* m_pDefinitionLines = nullptr;
    CDictionaryWordListLine* m_pWordListLines = nullptr;
    CString m_strPath;
};
