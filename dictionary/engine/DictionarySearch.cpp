/*
 * Finds the definitions-file offset for a word through a two-level index. Search loads the master
 * index, copies the word and runs FindEntry, which for each form of the word takes a block range
 * from FindBlockRange, loads it with ReadBlocks and walks it with FirstEntry and NextEntry. The
 * loaded bytes, the block number and the pointer to the current entry are members these steps
 * share, so they depend on that order. The index data is dropped after each look-up, while the
 * main index handle stays open until Close or the destructor.
 */
#include "dictionary/engine/DictionarySearch.h"

#include <algorithm>
#include <cstring>

#include "core/app/DataFileKind.h"
#include "core/services/DataFileLocatorService.h"
#include "dictionary/engine/DictionaryErrors.h"
#include "dictionary/engine/DictionaryMarkup.h"
#include "platform/afx/afx_exception.h"
#include "platform/fs/crt_io.h"

IMPLEMENT_DYNAMIC(CDictionarySearch, CObject)

namespace {

// One byte counting the characters shared with the entry before, then five characters of the key.
constexpr int kMasterEntry = 6;

int OpenForReading(const std::string& path) {
    // Binary mode keeps the C runtime from translating line ends or taking 0x1A as the end of the
    // file.
    return _sopen(path.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYNO);
}

// strncmp over unsigned bytes, the entry's key ending in a NUL.
int CompareLeading(const std::string& key, const std::string& entry, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        // A string that has run out reads as 0, so CAT sorts before CATCH. The unsigned cast puts
        // bytes from 0x80 up after ASCII.
        const unsigned char a = i < key.size() ? static_cast<unsigned char>(key[i]) : 0;
        const unsigned char b = i < entry.size() ? static_cast<unsigned char>(entry[i]) : 0;
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return 0;
    }
    return 0;
}

size_t SharedLength(const std::string& a, const std::string& b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The ending rules, first match applies: the rule's number (0 when none).
int StripSuffix(std::string& key) {
    // The longer tails go first because each ends in the next. Just the S is cut here: TIES
    // becomes TIE, and FindEntry turns BABIE into BABY when that misses.
    if (EndsWith(key, "IES")) {
        key.pop_back();
        return 1;
    }
    if (EndsWith(key, "ES")) {
        const size_t n = key.size();
        const char before = n >= 3 ? key[n - 3] : 0;
        // After a hissing sound the whole ES goes, as in BOXES to BOX and WISHES to WISH.
        // Otherwise the E belongs to the word, as in HOPES to HOPE.
        const bool hissing =
            before == 'S' || before == 'X' || before == 'Z' ||
            (n >= 4 && (key.compare(n - 4, 2, "CH") == 0 || key.compare(n - 4, 2, "SH") == 0));
        key.resize(n - (hissing ? 2 : 1));
        return 2;
    }
    if (EndsWith(key, "S")) {
        key.pop_back();
        return 3;
    }
    for (auto [tail, rule] : {std::pair{"ED", 4}, {"ING", 5}, {"ER", 6}, {"EST", 7}}) {
        if (EndsWith(key, tail)) {
            key.resize(key.size() - std::strlen(tail));
            return rule;
        }
    }
    return 0;
}

} // namespace

CDictionarySearch::CDictionarySearch() = default;

CDictionarySearch::~CDictionarySearch() {
    if (m_nMainIndex >= 0)
        _close(m_nMainIndex);
}

DWORD CDictionarySearch::Search(const CString& strWord) {
    OpenIndexes();
    m_strKey.assign(strWord.GetString(), static_cast<size_t>(strWord.GetLength()));
    if (m_strKey.size() > kMaxKey)
        m_strKey.resize(kMaxKey);
    m_trace = Trace();
    try {
        const DWORD offset = FindEntry();
        FreeScratch();
        return offset;
    } catch (...) {
        // The index data is released on a failure too, and the same exception goes on to the
        // caller.
        FreeScratch();
        throw;
    }
}

