/*
 * Opens the keyword index and answers where a word can lie in it. Two master indexes, one for each
 * keyword list, are decoded into sorted keys, one key per list page. A look-up compares its word
 * with those keys to get a span of pages, makes the span readable through one shared buffer, and
 * scans it for the entry. Everything lives in file-level state, so the index must be opened first,
 * and loading pages replaces those loaded before. The table made from the reverse list is built on
 * first request and dropped whenever the index is opened or closed.
 */
#include "search/keyword/keyword_index.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string_view>
#include <vector>

#include "search/common/PageSpan.h"
#include "search/keyword/dropword.h"
#include "search/keyword/kw_locator.h"
#include "search/keyword/kw_message.h"
#include "search/keyword/kw_set_stamp.h"
#include "search/keyword/kw_staged_set.h"
#include "search/keyword/kw_text.h"

namespace {

// Key i belongs to page i of the matching list. A handle of 0 means not loaded; lastEntry starts
// at -1 so that lastEntry + 1 is the page count even then.
struct MasterIndex {
    VMHANDLE handle = 0;
    long lastEntry = -1;
    // Keys rebuilt once at load: each with the length it counts as.
    std::vector<std::string> keys;
    // May exceed the key's own size by the zero bytes that pad it. Compare then reaches the
    // terminating zero, which sets a whole short keyword apart from a longer word beginning with
    // it.
    std::vector<int> keyLength;
};

MasterIndex g_master[2];
KwFile g_list[2]; // KEYWORD.LST, KEYWORD.REV
KwFile g_occurrences;
bool g_viewOccurrences = true;

// Nonzero only when pages were copied into swap memory. For a viewed list it stays 0 while
// g_bufferAddress points into the view, so test the address, not the handle.
VMHANDLE g_buffer = 0;
long g_bufferFirst = 0, g_bufferPages = 0;
const unsigned char* g_bufferAddress = nullptr;
int g_bufferList = 0;

// g_reverseMade records that a build was tried, not that it worked: a failed build leaves
// g_reverse null and is not repeated until DropReverseTable.
std::unique_ptr<KwReverseTable> g_reverse;
bool g_reverseMade = false;

std::string_view Spelt(const unsigned char* entry) {
    return {reinterpret_cast<const char*>(entry + 7), entry[6]};
}

// Every entry of the reverse list into memory, and each keyword's place in
// spelling order; false when the list cannot be read whole or is not in
// order, as a binary search of it needs.
bool MakeReverseTable(KwReverseTable& t) {
    const KwFile& f = g_list[1];
    const uint64_t size = f.Size();
    // The size limit also keeps the offsets stored in t.at within 32 bits, although each keyword's
    // text is held twice.
    if (!f.IsOpen() || size % kKwPageSize != 0 || size > (uint64_t{1} << 30))
        return false;
    std::vector<unsigned char> copy;
    const unsigned char* data = f.View();
    if (!data) {
        copy.resize(static_cast<size_t>(size));
        if (f.ReadAt(0, copy.data(), copy.size()) != copy.size())
            return false;
        data = copy.data();
    }
    size_t keywords = 0, room = KwReverseTable::kSlack;
    for (uint64_t pg = 0; pg < size / kKwPageSize; ++pg)
        kw_scan_page(data + pg * kKwPageSize, [&](const unsigned char* e) {
            ++keywords;
            // Entry of len + 8 bytes, second copy of the text, closing zero: "cat" takes 11 + 3 +
            // 1 = 15 = 2 * 3 + 9.
            room += 2 * static_cast<size_t>(e[6]) + 9;
        });
    t.bytes.reserve(room);
    t.at.reserve(keywords);
    for (uint64_t pg = 0; pg < size / kKwPageSize; ++pg)
        kw_scan_page(data + pg * kKwPageSize, [&](const unsigned char* e) {
            const size_t len = e[6];
            const size_t a = t.bytes.size();
            t.at.push_back(static_cast<uint32_t>(a));
            // The list stores its words backwards. The entry's own text is turned round to normal
            // spelling and the backward text follows it, so "tac" becomes the 7 header bytes,
            // "cat", the entry's last byte, "tac" and a zero.
            t.bytes.insert(t.bytes.end(), e, e + len + 8);
            std::reverse(t.bytes.begin() + static_cast<long>(a) + 7,
                         t.bytes.begin() + static_cast<long>(a + 7 + len));
            t.bytes.insert(t.bytes.end(), e + 7, e + 7 + len);
            t.bytes.push_back(0);
        });
    // Equal neighbours pass; only a descending pair rejects the list. string_view compares bytes
    // as unsigned, so characters above 127 sort after ASCII.
    for (size_t i = 1; i < t.Size(); ++i)
        if (std::string_view(t.Backward(i - 1), static_cast<size_t>(t.Length(i - 1))) >
            std::string_view(t.Backward(i), static_cast<size_t>(t.Length(i))))
            return false;
    t.bytes.resize(t.bytes.size() + KwReverseTable::kSlack);
    // byRank lists entry numbers by normal spelling; rank is its inverse. If entry 0 is "dog"
    // ("god") and entry 1 is "cat" ("tac"), byRank is {1, 0}, so rank[1] = 0, rank[0] = 1 and
    // atRank[0] is the offset of "cat".
    std::vector<uint32_t> byRank(t.Size());
    std::iota(byRank.begin(), byRank.end(), 0u);
    std::stable_sort(byRank.begin(), byRank.end(),
                     [&](uint32_t a, uint32_t b) { return Spelt(t.Entry(a)) < Spelt(t.Entry(b)); });
    t.rank.resize(t.Size());
    t.atRank.resize(t.Size());
    for (size_t r = 0; r < byRank.size(); ++r) {
        t.rank[byRank[r]] = static_cast<uint32_t>(r);
        t.atRank[r] = t.at[byRank[r]];
    }
    return true;
}

// Pointers handed out by kw_reverse_table are dead after this.
void DropReverseTable() {
    g_reverse.reset();
    g_reverseMade = false;
}

// Rebuilds the front-coded keys and checks that they make sense: the first
// starts afresh, no entry shares more than its predecessor has, and the keys
// ascend.
bool DecodeMaster(const unsigned char* data, long entries, MasterIndex& m) {
    m.keys.clear();
    m.keyLength.clear();
    char key[kKwMaxKeyword + 8] = {};
    std::string prev;
    for (long i = 0; i < entries; ++i) {
        const unsigned char* e = data + i * kKwMasterEntry;
        int shared = e[0];
        // prev ends at its first zero byte, so an entry cannot share padding. The upper limit
        // keeps the five-byte copy below inside key.
        if ((i == 0 && shared != 0) || shared > static_cast<int>(prev.size()) ||
            shared > kKwMaxKeyword)
            return false;
        // Bytes before shared are still those of the previous key. After "conta", an entry sharing
        // 4 with "inue" and a zero gives "continue": size 8, counted length 9.
        std::memcpy(key + shared, e + 1, 5);
        int length = shared + 5;
        std::string k(key, strnlen(key, static_cast<size_t>(length)));
        // Equal keys are accepted, as several pages in a row may begin with the same key.
        if (i > 0 && k < prev)
            return false;
        m.keys.push_back(k);
        m.keyLength.push_back(length);
        prev = k;
    }
    return true;
}

bool LoadMaster(const std::string& path, int which) {
    static const char* const openMsg[2] = {">>> Error opening keyword master index file",
                                           ">>> Error opening reverse keyword master index file"};
    static const char* const memMsg[2] = {
        ">>> Insufficient memory for keyword master index",
        ">>> Insufficient memory for reverse keyword master index"};
    MasterIndex& m = g_master[which];
    KwFile f;
    if (!f.Open(path)) {
        kw_show_error(openMsg[which]);
        return false;
    }
    uint64_t size = f.Size();
    // The size is checked before it is narrowed to unsigned; a file too large is reported as lack
    // of memory.
    VMHANDLE h = size <= kVmLargestObject ? VM_alloc(static_cast<unsigned>(size), 0) : 0;
    if (!h) {
        kw_show_error(memMsg[which]);
        return false;
    }
    auto* p = static_cast<unsigned char*>(VM_deref(h, 1, 1));
    if (!p || f.ReadAt(0, p, static_cast<size_t>(size)) != size) {
        if (p)
            VM_unfreeze(h);
        VM_free(h);
        kw_show_error(">>> Error reading keyword master index file");
        return false;
    }
    long entries = static_cast<long>(size / kKwMasterEntry);
    bool ok = size > 0 && size % kKwMasterEntry == 0 && DecodeMaster(p, entries, m);
    VM_unfreeze(h);
    if (!ok) {
        VM_free(h);
        kw_show_error(which ? ">>> The reverse keyword master index file is damaged"
                            : ">>> The keyword master index file is damaged");
        return false;
    }
    // Set only once every check has passed, so a nonzero handle means usable keys. The raw bytes
    // stay in swap memory because OneBuild hashes them.
    m.handle = h;
    m.lastEntry = entries - 1;
    return true;
}

// Whether the files are of one build: either none carries a stamp (a set
// from before stamps), or all carry the same one and it names the master
// indexes and stop words that were loaded.
bool OneBuild() {
    KwSetStamp stamp[2];
    bool stamped[2];
    for (int i = 0; i < 2; ++i) {
        unsigned char tail[kKwStampBytes];
        // The stamp occupies the last bytes of each list's first page; the occurrence file carries
        // its set number in its last record instead.
        stamped[i] =
            g_list[i].ReadAt(kKwPageSize - kKwStampBytes, tail, sizeof tail) == sizeof tail &&
            kw_read_stamp(tail, stamp[i]);
    }
    uint64_t records = kw_occurrence_records(), set = 0;
    unsigned char last[kKwRecordSize];
    bool occStamped =
        records > 0 &&
        g_occurrences.ReadAt((records - 1) * kKwRecordSize, last, sizeof last) == sizeof last &&
        kw_read_set_record(last, set);
    if (!stamped[0] && !stamped[1] && !occStamped)
        return true;
    // A partly stamped set is refused, not treated as an old one.
    if (!stamped[0] || !stamped[1] || !occStamped || stamp[0].set != set || stamp[1].set != set)
        return false;
    // Each list's stamp names the hash of its own master index, and both name the stop-word file,
    // so the masters and stop words must be loaded before this runs.
    for (int i = 0; i < 2; ++i) {
        const MasterIndex& m = g_master[i];
        const void* bytes = VM_deref(m.handle, 0, 0);
        if (!bytes || stamp[i].master != kw_hash32(bytes, VM_size(m.handle)) ||
            stamp[i].stopWords != StopWordsFileHash())
            return false;
    }
    return true;
}

// Returns strncmp's sign. A limit of -1 compares the key's full counted length; a smaller limit
// compares a prefix only. With limit 3, "con" equals the key "continue", so every page whose key
// starts with "con" matches; limit 0 matches all keys.
int Compare(const char* word, const MasterIndex& m, long i, int limit) {
    int n = m.keyLength[static_cast<size_t>(i)];
    if (limit >= 0 && limit < n)
        n = limit;
    return std::strncmp(word, m.keys[static_cast<size_t>(i)].c_str(), static_cast<size_t>(n));
}

} // namespace

