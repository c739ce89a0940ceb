/*
 * Reads the definitions file through one buffered window and turns its bytes into entries, lines
 * and headwords. Both entry readers begin in StartEntry and then step with CurrentByte and
 * NextChar, which loads further windows through ReadWindow. Downward reads resume at the shared
 * bottom offset, while upward reads start from the top entry and move it to the one before. All
 * positions live in one ReadingState, so moving one document moves the others too, and the file
 * must be open before a window can be read.
 */
#include "dictionary/engine/DictionaryDoc.h"

#include <algorithm>

#include "core/app/DataFileKind.h"
#include "core/services/DataFileLocatorService.h"
#include "dictionary/engine/DictionaryErrors.h"
#include "dictionary/engine/DictionaryMarkup.h"
#include "platform/afx/afx_exception.h"
#include "platform/fs/crt_io.h"

namespace {

// The reading state, one for the program.
struct ReadingState {
    // Negative means closed, which is what IsOpen tests.
    int file = -1;
    long length = 0;
    std::vector<unsigned char> window;
    BOOL windowValid = FALSE;
    // File offset of the window's first byte. windowEnd counts the valid bytes from there and
    // cursor indexes them, so the cursor's file offset is windowPosition + cursor.
    long windowPosition = 0;
    long windowEnd = 0;
    long cursor = 0;
    // Set by NextChar when it steps off the last byte or stands on an end-of-file byte; Seek and
    // ReadWindow clear it.
    BOOL endOfFile = FALSE;
    BOOL endOfList = FALSE;
    // Nonzero only while StartEntry looks for the previous entry; it selects the longer back step.
    int backStepMode = 0;
    long topEntry = 0;
    // Where the entry after the last one read downwards starts.
    long bottom = 0;
    CString topHeadword;
    unsigned long long bytesRead = 0;
};

ReadingState& State() {
    static ReadingState state;
    return state;
}

[[noreturn]] void Fail(LPCTSTR pszText) {
    DictionaryErrorMessage(pszText);
    AfxThrowUserException();
}

// The headword of a display line that begins with the entry mark: a font
// code among its first three bytes is passed over, a later one ends it.
BOOL HeadwordOf(const CString& line, BOOL bStopAtParen, CString& out) {
    const int n = line.GetLength();
    if (n == 0 || static_cast<unsigned char>(line[0]) != dict::kEntryMark)
        return FALSE;
    std::string word;
    for (int i = 1; i < n && word.size() < CDictionaryDoc::kMaxHeadword; ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        // The headword end is itself in the markup range, so it has to be tested before the markup
        // skip below, or it would be passed over.
        if (c == ',' || c == dict::kHeadwordEnd || (bStopAtParen && c == '('))
            break;
        // For the bytes 189, 179, c, a, t, 180 the code at index 1 is skipped and the one at index
        // 5 ends the word, giving "cat".
        if (dict::IsFontCode(c)) {
            if (i < 3)
                continue;
            break;
        }
        if (dict::IsMarkup(c))
            continue;
        word.push_back(static_cast<char>(c));
    }
    out = CString(word);
    return TRUE;
}

BOOL FindHeadword(const std::vector<CString>& lines, int nTop, BOOL bStopAtParen) {
    const int n = static_cast<int>(lines.size());
    if (n == 0)
        return FALSE;
    // An nTop out of range is pulled to the nearest line. With five lines and nTop 3 the order is
    // 3, 4, 0, 1, 2.
    const int start = std::clamp(nTop, 0, n - 1);
    for (int k = 0; k < n; ++k) {
        CString word;
        if (HeadwordOf(lines[static_cast<size_t>((start + k) % n)], bStopAtParen, word)) {
            State().topHeadword = word;
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

CDictionaryDoc::CDictionaryDoc() {
    // If this throws, the object was never constructed, so the destructor and its Close do not
    // run.
    Open();
}

CDictionaryDoc::~CDictionaryDoc() {
    delete m_pDefinitionLines;
    delete m_pWordListLines;
    // The reading state outlives the document; the file and window do not.
    Close();
}

BOOL CDictionaryDoc::IsOpen() {
    return State().file >= 0;
}

void CDictionaryDoc::Open() {
    std::string folder;
    // The locator was told to prompt and has already spoken to the reader, so this throws without
    // another box.
    if (!OVLocateDataFile(folder, kindDictionary, 1, TRUE))
        AfxThrowUserException();
    if (folder.empty() || folder.back() != '\\')
        folder += '\\';
    m_strPath = CString(folder + "DICTDEFS.ROM");
    ReadingState& s = State();
    // The file may be open through another document; its handle, window and position are then
    // kept.
    if (s.file >= 0)
        return;
    s.file = _sopen(m_strPath, _O_RDONLY | _O_BINARY, _SH_DENYNO);
    if (s.file < 0)
        Fail(">>> Error opening dict_definition_file");
    // _filelength gives -1 on failure, which becomes a length of 0.
    s.length = std::max(0L, _filelength(s.file));
    s.window.assign(kWindowSize, 0);
    s.windowValid = FALSE;
}

void CDictionaryDoc::Reopen() {
    ReadingState& s = State();
    if (s.file < 0) {
        s.file = _sopen(m_strPath, _O_RDONLY | _O_BINARY, _SH_DENYNO);
        if (s.file < 0)
            Fail(">>> Error opening dict_definition_file");
        s.length = std::max(0L, _filelength(s.file));
    }
    s.window.assign(kWindowSize, 0);
    s.windowValid = FALSE;
    // The window was just marked invalid, so this is certain to read afresh around the top entry.
    Seek(s.topEntry);
}

void CDictionaryDoc::Close() {
    ReadingState& s = State();
    if (s.file >= 0) {
        // Reported but not thrown: the destructor calls Close, and an exception leaving a
        // destructor ends the program.
        if (_close(s.file) != 0)
            DictionaryErrorMessage(">>> Error closing dict_definition_file : DICTDEFS.rom");
        s.file = -1;
    }
    s.window.clear();
    s.window.shrink_to_fit();
    s.windowValid = FALSE;
}

long CDictionaryDoc::SeekFile(int fd, long lOffset) {
    return _lseek(fd, lOffset, SEEK_SET);
}

int CDictionaryDoc::ReadFile(int fd, void* pBuffer, unsigned int nCount) {
    return _read(fd, pBuffer, nCount);
}

void CDictionaryDoc::ReadWindow(long lOffset) {
    ReadingState& s = State();
    if (s.file < 0)
        Fail(">>> Error reading dict_definition_file");
    if (s.window.size() != kWindowSize)
        s.window.assign(kWindowSize, 0);
    lOffset = std::clamp(lOffset, 0L, s.length);
    if (SeekFile(s.file, lOffset) < 0)
        Fail(">>> Error seeking dict_definition_file");
    long got = 0;
    // _read may return fewer bytes than asked, so it is repeated until the window is full or the
    // file ends.
    while (got < kWindowSize && lOffset + got < s.length) {
        const int n =
            ReadFile(s.file, s.window.data() + got, static_cast<unsigned>(kWindowSize - got));
        if (n <= 0)
            break;
        got += n;
    }
    // A window that should have bytes and has none is a failed read, not an
    // empty dictionary: nothing below may read a stale window.
    if (got == 0 && lOffset < s.length)
        Fail(">>> Error reading dict_definition_file");
    s.bytesRead += static_cast<unsigned long long>(got);
    // The position fields change only after a successful read, so a failure above leaves them as
    // they were.
    s.windowPosition = lOffset;
    s.windowEnd = got;
    s.cursor = 0;
    s.windowValid = TRUE;
    s.endOfFile = FALSE;
}

void CDictionaryDoc::Seek(long lOffset) {
    ReadingState& s = State();
    lOffset = std::clamp(lOffset, 0L, s.length);
    // The offset just past the window counts as inside only at the end of the file, where there is
    // no further byte to load.
    const BOOL inside = s.windowValid && lOffset >= s.windowPosition &&
                        (lOffset < s.windowPosition + s.windowEnd ||
                         (lOffset == s.windowPosition + s.windowEnd && lOffset >= s.length));
    if (!inside) {
        // Part of the window is kept behind the target so that stepping back needs no new read at
        // once. Seeking to 100,000 with the normal step loads from 79,520 and puts the cursor at
        // 20,480.
        const long back = s.backStepMode ? kLongBackStep : kBackStep;
        ReadWindow(std::max(0L, lOffset - back));
    }
    s.cursor = lOffset - s.windowPosition;
    s.endOfFile = FALSE;
}

void CDictionaryDoc::PositionAt(long lOffset) {
    // A new place starts the lines read again: kept across look-ups, they
    // only grew, and every line read upwards went in at their front.
    if (m_pDefinitionLines) {
        m_pDefinitionLines->m_all.RemoveAll();
        m_pDefinitionLines->m_nInsertAt = 0;
    }
    ReadingState& s = State();
    s.endOfList = FALSE;
    lOffset = std::clamp(lOffset, 0L, s.length);
    ReadWindow(std::max(0L, lOffset - kBackStep));
    s.cursor = lOffset - s.windowPosition;
    s.topEntry = lOffset;
    // With top and bottom both here, the next downward read takes this entry and the next upward
    // read the one before it.
    s.bottom = lOffset;
}

// A cursor outside the valid bytes yields the same value as an end-of-file byte in the text, so
// callers stop on either with one test.
unsigned char CDictionaryDoc::CurrentByte() {
    const ReadingState& s = State();
    if (!s.windowValid || s.cursor < 0 || s.cursor >= s.windowEnd)
        return dict::kEndOfFile;
    return s.window[static_cast<size_t>(s.cursor)];
}

void CDictionaryDoc::NextChar() {
    ReadingState& s = State();
    if (CurrentByte() == dict::kEndOfFile) {
        s.endOfFile = TRUE;
        return;
    }
    ++s.cursor;
    if (s.cursor < s.windowEnd)
        return;
    // Windows read forwards do not overlap: after one covering 0 to 81,919 the next starts at
    // 81,920 with the cursor at 0.
    const long next = s.windowPosition + s.windowEnd;
    if (next < s.length) {
        ReadWindow(next);
        if (s.windowEnd == 0)
            Fail(">>> Error reading dictionary file");
    } else {
        s.endOfFile = TRUE;
    }
}

void CDictionaryDoc::PrevChar() {
    ReadingState& s = State();
    if (s.cursor > 0) {
        --s.cursor;
        return;
    }
    if (!s.windowValid || s.windowPosition == 0)
        return;
    const long old = s.windowPosition;
    const long back = s.backStepMode ? kLongBackStep : kBackStep;
    ReadWindow(std::max(0L, old - back));
    // Lands on the byte just before the old window. From 79,520 with the normal step the new
    // window starts at 59,040 and the cursor is 20,479, which is offset 79,519.
    s.cursor = old - s.windowPosition - 1;
}

void CDictionaryDoc::SkipLine() {
    while (!State().endOfFile && CurrentByte() != dict::kLineFeed &&
           CurrentByte() != dict::kEndOfFile)
        NextChar();
    // Steps over the line feed itself; at the end of the file it sets endOfFile instead.
    NextChar();
}

void CDictionaryDoc::SeekPreviousEntry() {
    ReadingState& s = State();
    Seek(s.topEntry);
    // The cursor stands on the top entry's own mark, so it must step off first or the search would
    // end where it began.
    PrevChar();
    // A file that does not begin with an entry mark stops at its first byte.
    while (GetCursorOffset() > 0 && CurrentByte() != dict::kEntryMark)
        PrevChar();
    s.topEntry = GetCursorOffset();
}

void CDictionaryDoc::StartEntry(BOOL bUpward) {
    ReadingState& s = State();
    if (bUpward) {
        // Searching backwards keeps more of the file behind the cursor.
        s.backStepMode = 1;
        SeekPreviousEntry();
        s.backStepMode = 0;
    } else if (GetCursorOffset() != s.bottom) {
        // An upward read moves the cursor but not bottom, so a downward read after it has to
        // return to where the last one stopped.
        Seek(s.bottom);
    }
}

// Stops on the terminator without consuming it, so the caller steps past it. A carriage return
// before the line feed is dropped.
void CDictionaryDoc::ReadLine(CString& line, BOOL bWordList) {
    std::string bytes;
    for (;;) {
        const unsigned char c = CurrentByte();
        if (c == dict::kLineFeed || c == dict::kEndOfFile || State().endOfFile)
            break;
        if (bWordList && (c == ',' || c == dict::kHeadwordEnd))
            break;
        bytes.push_back(static_cast<char>(c));
        NextChar();
    }
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    line = CString(bytes);
}

CDictionaryWordLine* CDictionaryDoc::ReadDefinitionLines(BOOL bUpward) {
    if (!m_pDefinitionLines)
        m_pDefinitionLines = new CDictionaryWordLine;
    CDictionaryWordLine* lines = m_pDefinitionLines;
    lines->m_lastEntry.RemoveAll();
    ReadingState& s = State();
    StartEntry(bUpward);
    if (bUpward)
        lines->m_nInsertAt = 0;
    for (;;) {
        const unsigned char c = CurrentByte();
        // Tested only at the start of a line. Skipping the rest of that line leaves the cursor
        // where the next entry begins.
        if (c == dict::kEntryEnd) {
            SkipLine();
            break;
        }
        if (s.endOfFile || c == dict::kEndOfFile) {
            s.endOfList = TRUE;
            break;
        }
        CString line;
        ReadLine(line, FALSE);
        lines->m_lastEntry.Add(line);
        // Lines of an upward entry go in at a rising index, so they keep their order ahead of the
        // older ones: A and B read above X and Y give A, B, X, Y.
        if (bUpward)
            lines->m_all.InsertAt(lines->m_nInsertAt++, line);
        else
            lines->m_all.Add(line);
        if (CurrentByte() == dict::kLineFeed)
            NextChar();
    }
    if (!bUpward)
        s.bottom = GetCursorOffset();
    return lines;
}

CDictionaryWordListLine* CDictionaryDoc::ReadWordListLine(BOOL bUpward) {
    if (!m_pWordListLines)
        m_pWordListLines = new CDictionaryWordListLine;
    CDictionaryWordListLine* lines = m_pWordListLines;
    lines->m_lines.RemoveAll();
    ReadingState& s = State();
    StartEntry(bUpward);
    if (s.endOfFile || CurrentByte() == dict::kEndOfFile) {
        s.endOfList = TRUE;
        return lines;
    }
    CString line;
    ReadLine(line, TRUE);
    lines->m_lines.Add(line);
    // Passes the comma, headword end or line feed at which ReadLine stopped.
    NextChar();
    // Drops the definition line by line until one starts with the entry end, so the next read
    // begins at a new entry.
    while (!s.endOfFile && CurrentByte() != dict::kEndOfFile && CurrentByte() != dict::kEntryEnd)
        SkipLine();
    if (CurrentByte() == dict::kEntryEnd)
        SkipLine();
    if (!bUpward)
        s.bottom = GetCursorOffset();
    return lines;
}

BOOL CDictionaryDoc::FindDefinitionHeadword(const std::vector<CString>& lines, int nTop) {
    return FindHeadword(lines, nTop, FALSE);
}

BOOL CDictionaryDoc::FindWordListHeadword(const std::vector<CString>& lines, int nTop) {
    return FindHeadword(lines, nTop, TRUE);
}

// Only the cursor and the top headword are set on success; the top entry and bottom offsets stay
// as they were.
BOOL CDictionaryDoc::SeekProportional(int nPosition, int nRange) {
    ReadingState& s = State();
    if (nRange <= 0)
        return FALSE;
    // Multiplied as long long because the product can exceed a 32-bit long. A length of 1,000,000
    // at position 50 of 200 gives 250,000.
    long offset = static_cast<long>(static_cast<long long>(s.length) * nPosition / nRange);
    // The thumb at the bottom means the last entry.
    if (nPosition == nRange)
        offset = std::max(0L, offset - 500);
    s.backStepMode = 0;
    Seek(offset);
    while (!s.endOfFile && CurrentByte() != dict::kEntryMark && CurrentByte() != dict::kEndOfFile)
        NextChar();
    if (CurrentByte() != dict::kEntryMark) {
        // Inside a last entry longer than the 500 bytes: that entry it is.
        Seek(offset);
        while (GetCursorOffset() > 0 && CurrentByte() != dict::kEntryMark)
            PrevChar();
    }
    if (CurrentByte() != dict::kEntryMark) {
        s.endOfList = TRUE;
        return FALSE;
    }
    std::string word;
    NextChar();
    while (word.size() < kMaxHeadword && !s.endOfFile) {
        // Unlike HeadwordOf this also ends at a blank, so only the first word is taken. The
        // headword end is tested before the markup skip, which would otherwise swallow it.
        const unsigned char c = CurrentByte();
        if (c == ' ' || c == dict::kLineFeed || c == dict::kEndOfFile || c == dict::kHeadwordEnd ||
            c == ',')
            break;
        if (c != dict::kTab && !dict::IsMarkup(c))
            word.push_back(static_cast<char>(c));
        NextChar();
    }
    s.topHeadword = CString(word);
    return TRUE;
}

long CDictionaryDoc::GetCursorOffset() {
    const ReadingState& s = State();
    return s.windowPosition + s.cursor;
}
long CDictionaryDoc::GetFileLength() {
    return State().length;
}
long CDictionaryDoc::GetWindowPosition() {
    return State().windowPosition;
}
long CDictionaryDoc::GetTopEntryOffset() {
    return State().topEntry;
}
// Stored unchecked; Seek clamps it to the file when Reopen or SeekPreviousEntry uses it.
void CDictionaryDoc::SetTopEntryOffset(long lOffset) {
    State().topEntry = lOffset;
}
CString CDictionaryDoc::GetTopHeadword() {
    return State().topHeadword;
}
void CDictionaryDoc::SetTopHeadword(const CString& s) {
    State().topHeadword = s;
}
BOOL CDictionaryDoc::IsEndOfList() {
    return State().endOfList;
}
// The reads only ever set this flag; PositionAt or a call here clears it.
void CDictionaryDoc::SetEndOfList(BOOL b) {
    State().endOfList = b;
}
BOOL CDictionaryDoc::IsEndOfFile() {
    return State().endOfFile;
}
unsigned long long CDictionaryDoc::GetBytesRead() {
    return State().bytesRead;
}