void CDictionarySearch::FreeScratch() {
    // Between look-ups the engine holds no index data.
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_master.clear();
    m_master.shrink_to_fit();
    // The flag must fall with the data, or OpenIndexes would return early and CompareMasterEntry
    // would index an empty vector.
    m_bMasterLoaded = FALSE;
    m_pCurrent = nullptr;
}

void CDictionarySearch::OpenIndexes() {
    std::string folder;
    // File names are appended straight to the folder, so it must come back with its closing
    // separator.
    if (!OVLocateDataFile(folder, kindDictionary, 1, TRUE))
        AfxThrowUserException();
    m_strMainIndexPath = (folder + "dicmain.ndx").c_str();
    if (m_nMainIndex < 0) {
        m_nMainIndex = OpenForReading(folder + "dicmain.ndx");
        if (m_nMainIndex < 0)
            DictionaryFail("Error opening dictionary_ndx_file", TRUE);
    }
    if (m_bMasterLoaded)
        return;
    const int fd = OpenForReading(folder + "dicmstr.ndx");
    if (fd < 0)
        DictionaryFail("Error opening dictionary_ndx_file", TRUE);
    const long length = _filelength(fd);
    // Rounded down to whole entries: 20 bytes give 18, so three entries. A failed _filelength
    // gives -1, which counts as 0 here and is reported below.
    const size_t whole = length > 0 ? static_cast<size_t>(length) / kMasterEntry * kMasterEntry : 0;
    m_master.assign(whole, 0);
    size_t got = 0;
    while (got < whole) {
        const int n = _read(fd, m_master.data() + got, static_cast<unsigned>(whole - got));
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    // Closed before the checks, so a short read does not leave the handle open.
    _close(fd);
    if (got < whole || length < 0) {
        m_master.clear();
        DictionaryFail("Error reading master index file", TRUE);
    }
    m_nMasterLength = static_cast<DWORD>(length);
    // Comes to -1 when the file holds no whole entry, which FindEntry tests before it searches.
    m_nLastMasterEntry = static_cast<long>(whole / kMasterEntry) - 1;
    m_bMasterLoaded = TRUE;
}

void CDictionarySearch::ReopenMainIndex() {
    if (m_nMainIndex >= 0 || m_strMainIndexPath.IsEmpty())
        return;
    m_nMainIndex = OpenForReading(std::string(m_strMainIndexPath.GetString()));
    // A failure here is reported without a user exception. The handle stays negative, so the next
    // Search tries to open the file again.
    if (m_nMainIndex < 0)
        DictionaryErrorMessage("Error opening dictionary_ndx_file");
}

void CDictionarySearch::Close() {
    if (m_nMainIndex >= 0) {
        if (_close(m_nMainIndex) != 0)
            DictionaryErrorMessage(">>> Error closing DICMAIN.ndx");
        // Reset even when _close fails, so that the destructor does not close the handle a second
        // time.
        m_nMainIndex = -1;
    }
    FreeScratch();
}

long CDictionarySearch::SeekMainIndex(long lOffset) {
    return _lseek(m_nMainIndex, lOffset, SEEK_SET);
}

int CDictionarySearch::ReadMainIndex(void* pBuffer, unsigned int nCount) {
    return _read(m_nMainIndex, pBuffer, nCount);
}

DWORD CDictionarySearch::FindEntry() {
    std::string key = dict::NormalizeKey(m_strKey);
    // A master index without one whole entry has no block to read.
    if (m_nLastMasterEntry < 0)
        return 0;
    int rule = 0;
    const unsigned char* previous = nullptr;
    for (int attempt = 1;; ++attempt) {
        m_trace.keys.push_back(key);
        FindBlockRange(key);
        ReadBlocks();
        if (!FirstEntry())
            return 0;
        // ReadBlocks refills the buffer on each attempt, so a pointer kept from the attempt before
        // would be stale.
        previous = m_pCurrent;
        // Relies on ascending keys and stops at the first whose leading bytes are not below the
        // key. SEA stops at SEA LION, which then fails the exact test.
        while (CompareLeading(key, CurrentKey(), key.size()) > 0) {
            previous = m_pCurrent;
            if (!NextEntry()) {
                m_pCurrent = previous;
                break;
            }
        }
        if (CurrentKey() == key)
            return EntryOffset(m_pCurrent);
        if (attempt == 1 && (rule = StripSuffix(key)) != 0)
            continue;
        // BABIES, already cut to BABIE and not found, loses two more letters and gains a Y: BABY.
        if (attempt == 2 && rule == 1) {
            key.resize(key.size() - 2);
            key += 'Y';
            continue;
        }
        // The S goes back on, so that the nearest entry is chosen for the word as it was asked.
        if (attempt == 2 && rule == 3) {
            key += 'S';
            continue;
        }
        break;
    }
    // No exact match: the earlier entry only when it shares more.
    const std::string current = CurrentKey();
    const unsigned char* chosen = m_pCurrent;
    m_pCurrent = previous;
    // On a tie the later entry answers. With CAT before and DOG after, CATX shares three letters
    // with CAT and none with DOG, so CAT is chosen.
    if (SharedLength(key, CurrentKey()) > SharedLength(key, current))
        chosen = previous;
    return EntryOffset(chosen);
}

DWORD CDictionarySearch::EntryOffset(const unsigned char* pEntry) {
    // Lowest byte first: 10 27 00 00 is 0x2710, or 10000. The cast before the shift keeps a high
    // top byte out of an int's sign bit.
    return static_cast<DWORD>(pEntry[0]) | static_cast<DWORD>(pEntry[1]) << 8 |
           static_cast<DWORD>(pEntry[2]) << 16 | static_cast<DWORD>(pEntry[3]) << 24;
}

int CDictionarySearch::CompareMasterEntry(const std::string& key, long nEntry) {
    // The stored key: from the nearest restart, each entry writes its five
    // characters after the prefix it shares with the one before.
    unsigned char stored[255 + 5] = {};
    long from = nEntry;
    while (from > 0 && m_master[static_cast<size_t>(from) * kMasterEntry] != 0)
        --from;
    for (long i = from; i <= nEntry; ++i) {
        const unsigned char* e = &m_master[static_cast<size_t>(i) * kMasterEntry];
        // ABCDE with count 0, then XYZWV with count 3, gives ABCXYZWV, eight characters. The count
        // is one byte, so the copy ends within the 260 bytes.
        std::memcpy(stored + e[0], e + 1, 5);
    }
    const size_t length =
        static_cast<size_t>(m_master[static_cast<size_t>(nEntry) * kMasterEntry]) + 5;
    size_t k = 0;
    while (k < key.size() && k < length && static_cast<unsigned char>(key[k]) == stored[k])
        ++k;
    if (k == key.size()) {
        const unsigned char c = k < length ? stored[k] : 0;
        // A key that ends at a word break of the stored one counts as a match: SEA against "SEA
        // L".
        if (c == ' ' || c == 0 || c == '-' || c == ',')
            return 0;
    }
    // All the stored characters match, so they cannot place the key before or after this entry.
    if (k == length)
        return 0;
    if (k == key.size())
        return -1;
    return static_cast<unsigned char>(key[k]) > stored[k] ? 1 : -1;
}

void CDictionarySearch::FindBlockRange(const std::string& key) {
    long low = 0, high = m_nLastMasterEntry, middle = 0;
    while (low <= high) {
        middle = (low + high) / 2;
        const int c = CompareMasterEntry(key, middle);
        if (c < 0)
            high = middle - 1;
        else if (c > 0)
            low = middle + 1;
        else
            break;
    }
    // Comparisons of 1, 0 and -1 give blocks 1 to 2: last stops at the first entry beyond the key,
    // first at the nearest one the key is past.
    long last = middle;
    while (last <= m_nLastMasterEntry && CompareMasterEntry(key, last) >= 0)
        ++last;
    if (last > m_nLastMasterEntry) {
        m_nFirstBlock = m_nLastBlock = m_nLastMasterEntry;
    } else {
        long first = last;
        while (first >= 0 && CompareMasterEntry(key, first) <= 0)
            --first;
        m_nFirstBlock = first + 1;
        m_nLastBlock = last;
    }
    m_trace.firstBlocks.push_back(m_nFirstBlock);
    m_trace.lastBlocks.push_back(m_nLastBlock);
}

void CDictionarySearch::ReadBlocks() {
    m_nBlockCount = static_cast<DWORD>(m_nLastBlock - m_nFirstBlock + 1);
    // Multiplied in 64 bits so that a large count cannot wrap. The cap holds 127 whole blocks and
    // 476 bytes of the next.
    m_nBytesRequested = static_cast<DWORD>(std::min<unsigned long long>(
        static_cast<unsigned long long>(m_nBlockCount) * kBlockSize, kMaxReadBytes));
    // Zeroed, so that bytes the file did not have read as ends of blocks.
    m_blocks.assign(m_nBytesRequested + 1, 0);
    m_nBytesRead = 0;
    if (SeekMainIndex(m_nFirstBlock * static_cast<long>(kBlockSize)) < 0) {
        DictionaryErrorMessage(">>> Fseek on dictionary index file failed");
        AfxThrowUserException();
    }
    while (m_nBytesRead < m_nBytesRequested) {
        const int n =
            ReadMainIndex(m_blocks.data() + m_nBytesRead, m_nBytesRequested - m_nBytesRead);
        if (n < 0) {
            DictionaryErrorMessage(">>> Error reading dictionary index file");
            AfxThrowUserException();
        }
        // End of file is no error: the range is just shorter, and EntryAt refuses what lies past
        // m_nBytesRead.
        if (n == 0)
            break;
        m_nBytesRead += static_cast<DWORD>(n);
    }
    m_trace.bytesRead += m_nBytesRead;
    m_nBlockNumber = 0;
    m_nOffsetInBlock = 0;
    m_pCurrent = m_blocks.data();
}

const unsigned char* CDictionarySearch::EntryAt(DWORD nBlock, DWORD nOffset) const {
    if (nBlock >= m_nBlockCount || nOffset + 5 > kBlockSize)
        return nullptr;
    const size_t at = static_cast<size_t>(nBlock) * kBlockSize + nOffset;
    if (at + 5 > m_nBytesRead)
        return nullptr;
    const size_t length = m_blocks[at + 4];
    // The 6 is four offset bytes, the length byte and one byte after the key.
    if (length == 0 || nOffset + 6 + length > kBlockSize || at + 6 + length > m_nBytesRead)
        return nullptr;
    return &m_blocks[at];
}

BOOL CDictionarySearch::FirstEntry() {
    for (DWORD b = 0; b < m_nBlockCount && static_cast<size_t>(b) * kBlockSize < m_nBytesRead;
         ++b) {
        if (const unsigned char* e = EntryAt(b, 0)) {
            m_nBlockNumber = b;
            m_nOffsetInBlock = 0;
            m_pCurrent = e;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CDictionarySearch::NextEntry() {
    // An entry with the key CAT takes 3 + 6 = 9 bytes, so the next starts 9 further on.
    const DWORD next = m_nOffsetInBlock + m_pCurrent[4] + 6;
    if (const unsigned char* e = EntryAt(m_nBlockNumber, next)) {
        m_nOffsetInBlock = next;
        m_pCurrent = e;
        return TRUE;
    }
    // A zero length byte, or an entry that does not fit, ends the block.
    for (DWORD b = m_nBlockNumber + 1;
         b < m_nBlockCount && static_cast<size_t>(b) * kBlockSize < m_nBytesRead; ++b) {
        if (const unsigned char* e = EntryAt(b, 0)) {
            m_nBlockNumber = b;
            m_nOffsetInBlock = 0;
            m_pCurrent = e;
            return TRUE;
        }
    }
    return FALSE;
}

std::string CDictionarySearch::CurrentKey() const {
    // Needs m_pCurrent to come from EntryAt, which has checked that the counted key lies inside
    // the bytes read.
    return std::string(reinterpret_cast<const char*>(m_pCurrent) + 5, m_pCurrent[4]);
}