// A missing folder or failed stop-word load returns at once; other failures are noted and the work
// goes on, so each gets its own message. On FALSE, whatever was opened stays open until
// kw_close_index.
BOOL kw_open_index() {
    DropReverseTable();
    bool ok = true;
    auto masters = kw_locate(11);
    if (!masters) {
        kw_show_error(">>> Error opening keyword master index file");
        return FALSE;
    }
    // A set the writer was stopped moving in is finished first.
    kw_finish_staged_set(*masters);
    ok &= LoadMaster(kw_data_path(*masters, "KWMST.NDX"), 0);
    ok &= LoadMaster(kw_data_path(*masters, "REVKWMST.NDX"), 1);
    if (!LoadStopWords())
        return FALSE;
    auto lists = kw_locate(2);
    if (!lists) {
        kw_show_error(">>> Error opening keyword list file");
        return FALSE;
    }
    if (*lists != *masters)
        kw_finish_staged_set(*lists);
    static const char* const names[2] = {"KEYWORD.LST", "KEYWORD.REV"};
    static const char* const openMsg[2] = {">>> Error opening keyword list file",
                                           ">>> Error opening reverse keyword list file"};
    for (int i = 0; i < 2; ++i) {
        if (!g_list[i].Open(kw_data_path(*lists, names[i]), g_viewOccurrences)) {
            kw_show_error(openMsg[i]);
            ok = false;
        } else if (g_master[i].handle &&
                   g_list[i].Size() !=
                       static_cast<uint64_t>(g_master[i].lastEntry + 1) * kKwPageSize) {
            kw_show_error(i ? ">>> The reverse keyword list file does not match its master index"
                            : ">>> The keyword list file does not match its master index");
            g_list[i].Close();
            ok = false;
        }
    }
    if (!g_occurrences.Open(kw_data_path(*lists, "OCCURENC.LST"), g_viewOccurrences)) {
        kw_show_error(">>> Error opening keyword occurrence file");
        ok = false;
    }
    // Only asked when all parts loaded, since it reads both lists and both master handles.
    if (ok && !OneBuild()) {
        kw_show_error(">>> The keyword index files do not belong together");
        ok = false;
    }
    return ok ? TRUE : FALSE;
}

// Pages are released first because the buffer may point into a list's view. Resetting each master
// puts lastEntry back to -1, after which kw_find_pages returns FALSE.
void kw_close_index() {
    kw_release_pages();
    DropReverseTable();
    for (MasterIndex& m : g_master) {
        VM_free(m.handle);
        m = MasterIndex{};
    }
    for (KwFile& f : g_list)
        f.Close();
    g_occurrences.Close();
    FreeStopWords();
}

// Gives the pages where the word could be, not whether it exists; the caller must scan them. For
// the reverse list the word must be passed spelt backwards, as its keys are. On FALSE, first and
// last are left unset.
BOOL kw_find_pages(const char* word, BOOL reverse, int limit, long& first, long& last) {
    const MasterIndex& m = g_master[reverse ? 1 : 0];
    if (!m.handle || m.lastEntry < 0)
        return FALSE;
    const PageSpan span =
        FindPageSpan(m.lastEntry, [&](long n) { return Compare(word, m, n, limit); });
    // A word above every key can only lie on the last page.
    first = span.aboveAll ? span.last : span.first;
    last = span.last;
    return TRUE;
}

// Loads at most kKwBufferPages pages from first and cuts off the rest, so a caller with a longer
// span must ask kw_buffer_pages how many it got and continue from there.
BOOL kw_load_pages(BOOL reverse, long first, long last) {
    kw_release_pages();
    last = std::min(last, first + kKwBufferPages - 1);
    long pages = last - first + 1;
    if (pages <= 0)
        return FALSE;
    const KwFile& f = g_list[reverse ? 1 : 0];
    // A viewed list is read where it lies: no buffer, no copy, no call.
    if (f.View() && first >= 0 && static_cast<uint64_t>(last + 1) * kKwPageSize <= f.Size()) {
        g_bufferFirst = first;
        g_bufferPages = pages;
        g_bufferAddress = f.View() + static_cast<uint64_t>(first) * kKwPageSize;
        g_bufferList = reverse ? 1 : 0;
        return TRUE;
    }
    VMHANDLE h = VM_alloc(static_cast<unsigned>(pages * kKwPageSize), 1);
    auto* p = h ? static_cast<unsigned char*>(VM_deref(h, 1, 1)) : nullptr;
    if (!p) {
        VM_free(h);
        char msg[80];
        std::snprintf(msg, sizeof msg,
                      ">>> kw_buffer cannot be allocated.  # of pages needed = %ld", last - first);
        kw_show_error(msg);
        return FALSE;
    }
    if (f.IsOpen())
        f.ReadAt(
            static_cast<uint64_t>(first) * kKwPageSize, p,
            static_cast<size_t>(pages * kKwPageSize)); // a short read leaves zeros: empty pages
    // Recorded only after success; a failed load leaves the buffer empty. The memory stays pinned
    // until kw_release_pages.
    g_buffer = h;
    g_bufferFirst = first;
    g_bufferPages = pages;
    g_bufferAddress = p;
    g_bufferList = reverse ? 1 : 0;
    return TRUE;
}

// Serves both kinds of buffer: a viewed one has no handle, so only its address and count are
// cleared. Calling it again does nothing more.
void kw_release_pages() {
    if (g_buffer) {
        VM_unfreeze(g_buffer);
        VM_free(g_buffer);
    }
    g_buffer = 0;
    g_bufferAddress = nullptr;
    g_bufferPages = 0;
}

long kw_buffer_first() {
    return g_bufferFirst;
}
long kw_buffer_pages() {
    return g_bufferPages;
}
// Valid until the next load or release. kw_lookup does both, so pages held across a call to it are
// lost.
const unsigned char* kw_buffer_address() {
    return g_bufferAddress;
}

// Returns null when the reverse list is unusable, and callers must allow for that. The flag is set
// before building, so a bad list is read once, not at each call.
const KwReverseTable* kw_reverse_table() {
    if (!g_reverseMade) {
        g_reverseMade = true;
        auto t = std::make_unique<KwReverseTable>();
        if (g_master[1].handle && MakeReverseTable(*t))
            g_reverse = std::move(t);
    }
    return g_reverse.get();
}

// The word is normalised first; an empty or overlong result is simply not found. entry may be null
// when only the word's existence matters.
BOOL kw_lookup(const char* word, kw_entry* entry) {
    std::string w = kw_normalise_word(word ? word : "");
    if (w.empty() || w.size() > static_cast<size_t>(kKwMaxKeyword))
        return FALSE;
    long first, last;
    if (!kw_find_pages(w.c_str(), FALSE, -1, first, last) || !kw_load_pages(FALSE, first, last))
        return FALSE;
    bool found = false;
    for (long pg = 0; pg < g_bufferPages && !found; ++pg) {
        kw_scan_page(g_bufferAddress + pg * kKwPageSize, [&](const unsigned char* e) {
            // The scan runs on to the end of the page, so found makes later entries do nothing and
            // the first match is kept.
            if (found || e[6] != w.size() || std::memcmp(e + 7, w.data(), w.size()) != 0)
                return;
            found = true;
            if (entry) {
                *entry = kw_entry{};
                // Seven header bytes, the text and one byte after it.
                std::memcpy(entry->bytes, e, static_cast<size_t>(e[6]) + 8);
            }
        });
    }
    kw_release_pages();
    return found ? TRUE : FALSE;
}

const KwFile& kw_occurrence_file() {
    return g_occurrences;
}
// Rounds down, so an incomplete record at the end of the file is not counted.
uint64_t kw_occurrence_records() {
    return g_occurrences.Size() / kKwRecordSize;
}

// Read only when files are opened: it takes effect at the next kw_open_index, and for the two
// keyword lists as well as the occurrence file.
void kw_set_occurrence_view(bool on) {
    g_viewOccurrences = on;
}

// Null when the file is not viewed, and the records must then be read from kw_occurrence_file.
// first is not checked here; the caller keeps it below kw_occurrence_records.
const unsigned char* kw_viewed_records(uint32_t first) {
    const unsigned char* v = g_occurrences.View();
    return v ? v + static_cast<uint64_t>(first) * kKwRecordSize : nullptr;
}
